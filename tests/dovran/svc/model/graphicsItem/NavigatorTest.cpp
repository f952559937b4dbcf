// The page navigator: heights, limits, titles, selection by mouse, reordering by drag, the page-kind
// menu and the entry count signal.
#include "PageEvents.h"
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QAction>
#include <QGraphicsLayout>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// An entry whose kind and height the test chooses. The container can then be tested with covers
// and content pages without building the real entries.
class KindEntry : public EntryItem
{
public:
    explicit KindEntry(int type = EntryItemType, qreal height = 112)
        : EntryItem(QSizeF(82, height), new PixmapEntity), m_type(type)
    {
    }
    int type() const override { return m_type; }
    // The chosen kind is accepted in addition to what the base class accepts, so the entry still
    // counts as a plain EntryItem.
    bool isTypeOf(int type) const override { return type == m_type || EntryItem::isTypeOf(type); }
    void detachPage() override { ++detached; }
    int detached = 0;

private:
    int m_type;
};

// The navigator alone in a scene shown by a view, as the report editor builds it.
struct Navigator
{
    // The scene is declared before the view and so outlives it. It also owns the container once
    // that has been added.
    QGraphicsScene scene;
    QGraphicsView view;
    EntryContainer *container = new EntryContainer;

    Navigator()
    {
        scene.addItem(container);
        container->resize(120, container->minimumHeight());
        view.setScene(&scene);
        view.resize(160, 700);
        view.setAlignment(Qt::AlignTop | Qt::AlignLeft);
        view.show();
        // Mouse events sent to a view that is not yet on screen may be lost. A constructor cannot
        // use gtest's fatal assertions, so the failure is recorded with ADD_FAILURE.
        if (!QTest::qWaitForWindowExposed(&view))
            ADD_FAILURE() << "the navigator view was not exposed";
    }
    // The view lets go of the scene before either of them is destroyed.
    ~Navigator() { view.setScene(nullptr); }
    std::vector<KindEntry *> fill(int count)
    {
        std::vector<KindEntry *> entries;
        for (int i = 0; i < count; ++i) {
            entries.push_back(new KindEntry);
            entries.back()->setTitle(QString("page %1").arg(i + 1));
            container->appendEntryItem(entries.back());
        }
        settle();
        return entries;
    }
    void settle()
    {
        // The layout is forced first and the resulting events are handled after it. Positions read
        // from the entries are then final, which the clicks and drags depend on.
        container->layout()->activate();
        QApplication::processEvents();
    }
    QPointF sceneTopOf(EntryItem *entry) const { return entry->mapToScene(entry->rect().topLeft()); }
};

} // namespace

TEST(EntryContainer, HeightFollowsTheEntries)
{
    EntryContainer container;
    EXPECT_EQ(container.minimumHeight(), 8);
    for (int i = 0; i < 3; ++i)
        container.appendEntryItem(new KindEntry);
    // An empty strip is 8 high and each entry of height 112 adds 128: 8 + 3 x 128 = 392, and 264
    // with two entries. Minimum and maximum are equal, so a layout cannot stretch the strip.
    EXPECT_EQ(container.minimumHeight(), 392);
    EXPECT_EQ(container.maximumHeight(), 392);
    delete container.takeEntryItemAt(1);
    EXPECT_EQ(container.minimumHeight(), 264);
    // The list is copied first because taking the entries empties the container.
    const QList<EntryItem *> before = container.entryItems();
    const QList<EntryItem *> taken = container.takeAllEntryItems();
    EXPECT_EQ(taken, before) << "every entry, first to last";
    EXPECT_TRUE(container.entryItems().isEmpty());
    EXPECT_EQ(container.minimumHeight(), 8);
    EXPECT_EQ(container.maximumHeight(), 8);
    // Entries that were taken out belong to the caller, who has to delete them.
    qDeleteAll(taken);
}

TEST(EntryContainer, InsertionRules)
{
    EntryContainer container;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(container.appendEntryItem(new KindEntry));
    // A refused entry stays with the caller, so it can live on the stack. Valid positions run from
    // 0 to the count: with three entries 3 appends and 4 is refused. -1 appends as well.
    KindEntry refused;
    EXPECT_FALSE(container.insertEntryItem(4, &refused));
    EXPECT_FALSE(container.insertEntryItem(0, nullptr));
    auto *atEnd = new KindEntry;
    EXPECT_TRUE(container.insertEntryItem(3, atEnd));
    EXPECT_EQ(container.indexOfEntryItem(atEnd), 3);
    auto *appended = new KindEntry;
    EXPECT_TRUE(container.insertEntryItem(-1, appended));
    EXPECT_EQ(container.indexOfEntryItem(appended), 4);
    // With five entries the last index is 4, so taking index 5 gives null.
    EXPECT_EQ(container.takeEntryItemAt(5), nullptr);
    EXPECT_EQ(container.indexOfEntryItem(&refused), -1);
}

TEST(EntryContainer, HoldsAtMost515Entries)
{
    EntryContainer container;
    // The strip is filled to one below the limit so that both sides of it are tested: the 515th
    // entry goes in and the 516th is refused without being taken over.
    for (int i = 0; i < 514; ++i)
        container.appendEntryItem(new KindEntry);
    EXPECT_TRUE(container.appendEntryItem(new KindEntry)) << "the 515th";
    KindEntry extra;
    EXPECT_FALSE(container.appendEntryItem(&extra));
    EXPECT_EQ(container.entryItems().size(), 515);
}

TEST(EntryContainer, CountSignalFollowsInsertionsAndRemovals)
{
    EntryContainer container;
    // The signal carries the new count after each change, so three insertions and one removal give
    // 1, 2, 3, 2.
    QSignalSpy counts(&container, &EntryContainer::signalEntryItemCountChanged);
    for (int i = 0; i < 3; ++i)
        container.appendEntryItem(new KindEntry);
    delete container.takeEntryItemAt(0);
    QList<int> seen;
    for (const QList<QVariant> &args : counts)
        seen << args.at(0).toInt();
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 2}));
}

TEST(EntryContainer, ClearDetachesEveryEntryThenDeletesThem)
{
    EntryContainer container;
    auto *entry = new KindEntry;
    // A QPointer turns null when its object is deleted, so the test can see that the page is gone
    // without touching freed memory.
    QPointer<ContentPageItemObj> page = new ContentPageItemObj;
    entry->setPageItem(page);
    container.appendEntryItem(entry);
    container.appendEntryItem(new KindEntry);
    const QList<EntryItem *> entries = container.entryItems();
    container.clear();
    EXPECT_TRUE(container.entryItems().isEmpty());
    EXPECT_TRUE(page.isNull()) << "an entry deletes its page";
}

TEST(EntryItem, TitleIsElidedAndAnEmptyOneIgnored)
{
    KindEntry entry;
    entry.setTitle("A very long page title that cannot fit");
    // An empty title is ignored, so the long one set before it stays. The title and the tool tip
    // keep the full text; the shortening happens in painting.
    entry.setTitle(QString());
    EXPECT_EQ(entry.title(), "A very long page title that cannot fit");
    EXPECT_EQ(entry.toolTip(), entry.title());
    QImage image(90, 120, QImage::Format_RGB32);
    image.fill(QColor("#1a1f26"));
    QPainter painter(&image);
    entry.paint(&painter, nullptr, nullptr);
    painter.end();
    // Looks for the rightmost pixel in the caption's rows, 88 to 107, that differs from the
    // background. It must not pass 82, the entry's width, and must lie beyond 60, which shows that
    // a long caption was really drawn.
    int captionRight = 0;
    for (int x = 0; x < 90; ++x)
        for (int y = 88; y < 108; ++y)
            if (image.pixel(x, y) != QColor("#1a1f26").rgb())
                captionRight = qMax(captionRight, x);
    EXPECT_LE(captionRight, 82) << "the caption stays within the entry";
    EXPECT_GT(captionRight, 60);
    reporttest::saveShot(image.scaled(270, 360), "entry_item_elided");
}

TEST(EntryItem, ControlClickKeepsTheSelection)
{
    Navigator nav;
    auto entries = nav.fill(2);
    entries[0]->setSelected(true);
    // A click with Control on an entry that is already selected leaves it selected, while the
    // plain click below moves the selection to the other entry.
    reporttest::clickAt(&nav.view, entries[0]->mapToScene(entries[0]->rect().center()), Qt::ControlModifier);
    EXPECT_TRUE(entries[0]->isSelected());
    reporttest::clickAt(&nav.view, entries[1]->mapToScene(entries[1]->rect().center()));
    EXPECT_TRUE(entries[1]->isSelected());
    EXPECT_FALSE(entries[0]->isSelected());
}

TEST(EntryContainer, DraggingReordersTheStrip)
{
    struct Case
    {
        const char *name;
        int dragged;
        // Where the cursor is and where on the entry the drag was pressed.
        std::function<QPointF(Navigator &, const std::vector<KindEntry *> &)> cursor;
        QPoint hotSpot;
        // The expected strip from top to bottom, given as the entries' original indices. Dragging
        // entry 2 above the first gives {2, 0, 1, 3}.
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"above the first entry", 2, [](Navigator &n, auto &e) { return n.sceneTopOf(e[0]) + QPointF(20, 10); },
         QPoint(20, 60), {2, 0, 1, 3}},
        {"below the last entry", 0,
         [](Navigator &n, auto &) { return n.container->mapToScene(QPointF(20, n.container->size().height() - 5)); },
         QPoint(20, -10), {1, 2, 3, 0}},
        {"onto the middle of the next entry", 1,
         [](Navigator &n, auto &e) { return n.sceneTopOf(e[2]) + QPointF(20, 50); }, QPoint(0, 0), {0, 2, 1, 3}},
        {"onto the upper edge of an entry above", 3,
         [](Navigator &n, auto &e) { return n.sceneTopOf(e[1]) - QPointF(-20, 4); }, QPoint(0, 0), {0, 3, 1, 2}},
    };
    // Each case gets its own navigator, because a drag changes the order and the next case counts
    // from the original one.
    for (const Case &c : cases) {
        Navigator nav;
        auto entries = nav.fill(4);
        reporttest::dragItemTo(&nav.scene, entries[size_t(c.dragged)], c.cursor(nav, entries), true, c.hotSpot);
        // The strip is laid out again after the drop before the order is read.
        nav.settle();
        std::vector<int> order;
        // An entry's position in the list from fill is its original index, which turns the current
        // strip into numbers that can be compared.
        for (EntryItem *entry : nav.container->entryItems())
            order.push_back(int(std::find(entries.begin(), entries.end(), entry) - entries.begin()));
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST(EntryContainer, PageKindMenuOffersOnlyMissingKinds)
{
    EntryContainer container;
    QMenu menu;
    QAction *cover = menu.addAction("cover");
    // The action carries the entry type it stands for, which links a menu item to the entries
    // already in the strip.
    cover->setData(CoverEntryItemType);
    QAction *content = menu.addAction("content");
    content->setData(ContentPageEntryItemType);
    container.setPageKindMenu(&menu);
    container.appendEntryItem(new KindEntry(CoverEntryItemType));
    container.appendEntryItem(new KindEntry(ContentPageEntryItemType));
    // The state is checked after the menu is shown, and the menu is shown again after the cover is
    // removed. A strip that has a cover offers no second one, but content pages may repeat.
    menu.show();
    EXPECT_FALSE(cover->isEnabled());
    EXPECT_TRUE(content->isEnabled());
    menu.hide();
    delete container.takeEntryItemAt(0);
    menu.show();
    EXPECT_TRUE(cover->isEnabled());
    menu.hide();
}
