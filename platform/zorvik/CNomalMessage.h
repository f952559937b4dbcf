#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QTimer;
class QToolButton;

namespace Zorvik {

// A transient message bar: a text with a success (0), failure (1) or warning (2) look and an
// optional close button. The owner places it with customMove and shows it; it hides itself once
// its text has had time to be read (shownMilliseconds), and not while the mouse is over it. The
// text wraps within the bar's maximum width. A bar with details (lines below the text, in a
// scrollable list) stays until its close button is pressed. A bar shown over a window steps aside
// while a modal dialog blocks that window, and comes back, for its full time, once the dialog is gone.
class CNomalMessage : public QWidget
{
    Q_OBJECT
public:
    explicit CNomalMessage(QWidget *parent = nullptr);
    ~CNomalMessage() override;

    void setCloseEable(bool closable);
    // Set the maximum width first: the text wraps when it is wider.
    void setMsgText(const QString &text);
    QString msgText() const;
    // Lines shown below the text; none hides the list.
    void setDetails(const QStringList &lines);
    QStringList details() const;
    void setState(int state);
    int state() const { return m_state; }
    // Moves the bar to a position given in global coordinates.
    void customMove(int x, int y);
    // Shows the text (and details) closable in the alert state, centred horizontally over the
    // owner's top-level window with its top 64 pixels below the window's top, and never wider
    // than the window: a longer text wraps.
    void showOver(QWidget *owner, int state, const QString &text, const QStringList &details = QStringList());
    // How long the bar stays after it is shown or the mouse left it: 5 s and 60 ms per character
    // of the text, at most 15 s.
    int shownMilliseconds() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_text = nullptr;
    QListWidget *m_details = nullptr;
    QTimer *m_hideTimer = nullptr;
    QToolButton *m_close = nullptr;
    int m_state = 0;
    QPointer<QWidget> m_ownerWindow;
    bool m_steppedAside = false;
};

} // namespace Zorvik
