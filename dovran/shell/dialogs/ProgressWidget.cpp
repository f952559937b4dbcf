/*
 * Shows the progress of a long task in a modal window and reports a wish to cancel. A task starts
 * with begin, or with an owner writing the counts itself, and each finished step goes through
 * updateProgress, which turns the counts into a percentage and a text. Reaching the total clears
 * the counts but leaves the window open, so the owner still has to call resetAndHide. Cancelling
 * only emits a signal; the widget neither stops the work nor hides itself.
 */
#include "dovran/shell/dialogs/ProgressWidget.h"

#include "platform/zorvik/CIconTextProgressBar.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Orlune {

ProgressWidget::ProgressWidget(QWidget *parent) : QWidget(parent)
{
    setupUi();
    static_cast<QVBoxLayout *>(frame->layout())->setAlignment(pProgressBar, Qt::AlignHCenter);
    pProgressBar->setTextPos(1);

    m_pLoadingMovie = new QMovie(this);
    m_pLoadingMovie->setFileName(QStringLiteral(":/Editor/Images/loading.gif"));
    m_pLoadingMovie->setScaledSize(QSize(100, 110));
    pLoadingLabel->setMovie(m_pLoadingMovie);
    pLoadingLabel->hide();
    frame->layout()->setAlignment(Qt::AlignCenter);

    // The background is filled from the palette's Window colour, so both the fill flag and the
    // colour are needed. Alpha 180 of 255 is about 71 % black.
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(0, 0, 0, 180));
    setPalette(shade);

    setWindowModality(Qt::ApplicationModal);
    setFixedSize(500, 150);
    // Qt::Window makes this a top-level window even with a parent, so move takes screen
    // coordinates.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    hide();
}

ProgressWidget::~ProgressWidget() = default;

void ProgressWidget::setupUi()
{
    setObjectName(QStringLiteral("ProgressWidget"));
    resize(320, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setWindowTitle(tr("ProgressWidget"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setMaximumSize(500, 150);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    pProgressBar = new Zorvik::CIconTextProgressBar(frame);
    pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    // Room for the task's text with its count and percentage in either language.
    pProgressBar->setFixedSize(400, 24);
    pProgressBar->setValue(0);
    pProgressBar->setTextVisible(true);
    pProgressBar->setInvertedAppearance(false);
    pProgressBar->setTextDirection(QProgressBar::TopToBottom);
    pLoadingLabel = new QLabel(frame);
    pLoadingLabel->setObjectName(QStringLiteral("pLoadingLabel"));
    pLoadingLabel->setFixedSize(100, 110);
    m_pCancelButton = new QPushButton(tr("CancelTheWork"), frame);
    m_pCancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_pCancelButton->hide();
    connect(m_pCancelButton, &QPushButton::clicked, this, &ProgressWidget::signalCancel);
    column->addWidget(pProgressBar);
    column->addWidget(pLoadingLabel);
    column->addWidget(m_pCancelButton, 0, Qt::AlignHCenter);
    grid->addWidget(frame, 0, 0);
}

// Example: over a window of 1200 x 800 at (100, 50), the 500 x 150 overlay goes to x = 700 / 2 +
// 100 = 450 and y = 650 / 2 + 50 = 375.
void ProgressWidget::moveToCenter()
{
    if (!parentWidget())
        return;
    const QRect top = parentWidget()->window()->geometry();
    const QRect own = geometry();
    move((top.width() - own.width()) / 2 + top.x(), (top.height() - own.height()) / 2 + top.y());
}

void ProgressWidget::updateProgress()
{
    // A total of 0 means idle and must not reach the division below.
    if (m_nTotalCount == 0) {
        reset();
        return;
    }
    // 100 % only once the last step is done: rounding must not claim it while one is still at work.
    const int rounded = qRound(double(m_nCurrentCount) / double(m_nTotalCount) * 100.0);
    // Example: 199 of 200 is 99.5, which rounds to 100 and is held at 99; 200 of 200 gives 100.
    const int percent = m_nCurrentCount < m_nTotalCount ? std::min(rounded, 99) : rounded;
    pProgressBar->setValue(percent);
    // The count says how far a long task has come in the person's own terms (pictures, pages);
    // the percentage alone does not.
    if (!m_strCustomText.isEmpty())
        pProgressBar->setCustomText(m_strCustomText + QLatin1Char(' ')
                                    + tr("ProgressCountOfTotal")
                                          .arg(QString::number(m_nCurrentCount), QString::number(m_nTotalCount),
                                               QString::number(percent)));
    // The reset comes last and leaves the bar's value and text alone, so the finished state stays
    // readable. A further call then finds a total of 0.
    if (m_nCurrentCount >= m_nTotalCount)
        reset();
}

void ProgressWidget::setCancelVisible(bool visible) { m_pCancelButton->setVisible(visible); }

// The overlay keeps every other window from input; it takes the keyboard itself, so that Escape
// reaches it.
void ProgressWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activateWindow();
}

void ProgressWidget::keyPressEvent(QKeyEvent *event)
{
    // isHidden asks about the button's own state, so Escape cancels only where the owner has
    // offered the button.
    if (event->key() == Qt::Key_Escape && !m_pCancelButton->isHidden()) {
        emit signalCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWidget::begin(const QString &text, int total)
{
    // Must come first: it clears the text and total that are stored next.
    reset();
    m_strCustomText = text;
    pProgressBar->setCustomText(text);
    m_nTotalCount = total;
    pProgressBar->setTextPos(1);
    moveToCenter();
    show();
}

void ProgressWidget::resetAndHide()
{
    // Hidden before the bar drops to 0, so that the drop is not seen.
    hide();
    reset();
    pProgressBar->setValue(0);
}

// Also returns from the busy animation to the bar, in case an owner had swapped them. It keeps the
// bar's value, because updateProgress calls it right after setting 100 %.
void ProgressWidget::reset()
{
    m_nTotalCount = 0;
    m_nCurrentCount = 0;
    m_strCustomText.clear();
    pLoadingLabel->hide();
    pProgressBar->show();
    m_pLoadingMovie->stop();
}

} // namespace Orlune
