#pragma once

#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

namespace Orlune {

class OutputPixmap;
class PixmapEntityScaledPixmapHelper;

// Draws a picture provider's picture scaled to the entity's rectangle, keeping only the scaled copy,
// as image bytes in the application's pixmap cache (TServer::pixmapCache), and its decoded copy in
// the bounded QPixmapCache. Painting never decodes nor reads a file: a block not decoded at hand,
// or a source picture that a provider reads from a file (sourceReader), is drawn from the copy at
// hand (or as the default picture) while a worker of the pool decodes or reads it, and the item is
// painted again when it arrives. Painting never waits:
// a size change draws a fast-scaled copy at once, stores it uncompressed (never encoding inside a
// paint) and asks the worker pool for a smooth one, which replaces it in the cache when it comes
// back while the rectangle still has that size.
// GUI thread only (the scaling job excepted). Without a started application object nothing is
// cached and every paint scales the source picture fast.
class PixmapWithCacheEntity : public RectAreaEntity
{
public:
    explicit PixmapWithCacheEntity(const OutputPixmap *provider);
    ~PixmapWithCacheEntity() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The provider's source picture; null without a provider.
    virtual QPixmap sourcePixmap() const;
    // The provider's export picture, or the default picture when it has none.
    virtual QPixmap exportPixmap() const;
    virtual QString defaultPicturePath() const;
    // A reader of the source picture that any thread may run, for a provider that reads its picture
    // from a file: a worker runs it, never the GUI thread. Empty (the base) when the source picture
    // is in memory.
    virtual std::function<QImage()> sourceReader() const { return {}; }

    // The cached copy (refreshing its place in the cache), else the provider's source picture.
    QPixmap cachedPixmap();
    // Stores picture as the cached copy (replacing the held block, else inserting a new one) and
    // returns the block id (0 when nothing could be stored).
    quint32 storeScaledPixmap(const QPixmap &picture);
    // storeScaledPixmap of a picture's bytes already encoded as cachedPngBytes encodes them.
    quint32 storeScaledPng(const QByteArray &png) { return storeBytes(png); }
    // False when the cache no longer holds the block or refuses the new bytes.
    bool replaceScaledPixmap(const QPixmap &picture);
    // Stores picture as storeScaledPixmap does, but encodes it on a worker of the pool (a large
    // picture's PNG is tens of milliseconds): the held block is dropped now, so painting draws the
    // source picture until the bytes are stored, and they are stored only when no other store or
    // drop came after this one. Without the worker pool it stores at once.
    void storePixmapInBackground(const QPixmap &picture);
    // The bytes of storePixmapInBackground, stored when storeNumber is still the entity's.
    void storeEncodedPicture(const QByteArray &png, quint64 storeNumber);
    quint32 blockId() const { return m_blockId; }
    // Removes the entity's block from the cache when the cache still holds it, and its copy at hand.
    void dropCachedBlock();
    // A worker's decoding of the block of storeNumber: kept at hand, and the item painted again,
    // when no store or drop came after it.
    void takeDecodedBlock(const QImage &picture, quint64 storeNumber);
    // Reads the source picture again on a worker (sourceReader) and makes it the cached copy, with
    // the outcome told to sourceLoaded; the copy at hand is drawn meanwhile. False, doing nothing,
    // without a reader, the cache or the worker pool.
    bool reloadSource();
    // A worker's reading of the source picture for storeNumber (null when unreadable) with its
    // block bytes: stored and kept at hand, and the item painted again, when no store or drop came
    // after it.
    void takeLoadedSource(const QImage &picture, const QByteArray &png, quint64 storeNumber);

    // The picture as far as it is at hand, never decoded nor read here: the current copy at hand,
    // else (pending set) an older copy or null while a worker decodes the block or reads the source
    // picture; the default picture is meant by null without pending.
    QPixmap pictureAtHand(bool *pending);

    // Starts the smooth scaling of the source picture to size while token is alive.
    void requestSmoothScale(const QSize &size, const std::weak_ptr<const quint64> &token);

    // The key of this entity's pending smooth-scale request in the GUI thread's keyed queue: one
    // request per entity, so every cell of a burst of paints gets its smooth copy.
    std::string smoothScaleKey() const;

protected:
    // Drawn under the picture; nothing in the base.
    virtual void paintBackground(QPainter *, const QRectF &) {}
    // Drawn over the picture; nothing in the base.
    virtual void paintOverlay(QPainter *, const QRectF &) {}
    // The outcome of reloadSource: whether the source picture could be read. Nothing in the base.
    virtual void sourceLoaded(bool) {}
    // A picture decoded or read by a worker has arrived, and the owner is painted again. Nothing
    // more in the base.
    virtual void pictureArrived() {}

private:
    void paintPicture(QPainter *painter, const QRectF &r);
    QString atHandKey() const;
    // Keeps picture as the decoded copy of the current block.
    void keepAtHand(const QPixmap &picture);
    // The decoded copy at hand (null when the pixmap cache let it go); current tells whether it is
    // the current block's.
    QPixmap atHand(bool *current) const;
    // Removes the entity's block from the cache when the cache still holds it; the copy at hand stays.
    void releaseBlock();
    // Asks a worker to decode the current block, once per store; false when no worker can.
    bool requestDecode();
    // Asks a worker to read the source picture, once per store; false without a reader, the cache
    // or a worker.
    bool requestSourceLoad();
    // Replaces the held block with bytes, else inserts them as a new one; answers the block id.
    quint32 storePng(CommonFreeCache::Block &bytes);
    // storeScaledPixmap of bytes already encoded (as PNG, or uncompressed by a paint).
    quint32 storeBytes(const QByteArray &encoded);

    std::shared_ptr<const quint64> m_liveToken;
    const OutputPixmap *m_provider;
    // Deleted with the entity (GUI thread): that also drops a result already queued for it.
    std::unique_ptr<PixmapEntityScaledPixmapHelper> m_scaleHelper;
    quint32 m_blockId = 0;
    // Counts the stores and drops, so that a background encoding overtaken by one is not stored.
    quint64 m_storeNumber = 0;
    bool m_keptAtHand = false; // a copy went into the pixmap cache since the last drop
    static constexpr quint64 kNoStore = ~quint64(0);
    quint64 m_atHandStore = 0;               // the store number of the copy at hand
    quint64 m_decodingStore = kNoStore;      // the store number last given to a worker to decode or read
    quint64 m_reportedStore = kNoStore;      // the store number of reloadSource, whose outcome is told
    quint64 m_unreadableStore = kNoStore;    // the store number whose source picture could not be read
};

// The application's pixmap cache, null before the application object has started.
CommonFreeCache *reportPixmapCache();

// The bytes of the entities' blocks: picture as PNG at quality 100. Any thread.
QByteArray cachedPngBytes(const QImage &picture);
// The picture of a block's bytes (a paint's uncompressed copy or a PNG). Any thread.
QImage decodeCachedBytes(const QByteArray &bytes);

} // namespace Orlune
