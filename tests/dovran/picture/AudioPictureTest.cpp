/*
 * Checks a picture on its own, without a manager: the values it starts with, how its blocks of
 * results are stored and the form of its ids. The blocks are read as shared pointers that are null
 * until set. A setter puts a new block in place and leaves the old one unchanged, so a reader that
 * took a pointer earlier keeps consistent values.
 */
#include "dovran/picture/AudioPicture.h"
#include "support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Orlune;

TEST(AudioPicture, FreshPictureHasTheConstructorValues)
{
    AudioPicture p;
    EXPECT_TRUE(p.id().isEmpty());
    EXPECT_FALSE(p.pcmInfo());
    EXPECT_FALSE(p.textRemarkInfo());
    EXPECT_FALSE(p.audioRemarkInfo());
    EXPECT_FALSE(p.prpdInfo());
    EXPECT_FALSE(p.algorithmCalcInfo());
    EXPECT_FALSE(p.partialDischargeResult());
    EXPECT_FALSE(p.gasLeakParam());
    EXPECT_FALSE(p.offlineCap());
    EXPECT_FALSE(p.gasLeakingPCM());
    EXPECT_TRUE(p.acousticImage().isNull());
    EXPECT_TRUE(p.visibleImage().isNull());
    EXPECT_EQ(p.distance(), 1.0f);
    EXPECT_EQ(p.pressure(), 100.0);
    EXPECT_EQ(p.detectMode(), 0);
    EXPECT_EQ(p.leakType(), AudioPicture::LeakNone);
    EXPECT_EQ(p.gasMode(), AudioPicture::GasNone);
    EXPECT_TRUE(p.leakModelVersionNewer());
    EXPECT_FALSE(p.modelRateSwitch());
    EXPECT_FALSE(p.customParameters());
    EXPECT_FALSE(p.reloadPending());

    const AudioPicture::FileDisplayConfig file = p.fileDisplayConfig();
    EXPECT_EQ(file.cutScale, 1.0f);
    EXPECT_EQ(file.displayWidth, 664);
    EXPECT_EQ(file.displayHeight, 480);
    EXPECT_EQ(file.regionMode, 0);

    const AudioImgCfg cfg = p.curImgCfg();
    // The flags are added up so that one comparison covers all seven; a flag raised to 1 by a
    // setter would show in the sum.
    EXPECT_EQ(cfg.grayChanged + cfg.paletteChanged + cfg.opacityChanged + cfg.lowerLimitChanged + cfg.remarkChanged
                  + cfg.priceTypeChanged + cfg.priceInUseChanged,
              0);
    EXPECT_EQ(cfg.priceInUse, 1.0);
    EXPECT_EQ(cfg.reservedValue, 30);
    EXPECT_EQ(cfg.storedPrice, 0.0);
}

TEST(AudioPicture, SettersStoreACopySoEarlierReadersKeepTheirBlock)
{
    AudioPicture p;
    AicAlgorithmCalcInfo first;
    first.maxDb = 40;
    p.setAlgorithmCalcInfo(first);
    // Holds the first block across the second set. If the setter wrote into the existing block,
    // this pointer would show 55.
    const std::shared_ptr<AicAlgorithmCalcInfo> taken = p.algorithmCalcInfo();

    AicAlgorithmCalcInfo second;
    second.maxDb = 55;
    p.setAlgorithmCalcInfo(second);
    EXPECT_EQ(taken->maxDb, 40);
    EXPECT_EQ(p.algorithmCalcInfo()->maxDb, 55);

    AicGasLeakParam gas;
    gas.leakRate = 1200;
    p.setGasLeakParam(gas);
    gas.leakRate = 1;
    EXPECT_EQ(p.gasLeakParam()->leakRate, 1200) << "the setter copies its argument";

    // A fresh block has its channel vectors allocated but empty, so they can be filled at once,
    // whereas pcm stays null until someone provides it.
    AicPcmInfo pcm;
    EXPECT_EQ(pcm.sampleRate, 192000);
    ASSERT_TRUE(pcm.channel0);
    ASSERT_TRUE(pcm.filteredChannel0);
    EXPECT_TRUE(pcm.channel0->empty());
    EXPECT_FALSE(pcm.pcm);
}

TEST(AudioPicture, IdsAreFreshUuidsWithBracesWithoutDashes)
{
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        AudioPicture p;
        p.assignNewId();
        const QString id = p.id();
        // 32 hexadecimal digits and two braces; with its four dashes the usual form would have 38
        // characters.
        EXPECT_EQ(id.size(), 34);
        EXPECT_TRUE(id.startsWith('{') && id.endsWith('}'));
        EXPECT_FALSE(id.contains('-'));
        seen.insert(id);
    }
    // The set drops duplicates, so it reaches 50 only if no id came twice.
    EXPECT_EQ(seen.size(), 50);
}
