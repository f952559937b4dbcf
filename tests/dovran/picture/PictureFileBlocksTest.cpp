// A picture keeps what a save copies from its file, so that it saves after the file has gone.
#include "dovran/picture/PictureFileBlocks.h"

#include "ExifToolReading.h"
#include "PictureSampleFiles.h"

#include "dovran/picture/AudioImageCreator.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/PictureSaveInput.h"
#include "dovran/picture/PictureSaver.h"
#include "support/AcousticPictureBuilder.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Orlune;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values that the edits below set, as a reloaded picture shows them.
struct Edited
{
    int opacity;
    float distance;
};

void edit(AudioPicture &picture, const Edited &values)
{
    AudioImgCfg cfg = picture.curImgCfg();
    cfg.opacity = std::uint8_t(values.opacity);
    cfg.opacityChanged = 1;
    picture.setCurImgCfg(cfg);
    picture.setDistance(values.distance);
}

} // namespace

// Every sample kind (both arrays, both detection modes, the raw block with the calibration behind
// the recording, PRPD frames, a voice remark): the save of a picture whose file has gone is byte
// for byte the save that splits the file again, and it reads back with its edits and the camera's
// EXIF data.
TEST(PictureFileBlocks, APictureWhoseFileHasGoneSavesAsItWouldFromItsFile)
{
    struct Case
    {
        std::string name;
        keldratest::SamplePictureOptions options;
        std::function<void(keldratest::AcousticPicture &)> change;
    };
    std::vector<Case> cases;
    for (const keldratest::NamedSample &sample : keldratest::newcomerSamples())
        cases.push_back({sample.name, sample.options, {}});
    cases.push_back({"with a voice remark", {}, [](keldratest::AcousticPicture &picture) {
                         keldratest::Bytes voice(333);
                         for (std::size_t i = 0; i < voice.size(); ++i)
                             voice[i] = std::uint8_t(i * 7);
                         picture.voiceRemark = keldratest::AcousticPicture::Remark{keldratest::Bytes(16, 2), voice};
                     }});

    const Edited values{37, 7.5f};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PictureSampleFiles files;
        keldratest::AcousticPicture sample = keldratest::samplePicture(c.options);
        if (c.change)
            c.change(sample);
        const QString source = files.write(QStringLiteral("source.jpeg"), sample);
        std::unique_ptr<AudioPicture> picture = PictureSampleFiles::load(source);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->fileBlocks(), nullptr);
        edit(*picture, values);
        const QImage image = AudioImageCreator().composeImage(*picture);

        PictureSaveInput fromFile = PictureSaveInput::of(*picture, image);
        fromFile.fileBlocks = nullptr;
        const QString withFile = QDir(files.folder()).filePath(QStringLiteral("with file.jpeg"));
        QString reason;
        ASSERT_TRUE(PictureSaver::save(fromFile, withFile, &reason)) << reason.toStdString();
        const QJsonObject camera = exiftoolTags(source);

        ASSERT_TRUE(QFile::remove(source));
        const QString withoutFile = QDir(files.folder()).filePath(QStringLiteral("without file.jpeg"));
        ASSERT_TRUE(PictureSaver::save(PictureSaveInput::of(*picture, image), withoutFile, &reason))
            << reason.toStdString();
        const QByteArray expected = readAll(withFile);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(readAll(withoutFile) == expected) << "the save without the file differs from the one with it";

        const std::unique_ptr<AudioPicture> reloaded = PictureSampleFiles::load(withoutFile);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(int(reloaded->fileDisplayConfig().opacity), values.opacity);
        if (c.options.detectMode == 1) {
            EXPECT_FLOAT_EQ(reloaded->distance(), values.distance);
        }
        EXPECT_EQ(*reloaded->pcmInfo()->pcm, *picture->pcmInfo()->pcm);
        EXPECT_EQ(*reloaded->pcmInfo()->calibration, *picture->pcmInfo()->calibration);
        // The visible JPEG travelled unchanged: the display image made from it is the same.
        EXPECT_EQ(reloaded->originalVisibleSize(), picture->originalVisibleSize());
        EXPECT_EQ(reloaded->visibleImage(), picture->visibleImage());
        if (picture->audioRemarkInfo()) {
            EXPECT_EQ(reloaded->audioRemarkInfo()->data, picture->audioRemarkInfo()->data);
        }

        const QJsonObject saved = exiftoolTags(withoutFile);
        for (const char *tag : {"IFD0:Make", "IFD0:Model", "GPS:GPSLatitudeRef", "GPS:GPSLongitudeRef"}) {
            EXPECT_FALSE(camera[tag].toVariant().toString().isEmpty()) << tag;
            EXPECT_EQ(saved[tag].toVariant().toString(), camera[tag].toVariant().toString()) << tag;
        }
        EXPECT_EQ(saved["ExifIFD:DateTimeOriginal"].toString(), camera["ExifIFD:DateTimeOriginal"].toString());
    }
}

// A file with a block that the reader passes over is refused by a save from memory as by one from
// the file: saving would lose the block.
TEST(PictureFileBlocks, AFileWithPartsTheReaderPassesOverIsStillRefusedWithoutIt)
{
    PictureSampleFiles files;
    keldratest::BuiltPicture built = keldratest::AcousticPictureBuilder(keldratest::samplePicture({})).build();
    built.putU32(built.blocks.at("HMIE") + 8, 2);
    const QString source = files.write(QStringLiteral("newer.jpeg"), built.bytes);
    std::unique_ptr<AudioPicture> picture = PictureSampleFiles::load(source);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(QFile::remove(source));

    const QString target = QDir(files.folder()).filePath(QStringLiteral("saved.jpeg"));
    QString reason;
    EXPECT_FALSE(PictureSaver::save(PictureSaveInput::of(*picture, AudioImageCreator().composeImage(*picture)),
                                    target, &reason));
    EXPECT_TRUE(reason.contains("extension block of version 2")) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}
