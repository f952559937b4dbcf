#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/LinuxSystemServices.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/ui/Application.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/MainWindow.h"
#include "platform/zorvik/Setup.h"

#include <QDir>

int main(int argc, char **argv)
{
    appinstaller::Application app(argc, argv);
    appinstaller::initInstallerResources();

    QString styleSheet;
    Zorvik::InitResource(QCoreApplication::applicationDirPath() + QStringLiteral("/rcc/guiresourceDark.rcc"),
                         styleSheet, false);
    // The installer's sheet also reaches the message dialogs, which have no parent window.
    app.setStyleSheet(styleSheet + appinstaller::installerStyleSheet());

    appinstaller::LinuxSystemServices services;
    appinstaller::PackageConfig config;
    config.readAppConfig(services.targetPath() + QString::fromLatin1(appinstaller::kAppConfigFileName));
    // Only root may write the package's system folder; anyone else installs into their own folders.
    if (!services.isAdministrator())
        config.setInstallParentDir(QDir::homePath() + QStringLiteral("/.local/opt"));
    appinstaller::InstallProcessMgr manager(config, services);

    appinstaller::MainWindow window(config, services, manager);
    if (!window.checkStartup())
        return -1;
    window.show();
    return app.exec();
}
