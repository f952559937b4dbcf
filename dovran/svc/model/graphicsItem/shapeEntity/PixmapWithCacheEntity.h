#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>
#include <QString>
#include <memory>

namespace Orlune {

class CommonFreeCache;
class OutputPixmap;
class PixmapEntityScaledPixmapHelper;

// Draws a picture provider's picture scaled to the entity's rectangle, keeping only the scaled copy,
// as PNG bytes in the application's pixmap cache (TServer::pixmapCache). Painting never waits:
// a size change draws a fast-scaled copy at once and asks the worker pool for a smooth one, which
// replaces it in the cache when it comes back while the rectangle still has that size.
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
    // False when the cache no longer holds the block or refuses the new bytes.
    bool replaceScaledPixmap(const QPixmap &picture);
    quint32 blockId() const { return m_blockId; }
    // Removes the entity's block from the cache when the cache still holds it.
    void dropCachedBlock();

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

    std::shared_ptr<const quint64> m_liveToken;
    const OutputPixmap *m_provider;
    // Deleted with the entity (GUI thread): that also drops a result already queued for it.
    std::unique_ptr<PixmapEntityScaledPixmapHelper> m_scaleHelper;
    quint32 m_blockId = 0;
};

// The application's pixmap cache, null before the application object has started.
CommonFreeCache *reportPixmapCache();

} // namespace Orlune
