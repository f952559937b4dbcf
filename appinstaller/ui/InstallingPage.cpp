/*
 * Runs an install or uninstall on a worker thread and shows its progress in the GUI thread. Both
 * start methods build a thread around the same manager and use the same bar and labels, so one
 * sequence runs at a time. While it runs, the manager's signals drive the labels, the bar and the
 * error dialogs. When the thread has finished, the manager is asked for the result, which goes out
 * as a signal for the main window to choose the next page.
 */
#include "appinstaller/ui/InstallingPage.h"

#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/InstallThread.h"
#include "appinstaller/logic/UnInstallThread.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "platform/zorvik/Controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace appinstaller {

InstallingPage::InstallingPage(InstallProcessMgr &manager, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
{
    buildForm();
    init();
}

void InstallingPage::buildForm()
{
    m_pContainerWidget = setUpPage(this, tr("MainWindowUI"));
    auto *column = new QVBoxLayout(m_pContainerWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_pUpperWidget = new QWidget(m_pContainerWidget);
    m_pUpperWidget->setObjectName(QStringLiteral("m_pUpperWidget"));
    m_pUpperWidget->setFixedHeight(298);
    column->addWidget(m_pUpperWidget);

    m_pBottomWidget = new QWidget(m_pContainerWidget);
    m_pBottomWidget->setObjectName(QStringLiteral("m_pBottomWidget"));
    m_pBottomWidget->setFixedHeight(100);
    auto *bottom = new QVBoxLayout(m_pBottomWidget);
    bottom->setContentsMargins(40, 28, 40, 28);
    bottom->setSpacing(8);
    auto *texts = new QHBoxLayout;
    m_pInstallingLabel = new Zorvik::CLabel(m_pBottomWidget);
    m_pInstallingLabel->setObjectName(QStringLiteral("m_pInstallingLabel"));
    m_pInstallingLabel->setFixedHeight(16);
    m_pInstallProgressLabel = new Zorvik::CLabel(m_pBottomWidget);
    m_pInstallProgressLabel->setObjectName(QStringLiteral("m_pInstallProgressLabel"));
    m_pInstallProgressLabel->setFixedHeight(16);
    texts->addWidget(m_pInstallingLabel);
    texts->addWidget(m_pInstallProgressLabel);
    texts->addStretch(1);
    bottom->addLayout(texts);

    m_pWidgetProcessBar = new QWidget(m_pBottomWidget);
    m_pWidgetProcessBar->setObjectName(QStringLiteral("m_pWidgetProcessBar"));
    m_pWidgetProcessBar->setAttribute(Qt::WA_StyledBackground);
    m_pWidgetProcessBar->setFixedSize(550, 16);
    auto *track = new QHBoxLayout(m_pWidgetProcessBar);
    // Three pixels on each side leave 550 - 6 = 544 for the fill; setProgress subtracts the same
    // 6, so the two must change together.
    track->setContentsMargins(3, 3, 3, 3);
    track->setSpacing(0);
    m_pProcessBarFrame = new QFrame(m_pWidgetProcessBar);
    m_pProcessBarFrame->setObjectName(QStringLiteral("m_pProcessBarFrame"));
    m_pProcessBarFrame->setFrameShape(QFrame::StyledPanel);
    m_pProcessBarFrame->setFrameShadow(QFrame::Raised);
    track->addWidget(m_pProcessBarFrame);
    // The stretch takes the unfilled width and holds the fill against the left end, so it grows to
    // the right.
    track->addStretch(1);
    bottom->addWidget(m_pWidgetProcessBar);
    bottom->addStretch(1);
    column->addWidget(m_pBottomWidget);
}

void InstallingPage::init()
{
    m_pProcessBarFrame->setFixedWidth(0);
    repaint();
    // A blocking queued connection deadlocks when sender and receiver share a thread. The manager
    // may therefore emit these signals only from a worker thread, not from the thread this page
    // lives in.
    connect(&m_manager, &InstallProcessMgr::signalProcess, this, &InstallingPage::onProcessInfo,
            Qt::BlockingQueuedConnection);
    connect(&m_manager, &InstallProcessMgr::signalError, this, &InstallingPage::onShowError,
            Qt::BlockingQueuedConnection);
}

bool InstallingPage::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void InstallingPage::startInstall()
{
    // A second start is ignored, since both threads would work on the same manager.
    if (isRunning())
        return;
    m_thread = new InstallThread(m_manager, this);
    // Naming this page as the context makes the lambda run in the page's thread, where the
    // receivers may touch widgets. By then the sequence has ended, so the manager's result is
    // final.
    connect(m_thread, &QThread::finished, this,
            [this] { emit signalInstallFinished(m_manager.installSucceeded()); });
    m_thread->start(QThread::InheritPriority);
}

void InstallingPage::startUninstall()
{
    if (isRunning())
        return;
    m_thread = new UnInstallThread(m_manager, this);
    // Same path as in startInstall, but the result is the manager's uninstall result and goes out
    // on its own signal.
    connect(m_thread, &QThread::finished, this,
            [this] { emit signalunInstallFinished(m_manager.uninstallSucceeded()); });
    m_thread->start(QThread::InheritPriority);
}

void InstallingPage::setProgress(int percent)
{
    // At 50 percent this is 50 * (550 - 6) / 100 = 272 pixels. Multiplying before the integer
    // division matters: 50 / 100 alone would already be 0.
    m_pProcessBarFrame->setFixedWidth(percent * (m_pWidgetProcessBar->width() - 6) / 100);
    // Draws at once instead of on a later pass of the event loop, so the step is visible before
    // the waiting worker is let go.
    repaint();
}

void InstallingPage::onProcessInfo(int iProcess, QString strProcessName)
{
    m_pInstallingLabel->setText(strProcessName);
    m_pInstallProgressLabel->setText(QString::number(iProcess) + QLatin1Char('%'));
    // Comes last, so that the repaint in it also draws the label texts set above.
    setProgress(iProcess);
}

void InstallingPage::onShowError(QString strError)
{
    Zorvik::CModalTipDialog::ShowMessageError(strError, Zorvik::ModalTipSmall, nullptr);
}

} // namespace appinstaller
