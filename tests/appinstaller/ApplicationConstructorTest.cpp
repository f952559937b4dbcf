/*
 * Opens the installer's main window on a prepared package and checks that its texts are in the
 * system's language. The test loads no translator itself, so the result depends on what the
 * running application object has installed.
 */
#include "appinstaller/ReadableText.h"
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/MainWindow.h"
#include "appinstaller/ui/StartPage.h"
#include "support/QtPrinters.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace appinstaller;

// The pages read in the system's language from the first start: no id reaches the screen.
TEST(ApplicationConstructor, PagesShowTheSystemLanguage)
{
    // This is the default locale, which QLocale::setDefault can override, not necessarily that of
    // the machine.
    const bool chinese = QLocale().language() == QLocale::Chinese;
    installertest::SequenceWorld world(false);
    world.package.writeAll();
    world.reload();
    initInstallerResources();
    qApp->setStyleSheet(installerStyleSheet());
    MainWindow window(world.config, world.services, *world.manager);
    ASSERT_TRUE(window.checkStartup());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.startPage()->findChild<QPushButton *>("m_pBtnCustomInstall")->text(),
              chinese ? QString::fromUtf8("自定义安装") : QStringLiteral("Custom installation"));
    const installertest::ReadableText readable;
    // Beyond the one button checked above, this hands over the whole window with a picture of it.
    readable.expectReadable(&window, window.grab().toImage(), chinese);
}
