#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace Orlune {

class PixmapWithCacheEntity;

// The GUI-thread end of a cached entity's background work (smooth scaling, PNG encoding): starts
// the job on the worker pool and receives its result. Owned by the entity and deleted in its
// destructor, not later: a result the worker has already queued for the helper is dropped with it
// instead of reaching a dead entity.
class PixmapEntityScaledPixmapHelper : public QObject
{
    Q_OBJECT
public:
    explicit PixmapEntityScaledPixmapHelper(PixmapWithCacheEntity *entity) : m_entity(entity) {}

    // GUI thread. Scales a copy of image to size (ignoring the aspect ratio, smooth) and encodes it
    // as the entity's blocks on a worker of cplusplusx::BackgroundWorkGroup; the bytes arrive in
    // onScaledPixmapFinished, so the GUI thread only stores them. Pixmaps may not be touched off the
    // GUI thread, so the job works on a QImage.
    void scaleInBackground(const QImage &image, const QSize &size);
    // GUI thread. Encodes image as PNG (quality 100, as the entity's blocks) on a worker; false,
    // starting nothing, without the worker pool. The bytes arrive in onPictureEncoded.
    bool encodeInBackground(const QImage &image, quint64 storeNumber);
    // GUI thread. Decodes the entity's block bytes (a paint's uncompressed copy or a PNG) on a
    // worker; false, starting nothing, without the worker pool. The picture arrives in onBlockDecoded.
    bool decodeInBackground(const QByteArray &bytes, quint64 storeNumber);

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

private:
    PixmapWithCacheEntity *m_entity;
};

} // namespace Orlune
