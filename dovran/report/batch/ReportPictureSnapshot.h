#pragma once

#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/picture/AicGasLeakParam.h"
#include "dovran/picture/AicPartialDischargeResult.h"
#include "dovran/picture/AudioOfflineCap.h"
#include "dovran/picture/PictureSnapshot.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace Orlune {

class AudioPicture;

// What a batch report reads of one picture, copied on the GUI thread so that the statistics job
// never touches the picture itself. Images are shared, not copied.
struct ReportPictureSnapshot
{
    PictureSnapshot picture; // what the report image is composed from
    QString id;
    QString name;
    std::uint64_t captureTime = 0; // seconds since 1970, read as unsigned 32-bit
    QString deviceModel;
    QString deviceSerialNumber;
    AudioOfflineCap cap;
    AicPartialDischargeResult discharge;
    bool maxEnergyValid = false;
    float maxEnergy = 0; // dB
    FrequencyBandRecord band;
    float distance = 1;  // metres
    double pressure = 0; // kPa
    std::uint16_t powerFrequency = 0; // Hz, of the phase-resolved data
    QString remark;      // the edited remark, else the file's text remark, else empty
    int gasKind = 2;     // AudioPicture::GasMode
    AicGasLeakParam gasLeak;
    bool leakModelCalibrated = false; // the model leak rate counts
    double gasPrice = 0;        // the picture's own prices or the settings'
    double electricPrice = 0;
    double systemPowerRatio = 0;

    // Chart pictures of a partial-discharge report; null when not drawn.
    QImage prpdChart;
    QImage timeChart;
    QImage fftChart;

    // The picture's values now. GUI thread (or while the GUI thread waits for the caller).
    static ReportPictureSnapshot of(const AudioPicture &picture);
};

} // namespace Orlune
