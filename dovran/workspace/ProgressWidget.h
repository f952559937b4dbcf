#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QMovie;

namespace Zorvik {
class CIconTextProgressBar;
}

namespace Orlune {

// The modal progress overlay: a bar with a text and a busy animation over a translucent black
// panel of 500 x 150. Callers set total, current and text, then call updateProgress; the overlay
// resets itself once current reaches total.
class ProgressWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWidget(QWidget *parent = nullptr);
    ~ProgressWidget() override;

    int total = 0;
    int current = 0;
    QString text;
    Zorvik::CIconTextProgressBar *bar = nullptr;

    void moveToCenter();
    void updateProgress();
    void resetAndHide();
    bool busy() const { return m_busy; }
    // Shows or hides the cancel button, hidden at first.
    void setCancelVisible(bool visible);
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // The person asked to stop the work in progress.
    void signalCancel();

private:
    void reset();

    QLabel *m_busyLabel = nullptr;
    QMovie *m_busyMovie = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_busy = false;
};

} // namespace Orlune
