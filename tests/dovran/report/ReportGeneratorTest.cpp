#include "support/BlockedProcessor.h"
#include "support/ReportSamples.h"
#include "support/KilledChild.h"
#include "support/QtPrinters.h"

#include "dovran/app/IdleProcesser.h"
#include "dovran/report/writer/DocContentSource.h"
#include "dovran/report/writer/DocPageSource.h"
#include "dovran/report/writer/PictureContentGenerator.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/report/writer/TextContentGenerator.h"
#include "cplusplusx/BackgroundWorkGroup.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Orlune;

namespace {

// A text or picture cell as its generator sees it.
struct SampleCell : DocContentSource
{
    int type = ReportCellTypes::kTextCell;
    QString cellText;
    QImage picture;
    int itemType() const override { return type; }
    bool isTypeOf(int t) const override { return t == type; }
    QSizeF rectSize() const override { return type == ReportCellTypes::kTextCell ? QSizeF(1600, 120) : QSizeF(800, 600); }
    QString text() const override { return cellText; }
    int textPixelSize() const override { return 80; }
    QImage exportPicture() const override { return picture; }
    QString visiblePictureName() const override { return QStringLiteral("IMG_1.jpeg"); }
};

// A page of a title line and a picture line, written through the cells' generators.
class SamplePage : public DocPageSource
{
public:
    explicit SamplePage(const QString &title)
    {
        m_title.cellText = title;
        m_picture.type = ReportCellTypes::kPictureCell;
        m_picture.picture = reporttest::rampPicture(320, 240);
    }
    bool prepare() override { return !asynchronous; }
    bool prepareAsync(std::function<void()> done) override
    {
        pendingDone = std::move(done);
        return true;
    }
    bool generateContent(ReportWriter *writer) override
    {
        ++written;
        writer->addPage(false);
        writer->addLine(ReportWriter::LineFormat());
        TextContentGenerator().generate(writer, &m_title);
        writer->addLine(ReportWriter::LineFormat());
        PictureContentGenerator().generate(writer, &m_picture);
        return succeeds;
    }

    bool asynchronous = false;
    bool succeeds = true;
    int written = 0;
    std::function<void()> pendingDone;

private:
    SampleCell m_title;
    SampleCell m_picture;
};

class Generator : public ::testing::Test
{
protected:
    // Runs the export and waits for its end signal.
    QList<QVariant> exportPages(const QString &name, const QList<DocPageSource *> &pages, QSignalSpy **pageSpy = nullptr)
    {
        m_pageSpy = std::make_unique<QSignalSpy>(&m_generator, &ReportGenerator::signalGeneOnePageFinished);
        QSignalSpy begin(&m_generator, &ReportGenerator::signalBeginGenerateReport);
        QSignalSpy end(&m_generator, &ReportGenerator::signalEndGenerateReport);
        m_generator.write(name.isEmpty() ? QString() : m_dir.filePath(name), pages);
        if (end.isEmpty())
            end.wait(60000);
        m_begins = begin.count();
        if (pageSpy)
            *pageSpy = m_pageSpy.get();
        return end.isEmpty() ? QList<QVariant>() : end.first();
    }
    QTemporaryDir m_dir;
    ReportGenerator m_generator;
    std::unique_ptr<QSignalSpy> m_pageSpy;
    int m_begins = 0;
};

} // namespace

TEST_F(Generator, AnEmptyPageListBeginsAndEndsWithoutDocument)
{
    const QList<QVariant> end = exportPages("empty.odt", {});
    EXPECT_EQ(m_begins, 1);
    ASSERT_EQ(end.size(), 2);
    EXPECT_FALSE(end.at(0).toBool());
    EXPECT_TRUE(end.at(1).toString().isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no half-written file is left";
}

TEST_F(Generator, ThreePagesGiveThreePageSignalsThenTheEndWithTheAbsolutePath)
{
    for (const char *name : {"report.odt", "report.pdf"}) {
        SamplePage first(QStringLiteral("Erste Seite")), second(QStringLiteral("Zweite Seite")), third(QStringLiteral("Dritte Seite"));
        second.succeeds = false;
        QSignalSpy *pages = nullptr;
        const QList<QVariant> end = exportPages(name, {&first, &second, &third}, &pages);
        ASSERT_EQ(end.size(), 2) << name;
        EXPECT_TRUE(end.at(0).toBool()) << name;
        EXPECT_EQ(end.at(1).toString(), QDir(m_dir.path()).absoluteFilePath(name));
        ASSERT_EQ(pages->count(), 3);
        EXPECT_TRUE(pages->at(0).at(0).toBool());
        EXPECT_FALSE(pages->at(1).at(0).toBool()) << "a failing page is reported and the export goes on";
        EXPECT_EQ(first.written + second.written + third.written, 3);
    }
    const QString pdf = m_dir.filePath("report.pdf");
    EXPECT_TRUE(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out).contains(QRegularExpression("Pages:\\s+3\\n")));
    const QString text = QString::fromUtf8(reporttest::run("pdftotext", {pdf, "-"}).out);
    EXPECT_TRUE(text.contains("Zweite Seite") && text.contains("IMG_1.jpeg")) << qPrintable(text);
    const reporttest::Command odf = reporttest::run(
        "/usr/bin/python3",
        {"-c", "import sys\nfrom odf.opendocument import load\nfrom odf import draw\nprint(len(load(sys.argv[1]).getElementsByType(draw.Image)))",
         m_dir.filePath("report.odt")});
    EXPECT_EQ(odf.out.trimmed(), QByteArray("3")) << odf.err.constData();
}

TEST_F(Generator, APageThatGetsReadyLaterIsWrittenOnlyWhenItSaysSo)
{
    SamplePage later(QStringLiteral("Später"));
    later.asynchronous = true;
    QSignalSpy end(&m_generator, &ReportGenerator::signalEndGenerateReport);
    m_generator.write(m_dir.filePath("later.pdf"), {&later});
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(later.written, 0);
    ASSERT_TRUE(later.pendingDone);
    later.pendingDone();
    ASSERT_TRUE(end.wait(60000));
    EXPECT_EQ(later.written, 1);
    EXPECT_TRUE(end.first().at(0).toBool());
}

TEST_F(Generator, ATargetThatCannotBeOpenedEndsAtOnceAndIsLogged)
{
    QStringList messages;
    static QStringList *s_messages = nullptr;
    s_messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (s_messages)
            s_messages->append(message);
    });
    SamplePage page(QStringLiteral("Seite"));
    const QList<QVariant> end = exportPages("missing/folder/report.odt", {&page});
    qInstallMessageHandler(previous);
    s_messages = nullptr;
    ASSERT_EQ(end.size(), 2);
    EXPECT_FALSE(end.at(0).toBool());
    EXPECT_TRUE(end.at(1).toString().isEmpty());
    EXPECT_EQ(m_begins, 0);
    EXPECT_EQ(page.written, 0);
    EXPECT_FALSE(messages.filter("ReportWriter::write: the device can not be opened for writing").isEmpty());
}

namespace {

// Runs a free-time task to its end while serving events: every free-time task queued before has
// run, and the pacing between the idle and the GUI thread is at rest.
bool settleFreeTimeTasks()
{
    bool ran = false;
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, 60000);
}

// Returns once the idle thread has handed the free-time tasks queued so far to the GUI thread,
// without serving a GUI event: a task that arrives at rest is handed over as it arrives.
void waitUntilFreeTimeTasksAreHandedOver()
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    emit IdleProcesser::instance->signalTaskComing([reached] { reached->store(true); });
    while (!reached->load())
        QThread::msleep(1);
}

} // namespace

// The owner of a generator may go mid-export (the window closes as the program ends). The writer's
// end serves events while its jobs finish, and the next page's step, already queued then, must not
// write a page that may be gone into a document being thrown away, nor signal the going owner.
TEST(GeneratorDeletion, AGeneratorDeletedMidExportWritesNoFurtherPageAndTellsNoOne)
{
    QTemporaryDir dir;
    SamplePage first(QStringLiteral("Erste Seite")), second(QStringLiteral("Zweite Seite"));
    ASSERT_TRUE(settleFreeTimeTasks());
    auto generator = std::make_unique<ReportGenerator>();
    QSignalSpy pages(generator.get(), &ReportGenerator::signalGeneOnePageFinished);
    QSignalSpy end(generator.get(), &ReportGenerator::signalEndGenerateReport);
    {
        // The package's opening stays pending, so the generator's end waits for it serving events.
        reporttest::BlockedProcessor blocked;
        generator->write(dir.filePath("abandoned.odt"), {&first, &second});
        waitUntilFreeTimeTasksAreHandedOver();
        // Queued behind the first page's step: the wait ends only after the step had its turn.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&blocked] { blocked.release(); },
                                  Qt::QueuedConnection);
        generator.reset();
    }
    EXPECT_EQ(first.written + second.written, 0);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(end.count(), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the target is left as it was";
    EXPECT_TRUE(settleFreeTimeTasks());
    EXPECT_EQ(first.written + second.written, 0);
}

// A work group that is stopping drops its jobs unrun (the program is ending): the pictures' and the
// build's. The generator's end must not wait for jobs that will never run: deleting it returns, no
// one is told and no file is left.
TEST(GeneratorDeletion, AGeneratorWhoseJobsWereDroppedIsDeletedWithoutWaiting)
{
    for (const char *name : {"dropped.odt", "dropped.pdf"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        SamplePage page(QStringLiteral("Nie gebaut"));
        ASSERT_TRUE(settleFreeTimeTasks());
        cplusplusx::BackgroundWorkGroup *const running = cplusplusx::BackgroundWorkGroup::instance;
        auto stopped = std::make_unique<cplusplusx::BackgroundWorkGroup>(2);
        stopped->stop();
        auto generator = std::make_unique<ReportGenerator>();
        QSignalSpy end(generator.get(), &ReportGenerator::signalEndGenerateReport);
        QSignalSpy pages(generator.get(), &ReportGenerator::signalGeneOnePageFinished);
        generator->write(dir.filePath(name), {&page});
        const bool written = QTest::qWaitFor([&] { return pages.count() == 1; }, 60000);
        generator.reset();
        cplusplusx::BackgroundWorkGroup::instance = running;
        ASSERT_TRUE(written);
        EXPECT_EQ(end.count(), 0);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the target is left as it was";
    }
}

namespace {

// Calls the hook with each message logged on the GUI thread while it lives (one at a time).
class GuiMessageHook
{
public:
    explicit GuiMessageHook(std::function<void(const QString &)> hook)
    {
        s_hook = std::move(hook);
        m_previous = qInstallMessageHandler(&GuiMessageHook::handle);
    }
    ~GuiMessageHook()
    {
        qInstallMessageHandler(m_previous);
        s_hook = nullptr;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_hook && QThread::currentThread() == QCoreApplication::instance()->thread())
            s_hook(message);
    }
    static inline std::function<void(const QString &)> s_hook;
    QtMessageHandler m_previous;
};

} // namespace

// The owner may also go while the export ends: the writer's end serves events while the package
// closes on the processor thread, and an event then deletes the generator from within its own
// end. The built document is still completed and put in place, and no one is told.
TEST(GeneratorDeletion, AGeneratorDeletedWhileItsExportEndsTellsNoOneAndTheDocumentIsComplete)
{
    QTemporaryDir dir;
    SamplePage page(QStringLiteral("Letzte Seite"));
    ASSERT_TRUE(settleFreeTimeTasks());
    auto generator = std::make_unique<ReportGenerator>();
    QSignalSpy end(generator.get(), &ReportGenerator::signalEndGenerateReport);
    // Held from the last page on, the processor keeps the package's close pending until the
    // generator is gone.
    std::unique_ptr<reporttest::BlockedProcessor> blocked;
    QObject::connect(generator.get(), &ReportGenerator::signalGeneOnePageFinished,
                     [&blocked] { blocked = std::make_unique<reporttest::BlockedProcessor>(); });
    bool building = false;
    QObject::connect(generator.get(), &ReportGenerator::signalGeneOnePageFinished, [&building] { building = true; });
    // Posted from within the end's wait: an event posted before the end began would only come
    // after it (the end runs inside the delivery of the posted build result).
    bool deleted = false;
    GuiMessageHook hook([&](const QString &message) {
        if (!building || !message.startsWith("waitForGenerateFinished NUM:"))
            return;
        building = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                generator.reset();
                deleted = true;
                blocked->release();
            },
            Qt::QueuedConnection);
    });
    const QString target = dir.filePath("ending.odt");
    generator->write(target, {&page});
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted && QFileInfo::exists(target); }, 60000));
    EXPECT_EQ(end.count(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ending.odt"}) << "no temporary file is left";
    EXPECT_EQ(reporttest::run("unzip", {"-tq", target}).exitCode, 0);
    const reporttest::Command odf = reporttest::run(
        "/usr/bin/python3",
        {"-c", "import sys\nfrom odf.opendocument import load\nfrom odf import draw, teletype, text\nd = load(sys.argv[1])\n"
               "print(len(d.getElementsByType(draw.Image)), [teletype.extractText(p).strip() for p in d.getElementsByType(text.P)].count('Letzte Seite'))",
         target});
    EXPECT_EQ(odf.out.trimmed(), QByteArray("1 1")) << "one picture and the title: " << odf.out.constData() << odf.err.constData();
}

namespace {

// A text cell of the report model that writes itself through the text generator, as the concrete text cells do.
class ModelTextCell : public ReportCellItem
{
public:
    explicit ModelTextCell(const QString &text)
        : ReportCellItem(30, 2, 4, nullptr)
        , m_text(text)
    {
        setContentGenerator(new TextContentGenerator);
    }
    int type() const override { return TextUnitItemType; }
    bool isTypeOf(int type) const override { return type == TextUnitItemType || ReportCellItem::isTypeOf(type); }
    int itemType() const override { return type(); }
    QSizeF rectSize() const override { return QSizeF(30 * kUnitWidth, 2 * kUnitHeight); }
    QString text() const override { return m_text; }
    int textPixelSize() const override { return 80; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }

private:
    QString m_text;
};

} // namespace

TEST_F(Generator, PagesReadFromATemplateAreWrittenEndToEnd)
{
    ContentPageItemObj templatePage;
    const QString art = m_dir.filePath("content.art");
    ASSERT_TRUE(ReportTemplateV2().save(&templatePage, art.toStdString()));
    std::unique_ptr<ReportTemplate> reportTemplate(ReportTemplate::create(art));
    std::vector<std::unique_ptr<ContentPageItemObj>> pages;
    QList<DocPageSource *> sources;
    for (const QString &title : {QStringLiteral("Messung eins"), QStringLiteral("Messung zwei")}) {
        pages.push_back(std::make_unique<ContentPageItemObj>());
        reportTemplate->beginRead();
        ASSERT_TRUE(reportTemplate->readPage(pages.back().get()));
        reportTemplate->endRead();
        pages.back()->lineAt(0)->insertCellsCascading(QList<ReportCellItem *>{new ModelTextCell(title)}, -1);
        sources.append(pages.back().get());
    }
    for (const char *name : {"template.odt", "template.pdf"}) {
        const QList<QVariant> end = exportPages(name, sources);
        ASSERT_EQ(end.size(), 2) << name;
        EXPECT_TRUE(end.at(0).toBool()) << name;
    }
    const QString pdf = m_dir.filePath("template.pdf");
    EXPECT_TRUE(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString text = QString::fromUtf8(reporttest::run("pdftotext", {pdf, "-"}).out);
    EXPECT_TRUE(text.contains("Messung eins") && text.contains("Messung zwei")) << qPrintable(text);
    const reporttest::Command odf = reporttest::run(
        "/usr/bin/python3", {"-c", "import sys\nfrom odf.opendocument import load\nfrom odf import teletype, text\n"
                                   "print('|'.join(teletype.extractText(p) for p in load(sys.argv[1]).getElementsByType(text.P) if teletype.extractText(p)))",
                             m_dir.filePath("template.odt")});
    EXPECT_EQ(odf.out.trimmed(), QByteArray("Messung eins|Messung zwei")) << odf.err.constData();
}

namespace {

// Exports twelve pages with pictures into path, telling how far it got; answers when it ended.
void exportTwelvePages(const QString &path, const std::function<void(const QByteArray &)> &progress)
{
    std::vector<std::unique_ptr<SamplePage>> owned;
    QList<DocPageSource *> pages;
    for (int i = 0; i < 12; ++i) {
        owned.push_back(std::make_unique<SamplePage>(QStringLiteral("Seite %1").arg(i)));
        pages << owned.back().get();
    }
    ReportGenerator generator;
    int written = 0;
    QObject::connect(&generator, &ReportGenerator::signalBeginGenerateReport, [&] { progress("begun"); });
    QObject::connect(&generator, &ReportGenerator::signalGeneOnePageFinished,
                     [&] { progress("page " + QByteArray::number(++written)); });
    QObject::connect(
        &generator, &ReportGenerator::signalWriteToFileFinished, &generator, [&] { progress("built"); },
        Qt::DirectConnection);
    QSignalSpy end(&generator, &ReportGenerator::signalEndGenerateReport);
    generator.write(path, pages);
    ASSERT_TRUE(end.wait(120000));
}

// The export that the KilledExport test kills, into the child folder's file of the given name,
// telling the parent how far it got.
void runExportToBeKilled(const QString &name)
{
    const QString folder = keldratest::killedChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "run as a child of the KilledExport test";
    exportTwelvePages(QDir(folder).filePath(name), &keldratest::tellParent);
    keldratest::tellParent("ended");
}

} // namespace

TEST(KilledExportChild, DISABLED_Odt) { runExportToBeKilled(QStringLiteral("report.odt")); }
TEST(KilledExportChild, DISABLED_Pdf) { runExportToBeKilled(QStringLiteral("report.pdf")); }

// A process killed during an export (SIGKILL: a power cut, the task manager) leaves under the
// report's name the document that was there before, or nothing, never a half-written one; killed
// after the document was built, it may also leave the whole new document.
TEST(KilledExport, AKilledExportLeavesTheOldDocumentOrNothingUnderItsName)
{
    const struct
    {
        const char *child;
        const char *file;
        const char *marker;
        bool oldDocument;
    } cases[] = {
        {"Odt", "report.odt", "begun", true},   {"Odt", "report.odt", "page 3", false}, {"Odt", "report.odt", "built", true},
        {"Pdf", "report.pdf", "page 3", true},  {"Pdf", "report.pdf", "built", false},
    };
    const QByteArray old = "the report of last week";
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " killed at " + c.marker + (c.oldDocument ? " over an old one" : ""));
        QTemporaryDir dir;
        const QString target = dir.filePath(c.file);
        if (c.oldDocument) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        ASSERT_TRUE(keldratest::killChildAt(QStringLiteral("KilledExportChild.DISABLED_") + c.child, dir.path(), c.marker));
        QFile left(target);
        if (!left.exists()) {
            EXPECT_FALSE(c.oldDocument) << "the old document is gone";
            continue;
        }
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        const QByteArray bytes = left.readAll();
        if (bytes == old)
            continue;
        EXPECT_EQ(QByteArray(c.marker), "built") << "a new document before it was built";
        const bool whole = QByteArray(c.file).endsWith("pdf") ? reporttest::run("pdfinfo", {target}).exitCode == 0
                                                              : reporttest::run("unzip", {"-tq", target}).exitCode == 0;
        EXPECT_TRUE(whole) << "a half-written document of " << bytes.size() << " bytes";
    }
}

// The hidden part file that a killed export leaves beside its document goes with the next export
// of that name; part files of other names, and other files of the same name, stay.
TEST(KilledExport, TheNextExportOfTheNameRemovesThePartFilesKilledExportsLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(keldratest::killChildAt(QStringLiteral("KilledExportChild.DISABLED_Odt"), dir.path(), "page 3"));
    const QStringList filters{QStringLiteral(".*.part")};
    const QStringList killed = QDir(dir.path()).entryList(filters, QDir::Files | QDir::Hidden);
    ASSERT_EQ(killed.size(), 1) << "the killed export's part file";
    EXPECT_TRUE(killed.first().startsWith(".report.odt.")) << killed.first().toStdString();
    const QStringList others{".report.odt.2x.part.keep", ".report.pdf.2x.part", ".areport.odt.2x.part",
                             "report.odt.2x.part",       ".report.odt.part",    ".report.odt.a-b.part"};
    for (const QString &name : others) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    exportTwelvePages(dir.filePath("report.odt"), [](const QByteArray &) {});
    ASSERT_TRUE(QFileInfo(dir.filePath("report.odt")).size() > 0);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(QStringLiteral("report.odt"));
    std::sort(left.begin(), left.end());
    QStringList expected = others;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}
