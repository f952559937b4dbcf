/*
 * Checks the picture information page in three layers: the functions that format its texts, the
 * dock that shows them for a loaded picture, and the button that folds a section. The dock test
 * writes a sample picture to disk and loads it, so the values shown come from a real file. Labels
 * are found by object name, which makes those names part of what the tests rely on.
 */
#include "dovran/annotation/CIconToolButtonEx.h"
#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureInfoTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "support/QtPrinters.h"
#include "support/SamplePictures.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the full text, so a label too narrow to show it all does not matter. The name must exist:
// findChild() gives null for an unknown one, and that is used here unchecked.
QString value(const PictureInfoDockWidget &dock, const char *name)
{
    return dock.findChild<Orlune::ElideLabelBasedLabel *>(name)->fullText();
}

} // namespace

TEST(PictureInfoTexts, FormatsAsTheInformationPageShowsThem)
{
    EXPECT_EQ(Orlune::displayScaleText(2.0f), QString("2 x"));
    EXPECT_EQ(Orlune::displayScaleText(1.5f), QString("1.5 x"));
    EXPECT_EQ(Orlune::displayScaleText(1.25f), QString("1.25 x"));
    EXPECT_EQ(Orlune::displayScaleText(1.75f), QString("1.75 x"));
    // 65/64 is 1.015625, rounded to two decimals as 1.02. Zeros at the end are dropped, so 2.0
    // shows as 2 and 1.5 keeps one decimal.
    EXPECT_EQ(Orlune::displayScaleText(65 / 64.0f), QString("1.02 x"));
    EXPECT_EQ(Orlune::resolutionText(640, 480), QString::fromUtf8("640 \u00d7 480"));
    struct Row { std::int64_t bytes; const char *text; };
    // Units are decimal and change at 1,000,000 bytes: 1363149 gives 1.4 MB, 999000 stays 999 KB,
    // and 40960 rounds to 41 KB. Only the low 32 bits of the size count, so 4 GiB plus 2500000
    // bytes shows as 2.5 MB.
    for (const Row &row : {Row{1363149, "1.4 MB"}, Row{1000000, "1.0 MB"}, Row{999000, "999 KB"},
                           Row{40960, "41 KB"}, Row{0, "0 KB"}, Row{(std::int64_t(1) << 32) + 2500000, "2.5 MB"}})
        EXPECT_EQ(Orlune::fileSizeText(row.bytes), QString(row.text)) << row.bytes;
    // The expected text is made by Qt in local time, so the result does not depend on the time
    // zone of the machine.
    EXPECT_EQ(Orlune::captureTimeText(1715938200),
              QDateTime::fromSecsSinceEpoch(1715938200).toString("yyyy/MM/dd hh:mm:ss"));
    // Seconds are cut to 32 bits too, which turns 2^32 + 5 into 5.
    EXPECT_EQ(Orlune::captureTimeText((std::uint64_t(1) << 32) + 5), Orlune::captureTimeText(5));
}

TEST(PictureInfoDock, ShowsTheFactsOfTheCurrentPicture)
{
    PictureInfoDockWidget dock;
    // The placeholder stands until a picture has been given.
    EXPECT_EQ(value(dock, "nameValueLabel"), QString("- -"));

    QTemporaryDir dir;
    const QString path = dir.filePath("valve.jpeg");
    const keldratest::Bytes bytes = keldratest::samplePictureFile({});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    // Closed first, so that the loader finds the complete file.
    file.close();
    Orlune::AudioPicture picture;
    ASSERT_TRUE(Orlune::AudioPubicFunc::loadPictureFile(path, &picture));

    dock.updatePictureInfo(&picture);
    // The name is shown without its suffix, while the path further down keeps it.
    EXPECT_EQ(value(dock, "nameValueLabel"), QString("valve"));
    EXPECT_EQ(value(dock, "resolutionValueLabel"),
              QString::fromUtf8("%1 \u00d7 %2").arg(keldratest::SampleFacts::displayWidth).arg(keldratest::SampleFacts::displayHeight));
    EXPECT_EQ(value(dock, "memorySizeValueLabel"), Orlune::fileSizeText(std::int64_t(bytes.size())));
    // Fixes the unit without relying on fileSizeText(), which supplies both sides of the
    // comparison above.
    EXPECT_TRUE(value(dock, "memorySizeValueLabel").endsWith(bytes.size() >= 1000000 ? " MB" : " KB"));
    EXPECT_EQ(value(dock, "captureTimeValueLabel"),
              QDateTime(QDate(2024, 5, 17), QTime(9, 30)).toString("yyyy/MM/dd hh:mm:ss"));
    EXPECT_EQ(value(dock, "filePathValueLabel"), path);

    QSignalSpy close(&dock, &PictureInfoDockWidget::signalCloseDock);
    dock.findChild<QPushButton *>("closeButton")->click();
    EXPECT_EQ(close.count(), 1);
}

TEST(ExpandButton, ReportsTheStateItIsAboutToTake)
{
    Orlune::CIconToolButtonEx button;
    EXPECT_EQ(button.toolTip(), QString("PackUpH3S1B9OO"));
    QList<bool> seen;
    QString tipSeen;
    // The handler runs inside click(), so the tip it reads is the one shown at the moment the
    // signal is sent.
    QObject::connect(&button, &Orlune::CIconToolButtonEx::signalBtnClicked, [&](bool expanded) {
        seen << expanded;
        tipSeen = button.toolTip();
    });
    button.click();
    EXPECT_EQ(tipSeen, QString("PackUpH3S1B9OO")) << "the receiver sees the old look";
    // The look changes after the signal has gone out. The button starts expanded, so the first
    // click reports false and the second true.
    EXPECT_EQ(button.toolTip(), QString("Expand"));
    button.click();
    EXPECT_EQ(seen, QList<bool>({false, true}));
    EXPECT_EQ(button.toolTip(), QString("PackUpH3S1B9OO"));
}
