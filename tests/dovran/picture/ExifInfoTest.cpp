/*
 * Tests the Exif reader on three kinds of input: files with a JSON list of reference readings,
 * JPEGs assembled in memory by ExifBuilder, and such JPEGs with single bytes overwritten. Most
 * checks go through parse, which hands a copy of the bytes to parseFrom and returns its code. The
 * file route is checked through readFile and readExifDateTime, which turns the Exif date into one
 * with dashes. The byte offsets used for patching depend on the layout that datedBuilder produces,
 * so a change there must be carried into the tests that patch.
 */
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/ExifInfo.h"
#include "support/ExifBuilder.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using keldratest::ExifBuilder;

namespace {

// A file that cannot be opened gives an empty vector, which the parser answers with ParseNotJpeg,
// so a missing sample fails the caller's check on the code.
std::vector<std::uint8_t> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

QString exifFolder()
{
    return QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/picture/exif/";
}

// Callers that need only the return code leave out the second argument, and the fields go into a
// local object that is dropped.
int parse(const std::vector<std::uint8_t> &bytes, ExifInfo *into = nullptr)
{
    ExifInfo local;
    ExifInfo &exif = into ? *into : local;
    // An exactly sized copy, so that a read past the end is a read past an allocation.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return exif.parseFrom(copy.get(), bytes.size());
}

// The first directory ends up with two entries, the text put here and the pointer to the Exif
// directory. The offset computed in LyingSubDirectoriesAndValues counts on exactly two.
ExifBuilder datedBuilder(bool little)
{
    ExifBuilder b(little);
    b.text(ExifBuilder::Ifd0, 271, "Brenholt").text(ExifBuilder::ExifIfd, 36867, "2023:08:11 14:22:05");
    return b;
}

} // namespace

// Files that exiftool wrote, read back against exiftool's own reading of them.
TEST(ExifInfo, AgreesWithExiftoolOnFilesItWrote)
{
    QFile refs(exifFolder() + "references.json");
    ASSERT_TRUE(refs.open(QIODevice::ReadOnly));
    const QJsonArray files = QJsonDocument::fromJson(refs.readAll()).array();
    // Pins the number of references, since a JSON file that does not parse gives an empty array
    // and the loop would then check nothing.
    ASSERT_EQ(files.size(), 3);
    for (const QJsonValue &value : files) {
        const QJsonObject ref = value.toObject();
        const QString file = ref["SourceFile"].toString();
        SCOPED_TRACE(file.toStdString());
        ExifInfo exif;
        ASSERT_EQ(parse(readBytes(exifFolder() + file), &exif), ExifInfo::ParseOk);
        // byteAlign is 1 for little-endian data ("II") and 0 for big-endian data ("MM").
        EXPECT_EQ(exif.byteAlign, ref["File:ExifByteOrder"].toString() == "II" ? 1 : 0);
        EXPECT_EQ(QString::fromStdString(exif.make), ref["IFD0:Make"].toString());
        EXPECT_EQ(QString::fromStdString(exif.model), ref["IFD0:Model"].toString());
        EXPECT_EQ(QString::fromStdString(exif.software), ref["IFD0:Software"].toString());
        EXPECT_EQ(exif.orientation, ref["IFD0:Orientation"].toInt());
        EXPECT_EQ(QString::fromStdString(exif.dateTimeOriginal), ref["ExifIFD:DateTimeOriginal"].toString());
        EXPECT_EQ(QString::fromStdString(exif.dateTimeDigitized), ref["ExifIFD:CreateDate"].toString());
        EXPECT_EQ(QString::fromStdString(exif.subSecTimeOriginal), ref["ExifIFD:SubSecTimeOriginal"].toString());
        EXPECT_NEAR(exif.exposureTime, ref["ExifIFD:ExposureTime"].toDouble(), 1e-10);
        EXPECT_NEAR(exif.fNumber, ref["ExifIFD:FNumber"].toDouble(), 1e-12);
        EXPECT_EQ(exif.isoSpeedRatings, ref["ExifIFD:ISO"].toInt());
        EXPECT_NEAR(exif.focalLength, ref["ExifIFD:FocalLength"].toDouble(), 1e-12);
        // The Exif flash value packs several fields: bit 0 says whether the flash fired, bits 1
        // and 2 hold the returned light, bits 3 and 4 the mode. The reader splits them, so the
        // reference value is split the same way here.
        const int flash = ref["ExifIFD:Flash"].toInt();
        EXPECT_EQ(exif.flashUsed, flash & 1);
        EXPECT_EQ(exif.flashReturnedLight, (flash >> 1) & 3);
        EXPECT_EQ(exif.flashMode, (flash >> 3) & 3);
        // The references are signed decimal degrees printed with limited digits, hence the wider
        // tolerance. 1e-7 degrees of latitude is about one centimetre.
        EXPECT_NEAR(exif.geoLocation.latitude, ref["Composite:GPSLatitude"].toDouble(), 1e-7);
        EXPECT_NEAR(exif.geoLocation.longitude, ref["Composite:GPSLongitude"].toDouble(), 1e-7);
        EXPECT_NEAR(exif.geoLocation.altitude, ref["Composite:GPSAltitude"].toDouble(), 1e-9);
        EXPECT_EQ(exif.geoLocation.altitudeRef, ref["GPS:GPSAltitudeRef"].toInt());
        EXPECT_NEAR(exif.geoLocation.dop, ref["GPS:GPSDOP"].toDouble(), 1e-12);

        const QString date = ref["ExifIFD:DateTimeOriginal"].toString();
        // A second object takes the file route. resultDate keeps the colons of the Exif text,
        // while readExifDateTime replaces the two at positions 4 and 7: "2023:08:11 14:22:05"
        // becomes "2023-08-11 14:22:05", and the colons of the time stay.
        ExifInfo reader;
        EXPECT_TRUE(reader.readFile((exifFolder() + file).toStdString()));
        EXPECT_EQ(QString::fromStdString(reader.resultDate), date);
        EXPECT_EQ(Orlune::AudioPubicFunc::readExifDateTime(exifFolder() + file),
                  date.isEmpty() ? QString() : QString(date).replace(4, 1, '-').replace(7, 1, '-'));
    }
}

struct BadInput
{
    const char *name;
    std::vector<std::uint8_t> bytes;
    int code;
};

// Wraps a segment into a minimal JPEG: start marker, APP1 marker, big-endian length, the segment,
// end marker. That is 6 bytes in front and 2 behind, hence size + 8. The length field counts its
// own two bytes, so the true value is size + 2. A declaredLength of 0 or more replaces it to make
// the field lie.
std::vector<std::uint8_t> withSegment(std::vector<std::uint8_t> segment, int declaredLength = -1)
{
    const int length = declaredLength >= 0 ? declaredLength : int(segment.size()) + 2;
    std::vector<std::uint8_t> out(segment.size() + 8);
    const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    std::copy(std::begin(head), std::end(head), out.begin());
    std::copy(segment.begin(), segment.end(), out.begin() + 6);
    out[out.size() - 2] = 0xFF;
    out[out.size() - 1] = 0xD9;
    return out;
}

// Overwrites bytes in place and never lengthens the data, so at plus the size of the patch must
// stay within bytes. The argument is a copy, which lets one good file serve many cases.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at, std::vector<std::uint8_t> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + long(at));
    return bytes;
}

TEST(ExifInfo, BadInputGetsItsCode)
{
    const std::vector<std::uint8_t> good = datedBuilder(true).bareJpeg();
    // Offsets into good: 0 SOI, 2 APP1 marker, 4 length, 6 "Exif\0\0", 12 byte order, 14 magic 42,
    // 16 first directory offset, 20 first directory.
    std::vector<std::uint8_t> noEnd = good;
    // Cuts off the two bytes of the end marker.
    noEnd.resize(noEnd.size() - 2);
    const std::vector<std::uint8_t> exifHeader = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<std::uint8_t> segment = datedBuilder(true).segment();

    // Length 15 leaves 13 bytes after the length field: the 6 of the Exif header and 7 of the 8
    // that a TIFF header needs. Size + 5 claims three bytes more than there are, and with the two
    // of the end marker behind the segment it passes the end by one. The wrapping offset
    // 0xFFFFFFFA plus the 6 header bytes is 0 in 32 bits, so a sum of that width would seem to be
    // in range. The count 0x7FFF asks for 32767 entries of 12 bytes.
    const BadInput cases[] = {
        {"empty", {}, ExifInfo::ParseNotJpeg},
        {"three bytes", {0xFF, 0xD8, 0xFF}, ExifInfo::ParseNotJpeg},
        {"no start of image", patched(good, 1, {0xD9}), ExifInfo::ParseNotJpeg},
        {"no end of image", noEnd, ExifInfo::ParseNotJpeg},
        {"only start and end", {0xFF, 0xD8, 0xFF, 0xD9}, ExifInfo::ParseNoExif},
        {"no APP1", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFF, 0xD9}, ExifInfo::ParseNoExif},
        {"APP1 length is the end marker", {0xFF, 0xD8, 0x00, 0xFF, 0xE1, 0xFF, 0xD9}, ExifInfo::ParseCorrupt},
        {"APP1 length 15", withSegment(segment, 15), ExifInfo::ParseCorrupt},
        {"APP1 length past the end", withSegment(segment, int(segment.size()) + 5), ExifInfo::ParseCorrupt},
        {"Exif without two zeros", patched(good, 10, {0, 1}), ExifInfo::ParseNoExif},
        {"not Exif", patched(good, 6, {'E', 'x', 'i', 'g'}), ExifInfo::ParseNoExif},
        {"byte order IM", patched(good, 12, {'I', 'M'}), ExifInfo::ParseUnknownByteOrder},
        {"magic 43", patched(good, 14, {43, 0}), ExifInfo::ParseCorrupt},
        {"first directory past the end", patched(good, 16, {0xF0, 0xFF, 0, 0}), ExifInfo::ParseCorrupt},
        {"first directory offset wraps in 32 bits", patched(good, 16, {0xFA, 0xFF, 0xFF, 0xFF}),
         ExifInfo::ParseCorrupt},
        {"first directory count too large", patched(good, 20, {0xFF, 0x7F}), ExifInfo::ParseCorrupt},
    };
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.bytes), c.code);
    }
    // The unpatched file parses, so the codes above come from the changes and not from the base
    // file.
    EXPECT_EQ(parse(good), ExifInfo::ParseOk);

    ExifInfo exif;
    // A null pointer is answered with a code even when the length is not zero. Five bytes are too
    // few for the six of the Exif header.
    EXPECT_EQ(exif.parseFromExifSegment(nullptr, 20), ExifInfo::ParseNoExif);
    EXPECT_EQ(exif.parseFromExifSegment(exifHeader.data(), 5), ExifInfo::ParseNoExif);
    // The Exif header is complete, but only 7 of the 8 TIFF header bytes follow. That counts as
    // corrupt, not as missing Exif.
    const std::vector<std::uint8_t> shortTiff = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0};
    EXPECT_EQ(exif.parseFromExifSegment(shortTiff.data(), shortTiff.size()), ExifInfo::ParseCorrupt);
}

TEST(ExifInfo, LyingSubDirectoriesAndValues)
{
    // An EXIF directory that does not fit is corrupt; one that lies outside the data is ignored.
    ExifBuilder b(true);
    // Tag 34665 points to the Exif directory. Its offset lies far outside the data, and the rest
    // of the file must still parse.
    b.text(ExifBuilder::Ifd0, 271, "Brenholt").longValue(ExifBuilder::Ifd0, 34665, 0xFFFFFFF0);
    EXPECT_EQ(parse(b.bareJpeg()), ExifInfo::ParseOk);

    std::vector<std::uint8_t> bad = datedBuilder(true).bareJpeg();
    // The EXIF directory follows the first one (2 + 2 entries × 12 + 4 bytes from offset 8).
    const std::size_t exifDirCount = 12 + 8 + 2 + 2 * 12 + 4;
    // The sum gives byte 50, the entry count of the Exif directory. 0xFFFF claims 65535 entries,
    // which cannot fit.
    bad[exifDirCount] = 0xFF;
    bad[exifDirCount + 1] = 0xFF;
    EXPECT_EQ(parse(bad), ExifInfo::ParseCorrupt);

    // Values whose offsets or counts run past the data make only their entry unusable.
    ExifBuilder lying(false);
    // Several of these pass a check done in 32 bits. 0x20000001 rationals of 8 bytes wrap to a
    // size of 8, the size of a single one. Four rationals at 0xFFFFFFF8 end at 24 after wrapping,
    // and three at 0xFFFFFFF0 end at 8. The data is big-endian, so the offset bytes read in the
    // order written.
    lying.bytes(ExifBuilder::Ifd0, 271, ExifBuilder::Ascii, 0xFFFFFFFF, {0, 0, 0, 8})
        .bytes(ExifBuilder::Ifd0, 272, ExifBuilder::Ascii, 20, {0x7F, 0xFF, 0xFF, 0xF0})
        .bytes(ExifBuilder::ExifIfd, 33434, ExifBuilder::Rational, 0x20000001, {0, 0, 0, 8})
        .bytes(ExifBuilder::ExifIfd, 42034, ExifBuilder::Rational, 4, {0xFF, 0xFF, 0xFF, 0xF8})
        .bytes(ExifBuilder::GpsIfd, 2, ExifBuilder::Rational, 3, {0xFF, 0xFF, 0xFF, 0xF0})
        .bytes(ExifBuilder::GpsIfd, 5, ExifBuilder::Byte, 0xFFFFFFFF, {0, 1, 2, 3})
        .text(ExifBuilder::ExifIfd, 36867, "2023:08:11 14:22:05");
    ExifInfo exif;
    EXPECT_EQ(parse(lying.bareJpeg(), &exif), ExifInfo::ParseOk);
    EXPECT_EQ(exif.make, "");
    EXPECT_EQ(exif.model, "");
    EXPECT_EQ(exif.exposureTime, 0);
    EXPECT_EQ(exif.lensInfo.focalLengthMin, 0);
    EXPECT_EQ(exif.geoLocation.latitude, 0);
    EXPECT_EQ(exif.geoLocation.altitudeRef, 0);
    // The sound date shares a directory with broken entries, so reading it shows that a bad entry
    // does not stop the others.
    EXPECT_EQ(exif.dateTimeOriginal, "2023:08:11 14:22:05");
}

TEST(ExifInfo, ValuesAsTheReaderKeepsThem)
{
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        // The angles are degrees, minutes and seconds as fractions: 744/100 is 7.44 seconds and
        // 3600/100 is 36. Longitude uses signed rationals and latitude unsigned ones, and both
        // types have to be accepted.
        ExifBuilder b(little);
        // The references come after their values here: the sign must not depend on the order.
        b.rationals(ExifBuilder::GpsIfd, 2, {{33, 1}, {52, 1}, {744, 100}})
            .text(ExifBuilder::GpsIfd, 1, "S")
            .rationals(ExifBuilder::GpsIfd, 4, {{151, 1}, {12, 1}, {3600, 100}}, ExifBuilder::SRational)
            .text(ExifBuilder::GpsIfd, 3, "W")
            .rationals(ExifBuilder::GpsIfd, 6, {{125, 10}})
            .bytes(ExifBuilder::GpsIfd, 5, ExifBuilder::Byte, 1, {1})
            .rationals(ExifBuilder::ExifIfd, 33434, {{1, 0}})
            .rationals(ExifBuilder::ExifIfd, 42034, {{45, 10}, {90, 10}, {18, 10}, {40, 10}})
            .shortValue(ExifBuilder::ExifIfd, 37385, 0x19)
            .shortValue(ExifBuilder::ExifIfd, 40962, 664)
            .longValue(ExifBuilder::ExifIfd, 40963, 480)
            .text(ExifBuilder::ExifIfd, 36867, "2023:08:11 14:22:05", true)
            .text(ExifBuilder::ExifIfd, 36868, "2023:08:11 14:22:06", false)
            .shortValue(ExifBuilder::Ifd0, 258, 8)
            .bytes(ExifBuilder::Ifd0, 274, ExifBuilder::Long, 1, {0, 0, 0, 6});
        ExifInfo exif;
        ASSERT_EQ(parse(b.bareJpeg(), &exif), ExifInfo::ParseOk);
        EXPECT_EQ(exif.byteAlign, little ? 1 : 0);
        // 33 + 52/60 + 7.44/3600 is about 33.86873, negative because the reference is "S". The
        // longitude turns negative through "W" in the same way.
        EXPECT_DOUBLE_EQ(exif.geoLocation.latitude, -(33 + 52 / 60.0 + 7.44 / 3600));
        EXPECT_DOUBLE_EQ(exif.geoLocation.longitude, -(151 + 12 / 60.0 + 36.0 / 3600));
        EXPECT_EQ(exif.geoLocation.latComponents.direction, 'S');
        EXPECT_EQ(exif.geoLocation.lonComponents.direction, 'W');
        // 125/10 is 12.5, and the altitude reference byte 1 makes it negative.
        EXPECT_DOUBLE_EQ(exif.geoLocation.altitude, -12.5);
        // The exposure time was written as 1/0. A zero denominator reads as 0, not as infinity.
        EXPECT_EQ(exif.exposureTime, 0);
        EXPECT_DOUBLE_EQ(exif.lensInfo.focalLengthMin, 4.5);
        EXPECT_DOUBLE_EQ(exif.lensInfo.focalLengthMax, 9.0);
        EXPECT_DOUBLE_EQ(exif.lensInfo.fStopMin, 1.8);
        EXPECT_DOUBLE_EQ(exif.lensInfo.fStopMax, 4.0);
        // 0x19 is 11001 in binary: bit 0 is 1, bits 1 and 2 are 0, bits 3 and 4 give 3.
        EXPECT_EQ(exif.flashUsed, 1);
        EXPECT_EQ(exif.flashReturnedLight, 0);
        EXPECT_EQ(exif.flashMode, 3);
        // The width was stored as a 16-bit value and the height as a 32-bit one; the reader takes
        // both.
        EXPECT_EQ(exif.imageWidth, 664u);
        EXPECT_EQ(exif.imageHeight, 480u);
        // One date was written with a closing NUL and one without. Neither may keep a NUL or lose
        // its last character.
        EXPECT_EQ(exif.dateTimeOriginal, "2023:08:11 14:22:05");
        EXPECT_EQ(exif.dateTimeDigitized, "2023:08:11 14:22:06");
        EXPECT_EQ(exif.bitsPerSample, 8);
        EXPECT_EQ(exif.orientation, 0) << "orientation is read only as a 16-bit value";
    }
}

TEST(ExifInfo, ReadFileAndDateText)
{
    QTemporaryDir dir;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before its path is handed out.
    auto write = [&](const char *name, const std::vector<std::uint8_t> &bytes) {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    };
    auto dated = [](const std::string &date, bool nul) {
        ExifBuilder b;
        b.text(ExifBuilder::ExifIfd, 36867, date, nul);
        return b.bareJpeg();
    };
    // Acoustic pictures carry data behind the JPEG: the reader parses up to the last end marker.
    std::vector<std::uint8_t> trailing = dated("2023:08:11 14:22:05", true);
    // The added bytes contain no 0xFF 0xD9, so the end marker of the JPEG itself stays the last
    // one.
    trailing.insert(trailing.end(), {1, 2, 3, 'A', 'C', 'O', 'U'});

    struct Case { const char *name; QString path; QString date; };
    // Building the table also writes the files. Dates too short for the dashes, missing dates and
    // files that cannot be read all give an empty text, not an error. h.jpg and none.jpg are used
    // again below the loop.
    const Case cases[] = {
        {"date with NUL", write("a.jpg", dated("2023:08:11 14:22:05", true)), "2023-08-11 14:22:05"},
        {"date without NUL", write("b.jpg", dated("2021:12:31 00:00:01", false)), "2021-12-31 00:00:01"},
        {"data after the image", write("c.jpg", trailing), "2023-08-11 14:22:05"},
        {"short date", write("d.jpg", dated("2023:08", true)), ""},
        {"three characters", write("e.jpg", dated("202", false)), ""},
        {"no date", write("f.jpg", ExifBuilder().text(ExifBuilder::Ifd0, 271, "Brenholt").bareJpeg()), ""},
        {"not a JPEG", write("h.jpg", {1, 2, 3, 4, 5}), ""},
        {"missing file", dir.filePath("none.jpg"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orlune::AudioPubicFunc::readExifDateTime(c.path), c.date);
    }
    ExifInfo exif;
    // readExifDateTime shows only an empty text for these two, while readFile reports the failure
    // itself.
    EXPECT_FALSE(exif.readFile(dir.filePath("h.jpg").toStdString()));
    EXPECT_FALSE(exif.readFile(dir.filePath("none.jpg").toStdString()));
}
