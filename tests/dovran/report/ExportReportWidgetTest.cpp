// The report editor window: its form, the navigator's selection, unit changes, the page commands
// with their limits and questions, and the export with its overlay and closing messages.
#include "support/ReportSamples.h"
#include "support/EnglishCatalogue.h"

#include "dovran/report/CustomCellPropertyModel.h"
#include "dovran/report/EntryView.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorToolBar.h"
#include "dovran/report/ReportGenerator.h"
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/svc/model/graphicsItem/AppendixPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CoverEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/SummaryPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/CIconTextProgressBar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QEventLoop>
#include <QGraphicsLinearLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>

using namespace Orlune;

namespace {

// Answers the message dialogs that open while it lives (other modal windows, such as the progress
// overlay, are passed over), in order, and records "title | text" of each.
class TipAnswers
{
public:
    // Takes one answer per expected dialog, used in order. Once they are used up, a further dialog
    // is neither recorded nor closed, so a test must give as many answers as it expects dialogs.
    explicit TipAnswers(std::vector<bool> confirms) : m_confirms(std::move(confirms))
    {
        // A modal dialog runs its own event loop inside the call that opens it, and the timer
        // keeps firing there. This lets a test answer a dialog although its own code is blocked in
        // that call.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
            // Passes over a tick when the active modal window is of another type, when this dialog
            // was already answered but has not closed yet, or when no answer is left.
            if (!dialog || dialog == m_handled || seen.size() >= int(m_confirms.size()))
                return;
            m_handled = dialog;
            // seen.size() is the index of this dialog only until the next line appends to it, so
            // the answer has to be read first.
            const bool confirm = m_confirms.at(seen.size());
            seen << dialog->windowTitle() + " | " + dialog->text();
            if (onDialog)
                onDialog(dialog);
            // The answer is posted, so the callback and this tick finish while the dialog is still
            // open. With the dialog as context object, the call is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, dialog, [dialog, confirm] { confirm ? dialog->accept() : dialog->reject(); });
        });
        m_timer.start();
    }

    QStringList seen;
    // Optional. Called after the dialog's title and text are recorded and before its answer is
    // carried out, so it may still press the dialog's other buttons.
    std::function<void(Zorvik::CModalTipDialog *)> onDialog;

private:
    std::vector<bool> m_confirms;
    // A QPointer becomes null when the dialog is destroyed, so a later dialog created at the same
    // address is not mistaken for the one already answered.
    QPointer<QWidget> m_handled;
    // The timer's lambda reads the members above through this. Declared last, the timer is
    // destroyed first and cannot fire into members that are gone.
    QTimer m_timer;
};

// A template page with one text cell, saved as "<folder>/<name>.art".
void saveTextTemplate(const QString &folder, const QString &name, const QString &text)
{
    ContentPageItemObj page;
    auto *cell = new TextUnitItem(30, 1, 4);
    cell->setText(text);
    page.lineAt(0)->appendCell(cell);
    // A failed ASSERT leaves only this helper, not the test that called it. The failure is
    // recorded, but the caller goes on with its next statement.
    ASSERT_TRUE(ReportTemplateV2().save(&page, (folder + "/" + name + ".art").toStdString()));
}

class ReportEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window's texts are compared in English below, so a catalogue that failed to load
        // ends the setup here instead of causing many misleading text failures.
        ASSERT_TRUE(english.loaded());
        saveTextTemplate(templates.path(), "2", "Template text");
        // The template is on disk before the window gets its folder. The path is passed with a
        // trailing slash.
        editor.init(templates.path() + "/");
        editor.resize(951, 774);
        // This flag is not a member of the fixture, so its value outlives a test. It is cleared to
        // give each test the same start.
        reportModified = false;
    }
    EntryContainer *navigator() const { return editor.navigator(); }
    QList<EntryItem *> entries() const { return navigator()->entryItems(); }
    // Replaces the selection by the entries at these zero-based positions, selecting them in the
    // order given. The order matters where a test expects the last one selected to become current.
    void select(std::initializer_list<int> indexes)
    {
        navigator()->scene()->clearSelection();
        for (int index : indexes)
            entries().at(index)->setSelected(true);
    }
    // Puts the entry straight into the navigator, not through a page command, so the page limit
    // and the selection of a new page play no part. The returned pointer is the navigator's entry,
    // for adding cells.
    ContentPageEntryItem *appendContent(const QString &caption)
    {
        auto *entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        entry->setTitle(caption);
        navigator()->appendEntryItem(entry);
        return entry;
    }
    QStringList captions() const
    {
        QStringList titles;
        for (EntryItem *entry : entries())
            titles << entry->title();
        return titles;
    }
    // Waits for the end of the export that is running, answering its closing message.
    QList<QVariant> finishExport(QStringList *seen)
    {
        // Call this right after starting an export, before the event loop runs again: the spy only
        // sees an end signal sent after this line.
        QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
        // Has to live before the wait starts, because the closing message can open while the wait
        // is running its event loop.
        TipAnswers answers({true});
        EXPECT_TRUE(end.wait(60000));
        // The message may open only after the end signal has been received, so its appearance is
        // awaited separately.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.seen.isEmpty(); }, 60000));
        EXPECT_EQ(answers.seen.size(), 1);
        // A dialog counts as seen before its answer is carried out. This short wait lets the
        // answer run and the dialog close before the test goes on.
        QTest::qWait(50);
        *seen << answers.seen;
        // The arguments of the end signal, or an empty list if it did not come, so that a caller's
        // check of the size fails cleanly.
        return end.isEmpty() ? QList<QVariant>() : end.first();
    }

    // Members are destroyed in reverse order: the editor goes first, while its folders and the
    // catalogue still exist.
    keldratest::EnglishCatalogue english;
    QTemporaryDir templates;
    QTemporaryDir output;
    ExportReportWidget editor;
};

} // namespace

TEST_F(ReportEditor, FormAfterInitAndTheThumbnailToggle)
{
    const ExportReportWidgetForm &ui = editor.form();
    EXPECT_EQ(editor.objectName(), "ExportReportWidget");
    EXPECT_EQ(editor.windowTitle(), "Report editor");
    // The guide is page 1 of the stack. It is not chosen by init() but only when the empty window
    // is shown, which is checked further down.
    EXPECT_EQ(ui.stackedWidget->currentIndex(), 0);
    EXPECT_EQ(ui.pCurIndex->text(), "0");
    EXPECT_EQ(ui.pTotalNum->text(), "0");
    EXPECT_EQ(ui.pAddPageBtn->text(), "New page");
    ASSERT_NE(editor.showHideButton(), nullptr);
    EXPECT_EQ(editor.showHideButton()->size(), QSize(15, 46));
    ASSERT_NE(editor.templateManager(), nullptr);

    editor.show();
    // The positions compared below depend on the layout, which is settled only once the window is
    // really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_EQ(ui.stackedWidget->currentIndex(), 1) << "an empty report shows the guide once shown";
    const QFrame *column = ui.m_pPageThumbnailFrame;
    const QPoint shown = editor.showHideButton()->pos();
    // The button touches the column's right edge and is centred on its height; 46 is the button's
    // own height. For a column 746 high, the button starts (746 - 46) / 2 = 350 below the column's
    // top.
    EXPECT_EQ(shown, QPoint(column->x() + column->width(), column->y() + (column->height() - 46) / 2));
    QTest::mouseClick(editor.showHideButton(), Qt::LeftButton);
    EXPECT_FALSE(column->isVisible());
    EXPECT_EQ(editor.showHideButton()->x(), 0) << "on the window's left edge while the column is hidden";
    QTest::mouseClick(editor.showHideButton(), Qt::LeftButton);
    EXPECT_TRUE(column->isVisible());
    EXPECT_EQ(editor.showHideButton()->pos(), shown);
}

TEST_F(ReportEditor, TheLastSelectedEntryBecomesTheEditedPage)
{
    for (const char *caption : {"a", "b", "c"})
        appendContent(caption);
    EXPECT_EQ(editor.form().pTotalNum->text(), "3");
    EXPECT_TRUE(reportModified);
    // Two entries are selected and the later one wins. Its position 2 is shown to the user as page
    // 3, since the label counts from one.
    select({0, 2});
    EXPECT_EQ(editor.currentEntry(), entries().at(2));
    EXPECT_EQ(editor.form().pWorkPreview->reportScene()->currentPage(), entries().at(2)->pageItem());
    EXPECT_EQ(editor.form().pCurIndex->text(), "3");
    EXPECT_TRUE(editor.form().paramConfigWidgetContents->isHidden());
}

TEST_F(ReportEditor, UnitChangesReachEveryCellOfThePagesInTheNavigator)
{
    // Counts the notifications instead of converting anything, so the test sees how often the
    // window reaches each cell.
    struct CountingCell : TextUnitItem
    {
        CountingCell() : TextUnitItem(4, 1, 4) {}
        void tempUnitChanged(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum) override { ++temp; }
        void distanceUnitChanged(InternationalSetting::MetricSystemEnum, InternationalSetting::MetricSystemEnum) override
        {
            ++distance;
        }
        int temp = 0;
        int distance = 0;
    };
    editor.onTempUnitChanged(InternationalSetting::TempCelsius, InternationalSetting::TempKelvin);
    EXPECT_FALSE(reportModified) << "an empty navigator: nothing happens";
    CountingCell *first = new CountingCell, *second = new CountingCell;
    appendContent("a")->pageItem()->lineAt(0)->appendCell(first);
    appendContent("b")->pageItem()->lineAt(0)->appendCell(second);
    // Adding pages sets the flag, so it is cleared here; the last check then depends on the unit
    // changes alone.
    reportModified = false;
    editor.onTempUnitChanged(InternationalSetting::TempCelsius, InternationalSetting::TempKelvin);
    editor.onDisUnitChanged(InternationalSetting::LengthMetre, InternationalSetting::LengthFoot);
    editor.onDisUnitChanged(InternationalSetting::LengthFoot, InternationalSetting::LengthMetre);
    // One temperature change reaches two cells, giving 2. The two distance changes, to feet and
    // back, reach both cells each time, giving 4.
    EXPECT_EQ(first->temp + second->temp, 2);
    EXPECT_EQ(first->distance + second->distance, 4);
    // A change of unit alters how values are shown, not the report, so it must not mark the report
    // as modified.
    EXPECT_FALSE(reportModified);
}

TEST_F(ReportEditor, BlankPagesUpToTheLimitOfThreeHundred)
{
    editor.onAddBlankPage();
    ASSERT_EQ(entries().size(), 1) << "nothing selected: the first position";
    EXPECT_EQ(editor.currentEntry(), entries().first());
    EXPECT_EQ(entries().first()->title(), "No picture");
    EXPECT_EQ(entries().first()->pageItem()->lines().size(), 1);
    // Runs from 1 to 298 and adds 298 pages to the first one, which leaves room for exactly one
    // more below the limit.
    for (int i = 1; i < 299; ++i)
        appendContent(QString::number(i));
    select({0});
    editor.onAddBlankPage();
    ASSERT_EQ(entries().size(), 300) << "299 -> 300";
    EXPECT_EQ(editor.currentEntry(), entries().at(1)) << "after the selected entry";

    // Must exist before the command: the limit message blocks inside onAddBlankPage() until
    // something answers it.
    TipAnswers answers({true});
    QStringList &seen = answers.seen;
    editor.onAddBlankPage();
    EXPECT_EQ(entries().size(), 300);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), "Page limit reached | A report holds at most 300 content pages.");
    editor.onAddCoverPage();
    editor.onAddSummaryPage();
    editor.onAddAppendixPage();
    EXPECT_EQ(entries().size(), 303) << "cover, summary and appendix pages are not content pages";
    // The second cover is refused without a message. The single answer above is already used up,
    // so a dialog opened here would stay unanswered.
    editor.onAddCoverPage();
    EXPECT_EQ(entries().size(), 303) << "one cover only";
    // The special pages have fixed ends in the navigator: the cover goes in front of the existing
    // pages although it was added after them, and the appendix goes last.
    EXPECT_EQ(entries().first()->type(), CoverEntryItemType);
    EXPECT_EQ(entries().last()->type(), AppendixPageEntryItemType);
}

TEST_F(ReportEditor, DeletingSelectsTheFollowingThenThePreviousEntryThenShowsTheGuide)
{
    struct Case
    {
        std::initializer_list<int> selected;
        bool confirm;
        QStringList left;
        QString current; // empty: the guide page
    };
    // Deleting b and c selects d, the entry that follows. Deleting d and e leaves nothing after
    // them, so c before them is taken. Declining keeps all five and the selection on c. Deleting
    // everything leaves no current entry.
    const Case cases[] = {
        {{1, 2}, true, {"a", "d", "e"}, "d"},
        {{3, 4}, true, {"a", "b", "c"}, "c"},
        {{2}, false, {"a", "b", "c", "d", "e"}, "c"},
        {{0, 1, 2, 3, 4}, true, {}, ""},
    };
    for (const Case &c : cases) {
        reportModified = false;
        // Empties the navigator, as the entries left by the case before would otherwise stay in
        // front of the new five. No TipAnswers lives at this point, so a question asked here would
        // find no answer.
        editor.onQuitReportExportWidget();
        for (const char *caption : {"a", "b", "c", "d", "e"})
            appendContent(caption);
        select(c.selected);
        TipAnswers answers({c.confirm});
        const QStringList &seen = answers.seen;
        editor.onDeleteSelectedEntryItem();
        // value(0) gives an empty string if no question was asked, so that the comparison fails
        // instead of reading past the end.
        EXPECT_EQ(seen.value(0), "Delete the selected pages? | Deleted pages cannot be restored.");
        EXPECT_EQ(captions(), c.left);
        if (c.current.isEmpty()) {
            EXPECT_EQ(editor.currentEntry(), nullptr);
            EXPECT_EQ(editor.form().stackedWidget->currentIndex(), 1);
            // The scene must let go of a deleted page; otherwise it would still refer to an object
            // that no longer exists.
            EXPECT_EQ(editor.form().pWorkPreview->reportScene()->currentPage(), nullptr);
        } else {
            ASSERT_NE(editor.currentEntry(), nullptr);
            EXPECT_EQ(editor.currentEntry()->title(), c.current);
            EXPECT_EQ(editor.form().pWorkPreview->reportScene()->currentPage(), editor.currentEntry()->pageItem());
        }
    }
    editor.onAddBlankPage();
    EXPECT_EQ(editor.form().stackedWidget->currentIndex(), 0) << "a new page leaves the guide";
}

TEST_F(ReportEditor, PagesFromANamedTemplate)
{
    appendContent("a");
    appendContent("b");
    select({0});
    // The name is given without folder and suffix: "2" stands for the file 2.art that SetUp()
    // saved.
    ContentPageEntryItem *entry = editor.addContentPageFromTemplate(QStringLiteral("2"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(captions(), (QStringList{"a", "2", "b"})) << "after the current entry";
    // The new page is placed after "a", but "b" becomes current, so code that needs the new page
    // must use the returned entry and not currentEntry().
    EXPECT_EQ(editor.currentEntry(), entries().last()) << "the navigator's last entry becomes current";
    EXPECT_EQ(entry->pageItem()->lines().size(), 16);
    const QList<ReportCellItem *> cells = entry->pageItem()->cellsOfType(-1);
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells.first()->text(), "Template text");
    // A name without a file and a null name both give a null pointer and leave the navigator as it
    // was. Nothing here would answer a dialog, so these calls have to return without one.
    EXPECT_EQ(editor.addContentPageFromTemplate(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(editor.addContentPageFromTemplate(QString()), nullptr);
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(ReportEditor, CellCommandsOfTheCurrentPage)
{
    ContentPageEntryItem *entry = appendContent("a");
    select({0});
    // The cast holds because appendContent() creates each page as a ContentPageItemObj.
    auto *page = static_cast<ContentPageItemObj *>(entry->pageItem());
    auto *first = new RadiometricCellItem, *second = new RadiometricCellItem;
    auto *text = new TextUnitItem(4, 1, 4);
    page->lineAt(0)->appendCell(first);
    page->appendLine()->appendCell(second);
    page->lineAt(1)->appendCell(text);

    struct Case
    {
        QList<ReportCellItem *> selected;
        RadiometricCellItem *chief;
    };
    // The rows build on each other, as the chief is not reset between them. Selecting only the
    // text cell keeps the second cell chosen by the row before. The last row makes the first cell
    // chief, which the deletion below needs.
    const Case chiefCases[] = {{{second}, second}, {{text}, second}, {{first, second}, second}, {{first}, first}};
    for (const Case &c : chiefCases) {
        editor.form().pWorkPreview->reportScene()->clearSelection();
        for (ReportCellItem *cell : c.selected)
            cell->setSelected(true);
        editor.onSetChiefCell();
        EXPECT_EQ(page->chiefCell(), c.chief);
    }

    editor.form().pWorkPreview->reportScene()->clearSelection();
    first->setSelected(true);
    editor.onDeleteSelectedItem();
    EXPECT_EQ(page->radiometricCells().size(), 1);
    EXPECT_EQ(page->chiefCell(), second) << "the first remaining measurement cell succeeds the deleted chief";

    editor.onRightAlignment();
    EXPECT_EQ(page->pageLayout()->alignment(page->lineAt(0)), Qt::AlignRight);
    editor.onCenterAlignment();
    EXPECT_EQ(page->pageLayout()->alignment(page->lineAt(1)), Qt::AlignHCenter);
    editor.onLeftAlignment();
    EXPECT_EQ(page->pageLayout()->alignment(page->lineAt(0)), Qt::AlignLeft);
}

TEST_F(ReportEditor, OnlyOdtAndPdfSuffixesStartAnExport)
{
    appendContent("a");
    struct Case
    {
        const char *name;
        bool starts;
    };
    // Only the last suffix counts, so "report.pdf.txt" is refused, and upper case is accepted. A
    // name without a suffix is refused and not completed.
    for (const Case &c : {Case{"report.doc", false}, Case{"report", false}, Case{"report.pdf.txt", false},
                          Case{"REPORT.PDF", true}}) {
        QStringList seen;
        QSignalSpy begin(editor.generator(), &ReportGenerator::signalBeginGenerateReport);
        {
            // Limited to this block because finishExport() creates its own TipAnswers; two alive
            // at once would both react to the closing message. A refused name shows its message
            // before onExportDocument() returns, so it is caught here.
            TipAnswers answers({true});
            editor.onExportDocument(output.filePath(c.name));
            seen = answers.seen;
        }
        if (c.starts) {
            // The begin signal has been sent by the time onExportDocument() returns, while the end
            // signal is still to come.
            EXPECT_EQ(begin.count(), 1) << c.name;
            finishExport(&seen);
            EXPECT_EQ(seen.value(0), "Succeeded | The report was exported.") << c.name;
        } else {
            EXPECT_EQ(begin.count(), 0) << c.name;
            EXPECT_EQ(seen.value(0), "Invalid format | Only ODT and PDF documents can be exported.") << c.name;
        }
    }
}

TEST_F(ReportEditor, ExportCountsThePagesAndWritesThemInNavigatorOrder)
{
    // Cover and summary are pages of the document too: with the three content pages below they
    // make the five that are counted.
    editor.onAddCoverPage();
    editor.onAddSummaryPage();
    for (const char *text : {"First finding", "Second finding", "Third finding"}) {
        auto *entry = appendContent(text);
        // As wide as the line, so that each text stays on one line of the document.
        auto *cell = new TextUnitItem(64, 1, 4);
        cell->setText(text);
        entry->pageItem()->lineAt(0)->appendCell(cell);
    }
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QString pdf = output.filePath("five pages.pdf");
    QSignalSpy pages(editor.generator(), &ReportGenerator::signalGeneOnePageFinished);
    editor.onExportDocument(pdf);
    ProgressWidget *overlay = editor.progressWidget();
    // The overlay is already up when onExportDocument() returns. Its state is checked before the
    // event loop runs, so no progress has changed the total or the text yet.
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->m_nTotalCount, 10) << "five pages written, then the document built over as many steps";
    EXPECT_EQ(overlay->pProgressBar->customText(), "Generating the document");
    QStringList seen;
    const QList<QVariant> end = finishExport(&seen);
    ASSERT_EQ(end.size(), 2);
    EXPECT_TRUE(end.at(0).toBool());
    EXPECT_EQ(pages.count(), 5);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(seen, QStringList{"Succeeded | The report was exported."});
    // Needs the command line tools pdftotext and pdfinfo on the machine. The "-" makes pdftotext
    // write to its standard output, which is read here.
    const QString text = QString::fromUtf8(reporttest::run("pdftotext", {pdf, "-"}).out);
    const int first = text.indexOf("First finding"), second = text.indexOf("Second finding"),
              third = text.indexOf("Third finding");
    // The chain also catches a missing text: indexOf() gives -1 for it, which breaks one of the
    // comparisons.
    EXPECT_TRUE(first >= 0 && first < second && second < third) << qPrintable(text);
    EXPECT_TRUE(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out).contains(QRegularExpression("Pages:\\s+5\\n")));
}

// The bar stays below the middle while pages are written and climbs through the document's
// build in several steps, so it is at 100 % only when the build is done.
TEST_F(ReportEditor, TheBarClimbsThroughTheDocumentBuild)
{
    constexpr int kPages = 8;
    for (int i = 0; i < kPages; ++i) {
        auto *cell = new TextUnitItem(64, 1, 4);
        cell->setText(QStringLiteral("Finding %1").arg(i));
        appendContent(QString::number(i))->pageItem()->lineAt(0)->appendCell(cell);
    }
    for (const char *name : {"climb.pdf", "climb.odt"}) {
        SCOPED_TRACE(name);
        QSignalSpy pages(editor.generator(), &ReportGenerator::signalGeneOnePageFinished);
        // The direct connection runs the lambda in whichever thread sends the signal, hence the
        // atomic counter. The count does not wait for an event loop.
        std::atomic<int> built{0};
        QMetaObject::Connection counting = QObject::connect(editor.generator(), &ReportGenerator::signalBuildStepFinished,
                                                   editor.generator(), [&built] { ++built; }, Qt::DirectConnection);
        QList<int> whileWriting, whileBuilding;
        // Each value of the bar is sorted by how many pages have been reported so far: up to the
        // seventh it belongs to the writing, from the eighth on to the build.
        QMetaObject::Connection watching =
            QObject::connect(editor.progressWidget()->pProgressBar, &QProgressBar::valueChanged, [&](int value) {
                (pages.count() < kPages ? whileWriting : whileBuilding) << value;
            });
        editor.onExportDocument(output.filePath(name));
        QStringList seen;
        finishExport(&seen);
        // Both lambdas hold references to variables of this round of the loop, while the generator
        // and the bar live on. Left connected, they would write to dead variables in the next
        // round.
        QObject::disconnect(counting);
        QObject::disconnect(watching);
        EXPECT_EQ(seen, QStringList{"Succeeded | The report was exported."});
        EXPECT_EQ(built.load(), kPages);
        ASSERT_FALSE(whileWriting.isEmpty());
        // Eight pages make 16 steps in all, so the written pages bring the bar to 8 of 16, 50 %,
        // at most.
        EXPECT_LE(*std::max_element(whileWriting.begin(), whileWriting.end()), 50);
        // A set, so that repeated values count once. The eight build steps lead from 50 % to 100
        // %, the first to about 56 %; at least three different values must be seen on the way.
        QSet<int> climbing;
        for (int value : whileBuilding)
            if (value > 50)
                climbing << value;
        EXPECT_GE(climbing.size(), 3) << "the build moves the bar step by step";
        // 100 % comes with the build's last step: after it the bar only empties.
        const int full = whileBuilding.indexOf(100);
        // indexOf() gives -1 if the bar did not reach 100; the check stops the test before mid()
        // would start from a wrong place.
        ASSERT_GE(full, 0);
        for (int value : whileBuilding.mid(full + 1))
            EXPECT_EQ(value, 0);
    }
}

// The overlay's cancel button and Escape give the export up, while pages are written and while the
// document is built: the overlay goes, no message follows, and nothing is left in the folder (no
// document under the report's name, no temporary file). The next export runs as usual.
TEST_F(ReportEditor, ACancelledExportLeavesNoFileAndTheNextOneWorks)
{
    // Twelve pages leave work to give up: the cancel comes at the first page or at the first build
    // step, well before the last.
    for (int i = 0; i < 12; ++i) {
        auto *cell = new TextUnitItem(64, 1, 4);
        cell->setText(QStringLiteral("Finding %1").arg(i));
        appendContent(QString::number(i))->pageItem()->lineAt(0)->appendCell(cell);
    }
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ProgressWidget *overlay = editor.progressWidget();
    struct Case
    {
        const char *name;
        bool escape;
        bool duringBuild;
    };
    // The four cases cover the button and Escape in both phases, with each file format used once
    // per phase.
    for (const Case &c : {Case{"button while writing.pdf", false, false}, Case{"escape while writing.odt", true, false},
                          Case{"button while building.odt", false, true}, Case{"escape while building.pdf", true, true}}) {
        SCOPED_TRACE(c.name);
        // No message is expected. The answer is there so that an unwanted one is recorded and
        // closed instead of blocking the test.
        TipAnswers answers({true});
        QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
        bool asked = false;
        const auto cancel = [&] {
            // More pages or steps may be reported after the cancel, and the lambda would run
            // again; only the first signal may act.
            if (asked)
                return;
            asked = true;
            EXPECT_TRUE(overlay->cancelButton()->isVisible());
            // At once: a build step's signal comes before the build's end.
            if (c.escape)
                QTest::keyClick(overlay, Qt::Key_Escape);
            else
                QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton);
        };
        // The editor is the context object, so the lambda runs in the editor's thread even if the
        // generator signals from another one. Mouse and key events must be sent from there.
        QMetaObject::Connection trigger =
            c.duringBuild ? QObject::connect(editor.generator(), &ReportGenerator::signalBuildStepFinished, &editor, cancel)
                          : QObject::connect(editor.generator(), &ReportGenerator::signalGeneOnePageFinished, &editor, cancel);
        editor.onExportDocument(output.filePath(c.name));
        // A cancelled export sends no end signal, so the test waits for both visible results
        // instead: the generator has stopped and the overlay is gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.generator()->isWriting() && !overlay->isVisible(); }, 60000));
        QObject::disconnect(trigger);
        // The checks below expect things not to happen. The pause gives a late message, signal or
        // file time to show up.
        QTest::qWait(300);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(end.isEmpty());
        EXPECT_TRUE(answers.seen.isEmpty()) << qPrintable(answers.seen.join(", "));
        EXPECT_FALSE(overlay->cancelButton()->isVisible());
        // Hidden files are listed as well, since a temporary file could be one. The folder belongs
        // to this test alone and the successful export comes only after the loop, so it must be
        // empty after each case.
        EXPECT_TRUE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << qPrintable(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", "));
    }
    // Escape without the cancel button (no export running) gives nothing up.
    QSignalSpy cancelled(overlay, &ProgressWidget::signalCancel);
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_TRUE(cancelled.isEmpty());

    const QString pdf = output.filePath("after.pdf");
    editor.onExportDocument(pdf);
    QStringList seen;
    finishExport(&seen);
    EXPECT_EQ(seen, QStringList{"Succeeded | The report was exported."});
    EXPECT_TRUE(QString::fromUtf8(reporttest::run("pdfinfo", {pdf}).out).contains(QRegularExpression("Pages:\\s+12\\n")));
}

// Receives the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name through the meta-object system, so it must stay a slot, keep this signature
    // and match the string given to setUrlHandler().
    void open(const QUrl &url) { urls << url; }
};

TEST_F(ReportEditor, OpenFolderShowsTheDocumentsFolderAndKeepsTheMessageOpen)
{
    appendContent("a");
    UrlCatcher catcher;
    // The handler is set for the whole process, not for this window, so it has to be removed
    // before the catcher goes out of scope.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    bool stillOpen = false;
    TipAnswers answers({true});
    answers.onDialog = [&](Zorvik::CModalTipDialog *dialog) {
        QPushButton *openFolder = dialog->GetNewCustomBtn(0);
        ASSERT_NE(openFolder, nullptr);
        EXPECT_EQ(openFolder->text(), "Open folder");
        // click() runs the button's handler before it returns. As the answer is posted only after
        // this callback, the next line sees whether the button itself closed the message.
        openFolder->click();
        stillOpen = dialog->isVisible();
    };
    QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
    editor.onExportDocument(output.filePath("sub.odt"));
    ASSERT_TRUE(end.wait(60000));
    QTRY_VERIFY_WITH_TIMEOUT(answers.seen.size() == 1 && !catcher.urls.isEmpty(), 60000);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(catcher.urls.value(0), QUrl::fromLocalFile(QDir(output.path()).absolutePath()));
}

TEST_F(ReportEditor, AnExportThatCannotWriteEndsInTheFailureMessage)
{
    appendContent("a");
    TipAnswers answers({true});
    QSignalSpy end(editor.generator(), &ReportGenerator::signalEndGenerateReport);
    editor.onExportDocument(output.filePath("missing folder/report.odt"));
    // The failure may be reported during onExportDocument() or later from the event loop. wait()
    // only notices new signals, so an end that has already come is accepted first.
    ASSERT_TRUE(end.count() == 1 || end.wait(60000));
    EXPECT_FALSE(end.first().at(0).toBool());
    // Nothing follows the separator because this message has a title but no text.
    QTRY_COMPARE_WITH_TIMEOUT(answers.seen, QStringList{"Export failed | "}, 60000);
    EXPECT_FALSE(editor.progressWidget()->isVisible());
}

TEST_F(ReportEditor, RetiredEntriesLiveUntilTheExportEnds)
{
    for (const char *caption : {"a", "b"})
        appendContent(caption);
    select({1});
    const QString odt = output.filePath("retired.odt");
    editor.onExportDocument(odt);
    // Taken while the page is still in the navigator, as the entry cannot be reached there
    // afterwards. The pointer turns null when the page is deleted, which makes its lifetime
    // visible.
    QPointer<ReportPageItemObj> page = entries().at(1)->pageItem();
    // The navigator is emptied at once, but the objects are kept because the running export still
    // reads them. Deleting them here would leave the generator with dangling pages.
    editor.retireEntries();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(editor.currentEntry(), nullptr);
    EXPECT_FALSE(page.isNull()) << "the generator still writes it";
    QStringList seen;
    const QList<QVariant> end = finishExport(&seen);
    ASSERT_EQ(end.size(), 2);
    EXPECT_TRUE(end.at(0).toBool());
    // The deletion may follow the end signal through the event loop, so it is awaited and not
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 60000)) << "deleted once the export ended";
    appendContent("c");
    editor.retireEntries();
    EXPECT_TRUE(entries().isEmpty()) << "without an export they go at once";
}

TEST_F(ReportEditor, TheStatisticsJobRunsAtOnceOnAThreadOfItsOwn)
{
    ProgressWidget *overlay = editor.progressWidget();
    overlay->begin("Counting", 4);
    std::atomic<bool> otherThread{false};
    QThread *gui = QThread::currentThread();
    QEventLoop wait;
    // Connected before the job starts so that its last signal is not missed. Queued, because a job
    // that finishes before wait.exec() would otherwise call quit() on a loop that is not running
    // yet, and the call would be lost.
    QObject::connect(&editor, &ExportReportWidget::signalStatisticsOver, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    std::future<void> job = editor.startStatisticsJob([&] {
        otherThread = QThread::currentThread() != gui;
        emit editor.signalStatisticsProgress(1);
        emit editor.signalStatisticsProgress(2);
        emit editor.signalStatisticsOver();
    });
    // Ends the wait after ten seconds if the job does not report its end.
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
    // Waits for the job to finish and passes on an exception from it. The job holds references to
    // local variables, so it must be over before they go out of scope.
    job.get();
    EXPECT_TRUE(otherThread);
    // The progress signals come from the other thread and reach the overlay through the event
    // loop, so the count may lag behind the end of the job.
    QTRY_COMPARE(overlay->m_nCurrentCount, 2);
    EXPECT_EQ(overlay->pProgressBar->customText(), "Counting 2 of 4 (50%)");
}

TEST(CustomCellPropertyModel, DocumentPropertiesAndPictureParameters)
{
    keldratest::EnglishCatalogue english;
    CustomCellPropertyModel model;
    QStandardItemModel *properties = model.documentPropertyModel();
    ASSERT_EQ(properties->rowCount(), 8);
    const QStringList names = {"Client", "Address", "Date", "Inspector", "E-mail", "Website", "Telephone", "Mobile phone"};
    for (int row = 0; row < 8; ++row) {
        const QStandardItem *item = properties->item(row);
        // The keys count from one: row 0 has "System-Property1key" on the child for the label and
        // "System-Property1" on the child for the value, whose text starts empty.
        const QString key = QString("System-Property%1").arg(row + 1);
        EXPECT_EQ(item->text(), names.at(row));
        ASSERT_EQ(item->rowCount(), 2);
        EXPECT_EQ(item->child(0)->data(CustomCellPropertyModel::kIdRole).toString(), key + "key");
        EXPECT_EQ(item->child(0)->text(), names.at(row));
        EXPECT_EQ(item->child(1)->data(CustomCellPropertyModel::kIdRole).toString(), key);
        EXPECT_TRUE(item->child(1)->text().isEmpty());
    }
    // The role lies above Qt::UserRole, which is 256, so it does not collide with the roles Qt
    // uses itself.
    EXPECT_EQ(CustomCellPropertyModel::kIdRole, 356);
    QStandardItemModel *parameters = model.pictureParameterModel();
    ASSERT_EQ(parameters->rowCount(), 4);
    const int counts[] = {5, 2, 2, 3};
    // Each parameter has two children with consecutive numbers, the first one showing the
    // parameter's name. The second group starts at 50, so its first parameter has 50 and 51.
    const int firstNumbers[] = {1, 50, 100, 150};
    for (int group = 0; group < 4; ++group) {
        const QStandardItem *item = parameters->item(group);
        EXPECT_EQ(item->rowCount(), counts[group]);
        const QStandardItem *first = item->child(0);
        EXPECT_EQ(first->child(0)->data(CustomCellPropertyModel::kIdRole).toInt(), firstNumbers[group]);
        EXPECT_EQ(first->child(1)->data(CustomCellPropertyModel::kIdRole).toInt(), firstNumbers[group] + 1);
        EXPECT_EQ(first->child(0)->text(), first->text());
    }
    EXPECT_EQ(parameters->item(0)->child(0)->text(), "Emissivity");
}

#include "ExportReportWidgetTest.moc"

// Templates whose package opens but whose page cannot be read: each adds no page and says why.
TEST(ReportEditorTemplates, AnUnreadableTemplateAddsNoPageAndSaysWhy)
{
    // Created before the editor, as in the fixture, because the message texts are compared in
    // English. The fixture is not used: this window needs a template folder with broken files in
    // it from the start.
    const keldratest::EnglishCatalogue english;
    QTemporaryDir templates;
    saveTextTemplate(templates.path(), "good", "Template text");
    const QString good = templates.filePath("good.art");
    struct Broken
    {
        const char *name;
        QByteArray content;
    };
    // Four ways to fail: no content, content that is not XML, XML cut off inside a tag, and a
    // document type with nested entities, where b holds a eight times and a is eight letters, so
    // &b; stands for 64 letters.
    const Broken broken[] = {
        {"empty", QByteArray()},
        {"not-xml", QByteArray("\x89PNG\r\n\x1a\n garbage")},
        {"cut", QByteArray("<?xml version=\"1.0\"?><page><line")},
        {"entities", QByteArray("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaa\"><!ENTITY b "
                                "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><p>&b;</p>")},
    };
    {
        // The block ends the reader's hold on the good file before the editor opens the folder.
        // Each writer is destroyed at the end of its round, which completes its archive.
        QZipReader source(good);
        for (const Broken &b : broken) {
            QZipWriter copy(templates.filePath(QString::fromLatin1(b.name) + ".art"));
            // Copies each file of the good template and replaces only content.xml. The package
            // stays well formed, so it is the page that fails to load and not the archive.
            for (const QZipReader::FileInfo &info : source.fileInfoList())
                if (info.isFile)
                    copy.addFile(info.filePath,
                                 info.filePath.endsWith("content.xml") ? b.content : source.fileData(info.filePath));
        }
    }
    // Created after the templates are written, because its chooser offers the ones found in the
    // folder given to init().
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    auto *toolBar = editor.findChild<ReportEditorToolBar *>();
    ASSERT_NE(toolBar, nullptr);
    for (const Broken &b : broken) {
        SCOPED_TRACE(b.name);
        const int index = toolBar->templateChooser()->findData(QString::fromLatin1(b.name));
        ASSERT_GE(index, 0) << "the package opens, so the template is offered";
        toolBar->templateChooser()->setCurrentIndex(index);
        // Set up before the click, as the message opens inside it. Each template gets its own
        // recorder, so the count of one applies to that template alone.
        TipAnswers answers({true});
        toolBar->button("pTemplatePageBtn")->click();
        EXPECT_TRUE(editor.navigator()->entryItems().isEmpty());
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen.first(),
                  QStringLiteral("The template %1 cannot be read; no page was added. | ").arg(b.name));
    }
    // No TipAnswers lives here: the good template must add its page without a message. The final
    // count of one also shows that the four failed attempts left nothing behind.
    toolBar->templateChooser()->setCurrentIndex(toolBar->templateChooser()->findData(QStringLiteral("good")));
    toolBar->button("pTemplatePageBtn")->click();
    EXPECT_EQ(editor.navigator()->entryItems().size(), 1) << "a readable template still adds its page";
}
