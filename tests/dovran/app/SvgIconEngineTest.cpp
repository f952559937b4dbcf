// The SVG icon engine against Qt's own (the engine QIcon::addFile picks for an .svg file): every
// pixmap, size and painted picture must be the same, pixel for pixel.
#include "dovran/app/SvgIconEngine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

using Orlune::SvgIconEngine;

namespace {

// A wide picture (keeps its aspect ratio in a square), a square one in another colour with a
// half-transparent stroke, and a file that is no SVG at all.
const char kWide[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="18" viewBox="0 0 30 18">
<rect x="1" y="1" width="28" height="16" rx="3" fill="#2f8fdf"/><circle cx="15" cy="9" r="5" fill="#ffffff"/></svg>)";
// Without a viewBox the picture size comes from width and height alone.
const char kSquare[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24">
<path d="M4 12 L10 18 L20 6" stroke="#e0a020" stroke-opacity="0.6" stroke-width="3" fill="none"/></svg>)";
const char kBroken[] = "not an svg picture";

// One file given to an icon for one mode and state.
struct Entry
{
    const char *file;
    QIcon::Mode mode;
    QIcon::State state;
};

struct Row
{
    const char *name;
    std::vector<Entry> entries;
    // Qt's engine reads the files when they are added and is null without a readable one; ours
    // reads nothing then and is not null (both draw nothing).
    bool readableFile = true;
};

// Builds the same icon twice from a Row, once with Qt's engine and once with SvgIconEngine, from
// picture files in a temporary folder that goes away with the fixture. painted() turns either icon
// into an image that can be compared.
class SvgIconEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("wide.svg", kWide);
        write("square.svg", kSquare);
        write("broken.svg", kBroken);
    }
    void write(const char *name, const char *text)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QIcon qtIcon(const Row &row) const
    {
        QIcon icon;
        // An empty QSize ties the file to no particular size. Both builders add the entries in the
        // same order, so a difference must come from the engine.
        for (const Entry &entry : row.entries)
            icon.addFile(dir.filePath(entry.file), QSize(), entry.mode, entry.state);
        return icon;
    }
    QIcon ownIcon(const Row &row) const
    {
        auto *engine = new SvgIconEngine;
        for (const Entry &entry : row.entries)
            engine->addFile(dir.filePath(entry.file), QSize(), entry.mode, entry.state);
        // QIcon takes ownership of the engine.
        return QIcon(engine);
    }
    static QImage painted(const QIcon &icon, const QRect &rect, QIcon::Mode mode, QIcon::State state)
    {
        // The opaque grey ground makes the half-transparent stroke blend, so a wrong alpha shows
        // in the pixels.
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        icon.paint(&painter, rect, Qt::AlignCenter, mode, state);
        return image;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SvgIconEngineTest, DrawsWhatQtsEngineDrawsInEveryModeStateAndSize)
{
    // Asking for a mode and state without a file of their own makes the engine fall back on
    // another entry; the rows vary which entries there are to choose from.
    const Row rows[] = {
        {"one file", {{"wide.svg", QIcon::Normal, QIcon::Off}}},
        {"one square file", {{"square.svg", QIcon::Normal, QIcon::Off}}},
        {"a file per state", {{"wide.svg", QIcon::Normal, QIcon::Off}, {"square.svg", QIcon::Selected, QIcon::On}}},
        {"a disabled file", {{"square.svg", QIcon::Normal, QIcon::Off}, {"wide.svg", QIcon::Disabled, QIcon::Off}}},
        {"only an active file", {{"wide.svg", QIcon::Active, QIcon::On}}},
        {"a broken file beside a good one",
         {{"broken.svg", QIcon::Normal, QIcon::Off}, {"square.svg", QIcon::Active, QIcon::Off}}},
        {"only a broken file", {{"broken.svg", QIcon::Normal, QIcon::Off}}, false},
    };
    // Square, smaller, flat, tall and empty. The wide picture is 30 x 18, so in 24 x 24 it gets a
    // height of about 24 * 18 / 30 = 14.
    const QSize sizes[] = {{24, 24}, {16, 16}, {40, 12}, {7, 31}, {0, 0}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const QIcon::State states[] = {QIcon::Off, QIcon::On};
    for (const Row &row : rows) {
        const QIcon qt = qtIcon(row);
        // Both icons serve the 5 * 4 * 2 = 40 combinations of a row, so a picture kept from one of
        // them must not appear for another.
        const QIcon own = ownIcon(row);
        // Only the last row expects ours to be not null whatever Qt's is; in the other rows both
        // must agree.
        EXPECT_EQ(own.isNull(), row.readableFile && qt.isNull()) << row.name;
        for (const QSize &size : sizes)
            for (QIcon::Mode mode : modes)
                for (QIcon::State state : states) {
                    const std::string where = std::string(row.name) + " at " + std::to_string(size.width()) + "x"
                        + std::to_string(size.height()) + " mode " + std::to_string(mode) + " state "
                        + std::to_string(state);
                    EXPECT_EQ(own.actualSize(size, mode, state), qt.actualSize(size, mode, state)) << where;
                    const QPixmap ownPixmap = own.pixmap(size, mode, state);
                    const QPixmap qtPixmap = qt.pixmap(size, mode, state);
                    // Checked apart from the pixels, so a null pixmap on one side is reported as
                    // such.
                    EXPECT_EQ(ownPixmap.isNull(), qtPixmap.isNull()) << where;
                    EXPECT_EQ(ownPixmap.toImage(), qtPixmap.toImage()) << where;
                    // Off the origin, so a picture drawn at the wrong place differs too. The 40 x
                    // 12 size would reach x = 43 and is cut at the image's edge, 40.
                    const QRect rect(QPoint(3, 5), size);
                    EXPECT_EQ(painted(own, rect, mode, state), painted(qt, rect, mode, state)) << where;
                }
    }
}

TEST_F(SvgIconEngineTest, ReadsNoFileUntilDrawnAndAFileAddedLaterReplacesTheDrawnOne)
{
    // SetUp() does not write this name, so the file is missing while the icon is made.
    const QString file = dir.filePath("later.svg");
    QIcon icon = SvgIconEngine::icon(file);
    EXPECT_FALSE(icon.isNull()) << "made without reading the file";
    EXPECT_TRUE(icon.pixmap(24, 24).isNull()) << "nothing to draw yet";
    write("later.svg", kSquare);
    // The failed attempt before must not be remembered: the same icon object now finds the file.
    EXPECT_EQ(icon.pixmap(24, 24).toImage(), QIcon(dir.filePath("square.svg")).pixmap(24, 24).toImage());

    // Taken before the copy changes, to compare with at the end.
    const QImage square = icon.pixmap(24, 24).toImage();
    // The copy shares its data with icon until addFile() detaches it; the new file then replaces
    // the one with the same mode and state in the copy only.
    QIcon copy = icon;
    copy.addFile(dir.filePath("wide.svg"), QSize(), QIcon::Normal, QIcon::Off);
    EXPECT_EQ(copy.pixmap(24, 24).toImage(), QIcon(dir.filePath("wide.svg")).pixmap(24, 24).toImage())
        << "the cached picture of the file before is not shown";
    EXPECT_EQ(icon.pixmap(24, 24).toImage(), square) << "the copy was detached";
}
