/*
 * Drives the installer's pages as real widgets and checks what they show, enable and signal, with
 * scripted system services behind them. Where a page reads the package, the test sets the
 * fixture's fields, writes the package and reloads the configuration before it builds the page.
 * Widgets are found by object name and clicked, and signal spies record what the page passes on. A
 * modal dialog holds up the call that opens it, so whatever answers it has to be in place before
 * that call.
 */
#include "appinstaller/FakeSystemServices.h"
#include "appinstaller/ModalAnswerer.h"
#include "appinstaller/PackageFixture.h"
#include "appinstaller/SequenceWorld.h"
#include "appinstaller/logic/DesktopEntry.h"
#include "appinstaller/ui/CompletedPage.h"
#include "appinstaller/ui/InstallerStyle.h"
#include "appinstaller/ui/InstallingPage.h"
#include "appinstaller/ui/LisencePage.h"
#include "appinstaller/ui/MaintainPage.h"
#include "appinstaller/ui/StartPage.h"
#include "platform/zorvik/CPathFrame.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace appinstaller;
using installertest::SequenceWorld;

namespace {

// Searches the whole tree below the page, matching both type and object name. A miss is recorded
// with the name before null is returned, so the log tells which widget was absent.
template <typename T>
T *child(QWidget *page, const char *name)
{
    T *found = page->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Has to run before any isVisible() check, as a child widget counts as visible only once its
// window is shown. The assertion leaves just this helper, not the calling test.
void showPage(QWidget &page)
{
    initInstallerResources();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
}

} // namespace

// Installing is allowed only while the terms are ticked, whether on the page or in the licence
// dialog, and clearing the tick takes the permission back.
TEST(StartPage, LicenceTermsGateTheInstallButton)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    StartPage page(world.config, world.services);
    showPage(page);
    auto *install = child<QPushButton>(&page, "m_pBtnInstall");
    auto *terms = child<QCheckBox>(&page, "m_pTermCheckBox");
    EXPECT_EQ(install->text(), QStringLiteral("AKeyToInstallIdlyOamy"));
    EXPECT_FALSE(install->isEnabled());
    terms->click();
    EXPECT_TRUE(install->isEnabled());
    terms->click();
    EXPECT_FALSE(install->isEnabled());

    // Ticking the box of the licence dialog ticks the page's box.
    installertest::ModalAnswerer answerer;
    // Queued before the licence button is clicked, because that click returns only when the dialog
    // has closed. The dialog's own event loop fires the timer, and the last click in the lambda
    // ends that loop.
    QTimer::singleShot(50, [&] {
        auto *dialog = page.findChild<LisencePage *>();
        ASSERT_NE(dialog, nullptr);
        auto *print = child<QPushButton>(dialog, "m_pPrintBtn");
        EXPECT_FALSE(print->isEnabled());
        child<QCheckBox>(dialog, "m_pLicenseCheckBox")->click();
        EXPECT_TRUE(print->isEnabled());
        child<QPushButton>(dialog, "m_pCloseButton")->click();
    });
    child<QPushButton>(&page, "m_pLicenseBtn")->click();
    EXPECT_TRUE(terms->isChecked());
    EXPECT_TRUE(install->isEnabled());

    // No custom folder was chosen, so the signal's first argument must be the install folder of
    // the package.
    QSignalSpy clicked(&page, &StartPage::signalInstallBtnClicked);
    install->click();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), world.installDir()) << "one-key install uses the package's folder";
    EXPECT_FALSE(page.isCustomInstall());
}

TEST(StartPage, OtherEditionsNeedNoLicenceAndUpgradeHidesTheChoices)
{
    SequenceWorld world;
    // The edition reaches the page through AppConfig.xml, so it must be set before writeAll and
    // the configuration reloaded before the page is built.
    world.package.versionType = 1;
    world.package.writeAll();
    world.reload();
    StartPage page(world.config, world.services);
    showPage(page);
    EXPECT_FALSE(child<QWidget>(&page, "m_pWidgetLicense")->isVisible());
    EXPECT_TRUE(child<QPushButton>(&page, "m_pBtnInstall")->isEnabled());

    // Mode 3 turns the same page into the upgrade page: the button changes its text and the custom
    // choice disappears.
    page.setInstallMode(3);
    EXPECT_EQ(child<QPushButton>(&page, "m_pBtnInstall")->text(), QStringLiteral("Upgrade"));
    EXPECT_FALSE(child<QPushButton>(&page, "m_pBtnCustomInstall")->isVisible());
}

TEST(StartPage, FolderChecksWithScriptedFreeSpace)
{
    SequenceWorld world;
    world.package.versionType = 1;
    world.package.writeAll();
    // Must follow writeAll, which would write the small archive again, and come before reload.
    // Nothing is installed in this test, so the resized archive need not stay a readable ZIP.
    ASSERT_TRUE(QFile::resize(world.package.corePath(), qint64(2) << 20)); // 2 MiB of components
    world.reload();
    // 50 MiB is less than the 102 MiB needed (2 MiB of components plus 100 MiB to spare), so the
    // default folder is refused on showing.
    world.services.freeBytes = quint64(50) << 20;
    StartPage page(world.config, world.services);
    showPage(page);
    auto *error = child<QLabel>(&page, "m_pLabelError");
    auto *install = child<QPushButton>(&page, "m_pBtnInstall");
    // The default folder is checked as soon as the page shows.
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("NoEnoughHDDSpace"));
    EXPECT_FALSE(install->isEnabled());
    // value(0) yields an empty string when no folder was asked about, so the check fails instead
    // of reading past the end.
    EXPECT_EQ(world.services.askedDiskPaths.value(0), world.installDir());

    // Switching to the custom install renames the install button and offers a folder in the line
    // edit, from which the rows below start.
    child<QPushButton>(&page, "m_pBtnCustomInstall")->click();
    EXPECT_EQ(install->text(), QStringLiteral("TheInstallation"));
    auto *edit = child<Zorvik::CPathFrame>(&page, "m_pDirLineEdit")->GetPathSelEdit();
    EXPECT_EQ(edit->text(), world.root.path() + "/opt");
    struct Row
    {
        QString folder;
        quint64 freeBytes;
        QString error; // empty: passes
    };
    const quint64 mib = quint64(1) << 20;
    // The first two rows have ample space, so their errors come from the path alone: one is empty,
    // the other relative. The last two differ by a single byte: 102 MiB less 2 MiB leaves exactly
    // 100 and passes, one byte less falls short. Their paths differ too, since QLineEdit reports
    // no change when the same text is set again.
    const Row rows[] = {
        {"", 500 * mib, "PleaseSelectTheInstaEnmhwCOK"},
        {"Apps/Demo", 500 * mib, "FilePathError"},
        {world.root.path() + "/a/b/c", 102 * mib, ""},                       // exactly 100 MiB to spare
        {world.root.path() + "/a/b/d", 102 * mib - 1, "NoEnoughHDDSpace"},   // 99 MiB and a bit
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        // Set before the text, because it is the change of text that makes the page check the
        // folder again; a new amount of free space alone does not.
        world.services.freeBytes = row.freeBytes;
        edit->setText(row.folder);
        EXPECT_EQ(error->isVisible(), !row.error.isEmpty());
        if (!row.error.isEmpty()) {
            EXPECT_EQ(error->text(), row.error);
        }
        EXPECT_EQ(install->isEnabled(), row.error.isEmpty());
    }
    // The last row left the page refusing its folder, so a passing one is entered before the
    // button is clicked.
    world.services.freeBytes = 102 * mib;
    edit->setText(world.root.path() + "/a/b/c");
    QSignalSpy clicked(&page, &StartPage::signalInstallBtnClicked);
    install->click();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), world.root.path() + "/a/b/c");
    EXPECT_TRUE(page.isCustomInstall());
}

// The dialog loads the agreement and decides about links while it is constructed. The file must
// therefore exist beforehand, and the change of administrator below needs a second dialog to show.
TEST(LisencePage, ShowsTheAgreementAndOpensNoLinksAsRoot)
{
    SequenceWorld world;
    QFile agreement(world.services.targetPath() + "license_en.html");
    QDir().mkpath(world.services.targetPath());
    ASSERT_TRUE(agreement.open(QIODevice::WriteOnly));
    agreement.write("<h1>Terms</h1><p>Use it well. <a href='https://example.org'>More</a></p>");
    // Closing writes out the buffered text, so the dialog finds the whole agreement on disk.
    agreement.close();
    world.services.administrator = true;
    LisencePage dialog(world.services);
    EXPECT_TRUE(dialog.agreementLoaded());
    auto *browser = child<QTextBrowser>(&dialog, "m_pTextBrowser");
    EXPECT_TRUE(browser->toPlainText().contains("Use it well."));
    EXPECT_FALSE(browser->openExternalLinks());

    world.services.administrator = false;
    LisencePage userDialog(world.services);
    EXPECT_TRUE(child<QTextBrowser>(&userDialog, "m_pTextBrowser")->openExternalLinks());
}

TEST(InstallingPage, FillFollowsTheSteps)
{
    SequenceWorld world;
    // No package is written: this test only feeds progress to the page and never starts the
    // sequence.
    world.reload();
    InstallingPage page(*world.manager);
    showPage(page);
    auto *fill = child<QFrame>(&page, "m_pProcessBarFrame");
    auto *percent = child<QLabel>(&page, "m_pInstallProgressLabel");
    // Pairs of percentage and fill width in pixels. The full bar is 544 wide, so 25 percent gives
    // 544 * 25 / 100 = 136.
    const std::pair<int, int> rows[] = {{0, 0}, {25, 136}, {50, 272}, {75, 408}, {100, 544}};
    for (const auto &row : rows) {
        page.onProcessInfo(row.first, QStringLiteral("step %1").arg(row.first));
        EXPECT_EQ(fill->width(), row.second) << row.first;
        EXPECT_EQ(percent->text(), QString::number(row.first) + "%");
        EXPECT_EQ(child<QLabel>(&page, "m_pInstallingLabel")->text(), QStringLiteral("step %1").arg(row.first));
    }
    // A second report of 100 percent with another text must leave the bar at its full width.
    page.onProcessInfo(100, QStringLiteral("other text"));
    EXPECT_EQ(fill->width(), 544);
}

// One page runs an install that succeeds and then an uninstall that fails, so the second half
// relies on the files the first half installed.
TEST(InstallingPage, RunsTheSequenceOnItsThreadAndWaitsForTheError)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    InstallingPage page(*world.manager);
    showPage(page);
    QSignalSpy finished(&page, &InstallingPage::signalInstallFinished);
    page.startInstall();
    EXPECT_TRUE(page.isRunning());
    // Waiting runs the event loop, through which the worker's progress and its final signal reach
    // the page. The spy must exist before startInstall so that it misses no signal.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(child<QLabel>(&page, "m_pInstallProgressLabel")->text(), "100%");

    // A failing uninstall: the error dialog holds the worker until it is closed.
    world.services.lockedPaths.insert(world.publicFolder() + "/log");
    // The locked folder has to exist, so that the uninstall meets something it cannot remove.
    QDir().mkpath(world.publicFolder() + "/log");
    installertest::ModalAnswerer answerer;
    QSignalSpy unfinished(&page, &InstallingPage::signalunInstallFinished);
    // The answerer above is already in place, as the worker goes on only after the error dialog
    // closes; without an answer the wait below would run out after 30 seconds.
    page.startUninstall();
    ASSERT_TRUE(unfinished.wait(30000));
    EXPECT_FALSE(unfinished.at(0).at(0).toBool());
    EXPECT_EQ(answerer.texts, QStringList{"KiIaaZXWuBiJzUbsxS"});
}

// Type 0 is the page after an install. One click on its button applies the shortcut choice, starts
// the program and reports completion, and the second half repeats the click with both conditions
// reversed.
TEST(CompletedPage, OpenAppliesTheShortcutChoiceAndStartsTheWorkstation)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    CompletedPage page(world.config, world.services);
    page.setCompletedType(0);
    showPage(page);
    auto *shortcut = child<QCheckBox>(&page, "m_pShortcutsCheckBox");
    EXPECT_TRUE(shortcut->isVisible());
    EXPECT_TRUE(shortcut->isChecked());
    QSignalSpy completed(&page, &CompletedPage::signalInstallCompleted);
    child<QPushButton>(&page, "m_pBtnOperator")->click();
    EXPECT_EQ(completed.size(), 1);
    EXPECT_TRUE(DesktopEntry::belongsTo(page.desktopShortcutPath(), world.config.getGuid()));
    installertest::expectValidDesktopFile(page.desktopShortcutPath());
    ASSERT_EQ(world.services.starts.size(), 1u);
    const QString program = world.installDir() + "/Keldra";
    EXPECT_EQ(world.services.starts[0].program, program);
    // The argument list begins with the program itself, in the manner of argv.
    EXPECT_EQ(world.services.starts[0].arguments, QStringList{program});
    EXPECT_EQ(world.services.starts[0].folder, world.installDir());

    // Unticked: an earlier shortcut of ours goes; as root nothing is started, and the person is
    // told where to find the program.
    shortcut->setChecked(false);
    world.services.administrator = true;
    installertest::ModalAnswerer answerer;
    // The click is queued instead of called, because the message box holds it up; the wait below
    // runs the loop that delivers it. The spy already holds the first click's signal, so the
    // second makes two.
    QTimer::singleShot(0, child<QPushButton>(&page, "m_pBtnOperator"), &QPushButton::click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.size() == 2; }, 30000));
    EXPECT_EQ(answerer.texts, QStringList{"StartItFromTheMenuAsYourself"});
    EXPECT_FALSE(QFileInfo::exists(page.desktopShortcutPath()));
    // Still the one start from the first click.
    EXPECT_EQ(world.services.starts.size(), 1u);
}

// Type 1 is the page after an uninstall. The same button then sends another signal and neither
// writes a shortcut nor starts a program.
TEST(CompletedPage, UninstalledPageNeverTouchesTheDesktop)
{
    SequenceWorld world;
    world.package.writeAll();
    world.reload();
    CompletedPage page(world.config, world.services);
    page.setCompletedType(1);
    showPage(page);
    EXPECT_FALSE(child<QCheckBox>(&page, "m_pShortcutsCheckBox")->isVisible());
    EXPECT_EQ(child<QLabel>(&page, "m_pInstallInfoLabel")->text(), QStringLiteral("Uninstalled"));
    QSignalSpy done(&page, &CompletedPage::signalunInstallCompleted);
    child<QPushButton>(&page, "m_pBtnOperator")->click();
    EXPECT_EQ(done.size(), 1);
    // Even the desktop folder must not have been created, which is stricter than looking for a
    // shortcut in it.
    EXPECT_FALSE(QFileInfo::exists(world.services.desktopDir()));
    EXPECT_TRUE(world.services.starts.empty());
}

TEST(MaintainPage, ButtonsPassTheChoiceOn)
{
    // The box's text names the folders through its translation's placeholder.
    QTranslator english;
    ASSERT_TRUE(english.load("Editor_en.qm", QString::fromStdString(keldratest::binaryDir()) + "/bin/translations"));
    // Needed only while the page is constructed, since the label takes its text there. Removing
    // the translator afterwards keeps it from later tests and leaves the folder names in the
    // label.
    QCoreApplication::installTranslator(&english);
    MaintainPage page({"ExportedReport", "SaveAs"});
    QCoreApplication::removeTranslator(&english);
    showPage(page);
    QSignalSpy uninstall(&page, &MaintainPage::signalUnInstall);
    QSignalSpy repair(&page, &MaintainPage::signalRepair);
    // Each button is clicked once and each signal counted once, so neither button may trigger the
    // other's signal.
    child<QPushButton>(&page, "m_pBtnUnInstall")->click();
    child<QPushButton>(&page, "m_pBtnRepair")->click();
    EXPECT_EQ(uninstall.size(), 1);
    EXPECT_EQ(repair.size(), 1);
    auto *box = child<QCheckBox>(&page, "m_pRemoveOutputCheckBox");
    EXPECT_TRUE(child<QLabel>(&page, "m_pLabelOutputFolders")->text().contains("ExportedReport, SaveAs"));
    // Removing the user's output must be asked for: the answer is no until the box is ticked.
    EXPECT_FALSE(page.removeUserOutput());
    box->click();
    EXPECT_TRUE(page.removeUserOutput());
}
