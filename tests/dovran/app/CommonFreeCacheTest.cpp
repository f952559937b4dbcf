#include "AppTestSupport.h"

#include "dovran/app/cache/CommonFreeCache.h"
#include "support/TestWorld.h"
#include "support/WarningLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <limits>

using keldratest::WarningLog;
using Orlune::CommonFreeCache;
using Block = CommonFreeCache::Block;

namespace {

Block bytes(size_t size, char fill) { return Block(size, fill); }

// A cache on a private folder whose volume reports the free bytes the test sets, and whose file
// deletions wait in a queue until the test runs them (as they would wait for the idle thread).
class TestCache : public CommonFreeCache
{
public:
    TestCache(quint32 memoryLimit, quint32 diskLimit, const QString &folder,
              qint64 available = std::numeric_limits<qint64>::max() / 2)
        : CommonFreeCache(memoryLimit, diskLimit)
        , m_available(available)
    {
        setFileJobRoute([this](FileJob job) { m_jobs.push_back(std::move(job)); });
        if (!folder.isEmpty())
            startFreeSpaceWatch(folder);
    }

    void setAvailable(qint64 available) { m_available = available; }
    void runFileJobs()
    {
        while (!m_jobs.empty()) {
            FileJob job = std::move(m_jobs.front());
            m_jobs.pop_front();
            job();
        }
    }
    size_t pendingFileJobs() const { return m_jobs.size(); }

protected:
    qint64 readAvailableBytes() override { return m_available; }

private:
    qint64 m_available;
    std::deque<FileJob> m_jobs;
};

class CacheFolder : public ::testing::Test
{
protected:
    QString path(quint32 id) const { return folder() + QString::number(id) + ".dat"; }
    QString folder() const { return m_dir.path() + "/"; }
    QByteArray fileBytes(quint32 id) const
    {
        QFile file(path(id));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir{QString::fromStdString(keldratest::worldRoot()) + "/cache-XXXXXX"};
};

} // namespace

TEST(CommonFreeCache, IdsStartAtOneAndZeroIsNeverHeld)
{
    CommonFreeCache cache(100, 0);
    Block none;
    EXPECT_FALSE(cache.contains(0));
    EXPECT_FALSE(cache.remove(0));
    EXPECT_FALSE(cache.getResource(0, none));
    Block block = bytes(3, 'a');
    EXPECT_EQ(cache.insert(block), 1u);
    EXPECT_TRUE(block.empty());
    block = bytes(3, 'b');
    EXPECT_EQ(cache.insert(block), 2u);
    EXPECT_TRUE(cache.remove(1));
    block = bytes(3, 'c');
    EXPECT_EQ(cache.insert(block), 3u) << "ids are never reused";
}

TEST(CommonFreeCache, PixmapBudgetDropsTheOldestBlockWithAWarning)
{
    CommonFreeCache cache(CommonFreeCache::kPixmapMemoryLimit, 0);
    const size_t sixMiB = 6 * 1024 * 1024;
    Block a = bytes(sixMiB, 'a'), b = bytes(sixMiB, 'b'), c = bytes(sixMiB, 'c');
    WarningLog log;
    const quint32 first = cache.insert(a);
    const quint32 second = cache.insert(b);
    EXPECT_TRUE(log.lines().isEmpty());
    const quint32 third = cache.insert(c);
    EXPECT_EQ(log.lines(), QStringList{"call insert++++++++ id queue: 2 data size: 6291456 "
                                       "limit size 16777216"});
    EXPECT_FALSE(cache.contains(first));
    EXPECT_TRUE(cache.contains(second));
    EXPECT_TRUE(cache.contains(third));
    Block out;
    EXPECT_FALSE(cache.getResource(first, out));
    EXPECT_TRUE(cache.getResource(third, out));
    EXPECT_EQ(out, bytes(sixMiB, 'c'));
}

TEST(CommonFreeCache, BlockAboveTheMemoryLimitIsRefused)
{
    CommonFreeCache cache(CommonFreeCache::kPixmapMemoryLimit, 0);
    Block small = bytes(10, 's');
    const quint32 held = cache.insert(small);
    Block huge = bytes(CommonFreeCache::kPixmapMemoryLimit + 1, 'h');
    EXPECT_EQ(cache.insert(huge), 0u);
    EXPECT_EQ(huge.size(), CommonFreeCache::kPixmapMemoryLimit + 1u) << "refused bytes stay";
    EXPECT_TRUE(cache.contains(held));
    EXPECT_FALSE(cache.contains(held + 1));

    // Replace with an oversized block drops the old one.
    EXPECT_FALSE(cache.replace(held, huge));
    EXPECT_FALSE(cache.contains(held));
}

TEST(CommonFreeCache, EvictionIsInsertionOrderAndOnlyReplaceRenews)
{
    CommonFreeCache cache(12, 0);
    Block a = bytes(4, 'a'), b = bytes(4, 'b'), c = bytes(4, 'c');
    const quint32 idA = cache.insert(a), idB = cache.insert(b), idC = cache.insert(c);

    // Reading A and handing it back makes A the newest; B is now the oldest.
    Block out;
    ASSERT_TRUE(cache.getResource(idA, out));
    Block none;
    EXPECT_FALSE(cache.getResource(idA, none)) << "checked out until given back";
    EXPECT_TRUE(cache.replace(idA, out));
    EXPECT_TRUE(out.empty());
    Block d = bytes(4, 'd');
    const quint32 idD = cache.insert(d);
    EXPECT_FALSE(cache.contains(idB));
    EXPECT_TRUE(cache.contains(idA) && cache.contains(idC) && cache.contains(idD));

    // Order is now C, A, D. Reading C does not renew it: making room for 8 bytes takes C (whose
    // bytes are out) and then A, not D.
    ASSERT_TRUE(cache.getResource(idC, out));
    Block e = bytes(8, 'e');
    cache.startWarningRound(); // the insert of D warned already
    WarningLog log;
    const quint32 idE = cache.insert(e);
    EXPECT_EQ(log.lines(), QStringList{"call insert++++++++ id queue: 3 data size: 8 limit size 12"});
    EXPECT_FALSE(cache.contains(idC));
    EXPECT_FALSE(cache.contains(idA));
    EXPECT_TRUE(cache.contains(idD) && cache.contains(idE));
    EXPECT_FALSE(cache.replace(idC, out)) << "an evicted id cannot be given back";
}

// A batch report pushes hundreds of pictures through the pixmap budget: each operation tells it
// once a round, with the line of the first block that did not fit, and again after a new round.
TEST(CommonFreeCache, EachOperationWarnsOnceARound)
{
    CommonFreeCache cache(10, 0);
    WarningLog log;
    quint32 last = 0;
    for (int round = 0; round < 2; ++round) {
        if (round > 0)
            cache.startWarningRound();
        for (char c = 'a'; c < 'g'; ++c) {
            Block block = bytes(4, c);
            last = cache.insert(block);
            ASSERT_NE(last, 0u);
        }
    }
    const QString insertLine = "call insert++++++++ id queue: 2 data size: 4 limit size 10";
    EXPECT_EQ(log.lines(), QStringList({insertLine, insertLine}));

    // The last block grows three times past the budget beside a block that fills it up again.
    for (std::size_t size = 7; size <= 9; ++size) {
        Block out;
        ASSERT_TRUE(cache.getResource(last, out));
        out.resize(size, 'r');
        ASSERT_TRUE(cache.replace(last, out));
        Block filler = bytes(10 - size, 'f');
        ASSERT_NE(cache.insert(filler), 0u);
    }
    EXPECT_EQ(log.lines(), QStringList({insertLine, insertLine,
                                        "call replace++++++++ id queue: 1 data size: 7 limit size 10"}));
}

TEST(CommonFreeCache, ReplaceOfAnIdNotHeldStoresNothing)
{
    CommonFreeCache cache(100, 0);
    Block block = bytes(5, 'x');
    EXPECT_FALSE(cache.replace(7, block));
    EXPECT_FALSE(cache.contains(7));
    EXPECT_EQ(block.size(), 5u);
}

TEST(CommonFreeCache, ReplaceAndGetResourceLogTheirOwnWarningTags)
{
    CommonFreeCache cache(10, 0);
    Block a = bytes(5, 'a'), b = bytes(5, 'b');
    const quint32 idA = cache.insert(a);
    cache.insert(b);
    Block bigger = bytes(8, 'A');
    WarningLog log;
    EXPECT_TRUE(cache.replace(idA, bigger));
    EXPECT_EQ(log.lines(), QStringList{"call replace++++++++ id queue: 1 data size: 8 limit size 10"});
}

TEST_F(CacheFolder, SpilledBlockGoesToItsFileAndComesBack)
{
    TestCache cache(10, 1000, folder());
    Block first = bytes(6, 'p');
    first[0] = '\x07';
    const quint32 id = cache.insert(first);
    for (quint32 filler = id + 1; filler < 7; ++filler) {
        Block block = bytes(6, char('0' + filler));
        ASSERT_EQ(cache.insert(block), filler);
    }
    Block seventh = bytes(6, 'z');
    ASSERT_EQ(cache.insert(seventh), 7u);
    Block eighth = bytes(6, 'y');
    cache.insert(eighth);

    // Block 7 was spilled when block 8 came in: big-endian id 7, then the bytes.
    EXPECT_EQ(fileBytes(7), QByteArray("\x00\x00\x00\x07zzzzzz", 10));
    EXPECT_EQ(fileBytes(1), QByteArray("\x00\x00\x00\x01\x07ppppp", 10));
    EXPECT_EQ(cache.freeBytes(), std::numeric_limits<qint64>::max() / 2 - 7 * 6);
    EXPECT_TRUE(cache.contains(7));

    Block out;
    ASSERT_TRUE(cache.getResource(7, out));
    EXPECT_EQ(out, bytes(6, 'z'));
    EXPECT_TRUE(QFile::exists(path(7))) << "the deletion waits for the idle thread";
    cache.runFileJobs();
    EXPECT_FALSE(QFile::exists(path(7)));
    EXPECT_TRUE(cache.contains(7));
    EXPECT_TRUE(QFile::exists(path(1)));
}

TEST_F(CacheFolder, DiskBudgetEvictsTheOldestFilesFirst)
{
    TestCache cache(4, 10, folder());
    for (char fill : {'a', 'b', 'c', 'd'}) {
        Block block = bytes(4, fill);
        cache.insert(block);
    }
    cache.runFileJobs();
    // Blocks 1..3 were spilled in turn; the disk budget of 10 bytes holds two of 4 bytes.
    EXPECT_FALSE(cache.contains(1));
    EXPECT_FALSE(QFile::exists(path(1)));
    EXPECT_TRUE(QFile::exists(path(2)));
    EXPECT_TRUE(QFile::exists(path(3)));

    // A block as large as the disk limit is never spilled: making room drops it.
    TestCache equal(4, 4, folder());
    Block block = bytes(4, 'e');
    const quint32 dropped = equal.insert(block);
    block = bytes(4, 'f');
    equal.insert(block);
    EXPECT_FALSE(equal.contains(dropped));
    EXPECT_FALSE(fileBytes(dropped).endsWith("eeee"));
}

TEST_F(CacheFolder, LowFreeSpaceRemovesOlderFilesBeforeItGivesUp)
{
    TestCache cache(4, 1000, folder(), 100);
    for (char fill : {'a', 'b', 'c'}) {
        Block block = bytes(4, fill);
        cache.insert(block);
    }
    ASSERT_TRUE(cache.contains(1) && cache.contains(2));
    EXPECT_TRUE(QFile::exists(path(1)));

    // The volume now has no more than the block size free: every older file goes, then the
    // spill fails and the block stays in memory.
    cache.setAvailable(4);
    cache.startFreeSpaceWatch(folder());
    Block d = bytes(4, 'd');
    const quint32 idD = cache.insert(d);
    cache.runFileJobs();
    EXPECT_FALSE(cache.contains(1));
    EXPECT_FALSE(cache.contains(2));
    EXPECT_FALSE(QFile::exists(path(1)));
    EXPECT_TRUE(cache.contains(3)) << "the block whose spill failed is kept";
    EXPECT_TRUE(cache.contains(idD));
}

// Mended: a block whose spill failed went out of the memory order, so it was never evicted again
// and an emptied order made "make room" loop on nothing.
TEST_F(CacheFolder, FailedSpillKeepsTheBlockFirstInLine)
{
    TestCache cache(8, 1000, folder(), 0);
    Block a = bytes(6, 'a');
    const quint32 idA = cache.insert(a);
    std::vector<quint32> ids;
    for (int i = 0; i < 5; ++i) {
        Block block = bytes(6, char('b' + i));
        ids.push_back(cache.insert(block));
        ASSERT_NE(ids.back(), 0u);
    }
    for (quint32 id : ids)
        EXPECT_TRUE(cache.contains(id)) << "nothing is lost while the disk is unusable";
    EXPECT_FALSE(QFile::exists(path(idA)));

    // Once the volume has room again, the oldest block is the first to be spilled.
    cache.setAvailable(1 << 20);
    cache.startFreeSpaceWatch(folder());
    Block g = bytes(6, 'g');
    cache.insert(g);
    EXPECT_EQ(fileBytes(idA), QByteArray("\x00\x00\x00\x01", 4) + QByteArray(6, 'a'));
    Block out;
    ASSERT_TRUE(cache.getResource(idA, out));
    EXPECT_EQ(out, bytes(6, 'a'));
}

// Mended: a file shorter than its 4-byte header (or cut short after it) is a failed read, not a
// negative length.
TEST_F(CacheFolder, TruncatedBlockFileIsAFailedRead)
{
    for (int keep : {0, 2, 4, 7}) {
        TestCache cache(6, 1000, folder());
        Block a = bytes(6, 'a'), b = bytes(6, 'b');
        const quint32 idA = cache.insert(a);
        cache.insert(b);
        ASSERT_TRUE(QFile::exists(path(idA)));
        QFile::resize(path(idA), keep);

        WarningLog log;
        Block out;
        EXPECT_FALSE(cache.getResource(idA, out)) << "kept " << keep;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(cache.contains(idA));
        EXPECT_EQ(log.lines(), QStringList{"read file failed"});
        cache.runFileJobs();
        EXPECT_FALSE(QFile::exists(path(idA)));
    }
}

TEST_F(CacheFolder, MissingBlockFileLogsAndKeepsTheEntry)
{
    TestCache cache(6, 1000, folder());
    Block a = bytes(6, 'a'), b = bytes(6, 'b');
    const quint32 idA = cache.insert(a);
    cache.insert(b);
    QFile::remove(path(idA));
    WarningLog log;
    Block out;
    EXPECT_FALSE(cache.getResource(idA, out));
    EXPECT_EQ(log.lines(), QStringList{"open file failed"});
    EXPECT_TRUE(cache.contains(idA));
}

// Mended: a deletion queued for the idle thread must not remove a newer file of the same id.
TEST_F(CacheFolder, LateDeletionSparesANewerFileOfTheSameId)
{
    TestCache cache(6, 1000, folder());
    Block a = bytes(6, 'a'), b = bytes(6, 'b');
    const quint32 idA = cache.insert(a);
    const quint32 idB = cache.insert(b); // spills A
    ASSERT_TRUE(QFile::exists(path(idA)));

    Block out;
    ASSERT_TRUE(cache.getResource(idA, out)); // A's old file is queued for deletion; B spills
    EXPECT_EQ(cache.pendingFileJobs(), 1u);
    Block newer = bytes(6, 'N');
    ASSERT_TRUE(cache.replace(idA, newer));
    Block getB;
    ASSERT_TRUE(cache.getResource(idB, getB)); // spills the newer A into the same file name
    EXPECT_EQ(fileBytes(idA), QByteArray("\x00\x00\x00\x01NNNNNN", 10));

    cache.runFileJobs();
    ASSERT_TRUE(QFile::exists(path(idA)));
    Block again;
    ASSERT_TRUE(cache.getResource(idA, again));
    EXPECT_EQ(again, bytes(6, 'N'));
    cache.runFileJobs();
    EXPECT_FALSE(QFile::exists(path(idA)));
}

// At exit the folder loses the block files of both caches sharing it, and nothing it did not write:
// dot-files, other files and folders stay.
TEST_F(CacheFolder, DestructionDeletesTheBlockFilesAndNothingElse)
{
    const QStringList others = {".hidden", "notes.txt", "7.dat.part", "x7.dat", "nested/deeper/8.dat"};
    const QStringList written = QStringList(others) << "9.dat";
    for (const QString &name : written) {
        QDir(folder()).mkpath(QFileInfo(folder() + name).path());
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        TestCache cache(4, 1000, folder());
        Block a = bytes(4, 'a'), b = bytes(4, 'b');
        cache.insert(a);
        cache.insert(b);
        ASSERT_TRUE(QFile::exists(path(1)));
    }
    EXPECT_FALSE(QFile::exists(path(1)));
    EXPECT_FALSE(QFile::exists(folder() + "9.dat")) << "the other cache's block file";
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(folder() + name)) << name.toStdString();
}

TEST(CommonFreeCache, WithoutAFolderNothingIsSpilled)
{
    CommonFreeCache cache(4, 1000);
    Block a = bytes(4, 'a'), b = bytes(4, 'b');
    const quint32 idA = cache.insert(a);
    const quint32 idB = cache.insert(b);
    EXPECT_TRUE(cache.contains(idA)) << "the spill fails, so the block stays";
    EXPECT_TRUE(cache.contains(idB));
}
