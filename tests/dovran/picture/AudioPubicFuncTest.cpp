/*
 * Covers the free-standing helpers for pictures: comparing algorithm versions, naming leak levels,
 * recognising an acoustic picture by the end of its file and cutting the centre out of an image.
 * The first three are driven by small tables or single values chosen around their limits. The last
 * also checks whether the result shares its pixels with the source, which decides how long the
 * source's memory has to stay.
 */
#include "dovran/picture/AudioPubicFunc.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orlune;

// Only the number after the last "build" counts, and text that is no number counts as 0. In the
// first row 230811 is not less than 230810, although 2.1.10 is the lower version. "Vx" and "Vy"
// are both 0, so neither is less.
TEST(AudioPubicFunc, AlgorithmVersionsCompareByBuildNumberOnly)
{
    struct Case { const char *a; const char *b; bool less; };
    const Case cases[] = {
        {"V2.1.10build230811", "V2.1.11build230810", false},
        {"V2.1.11build230810", "V2.1.10build230811", true},
        {"V2.1.11build230811", "V2.1.11build230811", false},
        {"Vx", "Vy", false},
        {"123", "124", true}, // without "build" the whole text counts
        {"V1build", "V1build7", true},
        {"build5build3", "build4", true}, // the last part counts
        {"V1Build9", "V1build1", true}, // "Build" is no separator: the first counts as 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(AudioPubicFunc::compareAlgorithmVersion(c.a, c.b), c.less);
    }
    EXPECT_EQ(AudioPubicFunc::algorithmBuildNumber("V2.1.11build230811"), 230811);
    EXPECT_EQ(AudioPubicFunc::algorithmBuildNumber("V2.1.11build"), 0);
    EXPECT_EQ(AudioPubicFunc::algorithmBuildNumber(""), 0);
}

TEST(AudioPubicFunc, LeakLevelNames)
{
    // The names are compared in English, so the catalogue has to be loaded and stay in scope while
    // they are read.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    EXPECT_EQ(AudioPubicFunc::leakLevelName(1), "Normal");
    EXPECT_EQ(AudioPubicFunc::leakLevelName(2), "Low");
    EXPECT_EQ(AudioPubicFunc::leakLevelName(3), "Medium");
    EXPECT_EQ(AudioPubicFunc::leakLevelName(4), "High");
    // 0 and 5 are the neighbours of the valid range 1 to 4.
    EXPECT_EQ(AudioPubicFunc::leakLevelName(0), "Unknown");
    EXPECT_EQ(AudioPubicFunc::leakLevelName(5), "Unknown");
}

TEST(AudioPubicFunc, AcousticPicturesAreRecognisedByTheirLast16Bytes)
{
    QTemporaryDir dir;
    // Returns the path of the written file. The QFile is destroyed on return, which flushes and
    // closes it before the path is used. The files last as long as dir does.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    struct Case { const char *name; QString path; bool accepted; };
    // The rejected files sit close to the accepted ones. A newline at the end, for instance,
    // shifts the last 16 bytes to "COUSTICDEVIMAGE" and the newline, and files of 15 or 0 bytes
    // cannot hold the trailer at all.
    const Case cases[] = {
        {"trailer alone", write("a", "ACOUSTICDEVIMAGE"), true},
        {"trailer after data", write("b", QByteArray(1000, 'x') + "ACOUSTICDEVIMAGE"), true},
        {"15 bytes", write("c", "COUSTICDEVIMAGE"), false},
        {"lower case", write("d", QByteArray(20, 0) + "acousticdevimage"), false},
        {"one letter lower", write("e", QByteArray(20, 0) + "ACOUSTICDEVIMAGe"), false},
        {"thermal picture", write("f", QByteArray(20, 0) + "RADIOMETRICIMAGE"), false},
        {"trailer not at the end", write("g", "ACOUSTICDEVIMAGE\n"), false},
        {"empty", write("h", ""), false},
        {"missing", dir.filePath("none"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioPubicFunc::isAcousticImage(c.path), c.accepted);
    }
}

// The centre of a camera's visible image is a view of its pixels, not a copy, with the metadata
// of the image (which a view can take on only as a copy of its own).
TEST(AudioPubicFunc, TheCentreIsAViewOfTheImagesPixelsWithItsMetadata)
{
    QImage plain(640, 512, QImage::Format_RGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            plain.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QImage described = plain.copy();
    described.setDotsPerMeterX(5000);
    described.setDotsPerMeterY(4000);
    described.setText(QStringLiteral("Comment"), QStringLiteral("hall B"));
    struct Case
    {
        const char *name;
        QImage image;
        // Whether the cut shares the source's pixels. Setting a resolution, a text or a colour
        // table on a view makes QImage detach, so the described and the indexed image end up with
        // pixels of their own.
        bool view;
    };
    const Case cases[] = {{"plain", plain, true},
                          {"grey", plain.convertToFormat(QImage::Format_Grayscale8), true},
                          {"described", described, false},
                          {"indexed", plain.convertToFormat(QImage::Format_Indexed8), false}};
    // 640 / 1.25 is 512 and 512 / 1.25 is 409.6, cut to 409. The margins are (640 - 512) / 2 = 64
    // and (512 - 409) / 2 = 51, again cut.
    const QRect centre(64, 51, 512, 409); // 1 / 1.25 of 640 x 512, in the middle
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage cut = AudioPubicFunc::cropCenter(c.image, 1.25f);
        ASSERT_EQ(cut.size(), centre.size());
        // A view begins inside the source's buffer at row 51, column 64: 256 bytes into the row at
        // 32 bits a pixel, 64 bytes at 8 bits. The const accessors matter, because bits() or
        // scanLine() could detach the image and change the address being compared.
        const bool view = cut.constBits() == c.image.constScanLine(centre.top()) + centre.left() * c.image.depth() / 8;
        EXPECT_EQ(view, c.view);
        EXPECT_EQ(cut, c.image.copy(centre));
        EXPECT_EQ(cut.dotsPerMeterX(), c.image.dotsPerMeterX());
        EXPECT_EQ(cut.dotsPerMeterY(), c.image.dotsPerMeterY());
        EXPECT_EQ(cut.text(), c.image.text());
        EXPECT_EQ(cut.colorTable(), c.image.colorTable());
    }
}
