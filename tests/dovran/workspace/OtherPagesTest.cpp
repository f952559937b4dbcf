#include "dovran/app/AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/VersionTexts.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/DialogAbout.h"
#include "dovran/workspace/ParameterSettingWidget.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CWarningDlg.h"
#include "FolderReceiver.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using Orlune::TServer;
namespace Keys = Orlune::SettingKeys;

namespace {

class GasPricePage : public apptest::FreshStoreTest
{
protected:
    static void store(const QString &key, const QVariant &value)
    {
        Orlune::InternationalSetting setting;
        setting.setValue(key, value);
        setting.commit();
    }
    static Orlune::GroupSeparatorLineEdit *field(Orlune::ParameterSettingWidget &page)
    {
        return page.findChild<Orlune::GroupSeparatorLineEdit *>("gasPriceLineEdit");
    }
};

struct Emitted
{
    Emitted()
    {
        QObject::connect(TServer::instance, &TServer::signalGlobalParameterChanged, &context, [this] { ++parameter; });
        QObject::connect(TServer::instance, &TServer::signalGlobalLevelDefinitionChanged, &context, [this] { ++levels; });
    }
    QObject context;
    int parameter = 0;
    int levels = 0;
};

} // namespace

TEST_F(GasPricePage, SavesAChangedPriceAndReportsEverySave)
{
    store(Keys::kGasPrice, 1.25);
    Orlune::ParameterSettingWidget page;
    EXPECT_EQ(field(page)->value(), 1.25);
    {
        // Unchanged and empty: nothing written, only the level signal.
        Emitted emitted;
        page.onSaveButtonClicked();
        field(page)->clear();
        page.onSaveButtonClicked();
        EXPECT_EQ(field(page)->value(), 1.25);
        EXPECT_EQ(emitted.parameter, 0);
        EXPECT_EQ(emitted.levels, 2);
    }
    Emitted emitted;
    field(page)->selectAll();
    QTest::keyClicks(field(page), "0.12345678");
    page.onSaveButtonClicked();
    EXPECT_EQ(emitted.parameter, 1);
    EXPECT_DOUBLE_EQ(apptest::readIniWithPython(apptest::settingsStoreFile())[Keys::kInternationalGroup]
                         .toObject()["GasPrice"].toString().toDouble(),
                     0.12345678);
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "Saved successfully");
}

TEST_F(GasPricePage, UnitLabelFollowsCurrencyAndLeakUnit)
{
    store(Keys::kCurrencyUnit, 44);
    Orlune::ParameterSettingWidget page;
    EXPECT_EQ(field(page)->labelText(), "EUR/L");
    store(Keys::kLeakingUnit, 1);
    emit TServer::instance->signalLeakingUnitChanged(UnitsSystem::LeakingLitrePerMinute, UnitsSystem::LeakingCFM);
    EXPECT_EQ(field(page)->labelText(), "EUR/CF");
}

// The text of the warning or tip that a click on the page's button shows; empty when none shows.
QString warningAfterClick(Orlune::DialogAbout &page, const char *button)
{
    QString warning;
    // A timer of this call only: a click that shows nothing must not leave it to the next call.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<Zorvik::CWarningDlg *>(shown))
            warning = dialog->text();
        else if (auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(shown))
            warning = tip->text();
        if (shown)
            static_cast<QDialog *>(shown)->reject();
    });
    answer.start(50);
    QTest::mouseClick(page.findChild<QPushButton *>(button), Qt::LeftButton);
    return warning;
}

QString detailWarning(Orlune::DialogAbout &page) { return warningAfterClick(page, "detailBtn"); }

TEST(AboutPage, ShowsVersions)
{
    Orlune::DialogAbout page;
    EXPECT_EQ(page.findChild<QLabel *>("versionVarLabel")->text(),
              Orlune::softwareVersion() + " " + Orlune::buildVersion());
    EXPECT_EQ(page.findChild<QLabel *>("pTempMeasureLibVer")->text(), "v1.1.10");
    EXPECT_EQ(page.findChild<QLabel *>("softwareNameVarLabel")->text(), TServer::instance->appName());
    EXPECT_EQ(page.findChild<QPushButton *>("emailValuePushButton")->text(), "support@brenholt.example");
    EXPECT_EQ(page.size(), QSize(580, 280));
}

// Run by the test below from a folder without the licence folder.
TEST(AboutPage, DISABLED_WarnsWithoutTheLicenceFolderChild)
{
    Orlune::DialogAbout page;
    const QString folder = Orlune::DialogAbout::licenceFolder();
    ASSERT_FALSE(QDir(folder).exists());
    // The folder and the reason, so that a person can look for it by hand.
    EXPECT_EQ(detailWarning(page), "The folder of open-source licences could not be opened: " + folder
                                       + "\nThe folder does not exist; the installation may be incomplete.");
}

// The build writes the licence folder beside this program: a hard link of the program in a folder
// of its own (under the build, so on the same file system), with the translations, runs without one.
TEST(AboutPage, WarnsWithoutTheLicenceFolder)
{
    QTemporaryDir folder(qEnvironmentVariable("KELDRA_BINARY_DIR") + "/about-without-licences-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath("setting_dialog_tests");
    ASSERT_EQ(::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
                     QFile::encodeName(program).constData()),
              0);
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/translations", folder.filePath("translations")));
    QProcess child;
    // The program finds its libraries beside itself; the link's folder has none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", QCoreApplication::applicationDirPath());
    child.setProcessEnvironment(environment);
    child.start(program, {"--gtest_also_run_disabled_tests",
                          "--gtest_filter=AboutPage.DISABLED_WarnsWithoutTheLicenceFolderChild"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build puts the licence folder beside the program: Detail opens it, and it holds the Debian
// copyright file of each library the programs link or carry, named in its index.
TEST(AboutPage, DetailOpensTheLicenceFolderBuiltBesideTheProgram)
{
    const QString folder = Orlune::DialogAbout::licenceFolder();
    const QString index = QString::fromUtf8(bytesOf(folder + "/index.txt"));
    ASSERT_FALSE(index.isEmpty()) << folder.toStdString();
    const char *const packages[] = {"libqt5core5a", "libqt5widgets5", "libqt5multimedia5", "libopenblas0-pthread",
                                    "libcjson1", "libeasyloggingpp-dev", "libquazip1-qt5-1", "zlib1g", "libxml2",
                                    "libx11-6", "libc6"};
    for (const char *package : packages) {
        SCOPED_TRACE(package);
        const QByteArray copyright = bytesOf(QStringLiteral("/usr/share/doc/%1/copyright").arg(package));
        ASSERT_FALSE(copyright.isEmpty());
        EXPECT_EQ(bytesOf(folder + "/" + package + ".txt"), copyright);
        EXPECT_TRUE(index.contains(QRegularExpression(QStringLiteral("(^|\\n)%1 ").arg(package))));
    }

    Orlune::DialogAbout page;
    FolderReceiver receiver;
    QDesktopServices::setUrlHandler("file", &receiver, "openFolder");
    const QString warning = detailWarning(page);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(warning, QString());
    EXPECT_EQ(receiver.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // Without a file manager (none answers here without the handler) the warning says so and names
    // the folder.
    const QString unopened = detailWarning(page);
    EXPECT_TRUE(unopened.contains(folder) && unopened.contains("No file manager")) << qPrintable(unopened);
}

// A machine without a browser or a mail program (none answers here) tells the person so and names
// the address to use by hand, rather than ignoring the click.
TEST(AboutPage, LinksThatNoProgramOpensNameTheirAddress)
{
    const struct {
        const char *button;
        const char *sentence;
        const char *address;
    } links[] = {
        {"websiteValuePushButton", "No program is set up to open web links", "https://www.brenholt.example/"},
        {"emailValuePushButton", "No mail program is set up", "support@brenholt.example"},
    };
    Orlune::DialogAbout page;
    for (const auto &link : links) {
        SCOPED_TRACE(link.button);
        const QString warning = warningAfterClick(page, link.button);
        EXPECT_TRUE(warning.contains(link.sentence) && warning.contains(link.address)) << qPrintable(warning);
    }
}
