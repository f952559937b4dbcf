#pragma once

#include "dovran/picture/AudioPicture.h"
#include "OfflineImageAic.h"

#include <QImage>

#include <cstddef>

namespace Orlune {

// Converts the blocks of one split picture file into the picture, with the file's units turned
// into the model's. The record's pointers point into the read file, which outlives the loader.
// Every count and length from the file is checked against the block that holds the data before
// the data is read: a recording or PRPD header that claims more than its block holds refuses the
// file or is cut to the block, as noted at each place.
class AudioPictureLoader
{
public:
    AudioPictureLoader(AudioPicture &picture, const OFFLINE_AIC_PIC_INFO &record);

    // False when the recording, its calibration or the imaging fail.
    bool load();

    // The display image of a picture with the file display configuration config made of its
    // decoded visible JPEG, with pixels of its own: null for a cut flag other than 0 and 1.
    static QImage displayImage(const QImage &visible, const AudioPicture::FileDisplayConfig &config);

private:
    void readPresence();
    void readImages();
    void readDisplayConfig();
    void readAcousticSettings();
    bool readRecording();
    void readRemarks();
    void readPrpd();
    void readLevels();
    void readDischargeResult();
    void readGasLeak();
    void readAnnotation();

    // Offset of the detection mode's section in the acoustic configuration, or 0 for a mode that
    // has none.
    std::size_t modeSection() const;

    AudioPicture &m_picture;
    const OFFLINE_AIC_PIC_INFO &m_record;
    const unsigned char *m_acousticCfg;
    const unsigned char *m_imageCfg;
    const unsigned char *m_detectResult;
    const unsigned char *m_algorithmHead;
};

} // namespace Orlune
