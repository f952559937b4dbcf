/*
 * Walks through the installer's pages in each language, takes a picture of each and checks that it
 * is dark and readable. Translator, resources and style sheet are set on the application before
 * the window is built, and the package with its agreement is written before that too. The pages
 * after the start page are reached by switching the stack directly, so nothing is installed.
 * Dialogs are pictured from timers queued ahead of the blocking calls that open them.
 */
#include "appinstaller/ModalAnswerer.h"
#include "appinstaller/ReadableText.h"
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/ui/Application.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/LisencePage.h"
#include "appinstaller/ui/MainWindow.h"
#include "appinstaller/ui/StartPage.h"
#include "platform/zorvik/CPathFrame.h"
#include "platform/zorvik/Setup.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;

namespace {

// Saves the window into $KELDRA_SHOT_DIR/<name>.png when that is set (from the screen under xcb).
QImage shoot(QWidget *window, const QString &name)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Exposed does not yet mean fully painted, so the window gets a moment to draw before the
    // picture is taken.
    QTest::qWait(80);
    // Under xcb the picture shows what reached the screen; on other platforms the widget is
    // rendered without one.
    const QImage image = QGuiApplication::platformName() == QLatin1String("xcb")
        ? window->screen()->grabWindow(window->winId()).toImage()
        : window->grab().toImage();
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

// The pages draw on the dark background, in every language.
void expectDarkPage(const QImage &image)
{
    ASSERT_FALSE(image.isNull());
    // Samples near the right edge at half height. Lightness runs from 0 to 255, so below 60 is a
    // dark tone.
    const QColor corner = image.pixelColor(image.width() - 4, image.height() / 2);
    EXPECT_LT(corner.lightness(), 60) << corner.name().toStdString();
}

// The parameter is the language code, which selects the catalogue, the locale and the prefix of
// the picture names.
class Screenshots : public ::testing::TestWithParam<const char *>
{
};

// The folder chooser is a dialog of the window: its texts must read as well as the pages'.
void expectReadableFolderChooser(StartPage *start, const installertest::ReadableText &readable, const QString &name)
{
    auto *frame = start->findChild<Zorvik::CPathFrame *>("m_pDirLineEdit");
    ASSERT_NE(frame, nullptr);
    QPushButton *browse = frame->findChild<QPushButton *>();
    ASSERT_NE(browse, nullptr);
    bool seen = false;
    // Queued first, since the click below returns only after the chooser has closed. The inner
    // wait covers the case that the timer fires before the chooser has become the active modal
    // window.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                                    30000));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Passes false in both languages, so Chinese characters are not demanded of the chooser.
        readable.expectReadable(dialog, shoot(dialog, name), false);
        seen = true;
        dialog->reject();
    });
    browse->click();
    // Stays false when the timer's code stopped at a failed assertion or never ran.
    EXPECT_TRUE(seen);
}

} // namespace

TEST_P(Screenshots, EveryPageInTheDarkLook)
{
    const QString language = QString::fromLatin1(GetParam());
    // Locale and translator are global to the process; the end of the test puts the default locale
    // back to C and removes the translator.
    QLocale::setDefault(language == "zh" ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English));
    QTranslator translator;
    ASSERT_TRUE(translator.load("Editor_" + language + ".qm",
                                QString::fromStdString(keldratest::binaryDir()) + "/bin/translations"));
    QCoreApplication::installTranslator(&translator);
    QString styleSheet;
    Zorvik::InitResource(QString::fromStdString(keldratest::binaryDir()) + "/bin/rcc/guiresourceDark.rcc",
                         styleSheet, false);
    initInstallerResources();
    // The installer's rules come last because among equally specific rules the later one wins.
    qApp->setStyleSheet(styleSheet + installerStyleSheet());

    SequenceWorld world(false);
    world.package.writeAll();
    // The agreement's file name depends on the language, so each run writes only the one it needs.
    QFile agreement(world.package.folder + (language == "zh" ? "license_ch.htm" : "license_en.html"));
    ASSERT_TRUE(agreement.open(QIODevice::WriteOnly));
    agreement.write(language == "zh" ? "<h2>最终用户许可协议</h2><p>请在安装前阅读本协议。</p>"
                                     : "<h2>End-user licence agreement</h2><p>Please read this agreement "
                                       "before you install Keldra.</p>");
    agreement.close();
    world.reload();
    MainWindow window(world.config, world.services, *world.manager);
    ASSERT_TRUE(window.checkStartup());
    window.show();
    const QString prefix = language + "_";
    const bool chinese = language == "zh";
    const installertest::ReadableText readable;
    // The saved picture is also the one measured, so a failure can be looked up in the file of
    // that name.
    const auto expectPage = [&](QWidget *shown, const QString &name) {
        const QImage image = shoot(shown, name);
        expectDarkPage(image);
        readable.expectReadable(shown, image, chinese);
    };
    expectPage(&window, prefix + "0_start");
    window.startPage()->findChild<QPushButton *>("m_pBtnCustomInstall")->click();
    expectPage(&window, prefix + "0_start_custom");
    expectReadableFolderChooser(window.startPage(), readable, prefix + "0_folder_chooser");

    // The licence button blocks until the dialog is closed, so this is queued before the click,
    // and reject ends the dialog.
    QTimer::singleShot(100, [&] {
        auto *dialog = window.startPage()->findChild<LisencePage *>();
        ASSERT_NE(dialog, nullptr);
        expectPage(dialog, prefix + "licence");
        dialog->reject();
    });
    window.startPage()->findChild<QPushButton *>("m_pLicenseBtn")->click();

    auto *stack = window.findChild<QStackedWidget *>("m_pInstallStackedWidget");
    stack->setCurrentIndex(MainWindow::Installing);
    // The step text is looked up in its translation context here, as the page shows what it is
    // given and a bare id would fail the check.
    window.installingPage()->onProcessInfo(50, QCoreApplication::translate("appinstaller::InstallProcessMgr",
                                                                           "InstallingComponentsqpVUotjv"));
    expectPage(&window, prefix + "1_installing");
    // onShowError returns only once its dialog is closed, so the picture is taken and the dialog
    // accepted from here.
    QTimer::singleShot(100, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        expectPage(dialog, prefix + "1_installing_error");
        static_cast<QDialog *>(dialog)->accept();
    });
    window.installingPage()->onShowError(
        QCoreApplication::translate("appinstaller::InstallProcessMgr", "TheFileIsOccupiedPlewzRQHCXc"));
    // Indexed by the page's value in the stack. The two empty names hold the places before
    // Installed, where the loop begins; a page added to the range needs its name at the matching
    // place.
    const char *names[] = {"", "", "2_installed", "3_maintain", "4_uninstalled", "5_upgraded"};
    for (int page = MainWindow::Installed; page <= MainWindow::Upgraded; ++page) {
        stack->setCurrentIndex(page);
        expectPage(&window, prefix + names[page]);
    }
    window.hide();
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(QLocale::c());
}

// Each code gives a full run of its own; "zh" loads Editor_zh.qm and saves pictures such as
// zh_0_start.png.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values("en", "zh"));
