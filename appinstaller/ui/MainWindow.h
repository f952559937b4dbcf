#pragma once

#include "appinstaller/logic/InstallMode.h"

#include <QWidget>

class QStackedWidget;

namespace appinstaller {

class CompletedPage;
class CustomTitleWidget;
class InstallProcessMgr;
class InstallingPage;
class MaintainPage;
class PackageConfig;
class StartPage;
class SystemServices;

// The installer's only window: frameless, 630 x 398, its pages in a stack under its own title
// strip. Before it is shown, checkStartup refuses an unusable package, a running workstation and
// a newer installed version, and picks the first page from the install mode. It then routes the
// pages' requests to the sequences and their results to the completed pages. Closing is refused
// while a sequence runs.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    enum PageIndex { Start = 0, Installing = 1, Installed = 2, Maintaining = 3, Uninstalled = 4, Upgraded = 5 };

    MainWindow(PackageConfig &config, SystemServices &services, InstallProcessMgr &manager,
               QWidget *parent = nullptr);

    bool checkStartup();
    int installMode() const { return m_installMode; }
    int currentPage() const;

    StartPage *startPage() const { return m_startPage; }
    InstallingPage *installingPage() const { return m_installingPage; }
    MaintainPage *maintainPage() const { return m_maintainPage; }
    CompletedPage *completedPage(int type) const;
    CustomTitleWidget *titleWidget() const { return m_title; }

public slots:
    void onInstallClicked(QString strInstallPath);
    void onRepairInstall();
    void onFinishedInstall(bool bTrue);
    void onFinishedUnInstall(bool bTrue);
    void onUninstall();
    void onCloseBtnClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void init();
    void showPage(PageIndex page);
    QString registeredFolder() const;
    bool hasComponentArchives() const;

    PackageConfig &m_config;
    SystemServices &m_services;
    InstallProcessMgr &m_manager;
    int m_installMode = Fresh;

    QStackedWidget *m_pInstallStackedWidget;
    StartPage *m_startPage = nullptr;
    InstallingPage *m_installingPage = nullptr;
    CompletedPage *m_installedPage = nullptr;
    MaintainPage *m_maintainPage = nullptr;
    CompletedPage *m_uninstalledPage = nullptr;
    CompletedPage *m_upgradedPage = nullptr;
    CustomTitleWidget *m_title = nullptr;
};

} // namespace appinstaller
