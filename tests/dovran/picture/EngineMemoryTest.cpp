#include "dovran/picture/EngineMemory.h"

#include "PictureSampleFiles.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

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
    std::thread([&] { other = EngineMemory::forThisThread(EngineMemory::Imaging, 4096, 128); }).join();
    EXPECT_NE(other, imaging);
    void *larger = EngineMemory::forThisThread(EngineMemory::Imaging, 1 << 20, 64);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(larger) % 64, 0u);
}

// The engines leave nothing of one picture in the memory that the next one gets.
TEST(EngineMemory, PicturesLoadedOneAfterAnotherOnOneThreadImageAsIfAlone)
{
    PictureSampleFiles files;
    keldratest::SamplePictureOptions first, second;
    second.channels = 136;
    second.sourceRow = 20;
    second.sourceColumn = 8;
    second.seed = 2;
    const QString a = files.write("a.jpeg", keldratest::samplePictureFile(first));
    const QString b = files.write("b.jpeg", keldratest::samplePictureFile(second));
    std::vector<std::uint8_t> alone;
    std::thread([&] {
        const auto picture = PictureSampleFiles::load(b);
        ASSERT_NE(picture, nullptr);
        alone = *picture->algorithmCalcInfo()->energyMap;
    }).join();
    ASSERT_NE(PictureSampleFiles::load(a), nullptr);
    const auto after = PictureSampleFiles::load(b);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(*after->algorithmCalcInfo()->energyMap, alone);
}
