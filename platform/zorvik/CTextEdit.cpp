/*
 * Announces text and focus changes with the plain text, and holds a form field to its character
 * limit. Each textChanged runs the virtual onTextEdited, so CFieldTextEdit enforces its limit
 * first and the base then emits what is left. m_accepted carries the last permitted text from one
 * change to the next.
 */
#include "platform/zorvik/CTextEdit.h"

#include <QLabel>
#include <QTextCursor>

namespace Zorvik {

CTextEdit::CTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, [this] { onTextEdited(); });
}

void CTextEdit::onTextEdited()
{
    Q_EMIT SignalTextChanged(toPlainText());
}

void CTextEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    Q_EMIT SignalFocusIn(toPlainText());
}

void CTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    Q_EMIT SignalFousOut(toPlainText());
}

CFieldTextEdit::CFieldTextEdit(QWidget *parent)
    : CTextEdit(parent)
    , m_counter(new QLabel(this))
{
    m_counter->setObjectName(QStringLiteral("m_draglabel"));
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CFieldTextEdit::onTextEdited()
{
    enforceLimit();
    CTextEdit::onTextEdited();
}

void CFieldTextEdit::setTextEditType(int type)
{
    m_type = type;
}

void CFieldTextEdit::setMaxNum(int maxNum)
{
    m_maxNum = maxNum;
    enforceLimit();
}

void CFieldTextEdit::enforceLimit()
{
    const QString text = toPlainText();
    if (m_maxNum >= 0 && text.size() > m_maxNum) {
        // setPlainText would emit textChanged and enter onTextEdited again. The blocker also means
        // that a cut made through setMaxNum is not announced.
        const QSignalBlocker blocker(this);
        if (m_accepted.size() >= m_maxNum && text.size() > m_accepted.size()) {
            // Steps the cursor back by the refused length. With limit 5 and "abcde", typing X
            // after "ab" gives "abXcde" and cursor 3; 3 - (6 - 5) = 2, again after "ab".
            const int position = textCursor().position() - int(text.size() - m_accepted.size());
            setPlainText(m_accepted);
            QTextCursor cursor = textCursor();
            cursor.setPosition(qBound(0, position, int(m_accepted.size())));
            setTextCursor(cursor);
        } else {
            // There was still room, so the change is taken in part: "abc" plus a pasted "defg" at
            // limit 5 becomes "abcde".
            setPlainText(text.left(m_maxNum));
            moveCursor(QTextCursor::End);
        }
    }
    m_accepted = toPlainText();
    m_counter->setText(m_maxNum >= 0 ? QStringLiteral("%1/%2").arg(toPlainText().size()).arg(m_maxNum) : QString());
    placeCounter();
}

void CFieldTextEdit::resizeEvent(QResizeEvent *event)
{
    CTextEdit::resizeEvent(event);
    placeCounter();
}

void CFieldTextEdit::placeCounter()
{
    m_counter->adjustSize();
    m_counter->move(width() - m_counter->width() - 6, height() - m_counter->height() - 4);
}

} // namespace Zorvik
