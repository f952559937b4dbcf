/*
 * Keeps the installer's pages in a stack and moves between them as sequences start and end.
 * checkStartup has to run before the window is shown: it either refuses to go on or settles the
 * install mode, which decides the first page, the install folder and the closing page. After that
 * the pages' signals drive everything. A click prepares the configuration or the manager, the
 * installing page runs the sequence on its thread, and the result leads to a completed page or
 * back to where the person started.
 */
#include "appinstaller/ui/MainWindow.h"

#include "appinstaller/logic/InstallFolderGuard.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"
#include "appinstaller/logic/SystemServices.h"
#include "appinstaller/logic/SystemUtilities.h"
#include "appinstaller/ui/CompletedPage.h"
#include "appinstaller/ui/CustomTitleWidget.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/MaintainPage.h"
#include "appinstaller/ui/StartPage.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>

namespace appinstaller {

namespace {

// A question with confirm and cancel; true when confirmed.
bool confirmed(const QString &question)
{
    using Zorvik::CModalTipDialog;
    // Any answer other than 0 counts as confirmed.
    return CModalTipDialog::ShowModalTipDialog(question, Zorvik::ModalTipQuestion, Zorvik::ModalTipSmall, nullptr) != 0;
}

} // namespace

MainWindow::MainWindow(PackageConfig &config, SystemServices &services, InstallProcessMgr &manager, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_services(services)
    , m_manager(manager)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("MainWindowUI"));
    setFixedSize(630, 398);
    m_pInstallStackedWidget = new QStackedWidget(this);
    m_pInstallStackedWidget->setObjectName(QStringLiteral("m_pInstallStackedWidget"));
    m_pInstallStackedWidget->setGeometry(0, 0, 630, 398);
    setWindowTitle(tr("MainWindowUI"));
    // Set after the application has loaded its translations and before checkStartup can open the
    // first dialog.
    Zorvik::CModalTipDialog::setConstStrings({tr("ConfirmEBjopEoo"), tr("UndoMerge"), tr("Close"), tr("Succeeded"),
                                              tr("ErrorAWHJRPNI"), tr("Caution"), tr("Information")});
    init();
}

void MainWindow::init()
{
    setWindowTitle(m_config.displayName());
    m_startPage = new StartPage(m_config, m_services, this);
    m_installingPage = new InstallingPage(m_manager, this);
    m_installedPage = new CompletedPage(m_config, m_services, this);
    // Each completed page needs its type here, even the default 0, because setCompletedType also
    // connects the page's button.
    m_installedPage->setCompletedType(0);
    m_maintainPage = new MaintainPage(InstallProcessMgr::userOutputFolders(), this);
    m_uninstalledPage = new CompletedPage(m_config, m_services, this);
    m_uninstalledPage->setCompletedType(1);
    m_upgradedPage = new CompletedPage(m_config, m_services, this);
    m_upgradedPage->setCompletedType(2);
    // showPage uses a PageIndex value directly as the stack's index, so the pages must be added in
    // the order of that enumeration.
    for (QWidget *page : {static_cast<QWidget *>(m_startPage), static_cast<QWidget *>(m_installingPage),
                          static_cast<QWidget *>(m_installedPage), static_cast<QWidget *>(m_maintainPage),
                          static_cast<QWidget *>(m_uninstalledPage), static_cast<QWidget *>(m_upgradedPage)})
        m_pInstallStackedWidget->addWidget(page);

    setStyleSheet(installerStyleSheet());
    addInstallerShadow(m_pInstallStackedWidget, 114, 12);
    setAutoFillBackground(true);
    QPalette transparent = palette();
    // Together with WA_TranslucentBackground, the transparent brush lets the desktop show through
    // wherever the pages paint nothing.
    transparent.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::transparent));
    setPalette(transparent);
    setWindowOpacity(1.0);
    setAttribute(Qt::WA_TranslucentBackground);

    connect(m_startPage, &StartPage::signalInstallBtnClicked, this, &MainWindow::onInstallClicked);
    connect(m_installingPage, &InstallingPage::signalInstallFinished, this, &MainWindow::onFinishedInstall);
    connect(m_installingPage, &InstallingPage::signalunInstallFinished, this, &MainWindow::onFinishedUnInstall);
    connect(m_maintainPage, &MaintainPage::signalRepair, this, &MainWindow::onRepairInstall);
    connect(m_maintainPage, &MaintainPage::signalUnInstall, this, &MainWindow::onUninstall);

    // The strip lies over the pages' top, inside the widget that casts their shadow: a sibling over
    // it lost what the shadow repainted of the pages under it (a window opened under the pointer,
    // on the close button, showed its title cut to "Keldra 1."). Above every page.
    m_title = new CustomTitleWidget(m_config.displayName() + QLatin1Char(' ') + m_config.getVersion(),
                                    m_pInstallStackedWidget);
    m_title->setObjectName(QStringLiteral("CustomTitleWidget"));
    m_title->setFixedSize(width(), 60);
    // The strip begins 18 pixels above the window's top. Its layout leaves a margin of 12 and
    // centres the 24 pixel button in the remaining 48, so the button starts at 12 + 12 - 18 = 6
    // pixels from the top.
    m_title->move(0, -18);
    m_title->raise();
    // The stack raises the page it switches to, which would cover the strip and its close button;
    // the strip is raised again after each change.
    connect(m_pInstallStackedWidget, &QStackedWidget::currentChanged, m_title, &QWidget::raise);
    connect(m_title, &CustomTitleWidget::signalClose, this, &MainWindow::onCloseBtnClicked);

    // The pages end the installer by closing this window, so closeEvent can still refuse.
    connect(m_installedPage, &CompletedPage::signalInstallCompleted, this, &QWidget::close);
    connect(m_upgradedPage, &CompletedPage::signalInstallCompleted, this, &QWidget::close);
    connect(m_uninstalledPage, &CompletedPage::signalunInstallCompleted, this, &QWidget::close);
}

// False means that the window must not be shown; main then ends with -1. The order of the checks
// matters: the mode decides whether a running program is looked for, and the manager has to know
// it before a page can start a sequence.
bool MainWindow::checkStartup()
{
    // Comes first because the GUID, version and program name used below are all taken from this
    // configuration.
    if (!m_config.isUsable()) {
        Zorvik::CModalTipDialog::ShowMessageWarn(tr("ThePackageDescriptionIsInvalid"), Zorvik::ModalTipSmall, nullptr);
        return false;
    }
    m_installMode = appinstaller::installMode(RegistryHelper(m_services, m_config.getGuid()), m_config.getVersion());
    // Only the workstation of this installation counts, not another copy or another program of its name.
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qint64 parent = findParentProcessId(m_services, ownName);
    if (m_installMode != Fresh
        && isProgramRunningExcept(m_services, registeredFolder() + QLatin1Char('/') + m_config.getProgramName(),
                                  parent)) {
        Zorvik::CModalTipDialog::ShowMessageWarn(tr("TheClientIsRunningPrnptTrdtT"), Zorvik::ModalTipSmall, nullptr);
        return false;
    }
    m_manager.setInstallMode(static_cast<InstallMode>(m_installMode));
    switch (m_installMode) {
    case Fresh:
        // A package with mode 1 is refused for a first install only; maintaining and upgrading do
        // not look at this value.
        if (m_config.getMode() == 1) {
            Zorvik::CModalTipDialog::ShowMessageWarn(tr("ThisSoftwareIsNotCurmXqDCfI"), Zorvik::ModalTipSmall, nullptr);
            return false;
        }
        showPage(Start);
        return true;
    case Maintain:
        // A repair runs the install again and so needs the archives; an uninstall does not, and
        // the page is shown either way.
        m_maintainPage->setRepairAvailable(hasComponentArchives());
        showPage(Maintaining);
        return true;
    case Upgrade:
        showPage(Start);
        // The start page serves both a first install and an upgrade, so it has to be told which
        // one this is.
        m_startPage->setInstallMode(Upgrade);
        return true;
    case NewerInstalled:
        Zorvik::CModalTipDialog::ShowMessageWarn(tr("TheCurrentSoftwareVeDmRBfFHV"), Zorvik::ModalTipSmall, nullptr);
        return false;
    default:
        return false;
    }
}

int MainWindow::currentPage() const
{
    return m_pInstallStackedWidget->currentIndex();
}

CompletedPage *MainWindow::completedPage(int type) const
{
    return type == 0 ? m_installedPage : type == 1 ? m_uninstalledPage : m_upgradedPage;
}

void MainWindow::showPage(PageIndex page)
{
    m_pInstallStackedWidget->setCurrentIndex(page);
}

bool MainWindow::hasComponentArchives() const
{
    // One missing archive is enough for false; a package that lists no components gives true.
    for (const ComponentInfo &component : m_config.getComponents()) {
        if (!QFileInfo(packageFile(m_services.targetPath(), component.filePath)).isFile())
            return false;
    }
    return true;
}

QString MainWindow::registeredFolder() const
{
    return RegistryHelper(m_services, m_config.getGuid()).readInstallLocation();
}

void MainWindow::onInstallClicked(QString strInstallPath)
{
    if (m_installMode == Upgrade) {
        // An upgrade replaces the program where it is registered, so the path sent by the page is
        // ignored.
        m_config.setInstallDir(registeredFolder());
    } else if (m_startPage->isCustomInstall()) {
        QString parent = QDir::fromNativeSeparators(strInstallPath);
        // "/data/apps/" becomes "/data/apps". A lone "/" is kept whole by the size test, and the
        // next statement turns it into an empty string.
        if (parent.size() > 1 && parent.endsWith(QLatin1Char('/')))
            parent.chop(1);
        m_config.setInstallParentDir(parent == QLatin1String("/") ? QString() : parent);
    }
    // A one-key install goes into the package's folder as it stands. A folder outside the usual
    // places is a deliberate choice only when the person confirms it.
    const QString folder = m_config.getInstallDir();
    // The tests run from left to right, so the question opens only for a new install into a folder
    // that passes the first check and fails the second. Declining returns before the page changes,
    // which leaves the start page open for another choice.
    if (m_installMode != Upgrade && isSafeInstallLocation(folder, m_services)
        && !isUsualInstallLocation(folder, m_services)
        && !confirmed(tr("TheFolderIsUnusual").arg(folder)))
        return;
    showPage(Installing);
    m_installingPage->startInstall();
}

void MainWindow::onRepairInstall()
{
    showPage(Installing);
    // A repair is an install over the registered folder. The folder must be set before
    // startInstall, because the sequence then runs on another thread.
    m_config.setInstallDir(registeredFolder());
    m_installingPage->startInstall();
}

void MainWindow::onUninstall()
{
    showPage(Installing);
    // The choice is handed over before the thread starts, so that it holds for the whole sequence.
    m_manager.setRemoveUserOutput(m_maintainPage->removeUserOutput());
    m_installingPage->startUninstall();
}

// A failed sequence has shown its reason; the person goes back to where they can act on it.
void MainWindow::onFinishedInstall(bool bTrue)
{
    if (!bTrue) {
        // A failed repair returns to the maintain page; a failed first install or upgrade returns
        // to the start page, where it began.
        showPage(m_installMode == Maintain ? Maintaining : Start);
        return;
    }
    // A repair ends on the install's page, saying that it repaired.
    if (m_installMode == Maintain)
        m_installedPage->setCompletedType(3);
    // A first install and a repair share the Installed page; an upgrade has its own.
    showPage(m_installMode == Upgrade ? Upgraded : Installed);
}

void MainWindow::onFinishedUnInstall(bool bTrue)
{
    // An uninstall can be started only from the maintain page, so a failed one returns there.
    showPage(bTrue ? Uninstalled : Maintaining);
}

void MainWindow::onCloseBtnClicked()
{
    // A running sequence cannot be broken off from here; the button only explains why the window
    // stays.
    if (m_installingPage->isRunning()) {
        Zorvik::CModalTipDialog::ShowMessageWarn(tr("PleaseWaitUntilTheOperationEnds"), Zorvik::ModalTipSmall, nullptr);
        return;
    }
    // Once the work is done there is nothing to lose by leaving: no question then.
    const bool finished = currentPage() == Installed || currentPage() == Uninstalled || currentPage() == Upgraded;
    if (!finished && !confirmed(tr("ExitNow")))
        return;
    // The page's own button would have settled the shortcut. Leaving by the strip's button does
    // the same here, but does not start the program.
    if (currentPage() == Installed)
        m_installedPage->createDesktopShortcut();
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Catches closing by other ways than the strip's button, such as the window manager. If the
    // window went away now, the page would destroy its thread object while the thread still runs,
    // and Qt ends the process on that.
    if (m_installingPage->isRunning()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace appinstaller
