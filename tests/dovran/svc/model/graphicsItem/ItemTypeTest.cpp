// Type identifiers, the own-item test, hover bookkeeping and the drag payload.
#include "ReportModelFixture.h"

#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"
#include "dovran/svc/model/graphicsItem/PromptItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/VerticalNodeItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// The navigator entry that shares 65828 with the picture information cell, reduced to its identity.
class AppendixEntryStandIn : public EntryItem
{
public:
    AppendixEntryStandIn() : EntryItem(QSizeF(82, 112), new PixmapEntity) {}
    // Accepts its own number first and then asks the base class, which is how 65824 and 65728 get
    // accepted although type() answers 65828.
    bool isTypeOf(int type) const override { return type == AppendixPageEntryItemType || EntryItem::isTypeOf(type); }
    int type() const override { return AppendixPageEntryItemType; }
};

// One row of the cast table: the item must be returned unchanged for each accepted type, and null
// must come back for each refused one.
struct CastCase
{
    const char *name;
    // A factory rather than an item, so each object is built when its row runs and is deleted with
    // that pass.
    std::function<QGraphicsItem *()> make;
    std::vector<int> accepted;
    std::vector<int> refused;
};

// Records the arguments of each hover hook call and then passes them to the base class, so the
// real hover handling still runs under observation.
class HoverProbe : public ReportCellItem
{
public:
    HoverProbe() : ReportCellItem(1, 1, 0, nullptr) {}
    void onHoverChanged(quint8 oldState, bool hovered) override
    {
        calls.push_back({oldState, hovered});
        ReportCellItem::onHoverChanged(oldState, hovered);
    }
    // Both stream functions leave the stream untouched, as the probe is not saved or loaded here.
    QDataStream &writeStream(QDataStream &s) override { return s; }
    QDataStream &readStream(QDataStream &s) override { return s; }
    void hover(bool enter)
    {
        QGraphicsSceneHoverEvent event(enter ? QEvent::GraphicsSceneHoverEnter : QEvent::GraphicsSceneHoverLeave);
        // The hover handlers are protected in QGraphicsItem, so the events are delivered from
        // inside the class.
        enter ? hoverEnterEvent(&event) : hoverLeaveEvent(&event);
    }
    std::vector<std::pair<quint8, bool>> calls;
};

} // namespace

TEST(ReportItemType, CastsFollowEachClassChainNotTheNumber)
{
    // The last two rows are the heart of the table: both items answer 65828, yet the picture cell
    // is accepted as 65794 and refused as 65824, and the navigator entry the other way round. A
    // cast that compared number ranges could not tell them apart.
    const std::vector<CastCase> cases = {
        {"vertical handle", [] { return new VerticalNodeItem; }, {65746, 65744, 65728}, {65729, 65792}},
        {"caret", [] { return new PromptItem; }, {65812, 65792, 65731, 65730, 65729, 65728}, {65831, 65824}},
        {"marker", [] { return new LineBreakItem(nullptr); }, {65831, 65792, 65728}, {65812}},
        {"measurement cell", [] { return new RadiometricCellItem; }, {65795, 65792, 65731}, {65794}},
        {"picture information cell (65828)", [] { return new PictureInfoItem; }, {65828, 65794, 65792, 65728},
         {65824, 65812}},
        {"appendix entry (65828)", [] { return new AppendixEntryStandIn; }, {65828, 65824, 65728}, {65792, 65794, 65731}},
    };
    for (const CastCase &c : cases) {
        std::unique_ptr<QGraphicsItem> item(c.make());
        for (int type : c.accepted)
            EXPECT_EQ(graphicsItemCast(item.get(), type), item.get()) << c.name << " should accept " << type;
        for (int type : c.refused)
            EXPECT_EQ(graphicsItemCast(item.get(), type), nullptr) << c.name << " should refuse " << type;
    }
}

TEST(ReportItemType, PagesLinesAndNullNeverPassTheOwnItemTest)
{
    ReportPageItemObj page;
    EXPECT_EQ(page.type(), 66080);
    // The page has a type number of its own, but it must not pass as one of the report items that
    // GraphicsItemType stands for.
    EXPECT_EQ(graphicsItemCast(&page, GraphicsItemType), nullptr);
    // A new page may have no lines; null is then passed, for which the expected answer is the
    // same.
    EXPECT_EQ(graphicsItemCast(page.lines().isEmpty() ? nullptr : page.lines().first(), GraphicsItemType), nullptr);
    EXPECT_EQ(graphicsItemCast(nullptr, GraphicsItemType), nullptr);
}

TEST(ReportItemType, HoverEnterThenLeaveRunsTheHookTwice)
{
    HoverProbe probe;
    probe.hover(true);
    EXPECT_EQ(probe.hoverState(), 1);
    probe.hover(false);
    EXPECT_EQ(probe.hoverState(), 0);
    // Fatal, because the lines below index into the vector.
    ASSERT_EQ(probe.calls.size(), 2u);
    // The hook receives the state from before the change: 0 with true on entering, then 1 with
    // false on leaving.
    EXPECT_EQ(probe.calls[0], std::make_pair(quint8(0), true));
    EXPECT_EQ(probe.calls[1], std::make_pair(quint8(1), false));
}

TEST(GrahphicsItemMimeStruct, WireFormIs32BigEndianBytesAndReadsBack)
{
    GrahphicsItemMimeStruct payload;
    // Eight different bytes, so a swapped byte order would show up in the comparison.
    payload.itemAddress = 0x0102030405060708ULL;
    payload.hotSpot = QPoint(-3, 7);
    payload.pressScenePos = QPointF(1.5, -2.25);
    const QByteArray bytes = payload.toBytes();
    // 8 bytes of address, two 4-byte integers for the hot spot and two 8-byte doubles for the
    // scene position: 8 + 8 + 16 = 32.
    ASSERT_EQ(bytes.size(), 32);
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0102030405060708"));
    // -3 as a signed 32-bit number is fffffffd, followed by 7 as 00000007.
    EXPECT_EQ(bytes.mid(8, 8), QByteArray::fromHex("fffffffd00000007"));
    GrahphicsItemMimeStruct read;
    ASSERT_TRUE(read.fromBytes(bytes));
    EXPECT_EQ(read.itemAddress, payload.itemAddress);
    EXPECT_EQ(read.hotSpot, payload.hotSpot);
    EXPECT_EQ(read.pressScenePos, payload.pressScenePos);
    // One byte short must be refused, not read as a partly filled payload.
    EXPECT_FALSE(read.fromBytes(bytes.left(31)));
}

TEST(GrahphicsItemMimeStruct, AddressResolvesOnlyToItemsOfTheScene)
{
    QGraphicsScene scene;
    auto *inScene = new reporttest::TestCell(2);
    scene.addItem(inScene);
    // A live item that was not added to the scene: its address is valid, yet the lookup must
    // answer null, because an address counts only if it matches an item of the given scene.
    reporttest::TestCell outside(2);
    GrahphicsItemMimeStruct payload;
    payload.itemAddress = reinterpret_cast<quintptr>(inScene);
    EXPECT_EQ(payload.itemIn(&scene), inScene);
    payload.itemAddress = reinterpret_cast<quintptr>(&outside);
    EXPECT_EQ(payload.itemIn(&scene), nullptr);
    // Qt answers 0 for a name that is not registered, and registered custom types start at
    // QMetaType::User.
    EXPECT_GE(QMetaType::type("application/x-vireo-graphic-item"), int(QMetaType::User));
}

TEST(GraphicsLayoutItem, StartDragWithoutWidgetStartsNothing)
{
    QGraphicsScene scene;
    auto *cell = new reporttest::TestCell(2);
    scene.addItem(cell);
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setButtonDownScenePos(Qt::LeftButton, QPointF(5, 5));
    event.setScenePos(QPointF(40, 5));
    // The pointer has moved 35 pixels, beyond the start distance, so the refusal below comes from
    // the event having no widget and not from a move that is too short.
    EXPECT_TRUE(dragDistanceReached(&event));
    EXPECT_FALSE(cell->startDrag(&event));
    EXPECT_FALSE(cell->dragging());
}
