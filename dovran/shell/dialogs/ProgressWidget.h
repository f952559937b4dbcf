#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QMovie;
class QPushButton;

namespace Zorvik {
class CIconTextProgressBar;
}

namespace Orlune {

// The modal progress overlay of long tasks (the report export, the batch statistics, the picture
// import): a bar with a text and a percentage over a translucent black frameless window of
// 500 x 150. The overlay starts nothing itself. Its owner sets m_nTotalCount, m_strCustomText (and
// the bar's custom text), calls moveToCenter and show, then per finished step sets m_nCurrentCount
// and calls updateProgress, and ends with resetAndHide. GUI thread only; work on other threads
// reaches it through queued signals.
class ProgressWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWidget(QWidget *parent = nullptr);
    ~ProgressWidget() override;

    // Steps of the task and steps done; both 0 when idle. The owner writes them.
    int m_nTotalCount = 0;
    int m_nCurrentCount = 0;
    // Shown in front of the percentage; while empty, the bar keeps the text its owner gave it.
    QString m_strCustomText;
    // The busy animation behind pLoadingLabel, hidden and stopped unless an owner starts it.
    QMovie *m_pLoadingMovie = nullptr;

    QFrame *frame = nullptr;
    Zorvik::CIconTextProgressBar *pProgressBar = nullptr;
    QLabel *pLoadingLabel = nullptr;

    // Refreshes the bar from the counts: percentage m_nCurrentCount / m_nTotalCount x 100 and the
    // text "<m_strCustomText> n of N (NN%)" (0 decimals, rounded). With a total of 0, or once the count
    // reaches the total, the counts and text are reset; the widget stays shown either way.
    void updateProgress();
    // Starts a task of total steps: resets counts, text and animation (the bar keeps its percentage),
    // shows text in front of the percentage, centres the overlay on its window and shows it.
    void begin(const QString &text, int total);
    // Hides the widget and resets counts, text, animation and bar.
    void resetAndHide();
    // Centres the widget on its top-level ancestor; without a parent nothing moves.
    void moveToCenter();

    // The cancel button of the import and the report export, hidden at first. While it shows,
    // Escape cancels too.
    void setCancelVisible(bool visible);
    QPushButton *cancelButton() const { return m_pCancelButton; }

signals:
    // The person asked to stop the work in progress.
    void signalCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupUi();
    void reset();

    QPushButton *m_pCancelButton = nullptr;
};

} // namespace Orlune
