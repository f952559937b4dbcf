#include "KeldraWorld.h"
#include "XDisplayWatch.h"
#include "support/QtPrinters.h"
#include "support/SedModelWriter.h"

#include "dovran/base/types/ReportTemplateInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using apptest::KeldraWorld;
using apptest::makeFile;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The own lines of one run, without Qt's messages about the environment.
QStringList ownLines(const QStringList &lines)
{
    static const QRegularExpression own(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3}\\]\\[QtInfoMsg\\]\\[\\]"
                       "\\[\\d+\\]\\[[^\\]]*:\\d+\\]\\[[^\\]]*\\]>>(.*)$"));
    QStringList texts;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = own.match(line);
        if (match.hasMatch())
            texts << match.captured(1);
    }
    return texts;
}

TEST(KeldraProcess, StartUpEmptiesTheCacheFolderAndShutdownCleansUp)
{
    for (const bool cacheExists : {false, true}) {
        SCOPED_TRACE(cacheExists ? "cache folder with files and folders" : "no cache folder");
        KeldraWorld world;
        const QString cache = world.keldraFolder() + QStringLiteral("Cache/");
        const QString temp = world.keldraFolder() + QStringLiteral("temp/");
        if (cacheExists) {
            makeFile(cache + QStringLiteral("7.dat"));
            makeFile(cache + QStringLiteral(".hidden"));
            makeFile(cache + QStringLiteral("sub/inner/deep.dat"));
        }
        makeFile(temp + QStringLiteral("temp.aac"));
        makeFile(temp + QStringLiteral("sub/kept.txt"));

        auto keldra = world.start();
        ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
        EXPECT_TRUE(QDir(cache).exists());
        EXPECT_EQ(entriesOf(cache), QStringList());
        makeFile(temp + QStringLiteral("temp.wav"));
        makeFile(cache + QStringLiteral("3.dat"));
        // What Keldra never wrote stays at exit.
        makeFile(temp + QStringLiteral(".directory"));
        makeFile(cache + QStringLiteral(".keep"));
        makeFile(cache + QStringLiteral("notes.txt"));
        EXPECT_EQ(KeldraWorld::stop(*keldra), 0);

        EXPECT_EQ(entriesOf(cache), (QStringList{QStringLiteral(".keep"), QStringLiteral("notes.txt")}));
        EXPECT_EQ(entriesOf(temp), (QStringList{QStringLiteral(".directory"), QStringLiteral("sub")}));
        EXPECT_TRUE(QFile::exists(temp + QStringLiteral("sub/kept.txt")));
        EXPECT_EQ(ownLines(world.logLines()),
                  (QStringList{QStringLiteral("log init."), QStringLiteral("load plugin."),
                               QStringLiteral("[SUCC] EditorMainFrame init begin."),
                               QStringLiteral("[SUCC] initTabWindows finished."),
                               QStringLiteral("[SUCC] EditorMainFrame init finished."),
                               QStringLiteral("[SUCC] log release.")}));
        const QString dumpFolder = QDir::cleanPath(world.keldraFolder());
        EXPECT_EQ(world.vantraceCalls(),
                  (QStringList{QStringLiteral("ordinal1"), QStringLiteral("ordinal3:") + dumpFolder,
                               QStringLiteral("ordinal6:39783"), QStringLiteral("ordinal7:1"),
                               QStringLiteral("ordinal2")}));
    }
}

// What a process has mapped, by /proc/<pid>/maps.
QByteArray mappedFiles(const QProcess &process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The sound system (Qt Multimedia and the sound server's libraries) loads on the first voice-remark
// play and OpenBLAS on the first sound-event classification, not at start: the started window has
// none of them mapped.
TEST(KeldraProcess, StartedWindowHasNoSoundSystemOrOpenBlasLoaded)
{
    KeldraWorld world;
    auto keldra = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
    const QByteArray mapped = mappedFiles(*keldra);
    EXPECT_TRUE(mapped.contains("libQt5Widgets")) << "the maps were read from the wrong process";
    for (const char *library : {"libQt5Multimedia", "libpulse", "libQt5Network", "libopenblas"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_EQ(KeldraWorld::stop(*keldra), 0);
}

TEST(KeldraProcess, CrashReporterThatDidNotStartIsOnlyShutDown)
{
    KeldraWorld world;
    auto keldra = world.start({QStringLiteral("KELDRA_VANTRACE_FAIL_START=1")});
    ASSERT_TRUE(world.waitForLog(QStringLiteral("load plugin.")));
    EXPECT_EQ(KeldraWorld::stop(*keldra), 0);
    EXPECT_EQ(world.vantraceCalls(), (QStringList{QStringLiteral("ordinal1"), QStringLiteral("ordinal2")}));
}

TEST(KeldraProcess, SecondInstanceEndsWithMinusOneAndLeavesTheFirstAlone)
{
    KeldraWorld world;
    auto first = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("load plugin.")));
    const QString cacheFile = world.keldraFolder() + QStringLiteral("Cache/12.dat");
    makeFile(cacheFile);
    // The first instance writes its user record header from its event loop.
    const QString userRecord = world.keldraFolder() + QStringLiteral("UserRecord.ini");
    for (int tries = 0; tries < 3000 && !QFile::exists(userRecord); ++tries)
        QThread::msleep(20);
    const QDateTime recordWritten = QFileInfo(userRecord).lastModified();
    ASSERT_TRUE(recordWritten.isValid());

    auto second = world.start();
    EXPECT_EQ(KeldraWorld::waitForExit(*second), 255);
    EXPECT_TRUE(QFile::exists(cacheFile));
    EXPECT_EQ(QFileInfo(userRecord).lastModified(), recordWritten);
    EXPECT_EQ(first->state(), QProcess::Running);
    // The second one never got a log object: its release line took the fallback path.
    const QStringList secondOutput =
        QString::fromUtf8(second->readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int release = secondOutput.indexOf(QRegularExpression(QStringLiteral(".*>>\\[SUCC\\] log release\\.$")));
    ASSERT_GT(release, 0) << secondOutput.join('\n').toStdString();
    EXPECT_EQ(secondOutput[release - 1], QStringLiteral("log thread already exist!"));
    EXPECT_EQ(secondOutput.filter(QStringLiteral("log init.")), QStringList());
    const QString why = QStringLiteral("Keldra is already running for this user");
    EXPECT_EQ(secondOutput.filter(why).size(), 1) << secondOutput.join('\n').toStdString();
    EXPECT_EQ(world.logLines().filter(why).size(), 1);

    EXPECT_EQ(KeldraWorld::stop(*first), 0);
    EXPECT_EQ(ownLines(world.logLines()).filter(QStringLiteral("log init.")).size(), 1);
}

// A second start asks the running Keldra, over its local socket, to bring its window to the front,
// and says so on standard error; the running one logs the request.
TEST(KeldraProcess, SecondStartBringsTheRunningWindowToTheFront)
{
    KeldraWorld world;
    auto first = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
    auto second = world.start();
    EXPECT_EQ(KeldraWorld::waitForExit(*second), 255);
    const QString output = QString::fromUtf8(second->readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("Keldra is already running for this user")));
    EXPECT_TRUE(output.contains(QStringLiteral("its window was brought to the front"))) << output.toStdString();
    EXPECT_TRUE(world.waitForLog(QStringLiteral("a later start asked for the window")));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(KeldraWorld::stop(*first), 0);
}

// A lock file that cannot be opened is no running Keldra: the start ends as a second one would, but
// says so, in the log and on standard error.
TEST(KeldraProcess, StartWhoseLockCannotBeOpenedSaysWhyItEnds)
{
    KeldraWorld world;
    auto keldra = world.start({QStringLiteral("XDG_RUNTIME_DIR=") + world.keldraFolder() + QStringLiteral("missing")});
    EXPECT_EQ(KeldraWorld::waitForExit(*keldra), 255);
    const QString output = QString::fromUtf8(keldra->readAllStandardError());
    const QString why = QStringLiteral("missing/Keldra:Brenholt.lock cannot be opened (No such file or directory)");
    EXPECT_TRUE(output.contains(why)) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("already running")));
    EXPECT_EQ(world.logLines().filter(why).size(), 1);
    EXPECT_EQ(world.logLines().filter(QStringLiteral("log init.")), QStringList());
}

TEST(KeldraProcess, SecondInstanceShowsNothing)
{
    apptest::XDisplayWatch display;
    ASSERT_TRUE(display.isRunning());
    const QStringList onDisplay = display.clientEnvironment();
    KeldraWorld world;
    auto first = world.start(onDisplay);
    // The window is shown before the deferred start-up step ends: once that is logged, the first
    // instance maps nothing more, however long a loaded machine took to get there.
    ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
    // The watch sees the first instance's window.
    int firstWindows = 0;
    for (int tries = 0; tries < 3000 && firstWindows == 0; ++tries) {
        firstWindows += display.takeMappedWindows();
        QThread::msleep(20);
    }
    EXPECT_GT(firstWindows, 0);

    auto second = world.start(onDisplay);
    EXPECT_EQ(KeldraWorld::waitForExit(*second), 255);
    EXPECT_EQ(display.takeMappedWindows(), 0);
    EXPECT_EQ(KeldraWorld::stop(*first), 0);
}

TEST(KeldraProcess, StartAfterTheFirstInstanceWasKilledSucceeds)
{
    KeldraWorld world;
    auto killed = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("load plugin.")));
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(60000));

    auto next = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("load plugin."), 2));
    EXPECT_EQ(KeldraWorld::stop(*next), 0);
}

bool logHasStyleMissingLine(const QStringList &lines)
{
    static const QRegularExpression line(QStringLiteral(
        "^\\[[^\\]]+\\]\\[QtDebug\\]\\[\\]\\[\\d+\\]\\[[^\\]]*:\\d+\\]\\[[^\\]]*\\]>>"
        "\\[quvo\\]\\[CTarnApplication::LoadStyle\\]The CTarnStyle does not exist\\.$"));
    return !lines.filter(line).isEmpty();
}

void storeEnglish(const KeldraWorld &world)
{
    world.storeSetting(QStringLiteral("international/newLang"), QLocale::English);
    world.storeSetting(QStringLiteral("international/script"), QLocale::AnyScript);
}

TEST(KeldraProcess, MissingStylePluginIsLoggedAndStartUpGoesOn)
{
    for (const bool withPlugin : {true, false}) {
        SCOPED_TRACE(withPlugin ? "with the style plug-in" : "without the style plug-in");
        KeldraWorld world;
        storeEnglish(world);
        QStringList folders = {QStringLiteral("translations"), QStringLiteral("rcc")};
        if (withPlugin)
            folders << QStringLiteral("plugins");
        world.copyProgram(folders);

        auto keldra = world.start();
        ASSERT_TRUE(world.waitForLog(QStringLiteral("load plugin.")));
        // The user record is written from the event loop: start-up went all the way.
        const QString userRecord = world.keldraFolder() + QStringLiteral("UserRecord.ini");
        for (int tries = 0; tries < 3000 && !QFile::exists(userRecord); ++tries)
            QThread::msleep(20);
        EXPECT_TRUE(QFile::exists(userRecord));
        EXPECT_EQ(KeldraWorld::stop(*keldra), 0);

        EXPECT_EQ(logHasStyleMissingLine(world.logLines()), !withPlugin) << world.logLines().join('\n').toStdString();
        QSettings store(world.settingsFile(), QSettings::IniFormat);
        EXPECT_TRUE(store.value(QStringLiteral("locations/leakLevelSetted_sccmUnit")).toBool());
    }
}

TEST(KeldraProcess, LanguageWithoutTranslationsSwitchesToEnglishWithAMessageBeforeTheWindow)
{
    apptest::XDisplayWatch display;
    ASSERT_TRUE(display.isRunning());
    const QStringList onDisplay = display.clientEnvironment();
    const auto waitForWindow = [&display](const QString &title) {
        for (int tries = 0; tries < 1500; ++tries) {
            const QStringList titles = display.visibleWindowTitles();
            if (titles.contains(title))
                return titles;
            QThread::msleep(20);
        }
        return display.visibleWindowTitles();
    };

    // The world's locale is C, whose language has no translations.
    KeldraWorld world;
    auto first = world.start(onDisplay);
    // The message's title comes from the English translation of the control library's texts.
    const QStringList atMessage = waitForWindow(QStringLiteral("Error"));
    EXPECT_TRUE(atMessage.contains(QStringLiteral("Error"))) << atMessage.join('|').toStdString();
    EXPECT_FALSE(atMessage.contains(QStringLiteral("Keldra")));
    {
        QSettings store(world.settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(store.value(QStringLiteral("international/newLang")).toInt(), QLocale::English);
        EXPECT_EQ(store.value(QStringLiteral("international/oldLang")).toInt(), QLocale::English);
        EXPECT_EQ(store.value(QStringLiteral("international/script")).toInt(), QLocale::AnyScript);
    }
    // A termination while the message shows ends the program instead of going on to the window.
    EXPECT_EQ(KeldraWorld::stop(*first), 0);

    // English is stored now: the next start shows its window at once.
    auto next = world.start(onDisplay);
    const QStringList atWindow = waitForWindow(QStringLiteral("Keldra"));
    EXPECT_TRUE(atWindow.contains(QStringLiteral("Keldra"))) << atWindow.join('|').toStdString();
    EXPECT_FALSE(atWindow.contains(QStringLiteral("Error")));
    EXPECT_EQ(KeldraWorld::stop(*next), 0);
}

// The chosen report template survives a start: the store is read only once its record types are
// known, so the stored choice is neither read as invalid (with a warning) nor written back so.
TEST(KeldraProcess, TheStoredReportTemplateChoiceSurvivesAStart)
{
    KeldraWorld world;
    registerReportTemplateSelectionType();
    ReportTemplateInfo chosen;
    chosen.templateName = QStringLiteral("pd");
    chosen.contentMode = QStringLiteral("LargeCommon");
    chosen.firstOption = true;
    chosen.thirdOption = true;
    world.storeSetting(QStringLiteral("accessibility/reportTemplate"), QVariant::fromValue(chosen));
    auto keldra = world.start();
    ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
    EXPECT_EQ(KeldraWorld::stop(*keldra), 0);
    EXPECT_TRUE(world.logLines().filter(QStringLiteral("QVariant::load")).isEmpty()) << world.logLines().join('\n').toStdString();
    QFile stored(world.settingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("@Invalid"));
    QSettings store(world.settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("accessibility/reportTemplate")).value<ReportTemplateInfo>(), chosen);
}

} // namespace

// A sound-event model beside the program is loaded at start-up and released at shutdown; without
// one, or with a damaged one, the workstation starts all the same and says so once in the log,
// with the cause.
TEST(KeldraProcess, SoundEventModelBesideTheProgramIsOptional)
{
    testsupport::SedModelSpec spec;
    spec.procSize = 192000;
    spec.frameNum = 99;
    spec.feat = {3840, 1920, 100, 0, 40, 0, 192000, 32, 0, 0, 0};
    spec.layers = {testsupport::sedAffine("fc", "input1", "output1", 40, 3, std::vector<float>(120, 0.0f),
                                          {1000.0f, 0.0f, 0.0f})};
    const std::vector<std::uint8_t> image = testsupport::writeSedModel(spec);
    struct Case {
        const char *name;
        QByteArray model; // empty: no model file
        int warnings;
        const char *cause;
    };
    for (const Case &c : {Case{"model file", QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size())), 0, ""},
                          Case{"no model file", QByteArray(), 1, " (missing or not readable)"},
                          Case{"damaged model file", QByteArray("<Model> broken"), 1, " (refused by the sound-event engine, status 0x81f1"}}) {
        SCOPED_TRACE(c.name);
        KeldraWorld world;
        storeEnglish(world);
        world.copyProgram({QStringLiteral("translations"), QStringLiteral("rcc"), QStringLiteral("plugins")});
        ASSERT_FALSE(world.programFolder().isEmpty());
        if (!c.model.isEmpty())
            makeFile(world.programFolder() + QStringLiteral("sedModel/sed_pgl_model.bin"), c.model);

        auto keldra = world.start();
        ASSERT_TRUE(world.waitForLog(QStringLiteral("[SUCC] EditorMainFrame init finished.")));
        EXPECT_FALSE(mappedFiles(*keldra).contains("libopenblas")) << "reading the model needs no products";
        EXPECT_EQ(KeldraWorld::stop(*keldra), 0);
        const QStringList lines = world.logLines();
        int warnings = 0;
        for (const QString &line : lines)
            warnings += line.contains(QStringLiteral("no sound-event model at ") + world.programFolder()
                                      + QStringLiteral("sedModel/sed_pgl_model.bin") + QLatin1String(c.cause));
        EXPECT_EQ(warnings, c.warnings) << lines.join('\n').toStdString();
    }
}
