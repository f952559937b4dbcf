#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace Orlune {

// Carries one background scaling result back to the GUI thread; lives for one job and deletes
// itself (deleteLater) once it has sent.
class ScaledPixmapFinishedSignalSender : public QObject
{
    Q_OBJECT
signals:
    // Emitted on the worker thread; image is the scaled picture, size the requested size.
    void signalScalePixmapFinished(const QImage &image, const QSize &size);
};

} // namespace Orlune
