#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace Orlune {

class AudioPicture;
class PictureFileBlocks;

// What saving writes into a picture's file besides what the file already holds: the picture's
// values at one moment and the image to store as the acoustic JPEG.
struct PictureSaveInput
{
    QString sourcePath;            // the picture's own file
    // What the save copies from the picture's file, kept at load; without it the save splits the
    // file at sourcePath again.
    std::shared_ptr<const PictureFileBlocks> fileBlocks;
    std::uint64_t captureTime = 0; // seconds since 1970, written as local time into the JPEG's EXIF
    QImage image;                  // stored as the acoustic JPEG, quality 100

    bool hasTextRemark = false;    // the file had a text remark block when it was read
    std::string textRemark;        // the remark's bytes
    std::int32_t textRemarkCharacterSet = 0;
    bool hasExtensionBlock = false;
    QString annotationJson;

    bool lowerLimitChanged = false;
    float lowerLimit = 0;          // dB
    float fileLowerLimit = 0;      // dB
    int palette = 0;               // PaletteId, the user's when changed, else the file's
    int opacity = 0;               // percent, likewise
    bool gray = false;             // likewise

    int detectMode = 0;
    int leakType = 3;              // 0 threaded, 1 qc, 2 orifice, 3 none of these
    int gasMode = 2;               // 0 canned gas, 1 compressed air, 2 neither
    bool modelRateSwitch = false;
    float distance = 1;            // metres
    double pressure = 100;         // kPa

    // The picture's values now, with the image to store. GUI thread (reads the picture).
    static PictureSaveInput of(const AudioPicture &picture, const QImage &image);
    // The values above that a person edits, as bytes that compare equal when those values do.
    QByteArray editsKey() const;
};

} // namespace Orlune
