/*
 * Runs an install or uninstall through a manager that reload() builds, and keeps what its signals
 * say for the test to read. install() and uninstall() dereference that manager, so reload() has to
 * come first. The recorded lists grow until the next reload() empties them.
 */
#include "appinstaller/SequenceWorld.h"

namespace installertest {

SequenceWorld::SequenceWorld(bool showIds)
    : services(root.path())
{
    if (showIds)
        ids.emplace();
    package.folder = services.targetPath();
    package.installPath = root.path() + QStringLiteral("/opt/");
}

void SequenceWorld::reload(appinstaller::InstallMode mode)
{
    config = appinstaller::PackageConfig();
    config.readAppConfig(package.folder + QStringLiteral("AppConfig.xml"));
    manager = std::make_unique<appinstaller::InstallProcessMgr>(config, services);
    manager->setInstallMode(mode);
    QObject::connect(manager.get(), &appinstaller::InstallProcessMgr::signalProcess,
                     [this](int percent, const QString &text) {
                         progress.push_back(percent);
                         steps.append(text);
                     });
    QObject::connect(manager.get(), &appinstaller::InstallProcessMgr::signalError,
                     [this](const QString &text) {
                         // Both lists grow together, so one index names the same error in each.
                         errors.append(IdTranslator::idOf(text));
                         errorTexts.append(text);
                     });
    // Emptied before any run, so the lists tell only of this manager.
    progress.clear();
    steps.clear();
    errors.clear();
    errorTexts.clear();
}

bool SequenceWorld::install()
{
    manager->runInstall();
    return manager->installSucceeded();
}

bool SequenceWorld::uninstall()
{
    manager->uninstall();
    return manager->uninstallSucceeded();
}

} // namespace installertest
