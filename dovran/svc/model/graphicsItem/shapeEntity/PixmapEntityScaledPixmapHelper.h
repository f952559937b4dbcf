#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

namespace Orlune {

class PixmapWithCacheEntity;

// The GUI-thread end of a cached entity's background work (smooth scaling, PNG encoding, decoding,
// reading the source picture): starts
// the job on the worker pool and receives its result. Owned by the entity and deleted in its
// destructor, not later: a result the worker has already queued for the helper is dropped with it
// instead of reaching a dead entity.
class PixmapEntityScaledPixmapHelper : public QObject
{
    Q_OBJECT
public:
    explicit PixmapEntityScaledPixmapHelper(PixmapWithCacheEntity *entity) : m_entity(entity) {}

    // GUI thread. Takes the picture from source (a copy at hand, or a file read) and scales it to
    // size (ignoring the aspect ratio, smooth) and encodes it as the entity's blocks, all on a worker
    // of cplusplusx::BackgroundWorkGroup; the bytes arrive in onScaledPixmapFinished, so the GUI
    // thread only stores them. Pixmaps may not be touched off the GUI thread, so the job works on a
    // QImage.
    void scaleInBackground(std::function<QImage()> source, const QSize &size);
    // GUI thread. Encodes image as PNG (quality 100, as the entity's blocks) on a worker; false,
    // starting nothing, without the worker pool. The bytes arrive in onPictureEncoded.
    bool encodeInBackground(const QImage &image, quint64 storeNumber);
    // GUI thread. Decodes the entity's block bytes (a paint's uncompressed copy or a PNG) on a
    // worker; false, starting nothing, without the worker pool. The picture arrives in onBlockDecoded.
    bool decodeInBackground(const QByteArray &bytes, quint64 storeNumber);
    // GUI thread. Reads the entity's source picture with read and encodes it as the entity's blocks
    // on a worker; false, starting nothing, without the worker pool. Both arrive in onSourceLoaded.
    bool loadInBackground(std::function<QImage()> read, quint64 storeNumber);

    // Jobs started by every helper so far, and those whose result has been sent back (for the
    // benchmark and the tests).
    static int startedJobs();
    static int finishedJobs();
    // PNG encodings of every helper whose result is on its way to the GUI thread or already there
    // (for the tests).
    static int sentEncodings();

public slots:
    void onScaledPixmapFinished(const QByteArray &png, const QSize &size);
    void onPictureEncoded(const QByteArray &png, quint64 storeNumber);
    void onBlockDecoded(const QImage &picture, quint64 storeNumber);
    void onSourceLoaded(const QImage &picture, const QByteArray &png, quint64 storeNumber);

private:
    PixmapWithCacheEntity *m_entity;
};

} // namespace Orlune
