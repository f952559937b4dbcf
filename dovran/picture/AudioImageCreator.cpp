/*
 * Turns a picture snapshot into an image in stages: the display settings are taken from the
 * snapshot, the energy cloud is made with them, and cloud and marker are painted over the visible
 * image. The composed and report images start from that overlay and add the boxes placed by
 * CompositionLayout. The forms taking an id or an AudioPicture wrap the snapshot forms with
 * lookup, caching and storing of the cloud. The stages share m_palette, m_pellucidity, m_grey and
 * m_image, so one composer must not run two compositions at the same time.
 */
#include "dovran/picture/AudioImageCreator.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionLayout.h"
#include "dovran/picture/EnergyCloud.h"
#include "dovran/picture/PictureResources.h"
#include "dovran/picture/PictureSnapshot.h"
#include "dovran/picture/chart/PRPDChartRenderer.h"
#include "dovran/picture/chart/PictureChartExtents.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orlune {
namespace {

constexpr int kMapColumns = 40;
constexpr int kMapRows = 32;
constexpr int kMarkerSize = 20;

// Loaded as images, not pixmaps, so that report images can be made off the GUI thread.
const QImage &markerImage()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // the marker is decoded a single time. Setting the scaled size on the reader lets the SVG be
    // rendered at 20 by 20 instead of being resampled afterwards.
    static const QImage marker = [] {
        QImageReader reader(AudioImageCreator::markerPath());
        reader.setScaledSize(QSize(kMarkerSize, kMarkerSize));
        return reader.read();
    }();
    return marker;
}

const QImage &logoImage()
{
    // Stretched to 220 by 40 whatever its own proportions. If the resource cannot be loaded the
    // image stays null, which composeImage checks before drawing it.
    static const QImage logo =
        QImage(AudioImageCreator::logoPath()).scaled(220, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return logo;
}

QImage scaledTo(const QImage &image, int width, int height)
{
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The chart of the partial-discharge inset in its half-transparent look.
QImage prpdInset(const PRPDInfo &info)
{
    ChartStyle style;
    // Colours are ARGB: 0x80 is an alpha of 128 out of 255, so the photo shows through the inset's
    // background.
    style.backgroundColor = 0x80000000;
    style.secondColor = 0xFF000000;
    style.edgeColor = 0x80000000;
    style.width = 360;
    style.height = 120;
    style.plotLeft = 5;
    style.plotRightSpace = 30;
    style.plotBottomSpace = 25;
    style.xAxis.axisColor = QColor(255, 255, 255, 128).rgba();
    // Alpha 0 makes the labels of the x axis invisible, while the axis itself is drawn half
    // transparent.
    style.xAxis.textColor = QColor(255, 255, 255, 0).rgba();
    style.xAxis.labelIntervals = 2;
    // The axis limits must be the same extents that are handed to the renderer below, or axis and
    // points would disagree.
    style.xAxis.minimum = PictureChartExtents::kPhases.minimum;
    style.xAxis.maximum = PictureChartExtents::kPhases.maximum;
    style.yAxis.axisColor = 0xFF000000;
    style.yAxis.textColor = 0xFF000000;
    return PRPDChartRenderer::render({info, PictureChartExtents::kPhases}, style);
}

// Whether every text of the image is one of other's too: a text cannot be taken off an image.
bool textsWithin(const QImage &image, const QImage &other)
{
    // Only the keys are compared, not their values. An image without texts passes against any
    // other.
    const QStringList keys = image.textKeys();
    const QStringList otherKeys = other.textKeys();
    return std::all_of(keys.begin(), keys.end(), [&otherKeys](const QString &key) { return otherKeys.contains(key); });
}

AudioPicture *findPicture(const QString &id)
{
    const AudioPictureManager *manager = AudioPictureManager::find();
    return manager ? manager->picture(id) : nullptr;
}

} // namespace

AudioImageCreator::AudioImageCreator(QObject *parent) : QObject(parent) {}

AudioImageCreator::~AudioImageCreator() = default;

QString AudioImageCreator::markerPath()
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/Images/AudioImage/maxEnergy.svg");
}

QString AudioImageCreator::logoPath()
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/Images/TalvoraLogo_white.png");
}

void AudioImageCreator::applyDisplaySettings(const PictureSnapshot &picture)
{
    m_palette = picture.effectivePalette();
    m_pellucidity = picture.effectiveOpacity();
    m_grey = picture.effectiveGray();
}

bool AudioImageCreator::createImage(QImage &out, const QString &id)
{
    AudioPicture *picture = findPicture(id);
    if (!picture)
        return false;
    // The work is done on a snapshot, and only the cloud it produced is written back to the
    // picture.
    PictureSnapshot snapshot = PictureSnapshot::of(*picture);
    out = createImage(snapshot);
    storeCloud(*picture, snapshot);
    return true;
}

bool AudioImageCreator::composeImage(QImage &out, const QString &id)
{
    AudioPicture *picture = findPicture(id);
    if (!picture)
        return false;
    out = composeImage(*picture);
    return true;
}

QImage AudioImageCreator::composeImage(AudioPicture &picture)
{
    PictureSnapshot snapshot = PictureSnapshot::of(picture);
    // The inputs are recorded before composing, and the same object later receives the image. A
    // following call compares its own inputs with them to decide whether the stored image can be
    // returned.
    PictureComposition composition = PictureComposition::inputsOf(snapshot);
    if (picture.composition().holdsImageFor(composition))
        return picture.composition().image;
    composition.image = composeImage(snapshot);
    storeCloud(picture, snapshot);
    picture.setComposition(composition);
    return composition.image;
}

bool AudioImageCreator::createReportImage(QImage &out, const QString &id)
{
    const AudioPicture *picture = findPicture(id);
    if (!picture)
        return false;
    PictureSnapshot snapshot = PictureSnapshot::of(*picture);
    out = createReportImage(snapshot);
    return true;
}

void AudioImageCreator::storeCloud(AudioPicture &picture, const PictureSnapshot &snapshot)
{
    // In the record itself, so that every holder of the result sees the new cloud.
    if (const std::shared_ptr<AicAlgorithmCalcInfo> result = picture.algorithmCalcInfo())
        result->cloudImage = snapshot.cloud;
}

bool AudioImageCreator::generatorCloudImg(PictureSnapshot &picture) const
{
    return generatorCloudImg(picture, EnergyCloud::fullSize(kMapColumns, kMapRows));
}

bool AudioImageCreator::generatorCloudImg(PictureSnapshot &picture, const QSize &size) const
{
    if (!picture.hasImagingResult)
        return false;
    // An empty map that outlives the call lets the conditional below yield a reference either way,
    // so the energy map is not copied.
    static const std::vector<std::uint8_t> noMap;
    picture.cloud = EnergyCloud::cloudImage(picture.energyMap ? *picture.energyMap : noMap, kMapColumns, kMapRows,
                                            EnergyCloud::threshold(picture.algorithmVersion), m_palette,
                                            std::uint8_t(m_pellucidity), size);
    return true;
}

QRect AudioImageCreator::cloudRect(const PictureSnapshot &picture)
{
    // Region values are thousandths of the display size, and the results are cut to whole pixels:
    // with a width of 640, a left of 250 gives 160 and a left of 333 gives 213 (from 213.12). Any
    // mode other than 1 gets the whole display area.
    const double w = picture.displayWidth;
    const double h = picture.displayHeight;
    if (picture.regionMode != 1)
        return QRect(0, 0, int(w), int(h));
    return QRect(int(picture.regionLeft * w / 1000), int(picture.regionTop * h / 1000),
                 int(picture.regionWidth * w / 1000), int(picture.regionHeight * h / 1000));
}

QImage AudioImageCreator::createImage(PictureSnapshot &picture)
{
    // Must come first: the cloud is made with m_palette and m_pellucidity, and overlayCloud reads
    // m_grey.
    applyDisplaySettings(picture);
    // The cloud is made at the size it is drawn: a full-size cloud scaled down costs most of a
    // composition and shows no more.
    if (!generatorCloudImg(picture, cloudRect(picture).size()))
        qDebug("generatorCloudImg failed");
    return overlayCloud(picture);
}

QImage AudioImageCreator::overlayCloud(const PictureSnapshot &picture)
{
    // This return leaves m_image as the previous call set it, so callers must go by the returned
    // image to know whether there is an overlay.
    if (!picture.hasImagingResult || !picture.hasSpectrum)
        return QImage();
    const int w = picture.displayWidth;
    const int h = picture.displayHeight;
    QImage base = scaledTo(picture.visibleImage, w, h);
    if (base.isNull()) {
        // A picture without a visible image still shows its cloud, on black.
        base = QImage(w, h, QImage::Format_RGB32);
        base.fill(Qt::black);
    } else if (m_grey) {
        // The trip through greyscale drops the photo's colours; going back to RGB32 lets the cloud
        // and marker still be painted in colour.
        base = base.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    }
    // Moved, not shared: the painter would otherwise copy every pixel before it draws.
    m_image = std::move(base);
    // Still null when the display size is empty, and a painter cannot be opened on a null image.
    if (m_image.isNull())
        return QImage();

    // In this case neither cloud nor marker is drawn; in region mode the outline still is.
    const bool withoutResult = picture.detectMode == 1 && !picture.resultValid;
    const double fx = picture.maxColumnFraction;
    const double fy = picture.maxRowFraction;
    const QImage &marker = markerImage();
    const int halfWidth = marker.width() / 2;
    const int halfHeight = marker.height() / 2;
    {
        // The enclosing block ends the painter before m_image is returned, because copying a
        // QImage that is being painted on copies all its pixels.
        QPainter painter(&m_image);
        if (picture.regionMode == 0) {
            if (!withoutResult) {
                painter.drawImage(0, 0, scaledTo(picture.cloud, w, h));
                const double width = m_image.width();
                const double height = m_image.height();
                // The fractions count columns and rows from 1, so a real cell gives at least 1/40
                // and 1/32; two zeros mean that no maximum was set. The marker then goes to -10,
                // -10, where only its lower right quarter is visible.
                const bool atOrigin = fx == 0 && fy == 0;
                // Half the marker's size centres it on the point, and 10 more pixels shift it left
                // and up. For a width of 640, a fraction of 0.5 and a 20 pixel marker the left
                // edge is 320 - 10 - 10 = 300.
                painter.drawImage(atOrigin ? -10 : int(std::trunc(width * fx - halfWidth - 10)),
                                  atOrigin ? -10 : int(std::trunc(height * fy - halfHeight - 10)), marker);
            }
        } else if (picture.regionMode == 1) {
            // Kept as doubles so that the marker position is cut to whole pixels once, at the end.
            // With a width of 640, a region left of 250 and width of 500 give x0 = 160 and rw =
            // 320; a fraction of 0.5 puts the marker's left edge at 160 + 160 - 10 - 5 = 305.
            const double x0 = picture.regionLeft * double(m_image.width()) / 1000;
            const double y0 = picture.regionTop * double(m_image.height()) / 1000;
            const double rw = picture.regionWidth * double(m_image.width()) / 1000;
            const double rh = picture.regionHeight * double(m_image.height()) / 1000;
            const QRect region = cloudRect(picture);
            painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
            painter.setBrush(Qt::NoBrush);
            // Drawn before the cloud, which therefore covers the top and left lines. The right and
            // bottom lines fall one pixel outside the cloud and stay uncovered.
            painter.drawRect(region);
            if (!withoutResult) {
                // After createImage the cloud already has this size and scaling returns it as it
                // is; a cloud of another size, such as a full-size one, is fitted here.
                painter.drawImage(region.topLeft(), scaledTo(picture.cloud, region.width(), region.height()));
                const bool atOrigin = fx == 0 && fy == 0;
                painter.drawImage(atOrigin ? int(x0 - 5) : int(std::trunc(rw * fx + x0 - halfWidth - 5)),
                                  atOrigin ? int(y0 - 5) : int(std::trunc(rh * fy + y0 - halfHeight - 5)), marker);
            }
        }
    }
    return m_image;
}

QSize AudioImageCreator::referenceSize(const QImage &overlay, const PictureSnapshot &picture) const
{
    // Reads m_image for a non-null overlay, so it must be called while m_image still holds that
    // overlay.
    return overlay.isNull() ? QSize(picture.displayWidth, picture.displayHeight) : m_image.size();
}

void AudioImageCreator::paintLayout(QPainter &painter, const CompositionLayout &layout, int palette)
{
    const QRect &bar = layout.colorBar;
    painter.drawImage(bar.topLeft(), scaledTo(AudioPubicFunc::colorCodeImage(palette), bar.width(), bar.height()));
    // Boxes are painted in list order, so a later one lies over an earlier one where they overlap.
    for (const CompositionLayout::Box &box : layout.boxes) {
        if (box.fill.alpha() > 0)
            painter.fillRect(box.rect, box.fill);
        if (!box.text.isEmpty()) {
            painter.setPen(QColor(QStringLiteral("#FFFFFF")));
            painter.drawText(box.rect, int(box.alignment), box.text);
        }
    }
}

QImage AudioImageCreator::composeImage(PictureSnapshot &picture)
{
    QImage overlay = createImage(picture);
    // Taken now because m_image may be emptied further down.
    const QSize reference = referenceSize(overlay, picture);
    // An opaque overlay that covers the file's image hides all of its pixels: the file's image is
    // not decoded then, and the composition is drawn on the overlay itself, which the composer lets
    // go meanwhile so that the painter copies no pixel. The canvas keeps what the file's image
    // carries besides its pixels, which its JPEG writes again.
    const bool opaque = !overlay.isNull() && !overlay.hasAlphaChannel()
                        && overlay.size() == QSize(picture.displayWidth, picture.displayHeight);
    const PictureSnapshot::ImageTraits file = opaque ? picture.fileAcousticTraits() : PictureSnapshot::ImageTraits();
    const bool overlayCovers = opaque && file.size == overlay.size() && textsWithin(overlay, file.described);
    QImage canvas;
    if (overlayCovers) {
        m_image = QImage();
        // The overlay is given up here and must not be read afterwards, which is why later code
        // tests overlayCovers before it looks at overlay.
        canvas = std::move(overlay).convertToFormat(QImage::Format_RGB32);
        AudioPubicFunc::copyMetadata(file.described, canvas);
    } else {
        // Opaque, as the JPEG it becomes: a painter draws on it without converting each span.
        canvas = picture.fileAcousticImage().convertToFormat(QImage::Format_RGB32);
    }
    if (canvas.isNull()) {
        canvas = QImage(picture.displayWidth, picture.displayHeight, QImage::Format_RGB32);
        canvas.fill(Qt::black);
    }
    QPainter painter(&canvas);
    if (!overlayCovers && !overlay.isNull())
        painter.drawImage(0, 0, scaledTo(overlay, picture.displayWidth, picture.displayHeight));
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    // The font is set beforehand because the layout is given this painter's metrics, and its boxes
    // must match the text as it will be drawn.
    const CompositionLayout layout = CompositionLayout::forCompose(picture, reference, canvas.height(),
                                                                   painter.fontMetrics());
    paintLayout(painter, layout, m_palette);
    // The snapshot's prpd is dereferenced without a check of its own: the layout must reserve this
    // rectangle only when the data is there.
    if (!layout.prpdChart.isNull())
        painter.drawImage(layout.prpdChart.topLeft(),
                          prpdInset(*picture.prpd).scaled(layout.prpdChart.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
    if (!logoImage().isNull())
        painter.drawImage(layout.logo.topLeft(), logoImage());
    painter.end();
    // Gives back the image released above. The canvas has the overlay's size, so m_image keeps the
    // reference size. The painter has ended by now, so both share the pixels.
    if (overlayCovers)
        m_image = canvas;
    return canvas;
}

QImage AudioImageCreator::createReportImage(PictureSnapshot &picture)
{
    QImage out = createImage(picture);
    if (out.isNull())
        return out;
    // The returned overlay shares its pixels with m_image; opening the painter detaches it, so the
    // bar and boxes do not appear in m_image.
    QPainter painter(&out);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    paintLayout(painter, CompositionLayout::forReport(picture, referenceSize(out, picture), painter.fontMetrics()),
                m_palette);
    painter.end();
    return out;
}

} // namespace Orlune
