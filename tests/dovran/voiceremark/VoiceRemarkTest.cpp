// The voice-remark player: remarks of ffmpeg's AAC encoder (16 and 32 kHz, mono and stereo, tones
// and espeak-ng speech) decoded into WAV working files that Python's wave module reads back with
// the stream's own rate and channels and whose samples are ffmpeg's decode within one step, to the
// last sample; bad remarks leave no WAV; one decode per picture; the play button and the counter
// through a whole playback.

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/voiceremark/AudioVoiceRemark.h"
#include "dovran/voiceremark/VoiceRemarkConverter.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/Controls.h"
#include "support/AcousticPicture.h"
#include "support/SamplePictures.h"
#include "support/AcousticPictureBuilder.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include <QAudioDeviceInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Orlune;

namespace {

QByteArray run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                          process.exitCode() == 0;
    if (ok)
        *ok = finished;
    return process.readAllStandardOutput();
}

// An ADTS remark of ffmpeg's encoder from a lavfi source, or from a WAV file when source names one.
std::vector<std::uint8_t> remark(const QString &name, const QString &source, int rate, int channels)
{
    const QString path = QString::fromStdString(keldratest::worldRoot()) + QStringLiteral("/") + name + QStringLiteral(".aac");
    QStringList input = source.endsWith(QLatin1String(".wav")) ? QStringList{"-i", source}
                                                                : QStringList{"-f", "lavfi", "-t", "2.5", "-i", source};
    bool ok = false;
    run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + input +
                                      QStringList{"-ar", QString::number(rate), "-ac", QString::number(channels), "-c:a",
                                                  "aac", "-aac_pns", "0", "-b:a", "48k", "-f", "adts", path},
        &ok);
    EXPECT_TRUE(ok) << name.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<qint16> samples(const QByteArray &bytes)
{
    std::vector<qint16> out(static_cast<size_t>(bytes.size() / 2));
    std::memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

QString speechWav()
{
    const QString path = QString::fromStdString(keldratest::worldRoot()) + QStringLiteral("/speech.wav");
    bool ok = false;
    run(QStringLiteral("espeak-ng"), {"-w", path, "Leak at the second flange, about three litres a minute."}, &ok);
    return ok ? path : QString();
}

AudioPicture *pictureWithRemark(const QString &path, const std::vector<std::uint8_t> &bytes)
{
    auto *picture = new AudioPicture;
    picture->assignNewId();
    picture->setFilePath(path);
    AudioRemarkInfo info;
    info.data = bytes;
    picture->setAudioRemarkInfo(info);
    return picture;
}

} // namespace

TEST(VoiceRemark, WavCarriesTheWholeRemarkAtTheStreamsRateAndChannels)
{
    const QString speech = speechWav();
    ASSERT_FALSE(speech.isEmpty()) << "espeak-ng could not speak";
    struct Case {
        const char *name;
        QString source;
        int rate;
        int channels;
    } cases[] = {
        {"tone16", "sine=f=440,afade=t=in:d=0.2,afade=t=out:st=2.2:d=0.3", 16000, 1},
        {"tones16stereo", "aevalsrc=0.3*sin(2*PI*440*t)|0.2*sin(2*PI*660*t),afade=t=in:d=0.2,afade=t=out:st=2.2:d=0.3",
         16000, 2},
        {"speech32", speech, 32000, 1},
        {"speech32stereo", speech, 32000, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> aac = remark(QString::fromLatin1(c.name), c.source, c.rate, c.channels);
        ASSERT_FALSE(aac.empty());
        const VoiceRemarkConverter files(QStringLiteral("{%1}").arg(QString::fromLatin1(c.name)));
        ASSERT_EQ(files.convert(aac), VoiceRemarkConverter::Converted);

        bool ok = false;
        const QByteArray fields = run(QStringLiteral("/usr/bin/python3"),
                                      {"-c",
                                       "import sys, wave\n"
                                       "w = wave.open(sys.argv[1])\n"
                                       "print(w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes())",
                                       files.wavPath()},
                                      &ok);
        ASSERT_TRUE(ok);
        const QList<QByteArray> values = fields.trimmed().split(' ');
        ASSERT_EQ(values.size(), 4);
        EXPECT_EQ(values[0].toInt(), c.rate);
        EXPECT_EQ(values[1].toInt(), c.channels);
        EXPECT_EQ(values[2].toInt(), 2);

        QFile wav(files.wavPath());
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
        const std::vector<qint16> ours = samples(wav.readAll().mid(44));
        const std::vector<qint16> ffmpeg =
            samples(run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", files.aacPath(), "-f", "s16le", "-"}));
        EXPECT_EQ(values[3].toLongLong() * c.channels, static_cast<long long>(ours.size()));
        ASSERT_EQ(ours.size(), ffmpeg.size());
        int largest = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            largest = std::max(largest, std::abs(ours[i] - ffmpeg[i]));
        EXPECT_LE(largest, 1);
    }
}

TEST(VoiceRemark, RemarksTheDecoderRefusesLeaveNoWav)
{
    const std::vector<std::uint8_t> good = remark(QStringLiteral("short"), QStringLiteral("sine=f=300"), 16000, 1);
    ASSERT_GT(good.size(), 200u);
    std::vector<std::uint8_t> mainProfile = good;
    mainProfile[2] &= 0x3f; // profile 0 (Main) in the first ADTS header
    std::vector<std::uint8_t> brokenLater = good;
    for (size_t i = 100; i < 140; ++i)
        brokenLater[i] = 0xff; // sync words where an element should be
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no sync word", std::vector<std::uint8_t>(500, 0x11)},
        {"Main profile", mainProfile},
        {"broken after the first frames", brokenLater},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceRemarkConverter files(QStringLiteral("{bad}"));
        ASSERT_EQ(files.convert(good), VoiceRemarkConverter::Converted);
        EXPECT_EQ(files.convert(c.bytes), VoiceRemarkConverter::Unreadable);
        EXPECT_FALSE(QFile::exists(files.wavPath()));
    }
}

struct PlayerFixture : ::testing::Test
{
    QTemporaryDir folder;
    AudioPictureManager manager;
    AudioVoiceRemark player;
    QString first, second;

    void SetUp() override
    {
        const std::vector<std::uint8_t> tone = remark(QStringLiteral("player"), QStringLiteral("sine=f=500"), 16000, 1);
        ASSERT_FALSE(tone.empty());
        AudioPicture *a = pictureWithRemark(folder.path() + "/a.jpeg", tone);
        AudioPicture *b = pictureWithRemark(folder.path() + "/b.jpeg", tone);
        first = a->id();
        second = b->id();
        manager.resetPictures({a, b});
    }
    QAbstractButton *button() { return player.findChild<QAbstractButton *>(QStringLiteral("VoiceRemarkToolButton")); }
    // A camera picture file in the folder whose voice-remark block holds the bytes, loaded as an
    // import loads it and made the manager's only picture: its id, or empty when it did not load.
    QString showPictureFile(const QString &name, const std::vector<std::uint8_t> &voiceRemark)
    {
        keldratest::AcousticPicture fixture = keldratest::samplePicture({});
        fixture.voiceRemark = keldratest::AcousticPicture::Remark{std::vector<std::uint8_t>(16, 0), voiceRemark};
        const keldratest::BuiltPicture built = keldratest::AcousticPictureBuilder(fixture).build();
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(reinterpret_cast<const char *>(built.bytes.data()), static_cast<qint64>(built.bytes.size()));
        file.close();
        auto *picture = new AudioPicture;
        if (!AudioPubicFunc::loadPictureFile(path, picture)) {
            delete picture;
            return QString();
        }
        manager.resetPictures({picture});
        return picture->id();
    }
    QString counter() { return player.findChild<QLineEdit *>(QStringLiteral("TextRemarkEdit"))->text(); }
    // Presses play and waits for the remark's decoding, which runs beside the GUI thread.
    void press()
    {
        QTest::mouseClick(button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.isDecoding(); }, 120000));
    }
};

TEST_F(PlayerFixture, FormHasTheNamedControls)
{
    ASSERT_NE(button(), nullptr);
    EXPECT_NE(qobject_cast<Zorvik::CToolPushButton *>(button()), nullptr);
    EXPECT_TRUE(button()->isCheckable());
    EXPECT_EQ(button()->size(), QSize(24, 24));
    EXPECT_FALSE(button()->icon().isNull());
    auto *edit = player.findChild<QLineEdit *>(QStringLiteral("TextRemarkEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("00:00"));
    EXPECT_EQ(edit->size(), QSize(58, 20));
    EXPECT_TRUE(player.hasMouseTracking());
}

// As the note dock shows it: on the dock's dark background, with the workstation's style sheets.
// Set $KELDRA_SHOT_DIR to keep the pictures.
TEST_F(PlayerFixture, LooksRightOnTheDarkDock)
{
    QWidget dock;
    dock.setObjectName(QStringLiteral("dock"));
    dock.setStyleSheet(QStringLiteral("QWidget#dock { background-color: #25272b; }"));
    auto *layout = new QVBoxLayout(&dock);
    auto *embedded = new AudioVoiceRemark(&dock);
    layout->addWidget(embedded);
    dock.resize(180, 60);
    const auto shot = [&](const QString &name) {
        dock.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dock));
        QTest::qWait(50);
        const QImage image = dock.grab().toImage();
        const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        return image;
    };
    auto *play = embedded->findChild<QAbstractButton *>(QStringLiteral("VoiceRemarkToolButton"));
    const QImage idle = shot(QStringLiteral("voice_remark_idle"));
    const QPoint corner = play->mapTo(&dock, QPoint(1, 1));
    // The idle button is flat on the dock; the icon is light on it.
    EXPECT_EQ(idle.pixelColor(corner), QColor(0x25, 0x27, 0x2b));
    const QPoint centre = play->mapTo(&dock, QPoint(9, 12));
    EXPECT_GT(idle.pixelColor(centre).lightness(), 200);
    play->setChecked(true);
    const QImage playing = shot(QStringLiteral("voice_remark_playing"));
    EXPECT_NE(playing.pixelColor(corner), QColor(0x25, 0x27, 0x2b));
}

TEST_F(PlayerFixture, DecodesOncePerPictureWhenPlayIsPressed)
{
    player.setPictureId(first);
    player.show();
    const QString firstWav = VoiceRemarkConverter(first).wavPath();
    EXPECT_FALSE(QFile::exists(VoiceRemarkConverter(first).aacPath())) << "showing a picture decodes nothing";
    press();
    ASSERT_TRUE(QFile::exists(firstWav));
    // Played again for the same picture: the working files are reused, not decoded again.
    QFile::remove(firstWav);
    player.hide();
    player.setPictureId(first);
    player.show();
    if (button()->isChecked())
        QTest::mouseClick(button(), Qt::LeftButton);
    press();
    EXPECT_FALSE(QFile::exists(firstWav));
    // Another picture decodes into its own files, and the first one's go.
    player.hide();
    player.setPictureId(second);
    player.show();
    press();
    EXPECT_TRUE(QFile::exists(VoiceRemarkConverter(second).wavPath()));
    EXPECT_FALSE(QFile::exists(VoiceRemarkConverter(first).aacPath()));
}

// Playback needs a sound output device. A machine without one (a build server) cannot play, so
// there the playing tests check what a person sees instead: the player says so and stops, and its
// counter stays at zero instead of running past the remark.
struct PlayingFixture : PlayerFixture
{
    static bool hasSoundDevice() { return !QAudioDeviceInfo::defaultOutputDevice().isNull(); }

    void expectNoSoundDeviceRefusal()
    {
        const keldratest::EnglishCatalogue english;
        QSignalSpy ended(&player, &AudioVoiceRemark::signalPlayEnd);
        player.setPictureId(first);
        player.show();
        press();
        EXPECT_FALSE(button()->isChecked());
        EXPECT_EQ(ended.count(), 1);
        ASSERT_NE(player.notice(), nullptr);
        EXPECT_TRUE(player.notice()->isVisible());
        EXPECT_EQ(player.notice()->msgText(), QStringLiteral("No sound output device is available: the voice remark cannot be played."));
        // Past the counter's first tick it still reads zero: no timer runs.
        QTest::qWait(1300);
        EXPECT_EQ(counter(), QStringLiteral("00:00"));
    }
};

TEST_F(PlayingFixture, CountsEverySecondOfPlayback)
{
    if (!hasSoundDevice())
        return expectNoSoundDeviceRefusal();
    player.setPictureId(first);
    player.show();

    // The counter's first step is waited for, not slept for: a loaded machine may serve the tick
    // late, or a fixed wait past the second tick. A coarse timer (Qt's default) may fire up to 5 %
    // of its second early.
    QElapsedTimer sincePlay;
    sincePlay.start();
    QTest::mouseClick(button(), Qt::LeftButton);
    ASSERT_TRUE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button()->isChecked() || counter() != QStringLiteral("00:00"); }, 60000));
    if (!button()->isChecked())
        GTEST_SKIP() << "the audio output refused to play here, so the counter never ran";
    EXPECT_EQ(counter(), QStringLiteral("00:01"));
    EXPECT_GE(sincePlay.elapsed(), 950) << "one step a second";
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));
}

TEST_F(PlayingFixture, PlaysAndStops)
{
    if (!hasSoundDevice())
        return expectNoSoundDeviceRefusal();
    player.setPictureId(first);
    player.show();
    QSignalSpy ended(&player, &AudioVoiceRemark::signalPlayEnd);

    // Play; a second press stops.
    press();
    EXPECT_TRUE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));
    if (button()->isChecked())
        QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));

    // The output reaching the end of the file ends playback.
    QTest::mouseClick(button(), Qt::LeftButton);
    player.onStateChanged(VoiceOutput::State::Idle);
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));
    // Whatever the host's output reported so far, one stop ends playback once.
    ended.clear();
    player.onStateChanged(VoiceOutput::State::Stopped);
    EXPECT_EQ(ended.count(), 1);

    // Hiding stops playback.
    QTest::mouseClick(button(), Qt::LeftButton);
    player.hide();
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));

    // A player destroyed while it plays takes its output down first.
    auto *other = new AudioVoiceRemark;
    other->setPictureId(first);
    other->show();
    QTest::mouseClick(other->findChild<QAbstractButton *>(QStringLiteral("VoiceRemarkToolButton")), Qt::LeftButton);
    delete other;
}

TEST_F(PlayerFixture, PlaysTheRemarkOfAPictureFile)
{
    // A camera picture file whose voice-remark block holds a 32 kHz stereo remark.
    const std::vector<std::uint8_t> aac = remark(QStringLiteral("file32stereo"),
                                                 QStringLiteral("aevalsrc=0.3*sin(2*PI*440*t)|0.2*sin(2*PI*550*t)"), 32000, 2);
    ASSERT_FALSE(aac.empty());
    const QString id = showPictureFile(QStringLiteral("remark.jpeg"), aac);
    ASSERT_FALSE(id.isEmpty());

    player.setPictureId(id);
    player.show();
    press();
    QFile wav(VoiceRemarkConverter(id).wavPath());
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    int rate = 0, channels = 0;
    ASSERT_TRUE(VoiceRemarkConverter::readWavFormat(wav, rate, channels));
    EXPECT_EQ(rate, 32000);
    EXPECT_EQ(channels, 2);
    const QByteArray ffmpeg = run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", VoiceRemarkConverter(id).aacPath(), "-f", "s16le", "-"});
    EXPECT_EQ(wav.size() - 44, ffmpeg.size());
}

// A picture file whose voice remark the decoder refuses: the play button springs back at once, the
// counter stays at zero and a notice says the remark cannot be read.
TEST_F(PlayerFixture, ARemarkTheDecoderRefusesReleasesThePlayButtonWithANotice)
{
    const keldratest::EnglishCatalogue english;
    const QString id = showPictureFile(QStringLiteral("refused-remark.jpeg"), std::vector<std::uint8_t>(500, 0x11));
    ASSERT_FALSE(id.isEmpty());
    player.setPictureId(id);
    player.show();
    press();
    EXPECT_FALSE(button()->isChecked());
    EXPECT_EQ(counter(), QStringLiteral("00:00"));
    ASSERT_NE(player.notice(), nullptr);
    EXPECT_TRUE(player.notice()->isVisible());
    EXPECT_EQ(player.notice()->msgText(), QStringLiteral("The voice remark of this picture cannot be read."));
}


// A remark of twelve minutes of 48 kHz stereo (a clip of 2.5 s of ffmpeg's encoder, its ADTS frames
// repeated): nothing is decoded when the player is shown; after the press the window keeps
// answering while the remark is decoded beside it, the working files never grow past the longest
// clip played, and the remark is refused with a notice, leaving no WAV behind. The player takes
// its working files with it.
TEST_F(PlayerFixture, ARemarkLongerThanAnyCameraRecordsIsRefusedWithoutHoldingTheWindow)
{
    const keldratest::EnglishCatalogue english;
    const std::vector<std::uint8_t> clip = remark(QStringLiteral("clip48stereo"),
                                                  QStringLiteral("aevalsrc=0.3*sin(2*PI*440*t)|0.2*sin(2*PI*550*t)"),
                                                  48000, 2);
    ASSERT_FALSE(clip.empty());
    std::vector<std::uint8_t> hostile;
    for (int i = 0; i < 12 * 60 * 2 / 5; ++i)
        hostile.insert(hostile.end(), clip.begin(), clip.end());
    auto *own = new AudioVoiceRemark;
    const QString id = showPictureFile(QStringLiteral("long-remark.jpeg"), hostile);
    ASSERT_FALSE(id.isEmpty());
    const VoiceRemarkConverter files(id);
    own->setPictureId(id);
    own->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
    EXPECT_FALSE(QFile::exists(files.aacPath())) << "showing the player decodes nothing";

    qint64 largestWav = 0;
    int turnsWhileDecoding = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        largestWav = std::max(largestWav, QFileInfo(files.wavPath()).size());
        turnsWhileDecoding += own->isDecoding();
    });
    watch.start(5);
    auto *play = own->findChild<QAbstractButton *>(QStringLiteral("VoiceRemarkToolButton"));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(own->isDecoding()) << "the press returns before the remark is decoded";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !own->isDecoding(); }, 300000));
    EXPECT_GE(turnsWhileDecoding, 3) << "the GUI thread answered its timer while the remark was decoded";
    EXPECT_LE(largestWav, 44 + qint64(VoiceRemarkConverter::kMaxSeconds + 1) * 48000 * 2 * 2);
    EXPECT_FALSE(QFile::exists(files.wavPath()));
    EXPECT_FALSE(QFile::exists(QString(files.wavPath()).replace(QStringLiteral("temp.wav"), QStringLiteral("temp.pcm"))));
    EXPECT_FALSE(play->isChecked());
    ASSERT_NE(own->notice(), nullptr);
    EXPECT_TRUE(own->notice()->isVisible());
    EXPECT_EQ(own->notice()->msgText(), QStringLiteral("The voice remark of this picture is longer than 10 minutes, longer "
                                                       "than any camera records: it is not played."));
    delete own;
    EXPECT_FALSE(QFile::exists(files.aacPath())) << "the working files go with the player";
}
