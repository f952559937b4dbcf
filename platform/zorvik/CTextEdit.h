#pragma once

#include <QTextEdit>

class QLabel;

namespace Zorvik {

// Multi-line text box that reports gaining and losing the focus with its plain text.
class CTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit CTextEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    void SignalFocusIn(const QString &text);
    void SignalFousOut(const QString &text);
    // Every change of the text, with the new plain text.
    void SignalTextChanged(const QString &text);

protected:
    // Runs on every change of the text; the base announces it with SignalTextChanged.
    virtual void onTextEdited();
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// Text box of a form field: a character limit with a counter label ("m_draglabel") in its corner.
class CFieldTextEdit : public CTextEdit
{
    Q_OBJECT
public:
    explicit CFieldTextEdit(QWidget *parent = nullptr);

    // 0 plain box; 1 box with the counter. The stand-in keeps the type only.
    void setTextEditType(int type);
    int textEditType() const { return m_type; }
    // Most characters the box takes: longer input is cut at the limit as it is typed or pasted,
    // and a box already at its limit refuses a change that would make its text longer, so that no
    // character it holds is dropped. Call it after setting a text with the signals blocked: the
    // text it finds is the one a refused change returns to.
    void setMaxNum(int maxNum);
    int maxNum() const { return m_maxNum; }

protected:
    // Cuts the text to the limit before the change is announced.
    void onTextEdited() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void enforceLimit();
    void placeCounter();

    QLabel *m_counter;
    int m_type = 0;
    int m_maxNum = -1;
    QString m_accepted; // the text after the last change the limit let through
};

} // namespace Zorvik
