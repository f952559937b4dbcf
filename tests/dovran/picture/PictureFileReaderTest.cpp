// Hostile files as an import meets them: each is refused with its reason, none hangs, and the
// memory an import holds is bounded.
#include "PictureSampleFiles.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureFileReader.h"
#include "dovran/picture/PictureMemoryBudget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace Orlune;
using keldratest::Bytes;

namespace {

// Loads into a throwaway picture and returns the reason. It also checks that the returned flag and
// the reason agree: a load that failed without setting a reason would leave None and be reported
// here. The check is not fatal, so the caller still gets a value to compare.
PictureLoadFailure loadFailure(const QString &path)
{
    AudioPicture picture;
    PictureLoadFailure failure = PictureLoadFailure::None;
    const bool loaded = AudioPubicFunc::loadPictureFile(path, &picture, &failure);
    EXPECT_EQ(loaded, failure == PictureLoadFailure::None);
    return failure;
}

// Works on its own copy, so the caller's bytes stay as they were. The 16 characters go in without
// a terminating zero and end the file, which is what lets otherwise broken content be expected as
// Damaged and not as NotAcousticPicture.
Bytes withTrailer(Bytes bytes)
{
    const std::string trailer = "ACOUSTICDEVIMAGE";
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

} // namespace

TEST(PictureFileReader, EachHostileFileIsRefusedWithItsReason)
{
    PictureSampleFiles files;
    const Bytes good = keldratest::samplePictureFile({});
    const Bytes tail(good.end() - 44, good.end());

    const QString fifo = QDir(files.folder()).filePath("named-pipe.jpeg");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // loader that opened it plainly would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(files.folder()).mkpath("folder.jpeg");
    const QString huge = files.write("huge.jpeg", good);
    {
        // Sparse: the disk holds only the picture and the trailer put at the new end.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte over the limit already; the trailer appended next makes it 17 over. The block
        // then closes the file, so that its data is written out before the load.
        ASSERT_TRUE(file.resize(PictureFileReader::maxFileSize + 1));
        file.seek(file.size());
        file.write(reinterpret_cast<const char *>(tail.data()) + tail.size() - 16, 16);
    }
    Bytes garbageWithDirectory(300000, 0x5A);
    // With the 16 trailer bytes added later, the magic starts 1016 bytes before the end of the
    // file.
    std::copy_n("HIDR", 4, garbageWithDirectory.end() - 1000);
    keldratest::AcousticPicture silent = keldratest::samplePicture({});
    silent.dataHeader[4] = silent.dataHeader[5] = 0; // a recording of no channels
    // 2^31 samples of 2^31 blocks of 4 bytes: the product wraps to 0 in 64 bits.
    keldratest::AcousticPicture wrapping = keldratest::samplePicture({});
    // The two counts are little-endian at offsets 12 and 16, so the bytes 00 00 00 80 mean 2^31.
    // The copy takes an explicit length because the literal begins with zero bytes.
    wrapping.dataHeader[1] = 32;
    for (const std::size_t at : {12u, 16u})
        std::copy_n("\x00\x00\x00\x80", 4, wrapping.dataHeader.begin() + std::ptrdiff_t(at));
    // Counts whose product with the 2-byte samples wraps past 2^64 to exactly the recording's own
    // length: a plain multiply would take the file as whole.
    keldratest::AcousticPicture wrapsToItsLength = keldratest::samplePicture({});
    // Their product lies just above 2^63, and doubling it for the 2-byte samples passes 2^64. What
    // remains is the true length, which the assertion proves at compile time; unsigned arithmetic
    // makes the wrap well defined. If the sample's frame count changes, new factors are needed.
    const std::uint32_t wrappingCounts[] = {2931542417u, 3146252288u};
    static_assert(2931542417ull * 3146252288ull * 2u == 2u * 64u * keldratest::SampleFacts::frames,
                  "wraps to the 64 channels' 16-bit samples");
    // Stores each count lowest byte first: the first fills offsets 12 to 15, the second 16 to 19.
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b)
            wrapsToItsLength.dataHeader[12 + 4 * i + b] = std::uint8_t(wrappingCounts[i] >> (8 * b));

    struct Case
    {
        const char *name;
        QString path;
        PictureLoadFailure failure;
    };
    // Building the table also writes the files, so all of them exist before the first load. The
    // photo is the start of a good picture without its trailer, and the cut file loses 3000 bytes
    // but gets the trailer back. The intact picture at the end shows that the refusals come from
    // the changes and not from the setup.
    const Case cases[] = {
        {"a named pipe", fifo, PictureLoadFailure::NotRegularFile},
        {"a folder", QDir(files.folder()).filePath("folder.jpeg"), PictureLoadFailure::NotRegularFile},
        {"a device", "/dev/zero", PictureLoadFailure::NotRegularFile},
        {"a missing file", QDir(files.folder()).filePath("missing.jpeg"), PictureLoadFailure::CannotOpen},
        {"an empty file", files.write("empty.jpeg", Bytes()), PictureLoadFailure::NotAcousticPicture},
        {"a photo", files.write("photo.jpeg", Bytes(good.begin(), good.begin() + 5000)),
         PictureLoadFailure::NotAcousticPicture},
        {"above 1 GiB", huge, PictureLoadFailure::TooLarge},
        {"only the trailer", files.write("trailer.jpeg", withTrailer(Bytes(100, 0))), PictureLoadFailure::Damaged},
        {"garbage with the trailer", files.write("garbage.jpeg", withTrailer(Bytes(3 << 20, 0x33))),
         PictureLoadFailure::Damaged},
        {"garbage with a directory magic", files.write("magic.jpeg", withTrailer(garbageWithDirectory)),
         PictureLoadFailure::Damaged},
        {"cut behind the recording", files.write("cut.jpeg", withTrailer(Bytes(good.begin(), good.end() - 3000))),
         PictureLoadFailure::Damaged},
        {"a recording of no channels", files.write("silent.jpeg", silent), PictureLoadFailure::CannotImage},
        {"a recording whose size wraps", files.write("wrapping.jpeg", wrapping), PictureLoadFailure::CannotImage},
        {"a recording whose size wraps to its length", files.write("wraps-to-length.jpeg", wrapsToItsLength),
         PictureLoadFailure::CannotImage},
        {"a picture", files.write("good.jpeg", good), PictureLoadFailure::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        // The second load runs only when the comparison fails, to put the reason into words.
        EXPECT_EQ(int(loadFailure(c.path)), int(c.failure)) << pictureLoadFailureText(loadFailure(c.path));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "never waits on the file";
        // Recognition asks less than loading: a file that is too large, damaged or without a
        // usable recording still counts as an acoustic image.
        EXPECT_EQ(AudioPubicFunc::isAcousticImage(c.path),
                  c.failure != PictureLoadFailure::NotRegularFile && c.failure != PictureLoadFailure::CannotOpen
                      && c.failure != PictureLoadFailure::NotAcousticPicture);
    }
}

TEST(PictureFileReader, ReadsTheWholeFileIntoABufferOfItsSize)
{
    PictureSampleFiles files;
    const Bytes good = keldratest::samplePictureFile({});
    PictureFileReader::Bytes bytes;
    ASSERT_EQ(PictureFileReader::read(files.write("good.jpeg", good), bytes), PictureLoadFailure::None);
    // Must hold before the comparison, which reads as many bytes from the buffer as the original
    // has.
    ASSERT_EQ(bytes.length, std::int64_t(good.size()));
    EXPECT_TRUE(std::equal(good.begin(), good.end(), reinterpret_cast<const std::uint8_t *>(bytes.data.get())));
}

TEST(PictureMemoryBudget, LoadsWaitForTheirShareAndALargeOneLoadsAlone)
{
    PictureMemoryBudget budget(100);
    std::atomic<int> stage{0};
    // Declared outside the block so that it can be joined after the first reservation has ended.
    // Only non-fatal checks stand before the join, because returning with a joinable thread would
    // terminate the program.
    std::thread second;
    {
        PictureMemoryBudget::Reservation first(budget, 70);
        EXPECT_EQ(budget.reserved(), 70);
        second = std::thread([&] {
            PictureMemoryBudget::Reservation waiting(budget, 50);
            stage = 1;
        });
        // Gives the second thread time to get through if the budget wrongly let it. A thread that
        // starts late also leaves the stage at 0, so a slow host does not fail the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(stage.load(), 0) << "70 + 50 exceed the budget of 100";
    }
    // The closing brace above released the 70, which lets the waiting 50 in. Joining inside that
    // block would deadlock.
    second.join();
    EXPECT_EQ(stage.load(), 1);
    EXPECT_EQ(budget.reserved(), 0);
    {
        // Uncut, 1000 could never fit into 100 and the constructor would wait forever.
        PictureMemoryBudget::Reservation large(budget, 1000);
        EXPECT_EQ(budget.reserved(), 100) << "cut to the whole budget";
    }
    // The release must give back the 100 actually taken, not the 1000 asked for.
    EXPECT_EQ(budget.reserved(), 0);
}
