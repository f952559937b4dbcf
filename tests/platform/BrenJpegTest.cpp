/*
 * Tests writing a capture time into a JPEG as EXIF data, through a raw work record. Work prepares
 * such a record in the order needed: initStructs first, then the JPEG pointer, its length and a
 * 14-digit time text at fixed offsets; run then calls setAudioDataStream on it and checks the
 * guard bytes behind the output. The tests judge the result with exiftool, with Qt's decoder and
 * by walking the segments, and then go through exact capacities, damaged JPEGs, impossible times
 * and records that were not prepared.
 */
#include "platform/brenjpeg/BrenJpeg.h"

#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A work record with its JPEG fields filled the way a saver fills them.
struct Work
{
    // Zero-filled, which also ends the time text, as that is copied without its terminator.
    std::vector<unsigned char> record = std::vector<unsigned char>(BRENJPEG_WORK_SIZE, 0);
    unsigned char *jpeg = nullptr;

    explicit Work(const QByteArray &bytes, const char *time = "20230811140509")
    {
        unsigned char *base = record.data();
        EXPECT_EQ(initStructs(base, base + BRENJPEG_STREAM_AREA, base + BRENJPEG_EXIF_AREA,
                              base + BRENJPEG_SCAN_AREA),
                  BRENJPEG_OK);
        // mallocDataSpace(0) gives null, so an empty JPEG is stored as a null pointer with length
        // 0.
        jpeg = mallocDataSpace(unsigned(bytes.size()));
        if (jpeg)
            std::memcpy(jpeg, bytes.constData(), size_t(bytes.size()));
        // The record holds the pointer itself, not the bytes, so the block must live as long as
        // the record is used; the destructor frees it.
        std::memcpy(base + BRENJPEG_JPEG_DATA, &jpeg, sizeof jpeg);
        const std::uint32_t length = std::uint32_t(bytes.size());
        std::memcpy(base + BRENJPEG_JPEG_LENGTH, &length, sizeof length);
        std::memcpy(base + BRENJPEG_TIME_TEXT, time, std::strlen(time));
    }
    ~Work() { freeDataSpace(jpeg); }

    // The result in a buffer of the given capacity followed by guard bytes that must stay.
    int run(int capacity, QByteArray &out)
    {
        std::vector<unsigned char> buffer(size_t(capacity) + 16, 0xA5);
        // Capacity on the way in, written length on the way out.
        int size = capacity;
        const int status = setAudioDataStream(buffer.data(), &size, record.data());
        for (size_t i = size_t(capacity); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xA5) << "guard byte " << i - size_t(capacity) << " overwritten";
        if (status == BRENJPEG_OK)
            out = QByteArray(reinterpret_cast<const char *>(buffer.data()), size);
        else
            EXPECT_EQ(size, capacity) << "a failure must not report a length";
        return status;
    }
};

QByteArray sampleJpeg(int quality = 90)
{
    // The factors keep each channel within 255: at the corner x 63, y 47 they give 252, 235 and
    // 220.
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QString exiftool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), arguments);
    // Checked because a tool that did not run gives empty output, which is just what the warning
    // check wants to see.
    EXPECT_TRUE(process.waitForFinished(30000)) << "exiftool did not run";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString writeTemp(const QByteArray &bytes, const QString &name)
{
    const QString path = QDir(QString::fromStdString(keldratest::worldRoot())).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

int countExifSegments(const QByteArray &jpeg)
{
    int count = 0;
    // Starts behind the two-byte start of image and stops at the start of scan. The 10 bytes that
    // must remain are the marker, the length and the six-byte Exif name.
    for (int pos = 2; pos + 10 <= jpeg.size() && uchar(jpeg[pos + 1]) != 0xDA;) {
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (uchar(jpeg[pos + 1]) == 0xE1 && jpeg.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6))
            ++count;
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // is followed by one at 20.
        pos += 2 + length;
    }
    return count;
}

} // namespace

TEST(BrenJpeg, ExiftoolReadsTheCaptureTimeAndTheImageStaysTheSame)
{
    const QByteArray jpeg = sampleJpeg();
    Work work(jpeg);
    QByteArray out;
    ASSERT_EQ(work.run(2 * jpeg.size(), out), BRENJPEG_OK);

    const QString path = writeTemp(out, QStringLiteral("stream.jpeg"));
    EXPECT_EQ(exiftool({QStringLiteral("-s3"), QStringLiteral("-DateTimeOriginal"), path}),
              QStringLiteral("2023:08:11 14:05:09"));
    EXPECT_EQ(exiftool({QStringLiteral("-s3"), QStringLiteral("-Warning"), QStringLiteral("-Error"), path}),
              QString());
    EXPECT_EQ(QImage::fromData(out, "JPEG"), QImage::fromData(jpeg, "JPEG"));
    // Everything from the first segment behind the start of image on is the JPEG's own.
    EXPECT_TRUE(out.endsWith(jpeg.mid(2)));
}

TEST(BrenJpeg, AnEarlierExifBlockIsReplacedNotDuplicated)
{
    const QByteArray jpeg = sampleJpeg();
    Work first(jpeg, "20200101000000");
    QByteArray once;
    ASSERT_EQ(first.run(2 * jpeg.size(), once), BRENJPEG_OK);
    Work second(once, "20991231235959");
    QByteArray twice;
    ASSERT_EQ(second.run(2 * once.size(), twice), BRENJPEG_OK);

    EXPECT_EQ(countExifSegments(twice), 1);
    // The time text has a fixed length, so replacing the block leaves the size unchanged.
    EXPECT_EQ(twice.size(), once.size());
    const QString path = writeTemp(twice, QStringLiteral("twice.jpeg"));
    EXPECT_EQ(exiftool({QStringLiteral("-s3"), QStringLiteral("-DateTimeOriginal"), path}),
              QStringLiteral("2099:12:31 23:59:59"));
}

TEST(BrenJpeg, WritesExactlyToTheCapacityOrNothing)
{
    const QByteArray jpeg = sampleJpeg();
    Work work(jpeg);
    QByteArray out;
    // A roomy first run finds the exact size; one byte less must fail. The same record serves all
    // four runs, so a run must leave it usable.
    ASSERT_EQ(work.run(4 * jpeg.size(), out), BRENJPEG_OK);
    const int needed = out.size();
    QByteArray exact;
    EXPECT_EQ(work.run(needed, exact), BRENJPEG_OK);
    EXPECT_EQ(exact, out);
    QByteArray none;
    EXPECT_EQ(work.run(needed - 1, none), BRENJPEG_ERR_CAPACITY);
    EXPECT_EQ(work.run(0, none), BRENJPEG_ERR_CAPACITY);
}

TEST(BrenJpeg, RefusesBadInput)
{
    const QByteArray jpeg = sampleJpeg();
    const int sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(sos, 0);
    struct Case
    {
        const char *name;
        QByteArray jpeg;
        const char *time;
        int status;
    };
    // left(4) ends behind the first segment's marker, left(5) inside its length, and left(sos - 3)
    // three bytes short of the last segment's end. A segment length of 1 cannot be right, as the
    // length counts its own two bytes. The time with letters has a capital O for a zero.
    const Case cases[] = {
        {"empty", QByteArray(), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"no start of image", jpeg.mid(2), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"only a start of image", jpeg.left(4), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"cut inside a segment header", jpeg.left(5), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"cut inside a segment", jpeg.left(sos - 3), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"no start of scan", jpeg.left(sos) + QByteArray("\xFF\xD9", 2), "20230811140509", BRENJPEG_ERR_NOT_JPEG},
        {"segment length below 2", QByteArray("\xFF\xD8\xFF\xE0\x00\x01\xFF\xDA\x00\x02", 10), "20230811140509",
         BRENJPEG_ERR_NOT_JPEG},
        {"letters in the time", jpeg, "2023O811140509", BRENJPEG_ERR_TIME},
        {"short time", jpeg, "202308111405", BRENJPEG_ERR_TIME},
        {"month 13", jpeg, "20231311140509", BRENJPEG_ERR_TIME},
        {"day 0", jpeg, "20230800140509", BRENJPEG_ERR_TIME},
        {"hour 24", jpeg, "20230811240509", BRENJPEG_ERR_TIME},
        {"second 60", jpeg, "20230811140560", BRENJPEG_ERR_TIME},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Work work(c.jpeg, c.time);
        QByteArray out;
        // The capacity is ample in every case, so a capacity error cannot stand in for the
        // expected status.
        EXPECT_EQ(work.run(4 * jpeg.size() + 256, out), c.status);
    }
}

TEST(BrenJpeg, RefusesRecordsThatWereNotPrepared)
{
    // All zeros, as initStructs was never called on it.
    std::vector<unsigned char> record(BRENJPEG_WORK_SIZE, 0);
    unsigned char *base = record.data();
    unsigned char out[64];
    int size = sizeof out;
    EXPECT_EQ(setAudioDataStream(out, &size, base), BRENJPEG_ERR_NOT_PREPARED);
    EXPECT_EQ(setAudioDataStream(nullptr, &size, base), BRENJPEG_ERR_NULL);
    EXPECT_EQ(setAudioDataStream(out, nullptr, base), BRENJPEG_ERR_NULL);
    EXPECT_EQ(setAudioDataStream(out, &size, nullptr), BRENJPEG_ERR_NULL);
    EXPECT_EQ(initStructs(nullptr, base, base, base), BRENJPEG_ERR_NULL);
    // The stream and EXIF areas are swapped, and initStructs must report that instead of accepting
    // any four pointers.
    EXPECT_EQ(initStructs(base, base + BRENJPEG_EXIF_AREA, base + BRENJPEG_STREAM_AREA, base + BRENJPEG_SCAN_AREA),
              BRENJPEG_ERR_AREAS);
    EXPECT_EQ(mallocDataSpace(0), nullptr);
}
