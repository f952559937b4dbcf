// Batch reports end to end: sample pictures imported into the analysis window, its report button
// or the report editor's batch entry, the export dialog, the document read by outside readers
// (poppler for PDF, python3-odf for OpenDocument text).
#include "BatchSamplePictures.h"
#include "ReportExportSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"
#include "platform/zorvik/WorkspaceControls.h"
#include "support/EnglishCatalogue.h"
#include "support/KilledChild.h"
#include "support/QtPrinters.h"
#include "support/QtWarningsAsFailures.h"
#include "support/TestWorld.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orlune;

namespace {

// The text of an OpenDocument text file as python3-odf reads it.
QString odtText(const QString &path)
{
    return runTool("/usr/bin/python3",
                   {"-c",
                    "import sys\nfrom odf.opendocument import load\nfrom odf import text, teletype\n"
                    "d = load(sys.argv[1])\n"
                    "print('\\n'.join(teletype.extractText(p) for p in d.getElementsByType(text.P)))",
                    path});
}

class BatchExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        window = showAnalysisWindowWithReportEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QFileInfo::exists(LocationsSetting::appDirPath() + "template/pd.art"));
    }
    void TearDown() override { ReportEditorEntry::setFactory(nullptr); }
    ExportReportWidget *editor() const { return qobject_cast<ExportReportWidget *>(window->reportEditor()); }
    void import(const QStringList &files) { window->topToolWidget->importPaths(files); }
    QString idOf(const QString &path)
    {
        for (const auto &entry : samples.manager().pictures())
            if (entry.second->filePath() == path)
                return entry.first;
        return QString();
    }
    // Writes count sample pictures of the mode (each with its own source), imports them and
    // returns their ids in order.
    QStringList importBatch(const QString &stem, int mode, int count)
    {
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << samples.writeFile(QString("%1_%2.jpeg").arg(stem).arg(i), mode, 3 + 4 * i, 5 + 6 * i);
        import(files);
        QStringList ids;
        for (const QString &file : files)
            ids << idOf(file);
        return ids;
    }
    QStringList cacheEntries() const
    {
        return QDir(LocationsSetting().cachePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    keldratest::EnglishCatalogue english;
    BatchSamplePictures samples;
    QTemporaryDir output;
    std::unique_ptr<AudioMainWindow> window;
};

} // namespace

TEST_F(BatchExport, TheReportButtonExportsTheCurrentPartialDischargePictureAsPdf)
{
    const QString file = samples.writeFile("substation_bay.jpeg", 0);
    import({file});
    ExportAnswers answers(output.path(), "discharge", ExportDocumentDialog::PdfFormat);
    QTest::mouseClick(window->exportReportButton, Qt::LeftButton);
    ASSERT_TRUE(answers.waitForEnd());
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_EQ(answers.tips, QStringList({"The report was exported."}));
    EXPECT_TRUE(editor()->navigator()->entryItems().isEmpty());

    const QString pdf = output.filePath("discharge.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")), true)
        << runTool("pdfinfo", {pdf}).toStdString();
    const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
    for (const char *expected : {"Partial discharge report", "Report name", "Report date", "Company", "Inspector",
                                 "E-mail", "Statistics", "Pictures", "substation_bay", "Discharge type", "Remarks",
                                 "Highest energy", "Serial number"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The report image, the three charts and the logos are pictures of the document.
    const QStringList images = runTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_GE(images.size(), 5) << images.join('\n').toStdString();
    // The picture page's pictures print sharp, the charts as the report image (pdfimages' x-ppi
    // column); the logo, the cover's picture, is the person's own.
    QStringList logoSizes;
    int pagePictures = 0;
    for (const QString &image : images) {
        const QStringList columns = image.simplified().split(' ');
        ASSERT_GT(columns.size(), 12) << image.toStdString();
        const QString size = columns[3] + "x" + columns[4];
        if (columns[0] == "1") {
            logoSizes << size;
        } else if (!logoSizes.contains(size)) {
            ++pagePictures;
            EXPECT_GE(columns[12].toInt(), 150) << image.toStdString();
        }
    }
    EXPECT_EQ(pagePictures, 4) << "the report image and three charts\n" << images.join('\n').toStdString();

    if (const char *shots = std::getenv("KELDRA_BATCH_SHOTS")) {
        QDir().mkpath(shots);
        runTool("pdftoppm", {"-r", "60", "-png", pdf, QString(shots) + "/discharge"});
    }
}

TEST_F(BatchExport, AGasLeakBatchSkipsAMissingPictureAndWritesOpenDocumentText)
{
    const QString first = samples.writeFile("compressor_hall.jpeg", 1);
    const QString second = samples.writeFile("valve_row.jpeg", 1, 20, 5);
    import({first, second});
    QSignalSpy progress(editor(), &ExportReportWidget::signalStatisticsProgress);
    QSignalSpy over(editor(), &ExportReportWidget::signalStatisticsOver);
    std::vector<QPointer<ReportPageItemObj>> pages;
    QObject::connect(editor()->navigator(), &EntryContainer::signalEntryItemCountChanged, [&] {
        for (EntryItem *entry : editor()->navigator()->entryItems())
            if (std::find(pages.begin(), pages.end(), entry->pageItem()) == pages.end())
                pages.emplace_back(entry->pageItem());
    });
    ExportAnswers answers(output.path(), "leaks", ExportDocumentDialog::OdtFormat);
    editor()->onExportAudioReports({idOf(first), "{no such picture}", idOf(second)});
    // The pages went to the generator and left the navigator at once; they live until the export
    // ends and are deleted then.
    EXPECT_TRUE(editor()->navigator()->entryItems().isEmpty());
    // Cover, summary and two leak pages written, then the document built over as many steps.
    EXPECT_EQ(editor()->progressWidget()->m_nTotalCount, 8);
    ASSERT_EQ(pages.size(), 4u);
    for (const auto &page : pages)
        EXPECT_FALSE(page.isNull());
    ASSERT_TRUE(answers.waitForEnd());
    const auto anyAlive = [&pages] {
        return std::any_of(pages.begin(), pages.end(), [](const auto &page) { return !page.isNull(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyAlive(); }, 60000));
    for (const auto &page : pages)
        EXPECT_TRUE(page.isNull());
    EXPECT_EQ(answers.tips, QStringList({"The report was exported."}));
    ASSERT_EQ(progress.size(), 3);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(progress.at(n).at(0).toInt(), n + 1);
    EXPECT_EQ(over.size(), 1);

    const QString odt = output.filePath("leaks.odt");
    ASSERT_TRUE(QFileInfo::exists(odt));
    const QString text = odtText(odt);
    for (const char *expected : {"Gas leak report", "Report date", "Leak statistics", "Cost parameters",
                                 "Leaks per level", "Disclaimer", "compressor_hall", "valve_row", "Leak details",
                                 "Parameters"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(LocationsSetting().cachePath() + idOf(first) + "/main.jpg"));
    EXPECT_TRUE(QFileInfo::exists(QDir::cleanPath(LocationsSetting().cachePath() + "/ldsum.png")));
}

// Before the export dialog the person fills the cover's values; the cover table of the document
// holds each beside its label (python3-odf reads the OpenDocument cells in order, poppler the PDF's
// lines), and the next report's cover dialog starts with them (the cover table record).
TEST_F(BatchExport, TheCoverHoldsWhatThePersonFilledBeforeTheExport)
{
    const QString file = samples.writeFile("feeder_bay.jpeg", 0);
    import({file});
    const QList<QPair<QString, QString>> cover = {{"Report name", "Line 3 survey"},
                                                  {"Company", "Nordwerk GmbH"},
                                                  {"Company web site", "www.nordwerk.example"},
                                                  {"Inspector", "Anna Keller"},
                                                  {"Phone", "+49 30 1234"},
                                                  {"E-mail", "keller@nordwerk.example"}};
    {
        ExportAnswers answers(output.path(), "cover", ExportDocumentDialog::OdtFormat);
        for (const auto &row : cover)
            answers.coverValues << row.second;
        editor()->onExportAudioReports({idOf(file)});
        ASSERT_TRUE(answers.waitForEnd());
        EXPECT_EQ(answers.coverDialogs, 1);
        EXPECT_EQ(answers.tips, QStringList({"The report was exported."}));
        // The document is named after the report a person named, not after the report kind.
        ASSERT_EQ(answers.namesSeen.size(), 1);
        EXPECT_TRUE(answers.namesSeen[0].startsWith("Line 3 survey_")) << answers.namesSeen[0].toStdString();
    }
    const QString look = runTool("/usr/bin/python3", {QString::fromStdString(keldratest::sourceDir()) +
                                                          "/tests/dovran/report/writer/odt_look.py",
                                                      output.filePath("cover.odt")});
    const QStringList cells = look.split('\n', Qt::SkipEmptyParts);
    for (const auto &[label, value] : cover) {
        SCOPED_TRACE(label.toStdString());
        const int at = cells.indexOf(QRegularExpression("^[^|]*\\|" + QRegularExpression::escape(label) + "\\|.*"));
        ASSERT_GE(at, 0) << look.toStdString();
        ASSERT_LT(at + 1, cells.size());
        EXPECT_EQ(cells[at + 1].section('|', 1, 1), value) << "the value beside its label";
        EXPECT_EQ(cells[at + 1].section('|', 0, 0), cells[at].section('|', 0, 0)) << "in the same table";
    }

    {
        // Nothing typed this time: the dialog starts with the values of the last cover.
        ExportAnswers answers(output.path(), "again", ExportDocumentDialog::PdfFormat);
        editor()->onExportAudioReports({idOf(file)});
        ASSERT_TRUE(answers.waitForEnd());
        EXPECT_EQ(answers.coverDialogs, 1);
        QStringList values;
        for (const auto &row : cover)
            values << row.second;
        EXPECT_EQ(answers.coverSeen, values);
    }
    const QStringList lines = runTool("pdftotext", {"-layout", output.filePath("again.pdf"), "-"}).split('\n');
    for (const auto &[label, value] : cover) {
        const QRegularExpression row("^\\s*" + QRegularExpression::escape(label) + "\\s+" + QRegularExpression::escape(value) + "\\s*$");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return row.match(line).hasMatch(); }))
            << label.toStdString() << " and " << value.toStdString() << " on one line\n" << lines.join('\n').toStdString();
    }
}

TEST_F(BatchExport, NothingHappensWithoutAFirstPictureOrWhenTheDialogIsCancelled)
{
    const QString file = samples.writeFile("pump.jpeg", 1);
    import({file});
    const QStringList cacheBefore = cacheEntries();
    {
        ExportAnswers answers(output.path(), "never", ExportDocumentDialog::PdfFormat);
        editor()->onExportAudioReports({"{no such picture}", idOf(file)});
        editor()->onExportAudioReports({});
        QTest::qWait(100);
        EXPECT_EQ(answers.dialogs, 0);
    }
    {
        ExportAnswers answers(output.path(), "never", ExportDocumentDialog::PdfFormat, false);
        editor()->onExportAudioReports({idOf(file)});
        EXPECT_EQ(answers.dialogs, 1);
        QTest::qWait(100);
        EXPECT_TRUE(answers.tips.isEmpty());
    }
    EXPECT_FALSE(editor()->progressWidget()->isVisible());
    EXPECT_TRUE(editor()->navigator()->entryItems().isEmpty());
    EXPECT_EQ(cacheEntries(), cacheBefore);
    EXPECT_TRUE(QDir(output.path()).isEmpty());
}

TEST_F(BatchExport, TwoBatchesInARowMakeTwoIndependentReports)
{
    const QString first = samples.writeFile("north_bay.jpeg", 0);
    const QString second = samples.writeFile("south_bay.jpeg", 0, 3, 30);
    import({first, second});
    for (const QString &which : {first, second}) {
        ExportAnswers answers(output.path(), QFileInfo(which).baseName(), ExportDocumentDialog::PdfFormat);
        editor()->onExportAudioReports({idOf(which)});
        ASSERT_TRUE(answers.waitForEnd());
    }
    const QString north = runTool("pdftotext", {output.filePath("north_bay.pdf"), "-"});
    const QString south = runTool("pdftotext", {output.filePath("south_bay.pdf"), "-"});
    EXPECT_TRUE(north.contains("north_bay"));
    EXPECT_FALSE(north.contains("south_bay"));
    EXPECT_TRUE(south.contains("south_bay"));
    EXPECT_FALSE(south.contains("north_bay"));
}

// The template folder of the editor is missing, or its page templates are not packages: no page can
// be made. The batch ends with the failure message; the overlay that kept input out is gone, so
// the window is usable, and no file bears the report's name.
TEST_F(BatchExport, ABatchWithoutUsableTemplatesEndsWithTheFailureMessageAndAUsableWindow)
{
    const QString file = samples.writeFile("no_template.jpeg", 0);
    import({file});
    QTemporaryDir templates;
    QDir(templates.path()).mkdir("broken");
    for (const char *name : {"cover", "pd", "ldsum", "ld"}) {
        QFile art(templates.filePath(QString("broken/%1.art").arg(name)));
        ASSERT_TRUE(art.open(QIODevice::WriteOnly));
        art.write("not a template package");
    }
    for (const char *folder : {"missing/", "broken/"}) {
        SCOPED_TRACE(folder);
        ExportReportWidget editor(window.get());
        editor.init(templates.filePath(folder));
        ExportAnswers answers(output.path(), "nothing", ExportDocumentDialog::OdtFormat);
        editor.onExportAudioReports({idOf(file)});
        ASSERT_TRUE(answers.waitForEnd());
        EXPECT_EQ(answers.titles, QStringList({"Export failed"}));
        EXPECT_FALSE(editor.progressWidget()->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

// The overlay's cancel (its button, or Escape) stops a batch while it reads its pictures and while it
// makes its pages: no file bears the report's name, no page is left in the editor, the overlay is
// gone and the window takes the next batch.
TEST_F(BatchExport, ACancelWhileReadingOrMakingPagesLeavesNoFileAndAUsableWindow)
{
    const QStringList ids = importBatch("hall", 1, 6);
    ProgressWidget *overlay = editor()->progressWidget();
    const auto byButton = [overlay] { QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton); };
    const auto byEscape = [overlay] { QTest::keyClick(overlay, Qt::Key_Escape); };
    struct Case
    {
        const char *when;
        bool whileReading;
        std::function<void()> cancel;
    };
    const Case cases[] = {{"reading, by the button", true, byButton},
                          {"reading, by Escape", true, byEscape},
                          {"making pages, by the button", false, byButton},
                          {"making pages, by Escape", false, byEscape}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        int pagesAdded = 0;
        int mostPages = 0;
        bool cancelled = false;
        const auto cancelOnce = [&] {
            if (cancelled || !overlay->isVisible())
                return;
            cancelled = true;
            c.cancel();
        };
        QMetaObject::Connection trigger =
            c.whileReading ? QObject::connect(editor(), &ExportReportWidget::signalStatisticsProgress, editor(),
                                              [&](int progress) {
                                                  if (progress >= 2)
                                                      cancelOnce();
                                              })
                           : QObject::connect(editor()->navigator(), &EntryContainer::signalEntryItemCountChanged,
                                              editor(), [&] {
                                                  mostPages = qMax(mostPages, int(editor()->navigator()->entryItems().size()));
                                                  if (++pagesAdded == 3)
                                                      cancelOnce();
                                              });
        QSignalSpy ended(editor()->generator(), &ReportGenerator::signalEndGenerateReport);
        ExportAnswers answers(output.path(), "stopped", ExportDocumentDialog::PdfFormat);
        editor()->onExportAudioReports(ids);
        QObject::disconnect(trigger);
        EXPECT_TRUE(cancelled);
        if (!c.whileReading) {
            EXPECT_LE(mostPages, 3) << "no page is made after the cancel";
        }
        QTest::qWait(200);
        EXPECT_EQ(ended.count(), 0) << "no document was begun";
        EXPECT_TRUE(answers.tips.isEmpty());
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(editor()->navigator()->entryItems().isEmpty());
        EXPECT_TRUE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    ExportAnswers answers(output.path(), "after", ExportDocumentDialog::PdfFormat);
    editor()->onExportAudioReports(ids);
    ASSERT_TRUE(answers.waitForEnd());
    EXPECT_EQ(answers.tips, QStringList({"The report was exported."}));
    EXPECT_TRUE(runTool("pdftotext", {output.filePath("after.pdf"), "-"}).contains("hall_5"));
}

// The batch that the KilledBatch test kills: six pictures into the child folder's "batch.odt",
// telling the parent how far it got.
TEST_F(BatchExport, DISABLED_ChildBatchToBeKilled)
{
    const QString folder = keldratest::killedChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "run as a child of the KilledBatch test";
    const QStringList ids = importBatch("bay", 0, 6);
    QObject::connect(editor(), &ExportReportWidget::signalStatisticsProgress,
                     [](int progress) { keldratest::tellParent("statistics " + QByteArray::number(progress)); });
    int written = 0;
    QObject::connect(editor()->generator(), &ReportGenerator::signalGeneOnePageFinished,
                     [&written] { keldratest::tellParent("page " + QByteArray::number(++written)); });
    bool ended = false;
    QObject::connect(editor()->generator(), &ReportGenerator::signalEndGenerateReport, [&ended] { ended = true; });
    // Also confirms the replacing of an old document.
    ExportAnswers answers(folder, "batch", ExportDocumentDialog::OdtFormat);
    editor()->onExportAudioReports(ids);
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 120000));
    keldratest::tellParent("ended");
}

// A process killed during a batch report (SIGKILL) leaves under the report's name the document
// that was there before, or nothing: never a half-written one.
TEST(KilledBatch, AKilledBatchLeavesTheOldDocumentOrNothingUnderItsName)
{
    const QByteArray old = "the batch report of last week";
    for (const auto &[marker, oldDocument] : {std::pair<const char *, bool>{"statistics 3", true}, {"page 2", false}, {"page 6", true}}) {
        SCOPED_TRACE(std::string("killed at ") + marker + (oldDocument ? " over an old one" : ""));
        QTemporaryDir dir;
        const QString target = dir.filePath("batch.odt");
        if (oldDocument) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        ASSERT_TRUE(keldratest::killChildAt("BatchExport.DISABLED_ChildBatchToBeKilled", dir.path(), marker));
        QFile left(target);
        if (oldDocument) {
            ASSERT_TRUE(left.open(QIODevice::ReadOnly));
            EXPECT_EQ(left.readAll(), old);
        } else {
            EXPECT_FALSE(left.exists()) << left.size() << " bytes";
        }
    }
}

namespace {

class BatchInLanguage : public BatchExport, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// A batch of either kind, in either language, logs no Qt warning: no text built with a placeholder
// that its catalogue lacks, no timer started on a thread that cannot run it. Each warning fails
// the test as it is logged, from the import to the deletion of the report's pages.
TEST_P(BatchInLanguage, ImportAndBatchReportsLogNoQtWarning)
{
    QTranslator chinese;
    if (QString(GetParam()) == "zh") {
        ASSERT_TRUE(chinese.load("Editor_zh.qm", QString::fromStdString(keldratest::binaryDir()) + "/bin/translations"));
        QCoreApplication::installTranslator(&chinese);
    }
    {
        // The batch's pictures may overflow the pixmap budget: it says so once a batch at most.
        keldratest::QtWarningsAsFailures failures(QStringLiteral("call insert++++++++"));
        for (const int mode : {0, 1}) {
            QStringList files;
            for (int i = 0; i < 12; ++i)
                files << samples.writeFile(QString("m%1_%2.jpeg").arg(mode).arg(i), mode, 2 + 2 * i, 3 + 3 * i);
            import(files);
            QStringList ids;
            for (const QString &file : files)
                ids << idOf(file);
            const QString name = QString("batch_%1").arg(mode);
            ExportAnswers answers(output.path(), name, mode == 0 ? ExportDocumentDialog::OdtFormat : ExportDocumentDialog::PdfFormat);
            editor()->onExportAudioReports(ids);
            ASSERT_TRUE(answers.waitForEnd());
            EXPECT_TRUE(QFileInfo::exists(output.filePath(name + (mode == 0 ? ".odt" : ".pdf"))));
            QTest::qWait(200);
            EXPECT_LE(failures.countedWarnings(), mode + 1) << "one budget warning a batch at most";
        }
    }
    QCoreApplication::removeTranslator(&chinese);
}

INSTANTIATE_TEST_SUITE_P(Languages, BatchInLanguage, ::testing::Values("en", "zh"));

// A gas-leak batch as a person makes one, of pictures taken together: no text of the PDF is
// printed over another, and the picture pages follow the order of the list handed over, not the
// pictures' ids or capture times (the writer's tests hold a line to its table's printed height).
TEST_F(BatchExport, ALeakReportOfManyPicturesPrintsNoTextOverAnotherInTheChosenOrder)
{
    InternationalSetting().setValue(SettingKeys::kCompressedAirFormula, 1);
    const QStringList ids = importBatch("hall", 1, 8);
    ASSERT_FALSE(ids.contains(QString()));
    QStringList chosen;
    for (int i : {5, 2, 7, 0, 3, 6, 1, 4})
        chosen << ids[i];
    ExportAnswers answers(output.path(), "many", ExportDocumentDialog::PdfFormat);
    editor()->onExportAudioReports(chosen);
    ASSERT_TRUE(answers.waitForEnd());
    const QString pdf = output.filePath("many.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(overlappingWords(pdf), QStringList());

    QStringList order;
    for (const QString &word : pdfWords(pdf))
        if (word.startsWith("hall_") && !order.contains(word.section('.', 0, 0)))
            order << word.section('.', 0, 0);
    EXPECT_EQ(order, QStringList({"hall_5", "hall_2", "hall_7", "hall_0", "hall_3", "hall_6", "hall_1", "hall_4"}));
}
