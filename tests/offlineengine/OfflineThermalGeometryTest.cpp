// Temperature-rule geometry: the worked examples, polygons and ellipses against a numpy float32
// oracle (rule_geometry_oracle.py), the list capacity, coordinate normalisation and the object area.

#include "OfflineImageInternal.h"
#include "OfflineTestSupport.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

using namespace offlinetest;

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// A rule whose normalised points equal pixels on a 1000 x 1000 image.
OFFLINE_TEMP_RULE rule(uint8_t region, const Pixels &points, uint8_t enable = 1)
{
    OFFLINE_TEMP_RULE r{};
    r.enable = enable;
    r.region_type = region;
    // The count is the full number of points given, while the loop stores at most ten.
    r.point_count = uint32_t(points.size());
    for (std::size_t i = 0; i < points.size() && i < 10; ++i)
        r.points[i] = OFFLINE_POINT{uint16_t(points[i].first), uint16_t(points[i].second)};
    return r;
}

// The two lists run in parallel: offsets[k] belongs to pixels[k].
struct Result {
    int32_t code;
    Pixels pixels;
    std::vector<uint32_t> offsets;
};

Result coordinates(const OFFLINE_TEMP_RULE &r, uint32_t width = 1000, uint32_t height = 1000)
{
    // Room for 4096 pixels must cover every shape passed in; the largest random polygon spans at
    // most 60 x 60 = 3600. The fill differs from 0xFFFFFFFF, which marks a pixel outside the
    // frame, so an offset that was never written stands out.
    std::vector<uint32_t> offsets(4096, 0xEEEEEEEE);
    std::vector<OFFLINE_RULE_PIXEL> points(4096);
    OFFLINE_RULE_COORD_PARAM param{width, height, {0, offsets.data(), points.data()}};
    Result result;
    result.code = Offline_Get_Rule_Coordinate(&r, &param);
    // The count starts at 0 in the parameter, so a rule refused before any pixel is stored gives
    // empty lists.
    for (uint32_t k = 0; k < param.pixels.count; ++k) {
        result.pixels.emplace_back(points[k].x, points[k].y);
        result.offsets.push_back(offsets[k]);
    }
    return result;
}

TEST(OfflineThermalGeometry, WorkedExamples)
{
    // The line steps along x and rounds y to the nearest row: x = 5 gives 1.5 and lands on row 2,
    // x = 8 gives 2.4 and stays on row 2. The end point (10, 3) is not listed.
    const Result line = coordinates(rule(2, {{0, 0}, {10, 3}}));
    EXPECT_EQ(line.code, 1);
    EXPECT_EQ(line.pixels, (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}));
    // Offsets are in bytes, two per pixel and 2000 per row at this width, so (9, 3) is at 6018.
    for (std::size_t k = 0; k < line.pixels.size(); ++k)
        EXPECT_EQ(line.offsets[k], uint32_t(line.pixels[k].second * 2000 + 2 * line.pixels[k].first));
    // Pixels come in rising x whichever end is given first, and the end with the larger x is the
    // one left out.
    EXPECT_EQ(coordinates(rule(2, {{10, 5}, {4, 5}})).pixels, (Pixels{{4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}));
    // A line without length is accepted and lists nothing, unlike a refused rule, which returns
    // -1.
    const Result same = coordinates(rule(2, {{7, 7}, {7, 7}}));
    EXPECT_EQ(same.code, 1);
    EXPECT_TRUE(same.pixels.empty());
    // The left and top edges are left out while the right and bottom ones belong to the shape: x
    // runs from 3 to 5 and y from 3 to 4.
    EXPECT_EQ(coordinates(rule(1, {{2, 2}, {5, 2}, {5, 4}, {2, 4}})).pixels,
              (Pixels{{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}}));
    // The first point is the centre. The horizontal radius is the y of the second point, here 2,
    // and the vertical radius is the x of the third, here 1.
    EXPECT_EQ(coordinates(rule(5, {{10, 10}, {0, 2}, {1, 0}})).pixels,
              (Pixels{{10, 9}, {8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}, {10, 11}}));
    EXPECT_EQ(coordinates(rule(0, {{5, 6}})).pixels, (Pixels{{5, 6}}));

    // Normalised x on a 640-wide image: 500 -> 320, 999 -> 639, 1000 -> 640 (one past the frame).
    const Result edge = coordinates(rule(0, {{1000, 0}}), 640, 480);
    EXPECT_EQ(edge.pixels, (Pixels{{640, 0}}));
    EXPECT_EQ(edge.offsets[0], 0xFFFFFFFFu) << "a pixel outside the frame has no offset";
    EXPECT_EQ(coordinates(rule(0, {{500, 0}}), 640, 480).pixels, (Pixels{{320, 0}}));
    EXPECT_EQ(coordinates(rule(0, {{999, 0}}), 640, 480).pixels, (Pixels{{639, 0}}));
}

TEST(OfflineThermalGeometry, RefusedRules)
{
    const struct {
        const char *name;
        OFFLINE_TEMP_RULE r;
        int32_t code;
    } cases[] = {
        {"disabled", rule(0, {{1, 1}}, 0), -1},
        {"no point", rule(0, {}), -1},
        {"eleven points", [] {
             // Only three points are filled in, so the refusal has to come from the count alone.
             // The next case shows that ten is still accepted.
             OFFLINE_TEMP_RULE r = rule(1, {{1, 1}, {2, 1}, {2, 2}});
             r.point_count = 11;
             return r;
         }(), -1},
        {"ten points", rule(1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}, {9, 1}}), 1},
        {"ellipse of two points", rule(5, {{10, 10}, {0, 2}}), -1},
        {"region type 6", rule(6, {{1, 1}}), -1},
    };
    for (const auto &c : cases) {
        const Result r = coordinates(c.r);
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    EXPECT_EQ(Offline_Get_Rule_Coordinate(nullptr, nullptr), -1);
}

// Polygons and ellipses of a fixed random set against the numpy float32 oracle.
TEST(OfflineThermalGeometry, ShapesAgreeWithTheNumpyOracle)
{
    constexpr uint32_t kSeed = 1717;
    SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
    // A small generator of its own keeps the shapes reproducible from the seed. Unsigned overflow
    // wraps by definition, and the low 8 bits are dropped because they repeat soonest in this kind
    // of generator. Results lie in 0 to range - 1.
    uint32_t state = kSeed;
    const auto next = [&](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(range));
    };
    std::ostringstream input;
    std::vector<OFFLINE_TEMP_RULE> rules;
    for (int i = 0; i < 24; ++i) {
        // Every third shape is an ellipse, giving 8 ellipses and 16 polygons out of 24.
        if (i % 3 == 2) {
            // Centres are at least 20 and radii at most 15, so no ellipse reaches a negative
            // coordinate.
            const int cx = 20 + next(40), cy = 20 + next(40), a = 1 + next(15), b = 1 + next(15);
            rules.push_back(rule(5, {{cx, cy}, {0, a}, {b, 0}}));
            input << "ellipse " << cx << " " << cy << " " << a << " " << b << "\n";
        } else {
            Pixels points;
            input << "polygon";
            // Between 3 and 10 points, which stays within the ten a rule accepts.
            const int n = 3 + next(8);
            for (int k = 0; k < n; ++k) {
                points.emplace_back(next(60), next(60));
                input << " " << points.back().first << " " << points.back().second;
            }
            input << "\n";
            // Region types 1 and 4 are both checked against the same polygon oracle.
            rules.push_back(rule(i % 2 ? 4 : 1, points));
        }
    }
    const std::string inputPath = keldratest::worldRoot() + "/shapes.txt";
    FILE *file = std::fopen(inputPath.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(input.str().c_str(), file);
    // Closed before the command starts, so the buffered text is in the file when the oracle reads
    // it.
    std::fclose(file);
    const std::string command = "/usr/bin/python3 '" + keldratest::sourceDir() +
                                "/tests/offlineengine/rule_geometry_oracle.py' < '" + inputPath + "'";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char chunk[4096];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        printed.append(chunk, got);
    // A script that fails to start or ends with an error stops the test here, before its output is
    // parsed.
    ASSERT_EQ(pclose(pipe), 0);
    std::istringstream lines(printed);
    // The oracle prints one line per shape in input order, so the rules are walked in the order
    // they were written. An empty line stands for a shape without pixels.
    for (const OFFLINE_TEMP_RULE &r : rules) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        Pixels expected;
        std::istringstream words(line);
        std::string word;
        // Each word has the form x,y. For "12,7" the first stoi stops at the comma and gives 12,
        // and the second reads the rest and gives 7.
        while (words >> word)
            expected.emplace_back(std::stoi(word), std::stoi(word.substr(word.find(',') + 1)));
        const Result got = coordinates(r);
        EXPECT_EQ(got.code, 1);
        EXPECT_EQ(got.pixels, expected) << line;
    }
}

TEST(OfflineThermalGeometry, NeverWritesPastTheShapesRoom)
{
    const OFFLINE_TEMP_RULE square = rule(1, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // The room is the bounding rectangle with both ends included, 5 x 5 = 25. It is an upper
    // bound, since the square itself covers only 16 pixels.
    EXPECT_EQ(offlineimage::rulePixelRoom(square, 1000, 1000), 25);
    std::vector<uint32_t> offsets(3);
    std::vector<OFFLINE_RULE_PIXEL> points(3);
    OFFLINE_RULE_PIXEL_LIST list{0, offsets.data(), points.data()};
    // The vectors hold exactly the 3 entries announced as capacity. The call has to stop there,
    // report failure and leave the count at what was stored.
    EXPECT_EQ(offlineimage::ruleCoordinates(square, 1000, 1000, list, 3), -1) << "16 pixels do not fit 3";
    EXPECT_EQ(list.count, 3u);
}

// The even-odd rule pixel by pixel in exact integer arithmetic: pixel (px, py) lies right of the
// crossing of edge (a, b) when (px - xa)(yb - ya) and (py - ya)(xb - xa) compare as yb - ya signs.
bool insideByEvenOdd(const Pixels &polygon, int64_t px, int64_t py)
{
    bool odd = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const int64_t xi = polygon[i].first, yi = polygon[i].second;
        const int64_t xj = polygon[j].first, yj = polygon[j].second;
        // An edge counts only for rows below its upper end, down to and including its lower end.
        // Horizontal edges therefore never count, and a vertex where the outline passes through a
        // row is counted once. A pixel left of both ends cannot lie right of the crossing.
        if (!((yi < py && py <= yj) || (yj < py && py <= yi)) || px < std::min(xi, xj))
            continue;
        // Cross-multiplying avoids a division and its rounding. The comparison turns round when yj
        // - yi is negative. It is strict, so a pixel exactly on the crossing is not past it: for a
        // left edge at x = 2, pixel 2 stays outside and pixel 3 is inside.
        const int64_t left = (px - xi) * (yj - yi), right = (py - yi) * (xj - xi);
        if (yj > yi ? left > right : left < right)
            odd = !odd;
    }
    return odd;
}

// Polygon rules are listed row by row in runs; every pixel of the bounding rectangle tested on its
// own must give the same list, in the same order, with the same offsets.
TEST(OfflineThermalGeometry, PolygonRunsMatchThePixelByPixelRule)
{
    const struct {
        const char *name;
        uint8_t region;
        Pixels points; // normalised
        uint32_t width, height;
    } cases[] = {
        {"one point", 1, {{5, 5}}, 1000, 1000},
        {"all points equal", 4, {{7, 7}, {7, 7}, {7, 7}}, 1000, 1000},
        {"two points", 4, {{2, 3}, {40, 30}}, 1000, 1000},
        {"collinear", 4, {{0, 0}, {10, 10}, {20, 20}}, 1000, 1000},
        {"flat", 1, {{3, 9}, {30, 9}, {30, 9}, {3, 9}}, 1000, 1000},
        {"rectangle", 1, {{2, 2}, {50, 2}, {50, 40}, {2, 40}}, 1000, 1000},
        {"rectangle given backwards", 1, {{50, 40}, {50, 2}, {2, 2}, {2, 40}}, 1000, 1000},
        {"whole frame, clamped at the edges", 1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 64, 48},
        {"past the right and bottom edges", 4, {{900, 950}, {1000, 800}, {1000, 1000}}, 64, 48},
        {"corner pixels", 4, {{0, 0}, {999, 0}, {999, 999}, {0, 999}}, 30, 20},
        {"triangle", 4, {{10, 0}, {41, 37}, {0, 23}}, 1000, 1000},
        {"concave U", 4, {{0, 0}, {10, 0}, {10, 30}, {30, 30}, {30, 0}, {40, 0}, {40, 40}, {0, 40}}, 1000, 1000},
        {"concave star", 4, {{20, 0}, {25, 15}, {40, 15}, {28, 24}, {33, 40}, {20, 30}, {7, 40}, {12, 24}, {0, 15}, {15, 15}},
         1000, 1000},
        {"self-crossing bow tie", 4, {{0, 0}, {30, 20}, {30, 0}, {0, 20}}, 1000, 1000},
        {"spikes meeting on one row", 4, {{0, 10}, {10, 0}, {20, 10}, {30, 0}, {40, 10}, {40, 20}, {0, 20}}, 1000, 1000},
        {"steep and shallow", 4, {{0, 0}, {1, 37}, {45, 38}}, 1000, 1000},
        {"scaled onto a camera frame", 1, {{250, 250}, {750, 250}, {750, 750}, {250, 750}}, 64, 51},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OFFLINE_TEMP_RULE r = rule(c.region, c.points);
        // The buffers get exactly the room computed for the rule, so this also checks that the
        // room is enough for each shape.
        const int64_t room = offlineimage::rulePixelRoom(r, c.width, c.height);
        const auto size = static_cast<std::size_t>(room);
        std::vector<uint32_t> offsets(size, 0xEEEEEEEE);
        std::vector<OFFLINE_RULE_PIXEL> points(size);
        OFFLINE_RULE_PIXEL_LIST list{0, offsets.data(), points.data()};
        ASSERT_EQ(offlineimage::ruleCoordinates(r, c.width, c.height, list, room), 1);

        Pixels polygon;
        // Scales as the rule code is expected to, multiplying before dividing: 999 on a width of
        // 30 gives 29. The limit is the width and not width - 1, so 1000 on a width of 64 gives
        // 64, one past the frame.
        for (const auto &point : c.points)
            polygon.emplace_back(std::min<int64_t>(point.first * int64_t(c.width) / 1000, c.width),
                                 std::min<int64_t>(point.second * int64_t(c.height) / 1000, c.height));
        Pixels expected;
        std::vector<uint32_t> expectedOffsets;
        // Pairs compare by x first, so the default order finds the x range, while the y range
        // needs its own comparison.
        const auto [minX, maxX] = std::minmax_element(polygon.begin(), polygon.end());
        const auto [minY, maxY] = std::minmax_element(polygon.begin(), polygon.end(),
                                                      [](const auto &a, const auto &b) { return a.second < b.second; });
        // Rows on the outside and x on the inside reproduce the required order of the list.
        for (int y = minY->second; y <= maxY->second; ++y)
            for (int x = minX->first; x <= maxX->first; ++x)
                if (insideByEvenOdd(polygon, x, y)) {
                    expected.emplace_back(x, y);
                    // Pixels past the right or bottom edge stay in the list but get the marker
                    // instead of an offset. Inside, (3, 2) on a width of 64 is at 2 * 128 + 6 =
                    // 262.
                    const bool inFrame = x < int(c.width) && y < int(c.height);
                    expectedOffsets.push_back(inFrame ? uint32_t(y * 2 * c.width + 2 * x) : 0xFFFFFFFFu);
                }
        Pixels got;
        for (uint32_t k = 0; k < list.count; ++k)
            got.emplace_back(points[k].x, points[k].y);
        EXPECT_EQ(got, expected);
        // Only the first count entries are compared, since the rest of the buffer still holds the
        // fill value.
        EXPECT_EQ(std::vector<uint32_t>(offsets.begin(), offsets.begin() + list.count), expectedOffsets);
    }
}

TEST(OfflineThermalGeometry, NormalisationOfRulePoints)
{
    OFFLINE_POINT p{500, 1000};
    // Mode 0 goes from normalised units to pixels and ends at the last pixel, 639, whereas the
    // rule coordinates above can reach 640.
    ASSERT_EQ(off_coord_normal_raw_point(&p, 640, 640, 0), 0);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 639);
    p = OFFLINE_POINT{320, 639};
    // Mode 1 goes back. 320 * 1000 / 639 is 500.78 and gives 501, so 500 does not survive the
    // round trip.
    ASSERT_EQ(off_coord_normal_raw_point(&p, 640, 640, 1), 0);
    EXPECT_EQ(p.x, 501);
    EXPECT_EQ(p.y, 1000);
    captureLog([&] {
        // A width of 1 and a null pointer both give 32, while an unknown mode gives -1.
        EXPECT_EQ(off_coord_normal_raw_point(&p, 1, 480, 0), 32);
        EXPECT_EQ(off_coord_normal_raw_point(&p, 640, 480, 2), -1);
        EXPECT_EQ(off_coord_normalization_raw_trans(nullptr, 640, 480, 0), 32);
    });
}

TEST(OfflineThermalGeometry, ObjectArea)
{
    OFFLINE_OBJECT_AREA_PARAM param{17, 19.0f, 2.0f, 100};
    // An area cannot be negative, so -1 shows whether the call stored a result.
    float area = -1.0f;
    EXPECT_EQ(Offline_Pic_Cal_Object_Area(&param, &area), 0);
    EXPECT_FLOAT_EQ(area, 320.22162f);
    // With a focus distance of 0 the call still returns 0. Only the untouched output tells a
    // caller that no area was computed.
    param.focus_distance = 0.0f;
    area = -1.0f;
    captureLog([&] { EXPECT_EQ(Offline_Pic_Cal_Object_Area(&param, &area), 0); });
    EXPECT_EQ(area, -1.0f) << "left unchanged";
}

} // namespace
