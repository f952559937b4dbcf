#include "appinstaller/ui/Application.h"
#include "platform/os/KeptScreen.h"
#include "support/TestWorld.h"

#include <QLocale>
#include <gtest/gtest.h>

// The installer's own application object, as KeldraSetup makes it, in a process of its own: its
// constructor loads the translations of the system language ($KELDRA_INSTALLER_LANGUAGE=zh makes
// the system Chinese).
int main(int argc, char **argv)
{
    if (!keldratest::beginQtTestRun(&argc, argv))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariable("KELDRA_INSTALLER_LANGUAGE") == QLatin1String("zh"))
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    appinstaller::Application app(argc, argv);
    platform::keepScreenReachable();
    return RUN_ALL_TESTS();
}
