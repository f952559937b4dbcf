#include "platform/zorvik/CNomalMessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace Zorvik {

namespace {
const int shownMilliseconds = 3000;
}

CNomalMessage::CNomalMessage(QWidget *parent) : QWidget(parent)
{
    setObjectName("CNomalMessage");
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    m_text = new QLabel(this);
    m_text->setOpenExternalLinks(true);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    m_close->hide();
    layout->addWidget(m_text);
    layout->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    setState(0);
}

CNomalMessage::~CNomalMessage() = default;

void CNomalMessage::setCloseEable(bool closable)
{
    m_close->setVisible(closable);
}

void CNomalMessage::setMsgText(const QString &text)
{
    m_text->setText(text);
    adjustSize();
}

QString CNomalMessage::msgText() const
{
    return m_text->text();
}

void CNomalMessage::setState(int state)
{
    m_state = state;
    static const char *const colours[] = {"#1f7a3a", "#a12b2b", "#8a5a0e"};
    const char *colour = colours[state >= 0 && state <= 2 ? state : 0];
    setStyleSheet(QStringLiteral("Zorvik--CNomalMessage{background:%1;border-radius:2px;} QLabel{color:white;}"
                                 " QToolButton{color:white;font-weight:bold;border:none;}")
                      .arg(QLatin1String(colour)));
}

void CNomalMessage::customMove(int x, int y)
{
    move(x, y);
}

void CNomalMessage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(shownMilliseconds, this, &QWidget::hide);
}

} // namespace Zorvik
