#pragma once

#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>
#include <QString>
#include <memory>

namespace Orlune {

class OutputPixmap;
class PixmapEntityScaledPixmapHelper;

// Draws a picture provider's picture scaled to the entity's rectangle, keeping only the scaled copy,
// as image bytes in the application's pixmap cache (TServer::pixmapCache), and its decoded copy in
// the bounded QPixmapCache. Painting never decodes: a block not decoded at hand is drawn from the
// copy at hand (or not at all) while a worker of the pool decodes it. Painting never waits:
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
    // Removes the entity's block from the cache when the cache still holds it.
    void dropCachedBlock();
    // A worker's decoding of the block of storeNumber: kept at hand, and the item painted again,
    // when no store or drop came after it.
    void takeDecodedBlock(const QImage &picture, quint64 storeNumber);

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

private:
    void paintPicture(QPainter *painter, const QRectF &r);
    QString atHandKey() const;
    // Keeps picture as the decoded copy of the current block.
    void keepAtHand(const QPixmap &picture);
    // The decoded copy at hand (null when the pixmap cache let it go); current tells whether it is
    // the current block's.
    QPixmap atHand(bool *current) const;
    // Asks a worker to decode the current block, once per store; false when no worker can.
    bool requestDecode();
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
    quint64 m_atHandStore = 0;  // the store number of the copy at hand
    quint64 m_decodingStore = 0; // the store number last given to a worker to decode
};

// The application's pixmap cache, null before the application object has started.
CommonFreeCache *reportPixmapCache();

// The bytes of the entities' blocks: picture as PNG at quality 100. Any thread.
QByteArray cachedPngBytes(const QImage &picture);
// The picture of a block's bytes (a paint's uncompressed copy or a PNG). Any thread.
QImage decodeCachedBytes(const QByteArray &bytes);

} // namespace Orlune
