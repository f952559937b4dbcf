#pragma once

#include "appinstaller/FakeSystemServices.h"
#include "appinstaller/IdTranslator.h"
#include "appinstaller/PackageFixture.h"
#include "appinstaller/logic/InstallProcessMgr.h"
#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/RegistryHelper.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace installertest {

// One package, one fake system and one manager in a temporary root; the manager's signals are
// recorded (errors by their ids, errorTexts whole, under IdTranslator). The sequences run on the
// calling thread.
struct SequenceWorld
{
    // With showIds false the texts come from whatever catalogue the test installed.
    explicit SequenceWorld(bool showIds = true);

    // Re-reads AppConfig.xml and makes a new manager in that mode.
    void reload(appinstaller::InstallMode mode = appinstaller::Fresh);
    // runInstall / uninstall, recording the signals; answers the success field.
    bool install();
    bool uninstall();
    appinstaller::RegistryHelper registry() const { return {services, config.getGuid()}; }
    QString installDir() const { return root.path() + QStringLiteral("/opt/Keldra"); }
    QString publicFolder() const { return services.usersRoot() + QStringLiteral("Public/Keldra"); }

    std::optional<IdTranslator> ids;
    QTemporaryDir root;
    FakeSystemServices services;
    PackageFixture package;
    appinstaller::PackageConfig config;
    std::unique_ptr<appinstaller::InstallProcessMgr> manager;
    std::vector<int> progress;
    QStringList steps;
    QStringList errors;
    QStringList errorTexts;
};

} // namespace installertest
