#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/PictureSaver.h"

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
    return image.copy(int((float(image.width()) - width) * 0.5f), int((float(image.height()) - height) * 0.5f),
                      int(width), int(height));
}

} // namespace Orlune
