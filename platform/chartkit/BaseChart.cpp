/*
 * Holds what the charts share: a size, a 256-entry palette, a list of dashed colours, and the
 * route from painting to PNG bytes. Palette and dash colours are plain ints that index these two
 * tables, so they must go through resolveColor or pen before a visibility test or a QColor
 * conversion means anything. makeChart calls makeImage, which fills the background, hands the
 * painter to the derived class's paint and draws the border last, over the content.
 */
#include "platform/chartkit/BaseChart.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// Special colours live in a range that the convention already reads as invisible.
constexpr std::uint32_t kDashColorBase = 0xFFFE0000u;
// Keeps dash colours below the palette range: the last index, 0xFFFF, gives 0xFFFEFFFF, one short
// of kPaletteBase.
constexpr std::uint32_t kDashColorLimit = 0x10000u;
constexpr std::uint32_t kPaletteBase = 0xFFFF0000u;
constexpr std::size_t kPaletteSize = 256;

// Background white, lines and texts black, then the data colours that follow position 8.
std::vector<int> defaultPalette()
{
    std::vector<int> palette(kPaletteSize, 0x000000);
    palette[0] = 0xFFFFFF;
    const int data[] = {0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF, 0xFFCC33, 0xCCCCCC,
                        0xCC9999, 0x339966, 0x999933, 0xCC99CC, 0x336699, 0xCC9966, 0x66CCCC, 0x993333};
    // The sixteen colours repeat, so position 24 holds the same colour as position 8.
    for (std::size_t i = 0; i + 8 < kPaletteSize; ++i)
        palette[i + 8] = data[i % (sizeof data / sizeof data[0])];
    return palette;
}

std::uint32_t bits(int color) { return static_cast<std::uint32_t>(color); }

} // namespace

BaseChart::BaseChart(int width, int height, int bgColor, int edgeColor)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_bgColor(bgColor), m_edgeColor(edgeColor),
      m_palette(defaultPalette())
{
}

BaseChart::~BaseChart() = default;

void BaseChart::setBackground(int bgColor, int edgeColor, int)
{
    m_bgColor = bgColor;
    m_edgeColor = edgeColor;
}

void BaseChart::setColors(int paletteEntry, IntArray colors)
{
    // The unsigned subtraction wraps for a colour below the base, so the result counts only after
    // the test that follows.
    const std::uint32_t first = bits(paletteEntry) - kPaletteBase;
    if (bits(paletteEntry) < kPaletteBase || !colors.data)
        return;
    for (int i = 0; i < colors.len && first + std::uint32_t(i) < kPaletteSize; ++i)
        m_palette[first + std::uint32_t(i)] = colors.data[i];
}

int BaseChart::resolveColor(int color) const
{
    const std::uint32_t c = bits(color);
    if (c < kPaletteBase || c - kPaletteBase >= kPaletteSize)
        return color;
    return m_palette[c - kPaletteBase];
}

int BaseChart::dashLineColor(int color, int patternCode)
{
    // With the table full the colour goes back unchanged and no pattern is recorded.
    if (m_dashColors.size() >= kDashColorLimit)
        return color;
    m_dashColors.push_back({color, patternCode});
    return static_cast<int>(kDashColorBase + static_cast<std::uint32_t>(m_dashColors.size() - 1));
}

const BaseChart::DashColor *BaseChart::dashColor(int color) const
{
    const std::uint32_t c = bits(color);
    if (c < kDashColorBase || c - kDashColorBase >= m_dashColors.size())
        return nullptr;
    return &m_dashColors[c - kDashColorBase];
}

bool BaseChart::isVisible(int color) { return (bits(color) >> 24) != 0xFFu; }

QColor BaseChart::toQColor(int color)
{
    const std::uint32_t c = bits(color);
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), 255 - int(c >> 24));
}

QPen BaseChart::pen(int color, int width) const
{
    const DashColor *dash = dashColor(color);
    // A dash entry may itself hold a palette colour, so the palette is looked up after the dash
    // table.
    const int base = resolveColor(dash ? dash->color : color);
    if (width <= 0 || !isVisible(base))
        return QPen(Qt::NoPen);
    QPen p(toQColor(base));
    p.setWidth(width);
    // Qt's default square cap would lengthen each dash at both ends and narrow the gaps.
    p.setCapStyle(Qt::FlatCap);
    if (dash) {
        QVector<qreal> pattern;
        bool started = false;
        // Reads the pattern from its top byte and skips leading zeros; a zero after the first
        // piece counts as 1. Qt measures dashes in pen widths, hence the division: 0x0505 at width
        // 2 gives 2.5 and 2.5, which is 5 pixels each.
        for (int shift = 24; shift >= 0; shift -= 8) {
            const int piece = (bits(dash->pattern) >> shift) & 0xFF;
            started = started || piece != 0;
            if (started)
                pattern.append(qreal(std::max(1, piece)) / width);
        }
        // Qt needs an even count of pieces, so the last drawn length is repeated as its gap.
        if (pattern.size() % 2 == 1)
            pattern.append(pattern.back());
        if (!pattern.isEmpty())
            p.setDashPattern(pattern);
    }
    return p;
}

QFont BaseChart::font(const char *family, double size)
{
    QFont f(QString::fromUtf8(family ? family : ""));
    // The kit's sizes are points at 96 pixels per inch, independent of the screen.
    f.setPixelSize(std::max(1, qRound(size * 96.0 / 72.0)));
    return f;
}

QImage BaseChart::makeImage() const
{
    if (m_width == 0 || m_height == 0)
        return QImage();
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int background = resolveColor(m_bgColor);
    if (isVisible(background))
        painter.fillRect(image.rect(), toQColor(background));
    paint(painter);
    const QPen edge = pen(m_edgeColor);
    if (edge.style() != Qt::NoPen) {
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the size given, so the -1 keeps the right
        // and bottom edges inside the image.
        painter.drawRect(0, 0, m_width - 1, m_height - 1);
    }
    return image;
}

MemBlock BaseChart::makeChart(int format)
{
    if (format != Chart::PNG)
        return {};
    const QImage image = makeImage();
    if (image.isNull())
        return {};
    // The returned block points into m_rendered, so clearing it ends the previous block; the early
    // returns above leave that block intact.
    m_rendered.clear();
    QBuffer buffer(&m_rendered);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return {m_rendered.constData(), m_rendered.size()};
}
