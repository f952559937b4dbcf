// The four page entries of the navigator: their kinds and captions, the content entry following its
// page's chief measurement cell, and the summary entry refilling the summary table.
#include "ReportModelFixture.h"
#include "support/EnglishCatalogue.h"

#include "dovran/svc/model/graphicsItem/AppendixPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CoverEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/SummaryPageEntryItem.h"

#include <QGraphicsLayout>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Orlune;

namespace {

// Counts how often the content entry reports a change to its own observers.
class EntryWatcher : public IObserver<ContentPageEntryItem>
{
public:
    void update(ContentPageEntryItem *) override { ++updates; }
    int updates = 0;
};

// Puts a new measurement cell into the given line. It does not become the page's chief cell; that
// takes a separate call to setChiefCell.
RadiometricCellItem *addMeasurementCell(ContentPageItemObj *page, int line)
{
    auto *cell = new RadiometricCellItem;
    page->lineAt(line)->appendCell(cell);
    return cell;
}

// The navigator in a scene shown by a view, as the report editor builds it.
struct Strip
{
    QGraphicsScene scene;
    QGraphicsView view;
    EntryContainer *container = new EntryContainer;

    Strip()
    {
        scene.addItem(container);
        view.setScene(&scene);
        view.resize(160, 600);
        view.setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    ~Strip() { view.setScene(nullptr); }
    // The layout is activated after each entry, so the entries have their places without a running
    // event loop. The view is not shown here; the test that clicks does that itself.
    void append(EntryItem *entry)
    {
        container->appendEntryItem(entry);
        container->layout()->activate();
    }
};

} // namespace

TEST(PageEntry, KindsSizesCaptionsAndThumbnails)
{
    // The catalogue is set up before the entries are built and lives until the end of the test,
    // because the captions compared below are translated texts.
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    struct Case
    {
        // The array owns the entries. It is a plain array because a vector would copy its
        // initialiser list, and a unique_ptr cannot be copied.
        std::unique_ptr<EntryItem> entry;
        int type;
        QSizeF size;
        QString caption;
        // -1 marks the entry that is built without a page; the loop then checks that page and
        // thumbnail are missing and skips the rest.
        int pageType;
    };
    Case cases[] = {
        {std::make_unique<CoverEntryItem>(new CoverPageItemObj), CoverEntryItemType, {82, 112}, "Cover page",
         CoverPageItemObjType},
        {std::make_unique<SummaryPageEntryItem>(), SummaryPageEntryItemType, {82, 112},
         QCoreApplication::translate("Orlune::SummaryPageItemObj", "SummaryPageYqpmBgbduR"), SummaryPageItemObjType},
        {std::make_unique<AppendixPageEntryItem>(), AppendixPageEntryItemType, {82, 112},
         QCoreApplication::translate("Orlune::AppendixPageItemObj", "TheAppendixOnPageClDleEvaGt"),
         AppendixPageItemObjType},
        {std::make_unique<ContentPageEntryItem>(nullptr), ContentPageEntryItemType, {82, 88}, QString(), -1},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.type);
        EntryItem *entry = c.entry.get();
        EXPECT_EQ(entry->type(), c.type);
        for (int accepted : {c.type, int(EntryItemType), int(GraphicsItemType)})
            EXPECT_TRUE(entry->isTypeOf(accepted)) << accepted;
        // Each entry must also reject a foreign kind. The content entry is asked about the cover,
        // the others about the content page.
        EXPECT_FALSE(entry->isTypeOf(ContentPageEntryItemType == c.type ? CoverEntryItemType : ContentPageEntryItemType));
        EXPECT_EQ(entry->layoutSize(), c.size);
        EXPECT_EQ(entry->effectiveSizeHint(Qt::MaximumSize), c.size);
        EXPECT_EQ(entry->title(), c.caption);
        EXPECT_EQ(entry->toolTip(), c.caption);
        if (c.pageType < 0) {
            EXPECT_EQ(entry->pageItem(), nullptr);
            EXPECT_TRUE(entry->thumbnail().isNull()) << "the content entry keeps no thumbnail of its own";
            continue;
        }
        EXPECT_FALSE(c.caption.endsWith("Eva" "Gt") || c.caption.endsWith("Yqpm" "BgbduR")) << "translated";
        ASSERT_NE(entry->pageItem(), nullptr);
        EXPECT_EQ(entry->pageItem()->type(), c.pageType);
        EXPECT_FALSE(entry->thumbnail().isNull()) << "the page's entry picture";
        QPixmap replaced(10, 10);
        replaced.fill(Qt::red);
        entry->setThumbnail(replaced);
        // Equal cache keys mean that the entry holds this very pixmap and not just one that looks
        // alike.
        EXPECT_EQ(entry->thumbnail().cacheKey(), replaced.cacheKey());
    }
}

TEST(PageEntry, ContentEntryFollowsTheChiefCell)
{
    keldratest::EnglishCatalogue english;
    auto *page = new ContentPageItemObj;
    RadiometricCellItem *first = addMeasurementCell(page, 0);
    RadiometricCellItem *second = addMeasurementCell(page, 1);
    ContentPageEntryItem entry(page);
    EntryWatcher watcher;
    entry.ISubject<ContentPageEntryItem>::attach(&watcher);
    // Two measurement cells on the page are not enough. Until one is made the chief cell, the
    // entry observes nothing and has no title.
    EXPECT_EQ(entry.observedChiefCell(), nullptr);
    EXPECT_TRUE(entry.title().isEmpty());

    page->setChiefCell(first);
    EXPECT_EQ(entry.observedChiefCell(), first);
    // The chief cell holds no picture yet, so the entry shows this text in place of a name.
    EXPECT_EQ(entry.title(), "No picture");
    EXPECT_EQ(entry.toolTip(), "No picture");
    EXPECT_EQ(watcher.updates, 1);

    page->setChiefCell(first);
    EXPECT_EQ(watcher.updates, 1) << "the same chief cell again changes nothing";

    // Switching has to detach the entry from the first cell and attach it to the second. The two
    // notifications below check each half: the first cell's no longer arrives, the second cell's
    // does.
    page->setChiefCell(second);
    EXPECT_EQ(entry.observedChiefCell(), second);
    EXPECT_EQ(watcher.updates, 2);
    first->notifyLinkedCells();
    EXPECT_EQ(watcher.updates, 2) << "the old cell is no longer observed";
    second->notifyLinkedCells();
    EXPECT_EQ(watcher.updates, 3);

    // The cell is deleted while it is still the chief cell. The entry has to drop its pointer, and
    // it keeps the caption for a missing picture, unlike the empty title it began with.
    delete second;
    EXPECT_EQ(entry.observedChiefCell(), nullptr) << "a destroyed chief cell is forgotten";
    EXPECT_EQ(entry.title(), "No picture");
    EXPECT_TRUE(entry.displayPixmap().isNull());
    // The watcher was declared after the entry and is destroyed first, so it must be detached
    // before that.
    entry.ISubject<ContentPageEntryItem>::detach(&watcher);
}

TEST(PageEntry, ContentEntryMadeOverAChiefCellSurvivesItsDeletion)
{
    auto *page = new ContentPageItemObj;
    RadiometricCellItem *chief = addMeasurementCell(page, 0);
    // Here the chief cell is set before the entry exists, so the entry has to pick it up in its
    // constructor; no later change would tell it.
    page->setChiefCell(chief);
    auto entry = std::make_unique<ContentPageEntryItem>(page);
    ASSERT_EQ(entry->observedChiefCell(), chief);
    delete chief;
    EXPECT_EQ(entry->observedChiefCell(), nullptr);
    // The entry is destroyed after the cell it observed. Its destructor must not try to detach
    // from a cell that is already gone.
    entry.reset();
}

TEST(PageEntry, SummaryTableGetsTheChiefCellsInNavigatorOrder)
{
    Strip strip;
    auto *summary = new SummaryPageEntryItem;
    strip.append(summary);
    auto *pageA = new ContentPageItemObj;
    auto *pageB = new ContentPageItemObj;
    auto *pageC = new ContentPageItemObj;
    RadiometricCellItem *chiefA = addMeasurementCell(pageA, 0);
    RadiometricCellItem *chiefC = addMeasurementCell(pageC, 0);
    // Page B has a measurement cell but no chief cell, so it shows that the table takes chief
    // cells and not just any cell.
    addMeasurementCell(pageB, 0);
    pageA->setChiefCell(chiefA);
    pageC->setChiefCell(chiefC);
    // The entries are added as C, B, A, against the order in which the pages were made. The
    // expected result {chiefC, chiefA} can then come from the navigator's order alone.
    auto *entryC = new ContentPageEntryItem(pageC);
    strip.append(entryC);
    strip.append(new ContentPageEntryItem(pageB));
    strip.append(new ContentPageEntryItem(pageA));
    auto *summaryPage = static_cast<SummaryPageItemObj *>(summary->pageItem());

    summary->updateSummaryTable();
    EXPECT_EQ(summaryPage->summaryCells(), (QList<RadiometricCellItem *>{chiefC, chiefA}))
        << "navigator order; a page without a chief cell is skipped";

    // The list is emptied first so that the cells of the previous update cannot be mistaken for a
    // new result.
    summaryPage->setSummaryCells({});
    // This entry comes last, after C and A, and still the table stays empty: the walk ends without
    // handing over the cells found before it.
    strip.append(new ContentPageEntryItem(nullptr));
    summary->updateSummaryTable();
    EXPECT_TRUE(summaryPage->summaryCells().isEmpty()) << "a content entry without a page ends the walk";

    // An entry that is in no navigator has no neighbours to walk over, and the update must leave
    // its table empty.
    SummaryPageEntryItem loose;
    loose.updateSummaryTable();
    EXPECT_TRUE(static_cast<SummaryPageItemObj *>(loose.pageItem())->summaryCells().isEmpty());
}

TEST(PageEntry, CtrlClickOnTheSummaryRefreshesWithoutSelecting)
{
    Strip strip;
    auto *summary = new SummaryPageEntryItem;
    strip.append(summary);
    auto *page = new ContentPageItemObj;
    RadiometricCellItem *chief = addMeasurementCell(page, 0);
    page->setChiefCell(chief);
    auto *content = new ContentPageEntryItem(page);
    strip.append(content);
    strip.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip.view));
    // The content entry is selected beforehand, so the click with Control can be seen to leave the
    // selection alone while it refreshes the table.
    content->setSelected(true);
    auto *summaryPage = static_cast<SummaryPageItemObj *>(summary->pageItem());

    // Mouse events go to the viewport in its own coordinates, so the entry's centre is mapped from
    // the item to the scene and from there to the view.
    const QPoint at = strip.view.mapFromScene(summary->mapToScene(summary->rect().center()));
    QTest::mouseClick(strip.view.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_EQ(summaryPage->summaryCells(), QList<RadiometricCellItem *>{chief});
    EXPECT_FALSE(summary->isSelected());
    EXPECT_TRUE(content->isSelected());

    // The table is emptied again so that the plain click has to fill it. That click refreshes as
    // well, but it also selects the summary.
    summaryPage->setSummaryCells({});
    QTest::mouseClick(strip.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(summaryPage->summaryCells(), QList<RadiometricCellItem *>{chief});
    EXPECT_TRUE(summary->isSelected());
}

TEST(PageEntry, ContentEntryMenuOnlyInsideTheNavigator)
{
    Strip strip;
    auto *menu = new QMenu;
    strip.container->setEntryMenu(menu);
    auto *inside = new ContentPageEntryItem(nullptr);
    strip.append(inside);
    auto *other = new ContentPageEntryItem(nullptr);
    strip.append(other);
    other->setSelected(true);
    // This entry is in the same scene but not in the container, so it has no navigator to take a
    // menu from.
    ContentPageEntryItem outside(nullptr);
    strip.scene.addItem(&outside);

    int shown = 0;
    QObject::connect(menu, &QMenu::aboutToShow, [&] {
        ++shown;
        // aboutToShow is emitted before the menu is visible, so closing it right here would be too
        // early. The zero timer closes it as soon as events are processed, and the test does not
        // hang on an open menu.
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    // The event is sent straight to the item, so neither a visible view nor a mouse position is
    // needed.
    strip.scene.sendEvent(&outside, &event);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(other->isSelected()) << "a right click outside the navigator changes nothing";
    strip.scene.sendEvent(inside, &event);
    EXPECT_EQ(shown, 1);
    // A right click inside the navigator also moves the selection to the clicked entry, so the
    // menu acts on the entry it was opened for.
    EXPECT_TRUE(inside->isSelected());
    EXPECT_FALSE(other->isSelected());
    // The entry lives on the stack, so it is taken back from the scene, which would otherwise own
    // it.
    strip.scene.removeItem(&outside);
}
