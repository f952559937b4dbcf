#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QPainter;

namespace Orlune {

class AudioPicture;
struct CompositionLayout;
struct PictureSnapshot;

// Composes what the user sees of an acoustic picture: the visible image with the energy cloud and
// the maximum marker (createImage), the saved picture's image with labels, colour bar, inset and
// logo (composeImage), and the report image with the colour bar and its boxes
// (createReportImage). No widgets are shown; the result is a QImage.
//
// The snapshot forms work on their argument only and may run on any thread (the partial-discharge
// inset is drawn by the chart renderer, not a widget).
// The composer keeps the effective palette, grey switch and pellucidity of its last createImage
// and the overlay it made (whose size is the reference size of the composition; a composeImage
// that draws on the overlay itself leaves the composed image there).
class AudioImageCreator : public QObject
{
    Q_OBJECT
public:
    explicit AudioImageCreator(QObject *parent = nullptr);
    ~AudioImageCreator() override;

    // The picture with the id, looked up in the picture manager. False, leaving out untouched, when
    // no picture has the id. createImage and composeImage run on the GUI thread and store the new
    // cloud in the picture's imaging result. createReportImage composes a snapshot and writes
    // nothing into the picture, so it may run on a worker thread while the GUI thread waits.
    bool createImage(QImage &out, const QString &id);
    bool composeImage(QImage &out, const QString &id);
    bool createReportImage(QImage &out, const QString &id);

    // composeImage of a picture at hand, storing its new cloud and the composition in the
    // picture; the composition the picture holds when nothing it was made from has changed since
    // (the composer's settings then stay as they were). GUI thread.
    QImage composeImage(AudioPicture &picture);

    // The overlay of the snapshot, after its cloud has been made into snapshot.cloud. Null when
    // the snapshot has no imaging result or no spectrum.
    QImage createImage(PictureSnapshot &picture);
    // The file's acoustic image with the overlay, the maximum label, colour bar and boxes, the
    // partial-discharge inset, the logo and the measurement texts.
    QImage composeImage(PictureSnapshot &picture);
    // The overlay with the colour bar and its boxes; null when the overlay is.
    QImage createReportImage(PictureSnapshot &picture);

    // The cloud and marker over the visible image, with the composer's current settings.
    QImage overlayCloud(const PictureSnapshot &picture);
    // Makes snapshot.cloud from the energy map with the composer's palette and pellucidity, at
    // full size or, given a size, at that size in one step. False, leaving the snapshot as it was,
    // when the snapshot has no imaging result.
    bool generatorCloudImg(PictureSnapshot &picture) const;
    bool generatorCloudImg(PictureSnapshot &picture, const QSize &size) const;

    int palette() const { return m_palette; }
    bool grey() const { return m_grey; }
    int pellucidity() const { return m_pellucidity; }
    QImage image() const { return m_image; }

    // Qt resource paths of the maximum marker and the logo.
    static QString markerPath();
    static QString logoPath();

    // Keeps the cloud a composition of the snapshot made in the picture's imaging result. GUI thread.
    static void storeCloud(AudioPicture &picture, const PictureSnapshot &snapshot);

private:
    void applyDisplaySettings(const PictureSnapshot &picture);
    // The reference size: the overlay's, or the display size when there is no overlay.
    QSize referenceSize(const QImage &overlay, const PictureSnapshot &picture) const;
    // Where overlayCloud draws the cloud on the display-sized image: all of it, or the region.
    static QRect cloudRect(const PictureSnapshot &picture);
    static void paintLayout(QPainter &painter, const CompositionLayout &layout, int palette);

    int m_palette = 0;
    bool m_grey = false;
    int m_pellucidity = 0;
    QImage m_image;
};

} // namespace Orlune
