/*
 * Places the title at the left and a fixed-size close button at the right of a strip, and passes
 * the button's click on as signalClose, so that the strip's owner decides whether and how to
 * close.
 */
#include "appinstaller/ui/CustomTitleWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace appinstaller {

CustomTitleWidget::CustomTitleWidget(const QString &title, QWidget *parent)
    : Zorvik::CFancyTitle(parent)
    , m_pTitleLabel(new QLabel(title, this))
    , m_pClosePushbutton(new QPushButton(this))
{
    m_pTitleLabel->setObjectName(QStringLiteral("m_pTitleLabel"));
    m_pClosePushbutton->setObjectName(QStringLiteral("m_pClosePushbutton"));
    m_pClosePushbutton->setFixedSize(24, 24);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 10, 0);
    layout->addWidget(m_pTitleLabel);
    layout->addStretch(1);
    layout->addWidget(m_pClosePushbutton);
    connect(m_pClosePushbutton, &QPushButton::clicked, this, &CustomTitleWidget::signalClose);
}

} // namespace appinstaller
