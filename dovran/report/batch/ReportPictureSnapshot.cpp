/*
 * Copies the values a report needs out of a picture in one pass, so that later steps can work
 * without the picture. Optional parts that the picture lacks keep the defaults of the struct,
 * except for the discharge type.
 */
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include "dovran/picture/AudioPicture.h"

namespace Orlune {

ReportPictureSnapshot ReportPictureSnapshot::of(const AudioPicture &picture)
{
    ReportPictureSnapshot s;
    s.picture = PictureSnapshot::of(picture);
    s.id = picture.id();
    s.name = picture.name();
    s.captureTime = std::uint32_t(picture.captureTime());
    s.deviceModel = picture.deviceName();
    s.deviceSerialNumber = picture.serialNumber();
    if (const auto cap = picture.offlineCap())
        s.cap = *cap;
    // Without a result the type becomes 5, which the report's statistics count as unknown.
    if (const auto discharge = picture.partialDischargeResult())
        s.discharge = *discharge;
    else
        s.discharge.dischargeType = 5;
    s.maxEnergyValid = picture.resultValid() != 0;
    s.maxEnergy = picture.fileMaxLevel();
    s.band = picture.frequencyBand();
    s.distance = picture.distance();
    s.pressure = picture.pressure();
    // Without phase data the frequency stays 0.
    if (const auto prpd = picture.prpdInfo())
        s.powerFrequency = std::uint16_t(prpd->powerFrequency);

    const std::shared_ptr<TextRemarkInfo> fileRemark = picture.textRemarkInfo();
    // Reads s.cap, so the capabilities must have been copied before this step.
    if (s.cap.has(AudioOfflineCap::TextRemark) && fileRemark && !fileRemark->text.empty())
        s.remark = QString::fromStdString(fileRemark->text);
    const AudioImgCfg edits = picture.curImgCfg();
    // Comes after the file's remark so that an edit wins, even one that cleared the text.
    if (edits.remarkChanged)
        s.remark = edits.remark;

    s.gasKind = picture.gasMode();
    if (const auto gasLeak = picture.gasLeakParam())
        s.gasLeak = *gasLeak;
    s.leakModelCalibrated = picture.modelRateSwitch();
    s.gasPrice = picture.gasPrice();
    s.electricPrice = picture.electricPrice();
    s.systemPowerRatio = picture.systemPowerRatio();
    return s;
}

} // namespace Orlune
