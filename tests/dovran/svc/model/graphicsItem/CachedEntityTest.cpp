// Cached picture entities: fast copy at once, one smooth rescale per entity in the background, the
// cache block's life, the default picture, and the chief badge of measurement cells.
#include "ReportModelFixture.h"

#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/app/TServer.h"
#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include <functional>
#include <memory>
#include <string>

using namespace Orlune;
using reporttest::PictureTestCell;

namespace {

QImage paintCell(ReportCellItem &cell)
{
    const QSize size = cell.rect().size().toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-(cell.rect().topLeft() - cell.pos()));
    cell.paint(&painter, nullptr, nullptr);
    return image;
}

// The keyed queue steps through the idle-priority thread and the jobs run on the worker pool: beside
// the rest of the test command both can be held up for seconds, so the waits are long and end on
// the state itself.
constexpr int kLoadedMachineMs = 60000;

// Waits until every step queued by key before the call has run (they run one at a time, in order).
bool drainKeyedQueue()
{
    auto reached = std::make_shared<bool>(false);
    TServer::execOnMainByKey("CachedEntityTest drain", [reached] { *reached = true; });
    return QTest::qWaitFor([&] { return *reached; }, kLoadedMachineMs);
}

// The helpers' job counters when it was made.
struct ScalingJobs
{
    int started = PixmapEntityScaledPixmapHelper::startedJobs();
    int finished = PixmapEntityScaledPixmapHelper::finishedJobs();

    int startedSince() const { return PixmapEntityScaledPixmapHelper::startedJobs() - started; }
    // Lets the keyed queue and the worker pool run until expected jobs were started, every job
    // started since has sent its result and the GUI thread has taken it, and no request is left in
    // the keyed queue.
    void settle(int expected) const
    {
        if (!QTest::qWaitFor([&] { return startedSince() >= expected; }, kLoadedMachineMs))
            ADD_FAILURE() << "fewer smooth rescales than " << expected << " started";
        if (!QTest::qWaitFor([&] { return PixmapEntityScaledPixmapHelper::finishedJobs() - finished >= startedSince(); },
                             kLoadedMachineMs))
            ADD_FAILURE() << "a smooth rescale never sent its result";
        EXPECT_TRUE(drainKeyedQueue());
        QCoreApplication::processEvents();
    }
};

QPixmap cachedCopy(PictureTestCell &cell) { return cell.cachedEntity()->cachedPixmap(); }

// Lets the worker pool send count more PNG encodings and the GUI thread take them.
void settleEncodings(int sentBefore, int count)
{
    if (!QTest::qWaitFor([&] { return PixmapEntityScaledPixmapHelper::sentEncodings() - sentBefore >= count; },
                         kLoadedMachineMs))
        ADD_FAILURE() << "fewer PNG encodings than " << count << " came back";
    QCoreApplication::processEvents();
}

} // namespace

TEST(PixmapWithCacheEntity, FirstPaintStoresAFastCopyAndAsksOnceForASmoothOne)
{
    PictureTestCell cell(8, 3, reporttest::gradientPicture(QSize(640, 480)));
    const ScalingJobs jobs;
    const QImage first = paintCell(cell);
    const quint32 block = cell.cachedEntity()->blockId();
    ASSERT_NE(block, 0u);
    EXPECT_TRUE(TServer::instance->pixmapCache()->contains(block));
    const QImage fast = cachedCopy(cell).toImage();
    EXPECT_EQ(fast.size(), QSize(208, 174));
    paintCell(cell);
    EXPECT_EQ(cell.cachedEntity()->blockId(), block) << "the same size keeps the block";
    jobs.settle(1);
    EXPECT_EQ(jobs.startedSince(), 1) << "a second paint adds no request";
    const QImage smooth = cachedCopy(cell).toImage();
    EXPECT_EQ(smooth.size(), QSize(208, 174));
    EXPECT_NE(smooth, fast) << "the smooth copy replaced the fast one";
    EXPECT_EQ(cell.cachedEntity()->blockId(), block);
    (void)first;
}

// A paint encodes no PNG: it stores its fast copy uncompressed; the smooth copy that replaces it
// comes as a PNG from the worker pool.
TEST(PixmapWithCacheEntity, APaintStoresItsFastCopyUncompressed)
{
    PictureTestCell cell(8, 3, reporttest::gradientPicture(QSize(640, 480)));
    const ScalingJobs jobs;
    paintCell(cell);
    CommonFreeCache::Block bytes;
    ASSERT_TRUE(TServer::instance->pixmapCache()->getResource(cell.cachedEntity()->blockId(), bytes));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "BM");
    jobs.settle(1);
    ASSERT_TRUE(TServer::instance->pixmapCache()->getResource(cell.cachedEntity()->blockId(), bytes));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
}

// A paint never decodes a cached block: a block stored since the last decoding is drawn from the
// copy at hand until a worker of the pool has decoded it; the paints after that draw the block.
TEST(PixmapWithCacheEntity, APaintDrawsTheCopyAtHandWhileAWorkerDecodesTheBlock)
{
    PictureTestCell cell(8, 3, reporttest::gradientPicture(QSize(640, 480)));
    const ScalingJobs jobs;
    const QImage first = paintCell(cell);
    jobs.settle(1);
    const QSize size = cell.cachedEntity()->rect().size().toSize();
    const QRgb stored = qRgb(12, 200, 34);
    QImage plain(size, QImage::Format_ARGB32);
    plain.fill(stored);
    ASSERT_NE(cell.cachedEntity()->storeScaledPng(cachedPngBytes(plain)), 0u);
    const QPoint centre(first.width() / 2, first.height() / 2);
    ASSERT_NE(first.pixel(centre), stored);

    const QImage meanwhile = paintCell(cell);
    EXPECT_NE(meanwhile.pixel(centre), stored) << "the paint decoded the block itself";
    EXPECT_EQ(meanwhile.pixel(centre), first.pixel(centre)) << "the copy at hand is drawn meanwhile";
    EXPECT_TRUE(QTest::qWaitFor([&] { return paintCell(cell).pixel(centre) == stored; }, kLoadedMachineMs))
        << "the decoded block replaces the copy at hand";
}

TEST(PixmapWithCacheEntity, EveryCellOfABurstGetsItsSmoothCopy)
{
    std::vector<std::unique_ptr<PictureTestCell>> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(std::make_unique<PictureTestCell>(4 + i, 2, reporttest::gradientPicture(QSize(500, 400))));
    const ScalingJobs jobs;
    std::vector<QImage> fast;
    for (auto &cell : cells) {
        paintCell(*cell);
        fast.push_back(cachedCopy(*cell).toImage());
    }
    jobs.settle(int(cells.size()));
    EXPECT_EQ(jobs.startedSince(), int(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_NE(cachedCopy(*cells[i]).toImage(), fast[i]) << "cell " << i << " kept its fast copy";
}

TEST(PixmapWithCacheEntity, AResultForAnOldSizeIsDroppedAndOneForTheCurrentSizeStored)
{
    PictureTestCell cell(5, 2, reporttest::gradientPicture(QSize(640, 480)));
    paintCell(cell);
    const QImage before = cachedCopy(cell).toImage();
    ASSERT_EQ(before.size(), QSize(130, 116));
    PixmapEntityScaledPixmapHelper helper(cell.cachedEntity());
    QImage stale(QSize(208, 174), QImage::Format_RGB32);
    stale.fill(Qt::red);
    helper.onScaledPixmapFinished(cachedPngBytes(stale), stale.size());
    EXPECT_EQ(cachedCopy(cell).toImage(), before);
    QImage current(QSize(130, 116), QImage::Format_RGB32);
    current.fill(Qt::blue);
    helper.onScaledPixmapFinished(cachedPngBytes(current), current.size());
    EXPECT_EQ(cachedCopy(cell).toImage().pixel(10, 10), qRgb(0, 0, 255));
}

TEST(PixmapWithCacheEntity, ACellDestroyedWhileItsRequestWaitsStartsNoJob)
{
    const ScalingJobs jobs;
    quint32 block = 0;
    {
        PictureTestCell cell(8, 3, reporttest::gradientPicture(QSize(640, 480)));
        paintCell(cell);
        block = cell.cachedEntity()->blockId();
    }
    ASSERT_TRUE(drainKeyedQueue()) << "the request's step has run";
    EXPECT_EQ(jobs.startedSince(), 0);
    EXPECT_FALSE(TServer::instance->pixmapCache()->contains(block)) << "the block goes with the entity";
}

namespace {

// Holds every worker of the pool until released, so a test decides when a queued job may run.
class BlockedPool
{
public:
    BlockedPool() : m_group(cplusplusx::BackgroundWorkGroup::instance)
    {
        const int workers = int(m_group->threadCount());
        for (int i = 0; i < workers; ++i)
            m_group->post(nullptr, [this] {
                ++m_held;
                while (!m_released.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        waitWithoutEvents([&] { return m_held.load() == workers; });
    }
    ~BlockedPool() { release(); }
    void release() { m_released = true; }

    // Waits without serving the GUI thread's events, so nothing queued for it is delivered.
    template <class Predicate>
    static bool waitWithoutEvents(Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLoadedMachineMs);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

private:
    cplusplusx::BackgroundWorkGroup *m_group;
    std::atomic<int> m_held{0};
    std::atomic<bool> m_released{false};
};

} // namespace

TEST(PixmapWithCacheEntity, AResultQueuedForACellDestroyedBeforeItArrivesIsDropped)
{
    auto cell = std::make_unique<PictureTestCell>(8, 3, reporttest::gradientPicture(QSize(640, 480)));
    BlockedPool pool;
    const int started = PixmapEntityScaledPixmapHelper::startedJobs();
    const int finished = PixmapEntityScaledPixmapHelper::finishedJobs();
    paintCell(*cell);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixmapEntityScaledPixmapHelper::startedJobs() > started; }, kLoadedMachineMs));
    pool.release();
    ASSERT_TRUE(BlockedPool::waitWithoutEvents([&] { return PixmapEntityScaledPixmapHelper::finishedJobs() > finished; }))
        << "the smooth rescale never sent its result";
    const quint32 block = cell->cachedEntity()->blockId();
    cell.reset();
    QCoreApplication::sendPostedEvents();
    QTest::qWait(20);
    EXPECT_FALSE(TServer::instance->pixmapCache()->contains(block)) << "the late result stored no block";
}

TEST(PixmapWithCacheEntity, WithoutAPictureTheDefaultIsCentredAndNothingCached)
{
    PictureTestCell cell(10, 3, QPixmap());
    const QImage image = paintCell(cell);
    EXPECT_EQ(cell.cachedEntity()->blockId(), 0u);
    EXPECT_TRUE(image.pixel(5, 5) == qRgb(255, 255, 255));
    int marked = 0;
    for (int x = 80; x < 180; ++x)
        marked += image.pixel(x, 87) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(marked, 0) << "the default picture sits in the middle";
    reporttest::saveShot(image, "cached_entity_default");
}

TEST(PixmapWithCacheEntity, AfterTheCacheRefusesABlockTheNextStoreInsertsANewOne)
{
    PictureTestCell cell(4, 2, reporttest::gradientPicture(QSize(100, 100)));
    PixmapWithCacheEntity *entity = cell.cachedEntity();
    const quint32 first = entity->storeScaledPixmap(reporttest::gradientPicture(QSize(20, 20)));
    ASSERT_NE(first, 0u);
    QImage noise(3000, 2200, QImage::Format_RGB32);
    QRandomGenerator random(29);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    EXPECT_EQ(entity->storeScaledPixmap(QPixmap::fromImage(noise)), 0u) << "larger than the whole cache";
    EXPECT_FALSE(TServer::instance->pixmapCache()->contains(first));
    const quint32 next = entity->storeScaledPixmap(reporttest::gradientPicture(QSize(20, 20)));
    EXPECT_NE(next, 0u);
    EXPECT_NE(next, first);
}

// The picture cells' store: encoded on a worker, stored when it comes back, unless a later store
// or drop overtook it; an entity that goes while its encoding runs takes no result.
TEST(PixmapWithCacheEntity, ABackgroundStoreArrivesUnlessALaterStoreOrDropOvertookIt)
{
    const QImage picture = reporttest::gradientPicture(QSize(320, 240)).toImage();
    const struct
    {
        const char *name;
        std::function<void(PixmapWithCacheEntity *)> overtake;
        QSize held;
    } cases[] = {
        {"nothing", [](PixmapWithCacheEntity *) {}, picture.size()},
        {"a store", [](PixmapWithCacheEntity *e) { e->storeScaledPixmap(reporttest::gradientPicture(QSize(30, 20))); },
         QSize(30, 20)},
        {"a drop", [](PixmapWithCacheEntity *e) { e->dropCachedBlock(); }, QSize(0, 0)},
    };
    for (const auto &overtaker : cases) {
        PictureTestCell cell(8, 3, QPixmap());
        PixmapWithCacheEntity *entity = cell.cachedEntity();
        CommonFreeCache *cache = TServer::instance->pixmapCache();
        const quint32 old = entity->storeScaledPixmap(reporttest::gradientPicture(QSize(20, 20)));
        const int sent = PixmapEntityScaledPixmapHelper::sentEncodings();
        entity->storePixmapInBackground(QPixmap::fromImage(picture));
        EXPECT_FALSE(cache->contains(old)) << "the old copy is dropped at once";
        overtaker.overtake(entity);
        settleEncodings(sent, 1);
        const QPixmap held = cache->contains(entity->blockId()) ? cachedCopy(cell) : QPixmap();
        EXPECT_EQ(held.size(), overtaker.held) << "overtaken by " << overtaker.name;
        if (held.size() == picture.size()) {
            EXPECT_EQ(held.toImage().convertToFormat(picture.format()), picture);
        }
    }
    // A result already queued to the GUI thread when its entity goes reaches no entity.
    auto going = std::make_unique<PictureTestCell>(8, 3, QPixmap());
    int sent = PixmapEntityScaledPixmapHelper::sentEncodings();
    going->cachedEntity()->storePixmapInBackground(QPixmap::fromImage(picture));
    ASSERT_TRUE(BlockedPool::waitWithoutEvents([&] { return PixmapEntityScaledPixmapHelper::sentEncodings() > sent; }));
    going.reset();
    QCoreApplication::processEvents();
    // Entities that go while their encodings run.
    sent = PixmapEntityScaledPixmapHelper::sentEncodings();
    for (int i = 0; i < 20; ++i) {
        auto cell = std::make_unique<PictureTestCell>(8, 3, QPixmap());
        cell->cachedEntity()->storePixmapInBackground(QPixmap::fromImage(picture));
    }
    settleEncodings(sent, 20);
}

TEST(RadioMetricItemEntity, BadgeShowsOnlyOnTheSelectedChiefCell)
{
    reporttest::ShownScene shown(0.25);
    const bool singleLine = true;
    auto *page = new ContentPageItemObj(singleLine);
    auto *chief = new RadiometricCellItem;
    auto *other = new RadiometricCellItem;
    page->lineAt(0)->appendCell(chief);
    page->lineAt(0)->appendCell(other);
    chief->setRect(QRectF(0, 0, 30 * 26, 6 * 58), true);
    other->setRect(QRectF(0, 0, 30 * 26, 6 * 58), true);
    shown.show(page);
    page->setChiefCell(chief);
    auto badgePixels = [](RadiometricCellItem *cell) {
        const QImage image = paintCell(*cell);
        int dark = 0;
        for (int y = 12; y < 60; ++y)
            for (int x = image.width() - 200; x < image.width() - 8; ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(badgePixels(chief), 0) << "not while unselected";
    chief->setSelected(true);
    other->setSelected(true);
    ASSERT_TRUE(chief->isSelected());
    ASSERT_EQ(page->chiefCell(), chief);
    EXPECT_GT(badgePixels(chief), 500);
    EXPECT_EQ(badgePixels(other), 0) << "never on another measurement cell";
    reporttest::saveShot(paintCell(*chief), "radiometric_chief_badge");
    shown.scene->setCurrentPage(nullptr);
    delete page;
}
