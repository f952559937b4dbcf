/*
 * Turns a temperature rule, whose points are normalised to 0 to 1000, into the list of frame
 * pixels it covers, and computes an object's area from a pixel count. Offline_Get_Rule_Coordinate
 * first derives an upper bound of entries from the shape, then ruleCoordinates scales the points
 * and hands them to the point, line, polygon or ellipse routine. These routines write through a
 * PixelSink, which stops at that bound. The bound and the drawing scale points in the same way and
 * must be changed together.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Offset stored for a pixel outside the frame. Real offsets are even, as they count two bytes per
// pixel, so this odd value cannot be mistaken for one.
constexpr uint32_t kOutsideFrame = 0xFFFFFFFFu;

// The rule's points in pixels; slots past the count read as (0, 0).
struct RulePolygon {
    // The drawing routines rely on this being 1 to 12, while the exported polygon test limits it
    // through edgeCount.
    uint32_t count;
    int32_t x[12];
    int32_t y[12];
};

// The pixel list of one rule with its capacity: appending past it fails.
class PixelSink
{
public:
    // Keeps a reference to the caller's list and uses its count as the write cursor, so clear has
    // to run before the first append.
    PixelSink(OFFLINE_RULE_PIXEL_LIST &list, uint32_t width, uint32_t height, int64_t capacity)
        : m_list(list), m_width(width), m_height(height), m_capacity(capacity)
    {
    }
    void clear() { m_list.count = 0; }
    // Adds one pixel with its byte offset, or returns false and leaves the list unchanged when it
    // is full.
    bool append(int64_t x, int64_t y)
    {
        if (int64_t(m_list.count) >= m_capacity)
            return false;
        const uint32_t k = m_list.count++;
        m_list.points[k] = OFFLINE_RULE_PIXEL{int32_t(x), int32_t(y)};
        // A pixel outside the frame has no offset in it.
        const bool inside = x >= 0 && y >= 0 && x < int64_t(m_width) && y < int64_t(m_height);
        // Two bytes per pixel, row by row: at width 640, pixel (10, 2) has offset 2 x 1280 + 20 =
        // 2580.
        m_list.offsets[k] = inside ? uint32_t(y * 2 * int64_t(m_width) + 2 * x) : kOutsideFrame;
        return true;
    }
    // Pixels first .. last of row y, as many as fit: false when not all of them did.
    bool appendRun(int64_t y, int64_t first, int64_t last)
    {
        const int64_t wanted = last - first + 1;
        // With 3 entries left and a run of 5, the first 3 pixels are stored and counted, and the
        // method then reports false.
        const int64_t written = std::min(wanted, m_capacity - int64_t(m_list.count));
        const uint32_t start = m_list.count;
        OFFLINE_RULE_PIXEL *points = m_list.points + start;
        uint32_t *offsets = m_list.offsets + start;
        // Row test and row offset are the same for the whole run, so they are worked out once
        // outside the loop.
        const bool rowInside = y >= 0 && y < int64_t(m_height);
        const int64_t rowOffset = y * 2 * int64_t(m_width);
        for (int64_t i = 0; i < written; ++i) {
            const int64_t x = first + i;
            points[i] = OFFLINE_RULE_PIXEL{int32_t(x), int32_t(y)};
            const bool inside = rowInside && x >= 0 && x < int64_t(m_width);
            offsets[i] = inside ? uint32_t(rowOffset + 2 * x) : kOutsideFrame;
        }
        m_list.count = start + uint32_t(written);
        return written == wanted;
    }

private:
    OFFLINE_RULE_PIXEL_LIST &m_list;
    uint32_t m_width;
    uint32_t m_height;
    int64_t m_capacity;
};

// Scales a normalised coordinate and cuts off the fraction: 333 of 640 gives 213.12, so 213. The
// product is formed in 64 bits so it cannot overflow.
int32_t toPixel(uint16_t normalised, uint32_t size)
{
    const int64_t v = int64_t(std::trunc(double(uint64_t(normalised) * size) * 0.001));
    // The upper limit is size itself, not size - 1. A coordinate of 1000 thus lands one past the
    // last column or row, and such a pixel gets the kOutsideFrame offset.
    return int32_t(std::clamp<int64_t>(v, 0, size));
}

// Like the other shape routines, returns 1 on success and -1 when the list is full.
int pointRule(const RulePolygon &p, PixelSink &sink)
{
    OFFLINE_LOG_DEBUG("point ruler :(x,y) = (%d,%d)\n", p.x[0], p.y[0]);
    sink.clear();
    return sink.append(p.x[0], p.y[0]) ? 1 : -1;
}

// Halves go upward for negative values too: 2.5 becomes 3 and -2.5 becomes -2, where std::round
// would give -3.
double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// Writes as many pixels as the longer axis spans and leaves out the end with the larger coordinate
// on that axis. A vertical line from row 3 to row 7 covers rows 3 to 6, and two equal points give
// an empty list with status 1. rulePixelRoom counts on this.
int lineRule(const RulePolygon &p, PixelSink &sink)
{
    const int64_t x1 = p.x[0], y1 = p.y[0], x2 = p.x[1], y2 = p.y[1];
    OFFLINE_LOG_DEBUG("line ruler :(x1,y1) = (%d,%d)  (x2,y2) = (%d, %d)\n", int(x1), int(y1), int(x2), int(y2));
    sink.clear();
    if (x1 == x2) {
        for (int64_t k = 0; k < std::llabs(y1 - y2); ++k)
            if (!sink.append(x1, std::min(y1, y2) + k))
                return -1;
        return 1;
    }
    if (y1 == y2) {
        for (int64_t k = 0; k < std::llabs(x1 - x2); ++k)
            if (!sink.append(std::min(x1, x2) + k, y1))
                return -1;
        return 1;
    }
    // Oblique: A x + B y + K = 0, walked along the longer axis.
    const int64_t a = y1 - y2, b = x2 - x1, k = x1 * y2 - x2 * y1;
    // Stepping along the longer axis gives one pixel per step without gaps and a divisor that is
    // not zero. From (0, 0) to (4, 2), a = -2, b = 4 and k = 0, which yields (0, 0), (1, 1), (2,
    // 1), (3, 2).
    if (std::llabs(b) > std::llabs(a)) {
        for (int64_t i = 0; i < std::llabs(x1 - x2); ++i) {
            const int64_t x = std::min(x1, x2) + i;
            if (!sink.append(x, int64_t(roundHalfUp(-double(a * x + k) / double(b)))))
                return -1;
        }
    } else {
        // Steep lines and exact diagonals go row by row; a is not zero here because horizontal
        // lines were handled above.
        for (int64_t i = 0; i < std::llabs(y1 - y2); ++i) {
            const int64_t y = std::min(y1, y2) + i;
            if (!sink.append(int64_t(roundHalfUp(-double(b * y + k) / double(a))), y))
                return -1;
        }
    }
    return 1;
}

// The even-odd rule's edges: edge i runs from point i to point i - 1 (the last for i = 0). It
// crosses row py when one end lies strictly above it and the other on or below it, at x.
bool edgeCrossesRow(const RulePolygon &p, uint32_t i, uint32_t j, float py)
{
    const float yi = float(p.y[i]), yj = float(p.y[j]);
    // Because one end is strict and the other is not, a line passing through a corner at row 4 is
    // counted once there. A horizontal edge does not cross at all.
    return (yi < py && py <= yj) || (yj < py && py <= yi);
}

// Call only for an edge that crosses the row: then yi and yj differ and the division is defined.
// For (0, 0) to (4, 8), row 2 is crossed at x = 1.
float edgeCrossingX(const RulePolygon &p, uint32_t i, uint32_t j, float py)
{
    const float xi = float(p.x[i]), yi = float(p.y[i]);
    const float xj = float(p.x[j]), yj = float(p.y[j]);
    return xi + (py - yi) * (xj - xi) / (yj - yi);
}

// Keeps edge loops inside the 12-slot arrays whatever count the list holds. With a count of 0 the
// loops do not run, so the wrapped n - 1 is not used as an index.
uint32_t edgeCount(const RulePolygon &p)
{
    return std::min<uint32_t>(p.count, 12);
}

struct Bounds {
    int64_t minX, maxX, minY, maxY;
};

// Starts from point 0 and reads count slots without a limit of its own; ruleCoordinates has
// checked the count before.
Bounds boundsOf(const RulePolygon &p)
{
    Bounds b{p.x[0], p.x[0], p.y[0], p.y[0]};
    for (uint32_t i = 1; i < p.count; ++i) {
        b.minX = std::min<int64_t>(b.minX, p.x[i]);
        b.maxX = std::max<int64_t>(b.maxX, p.x[i]);
        b.minY = std::min<int64_t>(b.minY, p.y[i]);
        b.maxY = std::max<int64_t>(b.maxY, p.y[i]);
    }
    return b;
}

// Every pixel of the bounding rectangle put to the even-odd test on its own.
int polygonByPixel(const RulePolygon &p, const Bounds &b, PixelSink &sink)
{
    for (int64_t y = b.minY; y <= b.maxY; ++y)
        for (int64_t x = b.minX; x <= b.maxX; ++x) {
            const OFFLINE_RULE_PIXEL pixel{int32_t(x), int32_t(y)};
            uint8_t inside = 0;
            if (iva_tm_point_in_polygon(&pixel, &p, &inside) != 1)
                return -1;
            if (inside && !sink.append(x, y))
                return -1;
        }
    return 1;
}

// Row by row: an edge that crosses the row toggles every pixel from the first one the even-odd
// test would count for it (right of the crossing and not left of the edge's left end), so the
// pixels inside are the runs between the sorted first pixels, taken in pairs. Each crossing is
// computed as the pixel test computes it, so the two agree pixel for pixel.
int polygonByRuns(const RulePolygon &p, const Bounds &b, PixelSink &sink)
{
    const uint32_t n = edgeCount(p);
    // An edge adds at most one crossing per row, so 12 slots are enough.
    int64_t starts[12];
    for (int64_t y = b.minY; y <= b.maxY; ++y) {
        const float py = float(y);
        uint32_t crossings = 0;
        for (uint32_t i = 0, j = n - 1; i < n; j = i++) {
            if (!edgeCrossesRow(p, i, j, py))
                continue;
            // The pixel test asks for x strictly greater than the crossing, so crossings at 2.0
            // and at 2.5 both give 3 as the first pixel.
            const int64_t right = int64_t(std::floor(edgeCrossingX(p, i, j, py))) + 1;
            starts[crossings++] = std::max<int64_t>(std::min(p.x[i], p.x[j]), right);
        }
        std::sort(starts, starts + crossings);
        // For the rectangle from (2, 1) to (6, 4), row 2 has starts 3 and 7, so the run is 3 to 6.
        // The left column falls outside and the right one inside, just as in the pixel test.
        for (uint32_t k = 0; k < crossings; k += 2) {
            const int64_t first = std::max(starts[k], b.minX);
            // A start without a partner runs to the right bound.
            const int64_t last = std::min(k + 1 < crossings ? starts[k + 1] - 1 : b.maxX, b.maxX);
            // Two equal starts cancel each other and leave an empty run, which must not reach
            // appendRun.
            if (first <= last && !sink.appendRun(y, first, last))
                return -1;
        }
    }
    return 1;
}

// Pixel coordinates from 2^24 on are not all exact in single precision, where the pixel test
// works; there only that test gives its own answers.
constexpr int64_t kExactFloatIntegers = int64_t(1) << 24;

int rectRule(const RulePolygon &p, PixelSink &sink)
{
    OFFLINE_LOG_DEBUG("rect ruler :pointNum = %d\n", p.count);
    const Bounds b = boundsOf(p);
    sink.clear();
    // Checking the maxima is enough, since toPixel does not return negative coordinates.
    const bool exact = b.maxX < kExactFloatIntegers && b.maxY < kExactFloatIntegers;
    const int status = exact ? polygonByRuns(p, b, sink) : polygonByPixel(p, b, sink);
    if (status == 1)
        OFFLINE_LOG_DEBUG("pre is over\n");
    return status;
}

// Point 0 is the centre, and points 1 and 2 give the semi-axes. A semi-axis of 0 makes the pixel
// test fail, and with it the whole rule.
int ellipseRule(const RulePolygon &p, PixelSink &sink)
{
    const int32_t cx = p.x[0], cy = p.y[0];
    // The semi-axis may sit in either coordinate of its point: (0, 30) and (30, 0) both give 30.
    // If both are set, y wins here and x wins for b.
    const int32_t a = p.y[1] != 0 ? p.y[1] : p.x[1];
    const int32_t b = p.x[2] != 0 ? p.x[2] : p.y[2];
    OFFLINE_LOG_DEBUG("ellipse ruler :pointNum = %d\n", p.count);
    sink.clear();
    // The box may reach beyond the frame; such pixels are still listed, with the outside offset.
    for (int64_t y = int64_t(cy) - b; y <= int64_t(cy) + b; ++y)
        for (int64_t x = int64_t(cx) - a; x <= int64_t(cx) + a; ++x) {
            const OFFLINE_RULE_PIXEL pixel{int32_t(x), int32_t(y)};
            uint8_t inside = 0;
            if (iva_tm_point_in_ellipse(&pixel, cx, cy, a, b, &inside) != 1)
                return -1;
            if (inside && !sink.append(x, y))
                return -1;
        }
    OFFLINE_LOG_DEBUG("pre is over\n");
    return 1;
}

} // namespace

// The list comes as an untyped pointer because RulePolygon is known only in this file; it must
// have exactly that layout.
int iva_tm_point_in_polygon(const OFFLINE_RULE_PIXEL *pixel, const void *polygonList, uint8_t *inside)
{
    const auto *polygon = static_cast<const RulePolygon *>(polygonList);
    if (!pixel || !polygon || !inside)
        return -1;
    const float px = float(pixel->x), py = float(pixel->y);
    const uint32_t n = edgeCount(*polygon);
    bool odd = false;
    for (uint32_t i = 0, j = n - 1; i < n; j = i++) {
        // The crossing test has to stand first, as it protects the division in edgeCrossingX. An
        // edge toggles the result when the pixel lies to the right of its crossing.
        if (edgeCrossesRow(*polygon, i, j, py) && (px >= float(polygon->x[i]) || px >= float(polygon->x[j])) &&
            px > edgeCrossingX(*polygon, i, j, py))
            odd = !odd;
    }
    *inside = odd ? 1 : 0;
    return 1;
}

int iva_tm_point_in_ellipse(const OFFLINE_RULE_PIXEL *pixel, int32_t cx, int32_t cy, int32_t a, int32_t b,
                            uint8_t *inside)
{
    if (!pixel || !inside || a == 0 || b == 0)
        return -1;
    const float dx = float(pixel->x - cx), dy = float(pixel->y - cy);
    // The normalised distance is 1 on the outline. The limit just above 1 keeps outline pixels
    // inside despite single-precision rounding, such as (3, 4) on a circle of radius 5.
    const float sum = dx * dx / (float(a) * float(a)) + dy * dy / (float(b) * float(b));
    *inside = double(sum) <= 1.00001 ? 1 : 0;
    return 1;
}

namespace offlineimage {

// Upper bound of the entries ruleCoordinates can write for this rule. It does not look at the
// enable flag.
int64_t rulePixelRoom(const OFFLINE_TEMP_RULE &rule, uint32_t width, uint32_t height)
{
    if (rule.point_count == 0 || rule.point_count > OFFLINE_TEMP_RULE_POINTS)
        return 0;
    RulePolygon p{};
    p.count = rule.point_count;
    for (uint32_t i = 0; i < p.count; ++i) {
        p.x[i] = toPixel(rule.points[i].x, width);
        p.y[i] = toPixel(rule.points[i].y, height);
    }
    switch (rule.region_type) {
    case 0:
        return 1;
    case 2:
        // The longer axis without its last pixel, exactly what lineRule writes.
        return std::max(std::llabs(int64_t(p.x[0]) - p.x[1]), std::llabs(int64_t(p.y[0]) - p.y[1]));
    case 1:
    case 4: {
        const auto [minX, maxX] = std::minmax_element(p.x, p.x + p.count);
        const auto [minY, maxY] = std::minmax_element(p.y, p.y + p.count);
        // The full bounding rectangle, more than the polygon fills: columns 2 to 6 and rows 1 to 4
        // give 20, of which the rectangle itself takes 12.
        return (int64_t(*maxX) - *minX + 1) * (int64_t(*maxY) - *minY + 1);
    }
    case 3:
    case 5: {
        const int64_t a = p.y[1] != 0 ? p.y[1] : p.x[1];
        const int64_t b = p.x[2] != 0 ? p.x[2] : p.y[2];
        // The box that ellipseRule scans: semi-axes 3 and 2 give 7 x 5 = 35.
        return (2 * a + 1) * (2 * b + 1);
    }
    default:
        return 0;
    }
}

// Refuses disabled rules, bad point counts, missing arrays and unknown shapes before the list is
// touched, so its count keeps the caller's value in those cases.
int ruleCoordinates(const OFFLINE_TEMP_RULE &rule, uint32_t width, uint32_t height, OFFLINE_RULE_PIXEL_LIST &list,
                    int64_t capacity)
{
    if (rule.enable != 1) {
        OFFLINE_LOG_DEBUG("<ERROR> Offline_Get_Rule_Coordinate : this rule is disabled.\n");
        return -1;
    }
    if (rule.point_count == 0) {
        OFFLINE_LOG_DEBUG("<ERROR> Offline_Get_Rule_Coordinate : this rule has no valid point.\n");
        return -1;
    }
    if (rule.point_count > OFFLINE_TEMP_RULE_POINTS) {
        OFFLINE_LOG_DEBUG("<ERROR> Offline_Get_Rule_Coordinate : this rule has too many points.\n");
        return -1;
    }
    if (!list.offsets || !list.points)
        return -1;
    // Zero-filled, so a shape that reads more points than the rule has sees (0, 0) for them.
    RulePolygon p{};
    p.count = rule.point_count;
    for (uint32_t i = 0; i < p.count; ++i) {
        p.x[i] = toPixel(rule.points[i].x, width);
        p.y[i] = toPixel(rule.points[i].y, height);
    }
    PixelSink sink(list, width, height, capacity);
    // Types 1 and 4 share the polygon routine, and types 3 and 5 share the ellipse routine.
    switch (rule.region_type) {
    case 0:
        return pointRule(p, sink);
    case 2:
        return lineRule(p, sink);
    case 1:
    case 4:
        return rectRule(p, sink);
    case 3:
    case 5:
        return ellipseRule(p, sink);
    default:
        return -1;
    }
}

} // namespace offlineimage

extern "C" int32_t Offline_Get_Rule_Coordinate(const OFFLINE_TEMP_RULE *rule, OFFLINE_RULE_COORD_PARAM *param)
{
    if (!rule || !param)
        return -1;
    OFFLINE_LOG_DEBUG("Offline_Get_Rule_Coordinate\n");
    // The caller provides the room of the rule's shape; the core never writes past it.
    const int64_t room = offlineimage::rulePixelRoom(*rule, param->width, param->height);
    // Both pixel arrays need at least room entries, because the sink checks against this computed
    // number and not against their real size.
    return offlineimage::ruleCoordinates(*rule, param->width, param->height, param->pixels, room);
}

// Returns 0 on every path; *area is written only when the arguments pass both checks.
extern "C" int Offline_Pic_Cal_Object_Area(const OFFLINE_OBJECT_AREA_PARAM *param, float *area)
{
    if (!param || !area) {
        OFFLINE_LOG_ERROR("parameters error = <OFFLINE_PIC_BUF_ERR>.\n");
        return 0;
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(param->focus_distance > 0.0f)) {
        OFFLINE_LOG_ERROR("Input parameters focus_distance invalid\n");
        return 0;
    }
    // Side length one pixel covers at the object's distance: size 12, distance 10 and focus 20
    // give 6, so 100 pixels cover 3600.
    const float footprint = float(param->pixel_size) * param->object_distance / param->focus_distance;
    *area = float(param->pixel_num) * footprint * footprint;
    return 0;
}
