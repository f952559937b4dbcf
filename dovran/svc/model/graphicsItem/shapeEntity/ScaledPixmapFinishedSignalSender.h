#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

namespace Orlune {

// Carries one background result (a scaled picture, a picture's PNG bytes, a decoded block or a
// source picture read) back to the GUI thread;
// lives for one job and deletes itself (deleteLater) once it has sent.
class ScaledPixmapFinishedSignalSender : public QObject
{
    Q_OBJECT
signals:
    // Emitted on the worker thread; png holds the scaled picture's PNG bytes, size is the requested size.
    void signalScalePixmapFinished(const QByteArray &png, const QSize &size);
    // Emitted on the worker thread; png holds the picture's PNG bytes, storeNumber is the entity's
    // store number when the encoding was asked for.
    void signalPictureEncoded(const QByteArray &png, quint64 storeNumber);
    // Emitted on the worker thread; picture holds the block of that store number decoded (null
    // when the bytes do not decode).
    void signalBlockDecoded(const QImage &picture, quint64 storeNumber);
    // Emitted on the worker thread; picture holds the source picture read for that store number
    // (null when it could not be read) and png its bytes as the entity's blocks.
    void signalSourceLoaded(const QImage &picture, const QByteArray &png, quint64 storeNumber);
};

} // namespace Orlune
