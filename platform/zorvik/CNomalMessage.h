#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace Zorvik {

// A transient message bar: a text with a success (0), failure (1) or warning (2) look and an
// optional close button. The owner places it with customMove and shows it; it hides itself after
// a few seconds.
class CNomalMessage : public QWidget
{
    Q_OBJECT
public:
    explicit CNomalMessage(QWidget *parent = nullptr);
    ~CNomalMessage() override;

    void setCloseEable(bool closable);
    void setMsgText(const QString &text);
    QString msgText() const;
    void setState(int state);
    int state() const { return m_state; }
    // Moves the bar to a position given in global coordinates.
    void customMove(int x, int y);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
    int m_state = 0;
};

} // namespace Zorvik
