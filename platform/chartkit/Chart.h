#pragma once

// Constants and the plain argument records of the chart kit.
//
// Colours are 32-bit 0xAARRGGBB values passed as int. The top byte is transparency, not opacity:
// 0x00 draws opaque, 0xFF draws nothing, so 0xFF000000 means "no colour".

namespace Chart {

enum ImageFormat { PNG = 0 };

constexpr int Transparent = static_cast<int>(0xFF000000u);

// Palette colours: a chart resolves these through its palette when it draws. Position 0 is the
// background, 1 the line and text colour, 8 onwards the data colours (slice k takes DataColor + k).
constexpr int Palette = static_cast<int>(0xFFFF0000u);
constexpr int BackgroundColor = Palette + 0;
constexpr int LineColor = Palette + 1;
constexpr int TextColor = Palette + 2;
constexpr int DataColor = Palette + 8;

// Sector shading of pie charts; only the flat look is drawn.
enum ShadingMethod { DefaultShading = 0, FlatShading = 1 };

// Dash patterns of dashLineColor: bytes from the most significant non-zero one down give the
// lengths in pixels of drawn and skipped pieces, alternately.
constexpr int DashLine = 0x0505;
constexpr int DotLine = 0x0202;

// Axis title positions (Axis::setTitlePos). The "2" forms put the title beside an end of the axis.
enum Alignment {
    BottomLeft = 1, BottomCenter = 2, BottomRight = 3,
    Left = 4, Center = 5, Right = 6,
    TopLeft = 7, TopCenter = 8, TopRight = 9,
    TopLeft2 = 10, TopRight2 = 11, BottomLeft2 = 12, BottomRight2 = 13
};

} // namespace Chart

// A borrowed array of numbers; the kit copies what it keeps.
struct DoubleArray
{
    DoubleArray() = default;
    DoubleArray(const double *d, int l) : data(d), len(l) {}
    const double *data = nullptr;
    int len = 0;
};

// A borrowed array of UTF-8 texts; the kit copies what it keeps.
struct StringArray
{
    StringArray() = default;
    StringArray(const char *const *d, int l) : data(d), len(l) {}
    const char *const *data = nullptr;
    int len = 0;
};

// A borrowed array of integers (colours); the kit copies what it keeps.
struct IntArray
{
    IntArray() = default;
    IntArray(const int *d, int l) : data(d), len(l) {}
    const int *data = nullptr;
    int len = 0;
};

// Bytes owned by the chart that returned them; valid until the chart renders again or goes.
struct MemBlock
{
    const char *data = nullptr;
    int len = 0;
};
