/*
 * Moves scaling, encoding, decoding and reading of pictures to the worker pool and brings the
 * results back by signal. Each job gets a sender object of its own, connected to a slot of the
 * helper; as the worker emits on another thread than the helper's, Qt queues the call to the GUI
 * thread. The slots hand the result to the entity together with the store number the job was
 * started with, by which the entity recognises a result that came too late. Scaling carries the
 * target size instead, and the slot compares it with the entity's present rectangle.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"

#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/ScaledPixmapFinishedSignalSender.h"

#include <atomic>
#include <memory>

namespace Orlune {

namespace {
std::atomic<int> g_startedJobs{0};
std::atomic<int> g_finishedJobs{0};
std::atomic<int> g_sentEncodings{0};

// Posts job to the worker pool with a sender of its own whose signal reaches the helper's slot on
// the helper's thread; false, starting nothing, without the pool or while it stops. The job owns
// the sender: deleted later when the job has run, or when the pool drops it unrun.
template <class Signal, class Slot, class Job>
bool postWithSender(PixmapEntityScaledPixmapHelper *helper, Signal signal, Slot slot, Job job)
{
    cplusplusx::BackgroundWorkGroup *group = cplusplusx::BackgroundWorkGroup::instance;
    if (!group || group->stopping())
        return false;
    // Copies of the closure share one sender, and the last copy to go releases it. That may happen
    // on a worker, while the sender belongs to the thread that created it, so it is deleted later
    // by that thread's event loop and not directly.
    std::shared_ptr<ScaledPixmapFinishedSignalSender> sender(new ScaledPixmapFinishedSignalSender,
                                                             [](QObject *object) { object->deleteLater(); });
    QObject::connect(sender.get(), signal, helper, slot);
    group->post(nullptr, [job, sender]() { job(*sender); });
    return true;
}
} // namespace

int PixmapEntityScaledPixmapHelper::startedJobs() { return g_startedJobs.load(); }
int PixmapEntityScaledPixmapHelper::finishedJobs() { return g_finishedJobs.load(); }
int PixmapEntityScaledPixmapHelper::sentEncodings() { return g_sentEncodings.load(); }

void PixmapEntityScaledPixmapHelper::scaleInBackground(std::function<QImage()> source, const QSize &size)
{
    cplusplusx::BackgroundWorkGroup *group = cplusplusx::BackgroundWorkGroup::instance;
    if (!group)
        return;
    auto *sender = new ScaledPixmapFinishedSignalSender;
    connect(sender, &ScaledPixmapFinishedSignalSender::signalScalePixmapFinished, this,
            &PixmapEntityScaledPixmapHelper::onScaledPixmapFinished);
    // Counted before the post, so a job that finishes at once cannot make the finished count
    // exceed the started one.
    ++g_startedJobs;
    group->post(nullptr, [source, size, sender]() {
        // An unreadable source gives a null image, which stays null when scaled and encodes to no
        // bytes; the slot drops such an empty result.
        const QImage scaled = source().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        emit sender->signalScalePixmapFinished(cachedPngBytes(scaled), size);
        sender->deleteLater();
        ++g_finishedJobs;
    });
}

bool PixmapEntityScaledPixmapHelper::encodeInBackground(const QImage &image, quint64 storeNumber)
{
    return postWithSender(this, &ScaledPixmapFinishedSignalSender::signalPictureEncoded,
                          &PixmapEntityScaledPixmapHelper::onPictureEncoded,
                          [image, storeNumber](ScaledPixmapFinishedSignalSender &sender) {
                              emit sender.signalPictureEncoded(cachedPngBytes(image), storeNumber);
                              ++g_sentEncodings;
                          });
}

bool PixmapEntityScaledPixmapHelper::decodeInBackground(const QByteArray &bytes, quint64 storeNumber)
{
    return postWithSender(this, &ScaledPixmapFinishedSignalSender::signalBlockDecoded,
                          &PixmapEntityScaledPixmapHelper::onBlockDecoded,
                          [bytes, storeNumber](ScaledPixmapFinishedSignalSender &sender) {
                              emit sender.signalBlockDecoded(decodeCachedBytes(bytes), storeNumber);
                          });
}

bool PixmapEntityScaledPixmapHelper::loadInBackground(std::function<QImage()> read, quint64 storeNumber)
{
    return postWithSender(this, &ScaledPixmapFinishedSignalSender::signalSourceLoaded,
                          &PixmapEntityScaledPixmapHelper::onSourceLoaded,
                          [read, storeNumber](ScaledPixmapFinishedSignalSender &sender) {
                              const QImage picture = read();
                              // A failed read is sent as well, as a null picture without bytes,
                              // because the entity has to learn that its source is unreadable.
                              emit sender.signalSourceLoaded(picture, picture.isNull() ? QByteArray() : cachedPngBytes(picture),
                                                             storeNumber);
                          });
}

void PixmapEntityScaledPixmapHelper::onSourceLoaded(const QImage &picture, const QByteArray &png, quint64 storeNumber)
{
    if (m_entity)
        m_entity->takeLoadedSource(picture, png, storeNumber);
}

void PixmapEntityScaledPixmapHelper::onBlockDecoded(const QImage &picture, quint64 storeNumber)
{
    if (m_entity)
        m_entity->takeDecodedBlock(picture, storeNumber);
}

void PixmapEntityScaledPixmapHelper::onPictureEncoded(const QByteArray &png, quint64 storeNumber)
{
    if (m_entity)
        m_entity->storeEncodedPicture(png, storeNumber);
}

void PixmapEntityScaledPixmapHelper::onScaledPixmapFinished(const QByteArray &png, const QSize &size)
{
    // The rectangle may have changed while the worker ran: a copy made for 200 x 100 is dropped
    // when the rectangle now rounds to 300 x 100. The rounding must stay the same as in
    // paintPicture, where the size comes from.
    if (png.isEmpty() || !m_entity || m_entity->rect().size().toSize() != size)
        return;
    m_entity->storeScaledPng(png);
}

} // namespace Orlune
