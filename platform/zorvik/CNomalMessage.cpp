/*
 * Shows a message bar in a frameless window of its own and decides when it goes away. showOver
 * sizes, fills and places the bar, and the show event then starts a single-shot timer, or stops it
 * when there are details to read. Mouse enter and leave pause and restart that countdown. An event
 * filter on the owner's top-level window hides the bar while the window is blocked and shows it
 * again afterwards, which passes through the show event once more.
 */
#include "platform/zorvik/CNomalMessage.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace Zorvik {

namespace {
const int readMillisecondsAtLeast = 5000;
const int readMillisecondsPerCharacter = 60;
const int readMillisecondsAtMost = 15000;
const int detailsHeight = 180;
// Between the bar and each side of the window it is shown over, and below the window's top.
const int sideMargin = 16;
const int topOffset = 64;
} // namespace

CNomalMessage::CNomalMessage(QWidget *parent) : QWidget(parent)
{
    setObjectName("CNomalMessage");
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    m_text = new QLabel(this);
    m_text->setOpenExternalLinks(true);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("x"));
    m_close->setAutoRaise(true);
    m_close->hide();
    m_details = new QListWidget(this);
    m_details->setObjectName("CNomalMessageDetails");
    m_details->setMaximumHeight(detailsHeight);
    m_details->setSelectionMode(QAbstractItemView::NoSelection);
    m_details->hide();
    layout->addWidget(m_text, 0, 0);
    layout->addWidget(m_close, 0, 1, Qt::AlignTop);
    layout->addWidget(m_details, 1, 0, 1, 2);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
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
    // A text wider than the bar may be wraps; a shorter one keeps its one line.
    m_text->setWordWrap(false);
    m_text->setText(text);
    const QMargins margins = layout()->contentsMargins();
    // Room left for the text beside the close button, counted even while that is hidden. With a
    // maximum width of 568, a 20-pixel button and a spacing of 6, it is 568 - 16 - 8 - 20 - 6 =
    // 518.
    const int room = maximumWidth() - margins.left() - margins.right() - m_close->sizeHint().width()
                     - layout()->spacing();
    // Wrapping has to be off up to here, as the size hint of a wrapped label no longer tells the
    // width of the text on one line.
    m_text->setWordWrap(m_text->sizeHint().width() > room);
    if (m_text->wordWrap())
        m_text->setMaximumWidth(room);
    else
        m_text->setMaximumWidth(QWIDGETSIZE_MAX);
    adjustSize();
}

QString CNomalMessage::msgText() const
{
    return m_text->text();
}

void CNomalMessage::setDetails(const QStringList &lines)
{
    m_details->clear();
    m_details->addItems(lines);
    m_details->setVisible(!lines.isEmpty());
    // As tall as its lines up to the limit, which it scrolls beyond: a few lines leave no empty box.
    if (!lines.isEmpty()) {
        // Takes the first row's height for all rows. With 20-pixel rows and a 1-pixel frame, three
        // lines need 62 pixels, while ten need 202 and are held to 180.
        const int linesHeight = m_details->sizeHintForRow(0) * m_details->count() + 2 * m_details->frameWidth();
        m_details->setFixedHeight(std::min(detailsHeight, linesHeight));
    }
    adjustSize();
}

QStringList CNomalMessage::details() const
{
    QStringList lines;
    for (int row = 0; row < m_details->count(); ++row)
        lines << m_details->item(row)->text();
    return lines;
}

void CNomalMessage::setState(int state)
{
    m_state = state;
    static const char *const colours[] = {"#1f7a3a", "#a12b2b", "#8a5a0e"};
    // A state outside 0 to 2 gets the colour of state 0, though state() still returns it as given.
    const char *colour = colours[state >= 0 && state <= 2 ? state : 0];
    setStyleSheet(QStringLiteral("Zorvik--CNomalMessage{background:%1;border-radius:2px;} QLabel{color:white;}"
                                 " QToolButton{color:white;font-weight:bold;border:none;}"
                                 " QListWidget{background:transparent;color:white;border:none;}")
                      .arg(QLatin1String(colour)));
}

void CNomalMessage::customMove(int x, int y)
{
    move(x, y);
}

void CNomalMessage::showOver(QWidget *owner, int state, const QString &text, const QStringList &details)
{
    // Showing a visible widget sends no show event, so without this a second message would inherit
    // the countdown of the first.
    hide();
    QWidget *top = owner->window();
    if (m_ownerWindow != top) {
        // The filter follows the latest owner window; the QPointer is null if the former one has
        // been destroyed.
        if (m_ownerWindow)
            m_ownerWindow->removeEventFilter(this);
        m_ownerWindow = top;
        top->installEventFilter(this);
    }
    m_steppedAside = false;
    // Comes before setMsgText, which derives its wrapping from the maximum width. A 600-pixel
    // window allows 568; the floor of 1 keeps the limit positive for tiny windows.
    setMaximumWidth(std::max(1, top->width() - 2 * sideMargin));
    setState(state);
    setCloseEable(true);
    setMsgText(text);
    setDetails(details);
    const QPoint topLeft = top->mapToGlobal(QPoint(0, 0));
    // Centring needs the final width, so text and details are set before this.
    customMove(topLeft.x() + (top->width() - width()) / 2, topLeft.y() + topOffset);
    show();
}

int CNomalMessage::shownMilliseconds() const
{
    // A text of 100 characters stays 5000 + 6000 = 11000 ms; from 167 characters on the upper
    // limit applies.
    return std::min(readMillisecondsAtMost,
                    readMillisecondsAtLeast + readMillisecondsPerCharacter * m_text->text().size());
}

// The bar is a tool tip above every window: over a modal dialog it would hide the dialog's controls.
bool CNomalMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ownerWindow) {
        // Only a bar that is on display steps aside, so one already closed or timed out does not
        // come back when the dialog ends.
        if (event->type() == QEvent::WindowBlocked && isVisible()) {
            m_steppedAside = true;
            m_hideTimer->stop();
            hide();
        } else if (event->type() == QEvent::WindowUnblocked && m_steppedAside) {
            m_steppedAside = false;
            show();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CNomalMessage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_details->count() == 0)
        m_hideTimer->start(shownMilliseconds());
    else
        m_hideTimer->stop();
}

// A person reading the bar with the mouse on it keeps it.
void CNomalMessage::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    m_hideTimer->stop();
}

void CNomalMessage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Leaving starts the full time again, not the remainder; a bar that is already hidden starts
    // none.
    if (isVisible() && m_details->count() == 0)
        m_hideTimer->start(shownMilliseconds());
}

} // namespace Zorvik
