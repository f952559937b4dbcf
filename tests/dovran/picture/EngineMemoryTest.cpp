/*
 * Checks that engine work memory is kept per thread and per engine kind, and that reusing it does
 * not change results. The first test asks for blocks directly and compares addresses. The second
 * writes sample pictures to disk, images each one on its own thread, then images them all in
 * sequence on a single thread, and compares the two sets of results as raw bytes. Results depend
 * on which thread does the loading, so the loads have to run inside the threads started here.
 */
#include "dovran/picture/EngineMemory.h"

#include "PictureSampleFiles.h"

#include "dovran/picture/AicAlgorithmCalcInfo.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

using Orlune::EngineMemory;

TEST(EngineMemory, EachThreadKeepsOneAlignedBlockPerEngineKind)
{
    void *imaging = EngineMemory::forThisThread(EngineMemory::Imaging, 4096, 128);
    ASSERT_NE(imaging, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(imaging) % 128, 0u);
    EXPECT_EQ(EngineMemory::forThisThread(EngineMemory::Imaging, 4096, 128), imaging) << "reused";
    EXPECT_EQ(EngineMemory::forThisThread(EngineMemory::Imaging, 1024, 128), imaging) << "a smaller need fits";
    void *filter = EngineMemory::forThisThread(EngineMemory::SoundFilter, 4096, 128);
    EXPECT_NE(filter, imaging) << "engines that one load runs one after another keep their own";
    void *other = nullptr;
    // The first thread still holds its imaging block while this thread asks for one, so equal
    // addresses would mean that two threads share memory.
    std::thread([&] { other = EngineMemory::forThisThread(EngineMemory::Imaging, 4096, 128); }).join();
    EXPECT_NE(other, imaging);
    // 1 MiB does not fit the 4096 bytes asked for before, so the block may move. The old pointer
    // is not used after this request.
    void *larger = EngineMemory::forThisThread(EngineMemory::Imaging, 1 << 20, 64);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(larger) % 64, 0u);
}

// The engines leave nothing of one picture in the memory that the next one gets, and the imaging
// engine that a thread starts again for each picture keeps its steering geometry only while the
// array and the calibration stay: pictures loaded one after another on one thread image to the
// byte as each one alone on a fresh thread, across switches of the array and of the calibration.
TEST(EngineMemory, PicturesLoadedOneAfterAnotherOnOneThreadImageAsIfAlone)
{
    struct Sample {
        const char *name;
        int channels;
        int offsetX; // calibration word 10
        float rotation; // calibration word 12, degrees
    };
    // The order matters, since neighbours differ in array, offset or rotation. Going from a64 to
    // b136 switches the array, from c64 to d64_offset only the calibration. a64, c64 and f64 share
    // their settings, so geometry left over from the samples between them would show.
    const Sample samples[] = {
        {"a64", 64, 0, 0.0f},   {"b136", 136, 0, 0.0f}, {"c64", 64, 0, 0.0f},     {"d64_offset", 64, 60, 0.0f},
        {"e64_turned", 64, 60, 7.5f}, {"f64", 64, 0, 0.0f}, {"g136_turned", 136, 0, -4.0f}, {"h136", 136, 0, 0.0f},
    };
    PictureSampleFiles files;
    std::vector<QString> paths;
    for (const Sample &sample : samples) {
        keldratest::SamplePictureOptions options;
        options.channels = sample.channels;
        // paths.size() is the index of the current sample, because its path is appended at the end
        // of the loop. The source row runs 6, 9, ... 27, the column 30, 28, ... 16 and the seed 1
        // to 8.
        options.sourceRow = 6 + int(paths.size()) * 3;
        options.sourceColumn = 30 - int(paths.size()) * 2;
        options.seed = std::uint32_t(paths.size() + 1);
        keldratest::AcousticPicture picture = keldratest::samplePicture(options);
        // Calibration words have four bytes, so word 10 starts at byte 40 and word 12 at byte 48.
        keldratest::putI32(picture.algorithm->data, 40, sample.offsetX);
        keldratest::putF32(picture.algorithm->data, 48, sample.rotation);
        paths.push_back(files.write(QString(sample.name) + ".jpeg", picture));
    }
    // Flattens the imaging results into one byte string, so that floats compare by bit pattern and
    // not by value. A failed load is recorded as a test failure and gives an empty string.
    const auto result = [](const QString &path) {
        const auto picture = PictureSampleFiles::load(path);
        EXPECT_NE(picture, nullptr) << path.toStdString();
        std::vector<std::uint8_t> bytes;
        if (!picture)
            return bytes;
        const Orlune::AicAlgorithmCalcInfo &info = *picture->algorithmCalcInfo();
        const auto append = [&bytes](const void *data, std::size_t size) {
            bytes.insert(bytes.end(), static_cast<const std::uint8_t *>(data),
                         static_cast<const std::uint8_t *>(data) + size);
        };
        append(info.energyMap->data(), info.energyMap->size());
        append(info.spectrum->data(), info.spectrum->size() * sizeof(float));
        for (const float level : {info.centerDb, info.maxDb, info.minDb})
            append(&level, sizeof level);
        for (const double fraction : {info.maxColumnFraction, info.maxRowFraction})
            append(&fraction, sizeof fraction);
        append(&info.found, sizeof info.found);
        return bytes;
    };
    std::vector<std::vector<std::uint8_t>> alone(paths.size());
    // Joining at once keeps the loads one after another, and each new thread starts without engine
    // memory from the sample before.
    for (std::size_t i = 0; i < paths.size(); ++i)
        std::thread([&] { alone[i] = result(paths[i]); }).join();
    std::thread([&] {
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(result(paths[i]), alone[i]) << samples[i].name;
    }).join();
    // Without this check the comparison above could pass on samples that look the same, where
    // leftovers of the previous picture would go unnoticed.
    for (std::size_t i = 1; i < paths.size(); ++i)
        EXPECT_NE(alone[i], alone[i - 1]) << "each sample images differently: " << samples[i].name;
}
