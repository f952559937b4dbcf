// The engine's constant tables against the array data as the camera maker publishes it
// (tests/engines/data/imaging_array_tables.txt, the published text kept word for word): every
// microphone position, and the spectral correction at each of its measured rows and within its
// published range. The numpy imaging reference reads the engine's own table source, so a slip in
// transcribing the tables would pass every reference test; this test reads the published text.

#include "engines/imaging/dcaccam_tables.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Published {
    std::vector<dcaccam::MicPosition> mics64, mics136;
    struct Row {
        int bin;
        float value64, value136;
    };
    std::vector<Row> correctionRows;
    float lowest = 0, highest = 0;
};

std::string between(const std::string &text, const std::string &from, const std::string &to)
{
    const std::size_t begin = text.find(from);
    const std::size_t end = text.find(to, begin == std::string::npos ? 0 : begin);
    if (begin == std::string::npos || end == std::string::npos)
        return std::string();
    return text.substr(begin + from.size(), end - begin - from.size());
}

// "index: x, y" items in order; an index out of sequence leaves the list short.
std::vector<dcaccam::MicPosition> positions(const std::string &text)
{
    static const std::regex item(R"((\d+): (-?[0-9.]+), (-?[0-9.]+))");
    std::vector<dcaccam::MicPosition> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it) {
        if (std::stoul((*it)[1]) != found.size())
            break;
        found.push_back({std::strtof((*it)[2].str().c_str(), nullptr), std::strtof((*it)[3].str().c_str(), nullptr)});
    }
    return found;
}

Published readPublished()
{
    std::ifstream file(keldratest::sourceDir() + "/tests/engines/data/imaging_array_tables.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Published p;
    p.mics64 = positions(between(text, "64-microphone array:", "136-microphone array:"));
    p.mics136 = positions(between(text, "136-microphone array:", "Spectral correction"));
    const std::string rows = text.substr(std::min(text.size(), text.find("Telling rows")));
    static const std::regex row(R"((\d+): (-?[0-9.]+), (-?[0-9.]+)[;.])");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
        p.correctionRows.push_back({std::stoi((*it)[1]), std::strtof((*it)[2].str().c_str(), nullptr),
                                    std::strtof((*it)[3].str().c_str(), nullptr)});
    static const std::regex range(R"(Values lie between (-?[0-9.]+) and \+?(-?[0-9.]+)\.)");
    std::smatch bounds;
    if (std::regex_search(text, bounds, range)) {
        p.lowest = std::strtof(bounds[1].str().c_str(), nullptr);
        p.highest = std::strtof(bounds[2].str().c_str(), nullptr);
    }
    return p;
}

} // namespace

TEST(ImagingTables, MicrophonePositionsAreThePublishedOnes)
{
    const Published published = readPublished();
    ASSERT_EQ(published.mics64.size(), 64u);
    ASSERT_EQ(published.mics136.size(), 136u);
    const struct {
        const dcaccam::MicPosition *engine;
        const std::vector<dcaccam::MicPosition> &expected;
    } arrays[] = {{dcaccam::kMics64, published.mics64}, {dcaccam::kMics136, published.mics136}};
    for (const auto &array : arrays)
        for (std::size_t m = 0; m < array.expected.size(); ++m) {
            SCOPED_TRACE(std::to_string(array.expected.size()) + " microphones, channel " + std::to_string(m));
            EXPECT_EQ(array.engine[m].x, array.expected[m].x);
            EXPECT_EQ(array.engine[m].y, array.expected[m].y);
        }
}

TEST(ImagingTables, SpectralCorrectionPassesThePublishedRowsAndStaysInItsRange)
{
    const Published published = readPublished();
    ASSERT_EQ(published.correctionRows.size(), 11u);
    for (const Published::Row &row : published.correctionRows) {
        SCOPED_TRACE("bin " + std::to_string(row.bin));
        EXPECT_EQ(dcaccam::kCorrection64[row.bin], row.value64);
        EXPECT_EQ(dcaccam::kCorrection136[row.bin], row.value136);
    }
    ASSERT_LT(published.lowest, published.highest);
    for (const float *table : {dcaccam::kCorrection64, dcaccam::kCorrection136}) {
        const auto [low, high] = std::minmax_element(table, table + 4096);
        EXPECT_GE(*low, published.lowest);
        EXPECT_LE(*high, published.highest);
    }
}
