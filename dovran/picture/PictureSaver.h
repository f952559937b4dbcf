#pragma once

#include "dovran/picture/PictureSaveInput.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <vector>

struct OFFLINE_AIC_PIC_INFO;

namespace Orlune {

// Writes a picture back in the camera's file format: takes the record of the picture's file (the
// blocks kept at load, or the file split again), puts the new acoustic JPEG and the edited values
// into it, lets the picture file library build the file and replaces the target with it. With
// the kept blocks a picture saves after its file has gone.
//
// Saving never loses data: the new file is written beside the target and renamed over it only
// once it is complete and flushed, so a failed save leaves an existing target byte for byte as
// it was; and a file with parts that the reader passes over (blocks of a version it does not
// read) is refused rather than written without them. Any thread; touches no picture.
class PictureSaver
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::PictureSaver)

public:
    // Saves into targetPath. False at the first failing step; reason (when given) then says why
    // in words for the log and the user.
    static bool save(const PictureSaveInput &input, const QString &targetPath, QString *reason = nullptr);

    // The acoustic JPEG of the record: the image as JPEG quality 100 with the capture time as
    // EXIF DateTimeOriginal, carrying the camera's EXIF segment (its payload; may be empty), built
    // in jpeg (which must outlive the record's use). False when the image does not encode or the
    // JPEG cannot be prepared.
    static bool writeAcousticJpeg(OFFLINE_AIC_PIC_INFO &record, const PictureSaveInput &input,
                                  const std::vector<std::uint8_t> &cameraExif, std::vector<char> &jpeg);

    // The image as JPEG quality 100; empty when it does not encode.
    static QByteArray encodeJpeg(const QImage &image);

    // Empty when the record, split from file, carries everything the file holds; else which
    // parts the reader passed over.
    static QString passedOverParts(const OFFLINE_AIC_PIC_INFO &record, const QByteArray &file);
};

} // namespace Orlune
