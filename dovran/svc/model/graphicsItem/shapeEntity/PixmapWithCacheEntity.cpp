/*
 * Keeps a picture in two places: encoded bytes under m_blockId in the application's cache, and a
 * decoded copy under atHandKey in QPixmapCache. m_storeNumber ties them together: stores and drops
 * raise it, a copy at hand is current only while its number matches, and worker results for an
 * older number are ignored. A paint takes the current copy, or asks a worker to decode the block
 * or read the source; the result is kept at hand and the item updated, which leads to the next
 * paint. A picture of the wrong size is scaled fast there, and a smooth copy is requested through
 * the main thread's queue.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include "dovran/app/TServer.h"
#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/svc/model/graphicsItem/ReportModelResources.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/OutputPixmap.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"

#include <QBuffer>
#include <QImageWriter>
#include <QGraphicsItem>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <atomic>

namespace Orlune {

namespace {

// Each entity takes the next number, starting from 1. Both its cache key and its queue key are
// built from it, so entities do not share entries, even when one is created at the address of a
// deleted one.
std::atomic<quint64> g_entityNumbers{0};

CommonFreeCache::Block block(const QByteArray &bytes) { return CommonFreeCache::Block(bytes.constBegin(), bytes.constEnd()); }

} // namespace

QByteArray cachedPngBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    // PNG is lossless, so the quality only chooses the compression: 100 means large bytes, written
    // quickly.
    writer.setQuality(100);
    writer.write(picture);
    return bytes;
}

// The fast copy that a paint stores, uncompressed: painting never waits for a PNG encoder (the
// smooth copy that replaces it is encoded on a worker of the pool).
QByteArray uncompressedBytes(const QImage &picture)
{
    // Room for the largest header and four bytes a pixel, so the rows go in without a reallocation
    // (each one copied the whole picture so far).
    constexpr int kLargestHeader = 14 + 124;
    // A picture of 200 x 100 reserves 138 + 80000 = 80138 bytes.
    QByteArray bytes;
    bytes.reserve(int(kLargestHeader + qint64(picture.width()) * picture.height() * 4));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(picture);
    return bytes;
}

QImage decodeCachedBytes(const QByteArray &bytes)
{
    // The blocks hold a paint's uncompressed copy or a PNG: named, their decoder is found at once,
    // where a guess from the bytes would load and ask every image plug-in first.
    const bool uncompressed = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    return QImage::fromData(bytes, uncompressed ? "BMP" : "PNG");
}

CommonFreeCache *reportPixmapCache() { return TServer::instance ? TServer::instance->pixmapCache() : nullptr; }

PixmapWithCacheEntity::PixmapWithCacheEntity(const OutputPixmap *provider)
    : m_liveToken(std::make_shared<const quint64>(++g_entityNumbers)),
      m_provider(provider),
      m_scaleHelper(std::make_unique<PixmapEntityScaledPixmapHelper>(this))
{
}

PixmapWithCacheEntity::~PixmapWithCacheEntity()
{
    // Has to run while the live token still exists, because atHandKey reads the entity's number
    // from it.
    dropCachedBlock();
    m_scaleHelper.reset();
    m_liveToken.reset();
}

void PixmapWithCacheEntity::dropCachedBlock()
{
    if (m_keptAtHand) {
        QPixmapCache::remove(atHandKey());
        m_keptAtHand = false;
    }
    releaseBlock();
}

void PixmapWithCacheEntity::releaseBlock()
{
    // Raised even when no block is held, so that results still on their way from a worker are
    // ignored and the copy at hand stops being current. m_blockId keeps its value after the
    // removal; a nonzero id therefore does not prove that a block exists, and the cache must be
    // asked.
    ++m_storeNumber;
    if (CommonFreeCache *cache = reportPixmapCache(); cache && cache->contains(m_blockId))
        cache->remove(m_blockId);
}

QPixmap PixmapWithCacheEntity::sourcePixmap() const { return m_provider ? m_provider->sourcePixmap() : QPixmap(); }

QPixmap PixmapWithCacheEntity::exportPixmap() const
{
    const QPixmap picture = m_provider ? m_provider->exportPixmap() : QPixmap();
    if (!picture.isNull())
        return picture;
    ensureReportModelResources();
    return QPixmap(defaultPicturePath());
}

QString PixmapWithCacheEntity::defaultPicturePath() const
{
    return QStringLiteral(":/Editor/Default/Images/Default/default_picture2.svg");
}

std::string PixmapWithCacheEntity::smoothScaleKey() const
{
    return "dovran\\svc\\model\\graphicsItem\\shapeEntity\\ShapeEntity448#" + std::to_string(*m_liveToken);
}

QPixmap PixmapWithCacheEntity::cachedPixmap()
{
    CommonFreeCache *cache = reportPixmapCache();
    CommonFreeCache::Block bytes;
    if (cache && m_blockId != 0 && cache->getResource(m_blockId, bytes)) {
        // The byte array borrows the block's memory without copying it, so the block is given back
        // to the cache only after the decoding is done.
        const QPixmap picture = QPixmap::fromImage(
            decodeCachedBytes(QByteArray::fromRawData(bytes.data(), int(bytes.size()))));
        cache->replace(m_blockId, bytes);
        return picture;
    }
    return sourcePixmap();
}

quint32 PixmapWithCacheEntity::storeScaledPixmap(const QPixmap &picture)
{
    return storeBytes(cachedPngBytes(picture.toImage()));
}

quint32 PixmapWithCacheEntity::storeBytes(const QByteArray &encoded)
{
    // Raised before the cache is checked, so an older background result is overtaken even when
    // nothing can be stored here.
    ++m_storeNumber;
    if (!reportPixmapCache())
        return 0;
    CommonFreeCache::Block bytes = block(encoded);
    return storePng(bytes);
}

// Leaves m_storeNumber alone; raising it is up to the caller. Worker results are stored under the
// number they were requested with, so the copy at hand with that number stays current beside the
// new block. When the old block is gone or the replacement is refused, the bytes go in as a new
// block and m_blockId changes.
quint32 PixmapWithCacheEntity::storePng(CommonFreeCache::Block &bytes)
{
    CommonFreeCache *cache = reportPixmapCache();
    if (!cache)
        return 0;
    if (cache->contains(m_blockId) && cache->replace(m_blockId, bytes))
        return m_blockId;
    m_blockId = cache->insert(bytes);
    return m_blockId;
}

bool PixmapWithCacheEntity::replaceScaledPixmap(const QPixmap &picture)
{
    ++m_storeNumber;
    CommonFreeCache *cache = reportPixmapCache();
    if (!cache || !cache->contains(m_blockId))
        return false;
    CommonFreeCache::Block bytes = block(cachedPngBytes(picture.toImage()));
    return cache->replace(m_blockId, bytes);
}

void PixmapWithCacheEntity::storePixmapInBackground(const QPixmap &picture)
{
    if (!reportPixmapCache())
        return;
    // The drop comes first because it raises the number that the job and the copy at hand then
    // share. From 4, for example, it goes to 5: paints draw the copy marked 5, and the bytes for 5
    // are stored on arrival unless another store has made it 6.
    dropCachedBlock();
    if (!m_scaleHelper->encodeInBackground(picture.toImage(), m_storeNumber)) {
        storeScaledPixmap(picture);
        return;
    }
    keepAtHand(picture);
}

void PixmapWithCacheEntity::storeEncodedPicture(const QByteArray &png, quint64 storeNumber)
{
    if (storeNumber != m_storeNumber)
        return;
    CommonFreeCache::Block bytes = block(png);
    storePng(bytes);
}

// Starts from the source picture and not from the cached copy, so the quality lost in a series of
// fast-scaled resizes is regained.
void PixmapWithCacheEntity::requestSmoothScale(const QSize &size, const std::weak_ptr<const quint64> &token)
{
    if (token.expired())
        return;
    if (std::function<QImage()> read = sourceReader()) {
        m_scaleHelper->scaleInBackground(std::move(read), size);
        return;
    }
    const QPixmap source = sourcePixmap();
    if (!source.isNull())
        m_scaleHelper->scaleInBackground([image = source.toImage()] { return image; }, size);
}

void PixmapWithCacheEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    painter->save();
    paintBackground(painter, r);
    paintPicture(painter, r);
    paintOverlay(painter, r);
    painter->restore();
}

QString PixmapWithCacheEntity::atHandKey() const
{
    return QStringLiteral("keldra-cached-entity-%1").arg(*m_liveToken);
}

void PixmapWithCacheEntity::keepAtHand(const QPixmap &picture)
{
    // The decoded copies of the pages paged through stay within the pixmap cache's bound.
    static const bool bounded = [] {
        // QPixmapCache counts in KiB, so this is 96 MiB. The limit is raised once, on the first
        // call, and a higher one already set is kept.
        constexpr int kDecodedKiB = 96 * 1024;
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kDecodedKiB));
        return true;
    }();
    (void)bounded;
    QPixmapCache::insert(atHandKey(), picture);
    m_keptAtHand = true;
    m_atHandStore = m_storeNumber;
}

QPixmap PixmapWithCacheEntity::atHand(bool *current) const
{
    QPixmap picture;
    // On a miss current is left untouched, so the caller must start it at false. A miss is
    // possible even after keepAtHand, since QPixmapCache evicts entries by itself.
    if (!QPixmapCache::find(atHandKey(), &picture))
        return QPixmap();
    *current = m_atHandStore == m_storeNumber;
    return picture;
}

void PixmapWithCacheEntity::takeDecodedBlock(const QImage &picture, quint64 storeNumber)
{
    // A block that does not decode is not asked for again: the copy at hand stays.
    if (storeNumber != m_storeNumber || picture.isNull())
        return;
    // The number has not moved since the request, so the copy is marked current and the paint
    // asked for below draws it without a new request.
    keepAtHand(QPixmap::fromImage(picture));
    if (QGraphicsItem *item = owner())
        item->update();
    pictureArrived();
}

bool PixmapWithCacheEntity::requestDecode()
{
    // Further paints while the job runs find the same number and start no second job.
    if (m_decodingStore == m_storeNumber)
        return true;
    CommonFreeCache *cache = reportPixmapCache();
    CommonFreeCache::Block bytes;
    if (!cache || !cache->getResource(m_blockId, bytes))
        return false;
    // A real copy, unlike the borrowed bytes in cachedPixmap: the worker reads it after the block
    // has gone back to the cache.
    const QByteArray copy(bytes.data(), int(bytes.size()));
    // Given back, which also refreshes the block's place in the cache.
    cache->replace(m_blockId, bytes);
    if (!m_scaleHelper->decodeInBackground(copy, m_storeNumber))
        return false;
    // Noted only once the job is posted; a refused request must not look like one in progress.
    m_decodingStore = m_storeNumber;
    return true;
}

bool PixmapWithCacheEntity::requestSourceLoad()
{
    if (m_decodingStore == m_storeNumber)
        return true;
    std::function<QImage()> read = sourceReader();
    if (!read || !reportPixmapCache() || !m_scaleHelper->loadInBackground(std::move(read), m_storeNumber))
        return false;
    m_decodingStore = m_storeNumber;
    return true;
}

bool PixmapWithCacheEntity::reloadSource()
{
    // Tested before the block is released, so that an entity without a reader keeps its cached
    // picture.
    if (!sourceReader() || !reportPixmapCache())
        return false;
    // The copy at hand stays, drawn until the picture read replaces it.
    releaseBlock();
    if (!requestSourceLoad())
        return false;
    // Setting this after the start is early enough: the result is queued to this same thread and
    // cannot be taken before the method returns.
    m_reportedStore = m_storeNumber;
    return true;
}

void PixmapWithCacheEntity::takeLoadedSource(const QImage &picture, const QByteArray &png, quint64 storeNumber)
{
    if (storeNumber != m_storeNumber)
        return;
    const bool readable = !picture.isNull();
    if (readable) {
        if (!png.isEmpty()) {
            CommonFreeCache::Block bytes = block(png);
            storePng(bytes);
        }
        keepAtHand(QPixmap::fromImage(picture));
    } else {
        // From now on pictureAtHand answers null without pending, so the default picture is drawn
        // and the file is not read at every paint. The next store or drop raises the number and
        // thereby allows a new attempt.
        m_unreadableStore = storeNumber;
    }
    // Only a read started by reloadSource is reported; one started by a paint is not.
    if (m_reportedStore == storeNumber)
        sourceLoaded(readable);
    if (QGraphicsItem *item = owner())
        item->update();
    pictureArrived();
}

QPixmap PixmapWithCacheEntity::pictureAtHand(bool *pending)
{
    *pending = false;
    CommonFreeCache *cache = reportPixmapCache();
    const bool cached = cache && m_blockId != 0 && cache->contains(m_blockId);
    bool current = false;
    const QPixmap p = cache ? atHand(&current) : QPixmap();
    if (current)
        return p;
    if (!cached && m_unreadableStore == m_storeNumber)
        return QPixmap();
    // Never decoded nor read here: the copy at hand, if any, stands in until a worker has decoded
    // the block or read the source picture, which then replaces it and asks for a paint. Only
    // without a worker pool (a program that is ending) is it done here.
    if (cached ? requestDecode() : requestSourceLoad()) {
        *pending = true;
        return p;
    }
    return cached ? cachedPixmap() : sourcePixmap();
}

void PixmapWithCacheEntity::paintPicture(QPainter *painter, const QRectF &r)
{
    const QSize s = r.size().toSize();
    bool pending = false;
    QPixmap p = pictureAtHand(&pending);
    if (pending) {
        // The older copy is merely stretched by the painter. Scaling and storing it as below would
        // raise the store number, and the result being waited for would then be ignored.
        if (!p.isNull() && !s.isEmpty())
            painter->drawPixmap(r, p, QRectF(p.rect()));
        return;
    }
    if (p.isNull()) {
        ensureReportModelResources();
        drawCentredFallback(painter, r, QPixmap(defaultPicturePath()));
        return;
    }
    if (p.size() == s) {
        painter->drawPixmap(r.topLeft(), p);
        return;
    }
    // Scaling to an empty size gives a null picture, which would overwrite the cached copy with
    // nothing.
    if (s.isEmpty())
        return;
    const QPixmap fast = p.scaled(s, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter->drawPixmap(r.topLeft(), fast);
    // The store must come before keepAtHand, which marks the copy with the number just raised.
    // From 7, both end at 8, and the next paint at this size draws the copy directly; the other
    // way round it would be marked 7 and the block would be decoded again.
    storeBytes(uncompressedBytes(fast.toImage()));
    keepAtHand(fast);
    if (!TServer::instance)
        return;
    // The queued call holds a bare this, so it tests the token, which expires in the destructor,
    // before it touches the entity.
    std::weak_ptr<const quint64> token = m_liveToken;
    TServer::execOnMainByKey(smoothScaleKey(), [this, s, token]() {
        if (!token.expired())
            requestSmoothScale(s, token);
    });
}

} // namespace Orlune
