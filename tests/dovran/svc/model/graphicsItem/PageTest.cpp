// Report pages: size and paint, line management, caret placement by mouse, moving cells by drag and
// drop, and the fixed page kinds.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/base/text/SharedConstants.h"
#include "dovran/report/writer/ReportWriter.h"
#include "dovran/svc/model/graphicsItem/AppendixPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QGraphicsLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Orlune;
using reporttest::TestCell;
using reporttest::lineLayoutText;

namespace {

// A content page shown in a scene at zoom 1 (whole scene pixels map to whole view pixels).
struct ShownContentPage
{
    reporttest::ShownScene shown{1.0};
    ContentPageItemObj *page;

    explicit ShownContentPage(bool singleLine = false) : page(new ContentPageItemObj(singleLine))
    {
        shown.show(page);
    }
    // The body runs before the members are destroyed, so the scene still exists when the current
    // page is cleared and the page deleted. Clearing comes first so that the scene does not keep a
    // pointer to a deleted page.
    ~ShownContentPage()
    {
        shown.scene->setCurrentPage(nullptr);
        delete page;
    }
    ReportLineItemObj *line(int i) const { return page->lineAt(i); }
    // Appends one cell per width, breaks the line once after the last, then settles, so that
    // positions read by a test afterwards come from a finished layout.
    void fill(int lineIndex, const std::vector<int> &widths)
    {
        for (int width : widths)
            line(lineIndex)->appendCell(new TestCell(width));
        line(lineIndex)->updateLineBreak();
        shown.settle();
    }
};

// Writes a test cell's label as a text content.
class LabelGenerator : public DocContentGenerator
{
public:
    bool generate(ReportWriter *writer, const DocContentSource *cell) override
    {
        // The cast gives null for a cell that is no TestCell; the && chain then answers false
        // before the writer or the label is touched.
        const auto *test = dynamic_cast<const TestCell *>(cell);
        return writer && test && writer->addText({ReportWriter::TextKind, test->label()}, ReportWriter::Format());
    }
};

// Carries its own generator, so that writing the page turns the cell into a text holding its
// label.
class GeneratedCell : public TestCell
{
public:
    explicit GeneratedCell(const QString &label) : TestCell(4, 37, label) { setContentGenerator(new LabelGenerator); }
};

} // namespace

TEST(ReportPage, WritesOneDocumentLinePerLineWithCells)
{
    ShownContentPage shown;
    shown.line(0)->appendCell(new GeneratedCell("a"));
    shown.line(0)->appendCell(new GeneratedCell("b"));
    // The caret goes between a and b. If it were written as a content, b would no longer be the
    // second entry checked below.
    shown.line(0)->placeItem(shown.shown.scene->caret(), 0, 1);
    shown.line(0)->updateLineBreak();
    shown.line(2)->appendCell(new GeneratedCell("c"));
    QTemporaryDir folder;
    ReportWriter writer(folder.filePath("report.odt"), folder.path() + "/");
    EXPECT_TRUE(shown.page->generateContent(&writer));
    ASSERT_EQ(writer.pages().size(), 1);
    const QList<ReportWriter::Line> lines = writer.pages().first();
    ASSERT_EQ(lines.size(), 2) << "empty lines write nothing";
    ASSERT_EQ(lines[0].contents.size(), 2) << "caret and marker never reach a generator";
    // The static_cast holds because LabelGenerator adds nothing but text contents.
    EXPECT_EQ(static_cast<ReportWriter::TextContent *>(lines[0].contents[1].content.get())->text, "b");
    EXPECT_EQ(lines[0].format->height, 0);
    ASSERT_EQ(lines[1].contents.size(), 1);
    EXPECT_EQ(static_cast<ReportWriter::TextContent *>(lines[1].contents[0].content.get())->text, "c");
    EXPECT_EQ(writer.coverPageIndex(), -1);
}

TEST(ReportPage, NewBasePageIsWhiteAndA4)
{
    ReportPageItemObj page;
    EXPECT_EQ(page.effectiveSizeHint(Qt::MinimumSize), QSizeF(2100, 2970));
    page.resize(2100, 2970);
    QImage image(210, 297, QImage::Format_RGB32);
    // Red shows through wherever the page fails to paint, so the centre and a pixel near the
    // corner can prove the white fill.
    image.fill(Qt::red);
    QPainter painter(&image);
    // The page measures 2100 by 2970 units, ten to each millimetre of A4; a scale of 0.1 fits it
    // to the 210 by 297 pixel image.
    painter.scale(0.1, 0.1);
    painter.setPen(Qt::NoPen);
    page.paint(&painter, nullptr, nullptr);
    painter.end();
    EXPECT_EQ(image.pixel(105, 150), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(page.type(), ReportPageItemObjType);
}

TEST(ReportPage, LinesAreInsertedAndRemovedWithTheirIndexes)
{
    ReportPageItemObj page;
    EXPECT_FALSE(page.removeLine(0)) << "no line";
    page.appendLine();
    EXPECT_FALSE(page.removeLine(0)) << "the only line stays";
    page.appendLine();
    ReportLineItemObj *inserted = page.insertLine(1);
    EXPECT_EQ(page.lines().indexOf(inserted), 1);
    for (int i = 0; i < page.lines().size(); ++i)
        EXPECT_EQ(page.lineAt(i)->index(), i);
    ReportLineItemObj *removed = page.lineAt(0);
    EXPECT_TRUE(page.removeLine(0));
    EXPECT_EQ(page.lines().size(), 2);
    EXPECT_EQ(page.lineAt(0), inserted);
    EXPECT_EQ(inserted->index(), 0);
    EXPECT_EQ(removed->parentItem(), nullptr);
    // removeLine only detaches the line from the page; it hands ownership to the caller, who has
    // to delete it.
    delete removed;
}

TEST(ReportPage, APressInTheLeftMarginPutsTheCaretAtTheLineStart)
{
    ShownContentPage shown;
    auto *small = new TestCell(1);
    auto *tall = new TestCell(2);
    // Three units of 58 make this cell taller than its neighbour, which opens a free strip in the
    // line below the small cell.
    tall->setRect(QRectF(0, 0, 52, 3 * 58), true);
    shown.line(0)->appendCell(small);
    shown.line(0)->appendCell(tall);
    shown.line(0)->updateLineBreak();
    shown.shown.settle();
    // Below the small cell, which the tall one leaves room under.
    const qreal y = shown.line(0)->scenePos().y() + shown.line(0)->size().height() - 4;
    // In the layout text P is the caret and | the end marker. At x 200 the press still counts as
    // the margin, so the caret goes before cell 1 although the cells are not hit.
    reporttest::clickAt(shown.shown.view.get(), QPointF(200, y));
    EXPECT_EQ(lineLayoutText(shown.line(0)), "P 1 2 |");
    EXPECT_EQ(shown.page->currentLine(), shown.line(0));
    EXPECT_EQ(shown.line(0)->currentItem(), shown.shown.scene->caret());
    EXPECT_TRUE(shown.shown.scene->caret()->isSelected());

    // One unit further right the press is inside the line. It lands in the free strip below the
    // small cell, and the caret goes behind the last cell.
    reporttest::clickAt(shown.shown.view.get(), QPointF(201, y));
    EXPECT_EQ(lineLayoutText(shown.line(0)), "1 2 P |") << "after the last cell, before the marker";
}

TEST(ReportPage, APressOnALineWithoutMarkerLeavesNoCaret)
{
    ShownContentPage shown;
    shown.shown.scene->caret();
    const qreal y = shown.line(3)->scenePos().y() + 5;
    reporttest::clickAt(shown.shown.view.get(), QPointF(900, y));
    EXPECT_FALSE(shown.shown.scene->hasCaret());
}

TEST(ReportPage, ADroppedCellPushesTheTailOfAFullLineDown)
{
    ShownContentPage shown;
    shown.fill(0, {30, 30});
    shown.fill(1, {10});
    ReportCellItem *moving = shown.line(1)->cellItems().first();
    ReportCellItem *second = shown.line(0)->cellItems()[1];
    const QPointF onSecond = second->sceneBoundingRect().center();
    EXPECT_TRUE(reporttest::dragItemTo(shown.shown.scene.get(), moving, onSecond));
    // Layout work left over from the drop has to finish before the lines are read.
    shown.shown.settle();
    EXPECT_EQ(lineLayoutText(shown.line(0)), "30 10 |");
    EXPECT_EQ(lineLayoutText(shown.line(1)), "30") << "the old line's marker is not refreshed";
    EXPECT_FALSE(shown.shown.scene->hasCaret()) << "a drop ends with the caret deleted";
}

TEST(ReportPage, ADropTheLastLineCannotAbsorbChangesNoCell)
{
    ShownContentPage shown(true);
    shown.page->appendLine();
    shown.fill(0, {40});
    shown.fill(1, {40});
    ReportCellItem *moving = shown.line(0)->cellItems().first();
    const QPointF onOther = shown.line(1)->cellItems().first()->sceneBoundingRect().center();
    // The answer of the drag is not checked; what counts is that both lines keep their one cell
    // and the moved cell its parent.
    reporttest::dragItemTo(shown.shown.scene.get(), moving, onOther);
    shown.shown.settle();
    EXPECT_EQ(shown.line(0)->cellItems().size(), 1);
    EXPECT_EQ(shown.line(1)->cellItems().size(), 1);
    EXPECT_EQ(moving->parentItem(), shown.line(0));
}

TEST(ReportPage, DragsOfAnotherFormatOrOfNoCellAreRefused)
{
    ShownContentPage shown;
    shown.fill(0, {4});
    QMimeData other;
    other.setData("application/x-vireo-report-cell", QByteArray(4, '\0'));
    // A move without an enter is enough here: the scene sends the enter itself to the item it
    // reaches first. The offset of 600 keeps the position away from the cell at the line's start.
    QGraphicsSceneDragDropEvent move(QEvent::GraphicsSceneDragMove);
    move.setMimeData(&other);
    move.setScenePos(shown.line(0)->sceneBoundingRect().center() + QPointF(600, 0));
    QApplication::sendEvent(shown.shown.scene.get(), &move);
    EXPECT_FALSE(move.isAccepted()) << "the page refuses the drag on enter";

    TestCell stranger(3);
    EXPECT_FALSE(reporttest::dragItemTo(shown.shown.scene.get(), &stranger, shown.line(0)->sceneBoundingRect().center()));
    EXPECT_EQ(lineLayoutText(shown.line(0)), "4 |");
}

TEST(FixedPages, StartWithTheirLinesAndTitles)
{
    CoverPageItemObj cover;
    SummaryPageItemObj summary;
    AppendixPageItemObj appendix;
    EXPECT_EQ(cover.lines().size(), 3);
    EXPECT_EQ(summary.lines().size(), 2);
    EXPECT_EQ(appendix.lines().size(), 16);
    EXPECT_EQ(cover.type(), 66080);
    EXPECT_EQ(summary.type(), 66081);
    EXPECT_EQ(appendix.type(), 66083);
    EXPECT_EQ(ReportLineItemObj::fromItem(&summary), nullptr) << "a summary page is no line despite its id";
    EXPECT_FALSE(cover.title().isEmpty());
    // The title must differ from its source key, so the check passes only when a translation is
    // loaded.
    EXPECT_NE(cover.title(), "TheCoverPagekICbwtNWrg");
    EXPECT_EQ(ContentPageItemObj().lines().size(), 16);
    const bool singleLine = true;
    // The flag starts the page with one line in place of the usual 16.
    EXPECT_EQ(ContentPageItemObj(singleLine).lines().size(), 1);
}

TEST(FixedPages, CoverAndAppendixHoldTheirCells)
{
    CoverPageItemObj cover;
    const QList<ReportCellItem *> logo = cover.lineAt(0)->cellItems();
    ASSERT_EQ(logo.size(), 1);
    EXPECT_EQ(logo.first()->type(), LogoItemType);
    EXPECT_EQ(logo.first()->unitSize(), QSize(25, 2));
    const QList<ReportCellItem *> title = cover.lineAt(1)->cellItems();
    ASSERT_EQ(title.size(), 1);
    // The type is asserted before the static_cast, which checks nothing itself; the same holds for
    // the appendix heading below.
    ASSERT_EQ(title.first()->type(), TextUnitItemType);
    auto *titleCell = static_cast<TextUnitItem *>(title.first());
    EXPECT_EQ(titleCell->unitSize(), QSize(64, 3));
    EXPECT_EQ(titleCell->alignment(), 4) << "centred";
    EXPECT_TRUE(titleCell->placeholderShown()) << "the cover title starts empty";
    const QList<ReportCellItem *> table = cover.lineAt(2)->cellItems();
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table.first()->type(), CoverPageTableItemType);

    AppendixPageItemObj appendix;
    const QList<ReportCellItem *> heading = appendix.lineAt(0)->cellItems();
    ASSERT_EQ(heading.size(), 1);
    ASSERT_EQ(heading.first()->type(), TextUnitItemType);
    const QString text = static_cast<TextUnitItem *>(heading.first())->text();
    EXPECT_EQ(text, QCoreApplication::translate("Orlune::AppendixPageItemObj", "TheAppendixavnZVCTDtc"));
    // translate returns the key itself when it finds no translation, so the comparison above alone
    // would also pass untranslated.
    EXPECT_NE(text, "TheAppendixavnZVCTDtc");
    for (int i = 1; i < appendix.lines().size(); ++i)
        EXPECT_TRUE(appendix.lineAt(i)->cellItems().isEmpty()) << "line " << i;

    QGraphicsScene scene;
    scene.addItem(&cover);
    cover.resize(2100, 2970);
    // Runs the layout at once, since no event loop turns here to do it before the picture is
    // taken.
    cover.layout()->activate();
    reporttest::saveShot(reporttest::renderItem(&cover, 0.25, 0), "cover_page");
    // The cover lives on the stack and the scene is destroyed first. A scene deletes the items it
    // still holds, so the cover has to be taken out beforehand.
    scene.removeItem(&cover);
}

TEST(FixedPages, LinesStandInOrderFromTheTopMarginOrCentredOnTheCover)
{
    // The cover's table starts with the cells stored last: this one is the new table of one row.
    QFile::remove(personalRecordFilePath());
    ContentPageItemObj content;
    CoverPageItemObj cover;
    for (ReportPageItemObj *page : std::initializer_list<ReportPageItemObj *>{&content, &cover}) {
        // Without a scene nobody sizes these pages, so each gets its full size and an explicit
        // layout pass before geometries are read.
        page->resize(2100, 2970);
        page->layout()->activate();
    }
    EXPECT_EQ(content.lineAt(0)->geometry().top(), 200);
    // Content lines stack downwards from the margin at 200 with a gap of 16: a line ending at 300
    // would be followed by one starting at 316.
    for (int i = 1; i < content.lines().size(); ++i)
        EXPECT_EQ(content.lineAt(i)->geometry().top(), content.lineAt(i - 1)->geometry().bottom() + 16) << "line " << i;
    // Measured inside margins of 200 at both ends, leaving 2570 units of height. Equal space above
    // and below means the block is centred, and more than 1000 on each side means the three lines
    // take less than 570 together.
    const qreal above = cover.lineAt(0)->geometry().top() - 200;
    const qreal below = 2970 - 200 - cover.lineAt(2)->geometry().bottom();
    EXPECT_NEAR(above, below, 1.0);
    EXPECT_GT(above, 1000);
}

TEST(FixedPages, EntryPixmapIsTheRenderedPageOnlyWhileShown)
{
    CoverPageItemObj hidden;
    EXPECT_EQ(hidden.entryPixmap().size(), QSize(210, 297)) << "the resource picture";
    ShownContentPage shown;
    shown.fill(0, {10, 20});
    const QPixmap thumbnail = shown.page->entryPixmap();
    EXPECT_EQ(thumbnail.width(), int(shown.page->geometry().width()));
    // The height follows from the width and not from the page's own proportions: a width of 2100
    // gives 2793, not 2970. The product is cut to an integer, as in the line above.
    EXPECT_EQ(thumbnail.height(), int(thumbnail.width() * 1.33));
    reporttest::saveShot(thumbnail.toImage().scaledToWidth(420, Qt::SmoothTransformation), "content_page_entry_pixmap");
}
