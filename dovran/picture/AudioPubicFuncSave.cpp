/*
 * Saves a picture with its composed image and cuts the centre out of images without copying pixels
 * where possible. cropCenter relies on copyMetadata to make its view carry what a real copy would.
 */
#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/PictureSaver.h"

#include <QColorSpace>

#include <cmath>

namespace Orlune {

bool AudioPubicFunc::savePicture(AudioPicture *picture, const QString &targetPath, QString *reason)
{
    if (!picture) {
        if (reason)
            *reason = QStringLiteral("No picture to save.");
        return false;
    }
    AudioImageCreator creator;
    return PictureSaver::save(PictureSaveInput::of(*picture, creator.composeImage(*picture)), targetPath, reason);
}

QImage AudioPubicFunc::cropCenter(const QImage &image, float factor)
{
    // A 640 x 480 image with factor 2 gives 320 x 240 at (160, 120).
    const float width = float(image.width()) / factor;
    const float height = float(image.height()) / factor;
    const QRect centre(int((float(image.width()) - width) * 0.5f), int((float(image.height()) - height) * 0.5f),
                       int(width), int(height));
    // A view needs whole-byte pixels and a rectangle inside the image. A factor below 1 makes the
    // rectangle larger than the image, so it takes the copy.
    if (image.isNull() || centre.isEmpty() || !image.rect().contains(centre) || image.depth() % 8 != 0)
        return image.copy(centre);
    // The source's line length is passed on, so each row of the narrower view starts at the right
    // place.
    QImage view(image.constScanLine(centre.top()) + std::size_t(centre.left()) * std::size_t(image.depth() / 8),
                centre.width(), centre.height(), image.bytesPerLine(), image.format());
    // What a copy carries besides the pixels.
    copyMetadata(image, view);
    return view;
}

void AudioPubicFunc::copyMetadata(const QImage &from, QImage &to)
{
    if (to.colorTable() != from.colorTable())
        to.setColorTable(from.colorTable());
    if (to.dotsPerMeterX() != from.dotsPerMeterX())
        to.setDotsPerMeterX(from.dotsPerMeterX());
    if (to.dotsPerMeterY() != from.dotsPerMeterY())
        to.setDotsPerMeterY(from.dotsPerMeterY());
    if (to.devicePixelRatio() != from.devicePixelRatio())
        to.setDevicePixelRatio(from.devicePixelRatio());
    if (to.offset() != from.offset())
        to.setOffset(from.offset());
    if (to.colorSpace() != from.colorSpace())
        to.setColorSpace(from.colorSpace());
    // Texts are added or replaced; keys that only the target has remain.
    for (const QString &key : from.textKeys())
        if (to.text(key) != from.text(key))
            to.setText(key, from.text(key));
}

} // namespace Orlune
