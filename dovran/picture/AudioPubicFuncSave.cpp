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
    const float width = float(image.width()) / factor;
    const float height = float(image.height()) / factor;
    const QRect centre(int((float(image.width()) - width) * 0.5f), int((float(image.height()) - height) * 0.5f),
                       int(width), int(height));
    if (image.isNull() || centre.isEmpty() || !image.rect().contains(centre) || image.depth() % 8 != 0)
        return image.copy(centre);
    QImage view(image.constScanLine(centre.top()) + std::size_t(centre.left()) * std::size_t(image.depth() / 8),
                centre.width(), centre.height(), image.bytesPerLine(), image.format());
    // What a copy carries besides the pixels.
    view.setColorTable(image.colorTable());
    view.setDotsPerMeterX(image.dotsPerMeterX());
    view.setDotsPerMeterY(image.dotsPerMeterY());
    view.setDevicePixelRatio(image.devicePixelRatio());
    view.setOffset(image.offset());
    view.setColorSpace(image.colorSpace());
    for (const QString &key : image.textKeys())
        view.setText(key, image.text(key));
    return view;
}

} // namespace Orlune
