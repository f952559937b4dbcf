/*
 * Copies out of a picture what a save needs, so that the save can run later without touching the
 * picture. Edits are settled against the file's values here, except the lower limit, which goes
 * along with its flag and the file's own value and is settled when the record is written. A key
 * made from the edited values lets two such copies be compared.
 */
#include "dovran/picture/PictureSaveInput.h"

#include "dovran/picture/AudioPicture.h"

#include <QDataStream>

namespace Orlune {

PictureSaveInput PictureSaveInput::of(const AudioPicture &picture, const QImage &image)
{
    PictureSaveInput input;
    input.sourcePath = picture.filePath();
    input.fileBlocks = picture.fileBlocks();
    input.captureTime = picture.captureTime();
    input.image = image;

    const std::shared_ptr<AudioOfflineCap> cap = picture.offlineCap();
    input.hasTextRemark = cap && cap->has(AudioOfflineCap::TextRemark);
    // Without a remark the text stays empty and the character set 0.
    if (const std::shared_ptr<TextRemarkInfo> remark = picture.textRemarkInfo()) {
        input.textRemark = remark->text;
        input.textRemarkCharacterSet = remark->characterSet;
    }
    input.hasExtensionBlock = cap && cap->has(AudioOfflineCap::ExtensionBlock);
    input.annotationJson = picture.annotationTemplateJson();

    const AudioImgCfg edits = picture.curImgCfg();
    const AudioPicture::FileDisplayConfig file = picture.fileDisplayConfig();
    input.lowerLimitChanged = edits.lowerLimitChanged != 0;
    input.lowerLimit = edits.lowerLimit;
    input.fileLowerLimit = picture.fileLowerLimit();
    // The flag decides, not the value: an edit to 0 counts as an edit, and an unchanged field
    // takes the file's value.
    input.palette = edits.paletteChanged ? edits.palette : file.palette;
    input.opacity = edits.opacityChanged ? edits.opacity : file.opacity;
    input.gray = edits.grayChanged ? edits.gray != 0 : file.gray != 0;

    input.detectMode = picture.detectMode();
    input.leakType = picture.leakType();
    input.gasMode = picture.gasMode();
    input.modelRateSwitch = picture.modelRateSwitch();
    input.distance = picture.distance();
    input.pressure = picture.pressure();
    return input;
}

QByteArray PictureSaveInput::editsKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // The stream puts the length before each text, so the remark "ab" with the annotation "c"
    // gives another key than "a" with "bc".
    out << QByteArray::fromStdString(textRemark) << annotationJson << lowerLimitChanged << lowerLimit << palette
        << opacity << gray << leakType << gasMode << modelRateSwitch << distance << pressure;
    return key;
}

} // namespace Orlune
