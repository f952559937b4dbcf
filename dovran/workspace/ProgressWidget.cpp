/*
 * Builds a frameless, application-modal panel that shows the share of work done and an optional
 * cancel button. The caller sets total, current and text before calling updateProgress; reaching
 * the total clears them for the next job but leaves the panel on screen until resetAndHide. A
 * cancel click is only passed on as signalCancel.
 */
#include "dovran/workspace/ProgressWidget.h"

#include "platform/zorvik/CIconTextProgressBar.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orlune {

ProgressWidget::ProgressWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName("ProgressWidget");
    setFixedSize(500, 150);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // Lets a plain QWidget subclass paint the style sheet background, whose #ProgressWidget
    // selector matches the object name set above.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ProgressWidget{background:rgba(0,0,0,160);} QLabel{color:white;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    m_busyLabel = new QLabel(this);
    m_busyLabel->setAlignment(Qt::AlignCenter);
    m_busyMovie = new QMovie(this);
    m_busyLabel->setMovie(m_busyMovie);
    m_busyLabel->hide();
    bar = new Zorvik::CIconTextProgressBar(this);
    m_cancel = new QPushButton(tr("CancelTheWork"), this);
    m_cancel->setObjectName("cancelButton");
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWidget::signalCancel);
    layout->addWidget(m_busyLabel);
    layout->addWidget(bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    hide();
}

ProgressWidget::~ProgressWidget() = default;

void ProgressWidget::moveToCenter()
{
    QWidget *top = parentWidget() ? parentWidget()->window() : nullptr;
    if (!top)
        return;
    const QPoint topLeft = top->mapToGlobal(QPoint(0, 0));
    // A 1200 x 800 window at (100, 50) puts the panel at (450, 375).
    move(topLeft.x() + (top->width() - width()) / 2, topLeft.y() + (top->height() - height()) / 2);
}

void ProgressWidget::updateProgress()
{
    if (total == 0) {
        reset();
        return;
    }
    const double percent = double(current) / double(total) * 100.0;
    // The bar truncates and the text rounds: 2 of 3 gives 66 on the bar and 67% in the text.
    bar->setValue(int(percent));
    bar->setCustomText(text + QLatin1Char(' ') + QString::number(percent, 'f', 0) + QLatin1Char('%'));
    if (current >= total)
        reset();
}

void ProgressWidget::setCancelVisible(bool visible) { m_cancel->setVisible(visible); }

void ProgressWidget::resetAndHide()
{
    hide();
    reset();
    // reset leaves the bar's value alone, so it is cleared here for the next job.
    bar->setValue(0);
}

void ProgressWidget::reset()
{
    total = 0;
    current = 0;
    text.clear();
    m_busyMovie->stop();
    m_busyLabel->hide();
    bar->show();
    m_busy = false;
}

} // namespace Orlune
