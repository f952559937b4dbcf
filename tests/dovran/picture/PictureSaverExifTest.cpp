// The camera's EXIF data travels on through a save; exiftool is the oracle that reads it back.
#include "dovran/picture/ExifSegmentEditor.h"
#include "dovran/picture/PictureSaver.h"

#include "ExifToolReading.h"

#include "support/AcousticPictureBuilder.h"
#include "support/ExifBuilder.h"
#include "support/JpegFixture.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

using keldratest::ExifBuilder;
using Orlune::PictureSaveInput;
using Orlune::PictureSaver;

namespace {

// The scratch folder for these tests lies below the test world's root. Calling this again is
// harmless, since mkpath also succeeds when the folder already exists.
QString folder()
{
    const QString path = QDir(QString::fromStdString(keldratest::worldRoot())).filePath(QStringLiteral("save-exif"));
    QDir().mkpath(path);
    return path;
}

keldratest::Bytes plainJpeg()
{
    keldratest::JpegFixtureOptions options;
    options.width = 64;
    options.height = 48;
    return keldratest::makeJpeg(options);
}

// Tags 271, 272 and 306 are make, model and modify date, and GPS tags 1 to 4 are the position,
// with degrees, minutes and seconds as fractions: 1234/100 is 12.34 seconds. Nothing goes into the
// EXIF directory here, so a case that needs one must add its own tags.
ExifBuilder cameraTags(bool littleEndian)
{
    ExifBuilder b(littleEndian);
    b.text(ExifBuilder::Ifd0, 271, "Brenholt")
        .text(ExifBuilder::Ifd0, 272, "AC-136")
        .text(ExifBuilder::Ifd0, 306, "2020:01:02 03:04:05")
        .text(ExifBuilder::GpsIfd, 1, "N")
        .rationals(ExifBuilder::GpsIfd, 2, {{52, 1}, {31, 1}, {1234, 100}})
        .text(ExifBuilder::GpsIfd, 3, "E")
        .rationals(ExifBuilder::GpsIfd, 4, {{13, 1}, {24, 1}, {3600, 100}});
    return b;
}

} // namespace

TEST(PictureSaverExif, TheCamerasExifDataTravelsOnAndOnlyTheImagesValuesChange)
{
    ExifBuilder dated = cameraTags(true);
    // Tag 36867 is the original date, 40962 and 40963 are the image's width and height. 640 x 512
    // and the date in 2020 differ from what is saved below, so values left unchanged would fail
    // the test.
    dated.text(ExifBuilder::ExifIfd, 36867, "2020:01:02 03:04:05")
        .shortValue(ExifBuilder::ExifIfd, 40962, 640)
        .shortValue(ExifBuilder::ExifIfd, 40963, 512);
    ExifBuilder lying = cameraTags(true);
    std::vector<std::uint8_t> lyingApp1 = lying.app1();
    // The index skips marker and length (4 bytes), the "Exif" name with its two zeros (6), and
    // byte order and magic number (4). In little-endian order this is the low byte of the offset,
    // so the offset becomes 240.
    lyingApp1[4 + 6 + 4] = 0xF0; // the first directory's offset points past the segment

    keldratest::JpegFixtureOptions withThumbnail;
    withThumbnail.exifThumbnail = true;

    struct Case
    {
        const char *name;
        keldratest::Bytes acousticJpeg;
        // True where the make, model, modify date and position must come through unchanged. False
        // demands that the saved file has no make at all.
        bool cameraTagsKept;
    };
    const Case cases[] = {
        {"little-endian, dated, with image size", ExifBuilder::insertIntoJpeg(plainJpeg(), dated.app1()), true},
        {"big-endian without an EXIF directory", ExifBuilder::insertIntoJpeg(plainJpeg(), cameraTags(false).app1()),
         true},
        {"a thumbnail of the old image", keldratest::makeJpeg(withThumbnail), false},
        {"no EXIF at all", plainJpeg(), false},
        {"a lying directory offset", ExifBuilder::insertIntoJpeg(plainJpeg(), lyingApp1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keldratest::AcousticPicture picture = keldratest::fullAcousticPicture();
        picture.acousticJpeg = c.acousticJpeg;
        const keldratest::Bytes bytes = keldratest::AcousticPictureBuilder(picture).build().bytes;
        const QString source = QDir(folder()).filePath(QStringLiteral("camera.jpeg"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        // Closing flushes the bytes to disk, which has to happen before the save and exiftool open
        // the same path.
        file.close();

        PictureSaveInput input;
        input.sourcePath = source;
        input.captureTime = 1700000000; // 2023-11-14 22:13:20 UTC
        input.image = QImage(664, 480, QImage::Format_RGB32);
        input.image.fill(Qt::darkCyan);
        const QString target = QDir(folder()).filePath(QStringLiteral("saved.jpeg"));
        QString reason;
        ASSERT_TRUE(PictureSaver::save(input, target, &reason)) << reason.toStdString();

        // The save writes to another path, so the source can still be read afterwards as the
        // reference.
        const QJsonObject before = exiftoolTags(source);
        const QJsonObject after = exiftoolTags(target);
        // This is expected of each case, so a picture without EXIF data, or with a directory that
        // cannot be followed, must still gain the capture time.
        EXPECT_EQ(after["ExifIFD:DateTimeOriginal"].toString(), "2023:11:14 22:13:20");
        EXPECT_FALSE(after.contains("IFD1:ThumbnailImage")) << "no thumbnail of the old image";
        EXPECT_FALSE(after.contains("ExifTool:Warning")) << after["ExifTool:Warning"].toString().toStdString();
        if (c.cameraTagsKept) {
            for (const char *tag : {"IFD0:Make", "IFD0:Model", "IFD0:ModifyDate", "GPS:GPSLatitude",
                                    "GPS:GPSLatitudeRef", "GPS:GPSLongitude", "GPS:GPSLongitudeRef"}) {
                // Without this check a tag missing from both files would compare as two empty
                // strings and pass. Going through QVariant also covers tags that arrive as JSON
                // numbers, for which QJsonValue::toString would give an empty string.
                EXPECT_FALSE(before[tag].toVariant().toString().isEmpty()) << tag;
                EXPECT_EQ(after[tag].toVariant().toString(), before[tag].toVariant().toString()) << tag;
            }
        } else {
            EXPECT_FALSE(after.contains("IFD0:Make"));
        }
        // The size is checked only where the source carried one: 640 x 512 must become the saved
        // image's 664 x 480.
        if (before.contains("ExifIFD:ExifImageWidth")) {
            EXPECT_EQ(after["ExifIFD:ExifImageWidth"].toInt(), 664);
            EXPECT_EQ(after["ExifIFD:ExifImageHeight"].toInt(), 480);
        }
    }
}

// Feeds hand-made payloads straight to the editor. A payload it rejects must refuse the date and
// yield an empty segment, even after the other edits have been called on it.
TEST(ExifSegmentEditor, BadSegmentsAreLeftAloneOrEditedWithinTheirBytes)
{
    using Bytes = std::vector<std::uint8_t>;
    // The 8-byte TIFF header names offset 8 as the first directory, so whatever `with` appends
    // starts exactly there.
    const Bytes header = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    auto with = [&](Bytes tail) {
        Bytes b = header;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // IFD0 at 8 links the EXIF directory at 26, whose date claims to lie at offset 0: writing it
    // in place overwrites the TIFF header, the offset of IFD0 included (found by exif_fuzz).
    const Bytes dateOverHeader = with({1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0,
                                       1, 0, 0x03, 0x90, 2, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    struct Case
    {
        const char *name;
        Bytes payload;
        bool valid;
    };
    // The directory with 9 entries would need 9 x 12 = 108 bytes but has 2 left. The empty one is
    // complete: a count of zero followed by a four-byte link to no further directory.
    const Case cases[] = {
        {"empty", {}, false},
        {"no TIFF behind the name", {'E', 'x', 'i', 'f', 0, 0}, false},
        {"an unknown byte order", {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"an empty first directory", with({0, 0, 0, 0, 0, 0}), true},
        {"IFD0 past the end", {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0xF0, 0, 0, 0, 0, 0}, false},
        {"IFD0 with more entries than bytes", with({9, 0, 0, 0}), false},
        {"a date written over the header", dateOverHeader, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Orlune::ExifSegmentEditor editor(c.payload);
        EXPECT_EQ(editor.valid(), c.valid);
        // The date goes first on purpose. In the last case its 20 bytes land on the TIFF header
        // and turn the offset of IFD0 into the characters ":05:", and the two edits that follow
        // must cope with that.
        EXPECT_EQ(editor.setDateTimeOriginal("2024:05:17 09:30:00"), c.valid);
        editor.setPixelDimensions(664, 480);
        editor.dropThumbnail();
        EXPECT_EQ(editor.app1().empty(), !c.valid);
    }
    // The loop has shown that this payload accepts a full date, so the refusal here comes from the
    // length alone.
    EXPECT_FALSE(Orlune::ExifSegmentEditor(dateOverHeader).setDateTimeOriginal("2024:05:17")) << "not 19 characters";
    // An APP1 segment too short to hold the "Exif" name, at the end of the data (found by exif_fuzz).
    const Bytes shortApp1 = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x06, 'P', 'a', 0x00, 0xFF};
    // The length 6 counts its own two bytes, which leaves four bytes of payload ending with the
    // data. Comparing the six bytes of the name without a length check would read past the end.
    EXPECT_TRUE(Orlune::ExifSegmentEditor::findIn(shortApp1.data(), shortApp1.size()).empty());
}
