/*
 * Checks how RetiredEntries holds entries until release() and then deletes them in short turns,
 * with the event loop running in between. Entries with a set deletion time count their own
 * deletion in an integer of the test, so progress can be read at any moment. That integer is
 * declared before the RetiredEntries object and therefore outlives the entries.
 */
#include "dovran/report/RetiredEntries.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// An entry whose deletion costs as much as a filled report page's (a few milliseconds), counted.
class CostlyEntry : public EntryItem
{
public:
    CostlyEntry(int *deleted, int costMs) : EntryItem(QSizeF(82, 112), new PixmapEntity), m_deleted(deleted), m_costMs(costMs) {}
    ~CostlyEntry() override
    {
        QElapsedTimer cost;
        cost.start();
        // Keeps the processor busy instead of sleeping. The count rises only after the wait, so it
        // covers finished deletions; a cost of 0 does not wait.
        while (cost.elapsed() < m_costMs) {
        }
        ++*m_deleted;
    }

private:
    int *m_deleted;
    int m_costMs;
};

void keepEntries(RetiredEntries &retired, int *deleted, int count, int costMs)
{
    for (int i = 0; i < count; ++i)
        retired.keep(std::make_unique<CostlyEntry>(deleted, costMs));
}

} // namespace

TEST(RetiredEntries, KeptEntriesLiveUntilReleasedThenGoInTurnsThatLeaveTheEventLoopFree)
{
    constexpr int kEntries = 40;
    int deleted = 0;
    RetiredEntries retired;
    keepEntries(retired, &deleted, kEntries, 2);
    // Runs the event loop, so a deletion scheduled too early would show up here.
    QTest::qWait(20);
    EXPECT_EQ(deleted, 0) << "kept while the export runs";

    int deletedWhenTheEventLoopRan = -1;
    // Queued before release(), this runs as soon as the event loop gets control and records how
    // many entries were gone by then. -1 would mean that it never ran.
    QTimer::singleShot(0, [&] { deletedWhenTheEventLoopRan = deleted; });
    QElapsedTimer firstTurn;
    firstTurn.start();
    retired.release();
    EXPECT_GE(deleted, 1) << "deletion starts at once";
    EXPECT_LT(deleted, kEntries) << "80 ms of deletion is not done in one stretch";
    for (int waited = 0; deleted < kEntries && waited < 10000; waited += 5)
        QTest::qWait(5);
    EXPECT_EQ(deleted, kEntries);
    EXPECT_TRUE(retired.isEmpty());
    EXPECT_GE(deletedWhenTheEventLoopRan, 1);
    EXPECT_LT(deletedWhenTheEventLoopRan, kEntries) << "events are served between the turns";
}

TEST(RetiredEntries, CheapEntriesGoAtOnceAndWhatIsLeftGoesWithTheObject)
{
    int deleted = 0;
    {
        RetiredEntries retired;
        keepEntries(retired, &deleted, 3, 0);
        QElapsedTimer turn;
        turn.start();
        retired.release();
        // A loaded machine may take the processor away for a whole turn; only a turn that had time
        // left must have deleted them all.
        if (turn.elapsed() < RetiredEntries::kTurnMs) {
            EXPECT_EQ(deleted, 3) << "a few entries need no second turn";
            EXPECT_TRUE(retired.isEmpty());
        }

        // These need about 60 ms, more than one turn is meant to take. The event loop does not run
        // again in this test, so the rest can only go with the destructor.
        keepEntries(retired, &deleted, 30, 2);
        retired.release();
        EXPECT_LT(deleted, 33);
        keepEntries(retired, &deleted, 2, 0);
        EXPECT_FALSE(retired.isEmpty());
    }
    // 3 + 30 + 2 = 35: the first batch, the batch still leaving and the two kept after the
    // release.
    EXPECT_EQ(deleted, 35) << "kept and leaving entries are deleted with the object, never leaked";
}
