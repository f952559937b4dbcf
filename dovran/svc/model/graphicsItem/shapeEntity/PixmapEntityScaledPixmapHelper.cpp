#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"

#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/ScaledPixmapFinishedSignalSender.h"

#include <QPixmap>
#include <atomic>

namespace Orlune {

namespace {
std::atomic<int> g_startedJobs{0};
std::atomic<int> g_finishedJobs{0};
} // namespace

int PixmapEntityScaledPixmapHelper::startedJobs() { return g_startedJobs.load(); }
int PixmapEntityScaledPixmapHelper::finishedJobs() { return g_finishedJobs.load(); }

void PixmapEntityScaledPixmapHelper::scaleInBackground(const QImage &image, const QSize &size)
{
    cplusplusx::BackgroundWorkGroup *group = cplusplusx::BackgroundWorkGroup::instance;
    if (!group)
        return;
    auto *sender = new ScaledPixmapFinishedSignalSender;
    connect(sender, &ScaledPixmapFinishedSignalSender::signalScalePixmapFinished, this,
            &PixmapEntityScaledPixmapHelper::onScaledPixmapFinished);
    ++g_startedJobs;
    group->post(nullptr, [image, size, sender]() {
        const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        emit sender->signalScalePixmapFinished(scaled, size);
        sender->deleteLater();
        ++g_finishedJobs;
    });
}

void PixmapEntityScaledPixmapHelper::onScaledPixmapFinished(const QImage &image, const QSize &size)
{
    if (image.isNull() || !m_entity || m_entity->rect().size().toSize() != size)
        return;
    m_entity->storeScaledPixmap(QPixmap::fromImage(image));
}

} // namespace Orlune
