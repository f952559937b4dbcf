/*
 * Maps data values to pixels along one chart axis and draws its ticks, line, labels and title. The
 * setters just store styles and scale choices; layout then derives the tick list, and for an
 * automatic scale the limits too. coor and paint read that result, so layout has to run before
 * them, and again after a change of scale or size.
 */
#include "platform/chartkit/Axis.h"

#include "platform/chartkit/BaseChart.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

Axis::Axis(bool vertical) : m_vertical(vertical) {}

void Axis::setTickLength(int majorTickLength) { m_tickLength = majorTickLength; }

void Axis::setTitlePos(int alignment, int titleGap)
{
    m_titleAlignment = alignment;
    m_titleGap = titleGap;
}

void Axis::setLabelStyle(const char *font, double fontSize, int fontColor, double fontAngle)
{
    m_labelFont = font ? font : "";
    m_labelFontSize = fontSize;
    m_labelColor = fontColor;
    m_labelAngle = fontAngle;
}

void Axis::setTitle(const char *text, const char *font, double fontSize, int fontColor)
{
    m_title = text ? text : "";
    m_titleFont = font ? font : "";
    m_titleFontSize = fontSize;
    m_titleColor = fontColor;
}

void Axis::setColors(int axisColor, int labelColor, int titleColor, int tickColor)
{
    m_axisColor = axisColor;
    m_labelColor = labelColor;
    m_titleColor = titleColor;
    m_tickColor = tickColor;
}

void Axis::setAutoScale(double topExtension, double bottomExtension, double zeroAffinity)
{
    m_linear = false;
    m_topExtension = topExtension;
    m_bottomExtension = bottomExtension;
    m_zeroAffinity = zeroAffinity;
}

void Axis::setLinearScale(double lowerLimit, double upperLimit, StringArray labels)
{
    m_linear = true;
    m_low = lowerLimit;
    m_high = upperLimit;
    // Labels from an earlier call are dropped. A null array gives a scale without labels, while a
    // null entry becomes an empty text and so keeps the spacing of the others.
    m_linearLabels.clear();
    for (int i = 0; labels.data && i < labels.len; ++i)
        m_linearLabels.emplace_back(labels.data[i] ? labels.data[i] : "");
}

// Kept apart from m_ticks, which layout clears on each run. layout appends these to a linear
// scale; the automatic scale returns before that step.
void Axis::addLabel(double pos, const char *label) { m_addedLabels.push_back({pos, label ? label : ""}); }

void Axis::setTickDensity(int majorTickSpacing, int) { m_tickSpacing = majorTickSpacing; }

// Pixels grow downwards, so a vertical axis counts back from its far end. With limits 0 to 100,
// start 10 and length 200, the value 25 lands at 60 horizontally and 160 vertically. Values
// outside the limits are not clamped, and equal limits put everything at the low end.
double Axis::coor(double value) const
{
    const double span = m_high - m_low;
    const double f = span != 0 ? (value - m_low) / span : 0.0;
    return m_vertical ? m_start + m_length - f * m_length : m_start + f * m_length;
}

void Axis::layout(double dataMin, double dataMax, bool hasData, int startPixel, int lengthPixels)
{
    m_start = startPixel;
    m_length = std::max(1, lengthPixels);
    m_ticks.clear();
    if (!m_linear) {
        autoScale(dataMin, dataMax, hasData);
        return;
    }
    const int n = static_cast<int>(m_linearLabels.size());
    for (int i = 0; i < n; ++i) {
        // Labels are spread evenly over the limits: five on 0 to 100 stand at 0, 25, 50, 75 and
        // 100. A single label would divide by zero and goes to the lower limit instead.
        const double value = n == 1 ? m_low : m_low + (m_high - m_low) * i / (n - 1);
        m_ticks.push_back({value, m_linearLabels[i]});
    }
    m_ticks.insert(m_ticks.end(), m_addedLabels.begin(), m_addedLabels.end());
}

void Axis::autoScale(double dataMin, double dataMax, bool hasData)
{
    double lo = hasData ? dataMin : 0.0;
    double hi = hasData ? dataMax : 1.0;
    // Taken before either limit moves, so both extensions are shares of the data's own span: 0 to
    // 100 with 0.1 each gives -10 to 110.
    const double span = hi - lo;
    hi += span * m_topExtension;
    lo -= span * m_bottomExtension;
    if (m_zeroAffinity > 0) {
        // With an affinity of 0.8, data from 20 to 100 is stretched to zero because 20 <= 80,
        // while 90 to 100 stays as it is. The other branch mirrors this for negative data.
        if (lo > 0 && lo <= hi * m_zeroAffinity)
            lo = 0;
        else if (hi < 0 && hi >= lo * m_zeroAffinity)
            hi = 0;
    }
    // A flat range would make the step 0 and its logarithm infinite. A range of 10 to 10 opens to
    // 5 to 15, and 0 to 0 becomes 0 to 1.
    if (hi == lo) {
        lo -= lo == 0 ? 0.0 : std::fabs(lo) * 0.5;
        hi += hi == 0 ? 1.0 : std::fabs(hi) * 0.5;
    }
    const int count = std::max(1, m_length / std::max(1, m_tickSpacing));
    const double raw = (hi - lo) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    // Picks the smallest of 1, 2, 5 or 10 times the power of ten that is not below raw. For 0 to
    // 93 and a count of 5, raw is 18.6, the magnitude 10 and the step 20.
    for (double m : {1.0, 2.0, 5.0})
        if (magnitude * m >= raw * (1 - 1e-9)) {
            step = magnitude * m;
            break;
        }
    // The limits move outwards to whole steps, so 0 to 93 with step 20 ends at 100. The small
    // tolerance keeps a quotient such as 2.9999999999 from adding an extra step.
    const double first = std::floor(lo / step + 1e-9);
    const double last = std::ceil(hi / step - 1e-9);
    m_low = first * step;
    m_high = last * step;
    // Enough decimals to show the step: 0.05 needs two, 20 needs none.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // Counts whole steps and multiplies, so rounding errors do not pile up from tick to tick; the
    // extra 0.5 makes sure the last one is included.
    for (double k = first; k <= last + 0.5; k += 1) {
        const double value = k * step;
        // The comparison also catches negative zero, which would otherwise be printed with a minus
        // sign.
        const QString text = QString::number(value == 0 ? 0.0 : value, 'f', decimals);
        m_ticks.push_back({value, text.toStdString()});
    }
}

void Axis::paint(QPainter &painter, const BaseChart &chart, const QRect &plot) const
{
    const QFont labelFont = BaseChart::font(m_labelFont.c_str(), m_labelFontSize);
    const QFontMetrics labelMetrics(labelFont);
    // QRect's bottom() is the last row inside the rectangle, so one is added to reach the edge.
    const int axisPos = m_vertical ? plot.left() : plot.bottom() + 1;

    painter.setPen(chart.pen(m_tickColor));
    for (const Tick &tick : m_ticks) {
        const double p = coor(tick.value);
        if (m_tickLength > 0) {
            if (m_vertical)
                painter.drawLine(QPointF(axisPos - m_tickLength, p), QPointF(axisPos, p));
            else
                painter.drawLine(QPointF(p, axisPos), QPointF(p, axisPos + m_tickLength));
        }
    }

    painter.setPen(chart.pen(m_axisColor));
    if (m_vertical)
        painter.drawLine(axisPos, plot.top(), axisPos, plot.bottom() + 1);
    else
        painter.drawLine(plot.left(), axisPos, plot.right() + 1, axisPos);

    const int gap = std::max(0, m_tickLength) + 3;
    // Remains 0 when the labels are invisible, which lets the title move up to the ticks.
    int labelExtent = 0;
    if (BaseChart::isVisible(m_labelColor)) {
        painter.setFont(labelFont);
        painter.setPen(BaseChart::toQColor(m_labelColor));
        for (const Tick &tick : m_ticks) {
            const QString text = QString::fromStdString(tick.label);
            const int w = labelMetrics.horizontalAdvance(text);
            const int h = labelMetrics.height();
            const double p = coor(tick.value);
            const QRectF box = m_vertical ? QRectF(axisPos - gap - w, p - h / 2.0, w, h)
                                          : QRectF(p - w / 2.0, axisPos + gap, w, h);
            painter.save();
            // The origin moves to the middle of the box so that the label turns about its own
            // centre. Qt turns clockwise for positive angles, so the negation makes a positive
            // label angle turn counter-clockwise.
            painter.translate(box.center());
            painter.rotate(-m_labelAngle);
            painter.drawText(QRectF(-w / 2.0, -h / 2.0, w, h), Qt::AlignCenter, text);
            painter.restore();
            labelExtent = std::max(labelExtent, m_vertical ? w : h);
        }
    }

    if (m_title.empty() || !BaseChart::isVisible(m_titleColor))
        return;
    const QFont titleFont = BaseChart::font(m_titleFont.c_str(), m_titleFontSize);
    const QFontMetrics titleMetrics(titleFont);
    const QString title = QString::fromStdString(m_title);
    const int tw = titleMetrics.horizontalAdvance(title);
    const int th = titleMetrics.height();
    painter.setFont(titleFont);
    painter.setPen(BaseChart::toQColor(m_titleColor));
    if (m_vertical) {
        painter.save();
        // A vertical axis ignores the title alignment: the title is centred on the plot height,
        // left of the widest label, and reads upwards.
        painter.translate(axisPos - gap - labelExtent - m_titleGap - th / 2.0, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-tw / 2.0, -th / 2.0, tw, th), Qt::AlignCenter, title);
        painter.restore();
        return;
    }
    QRectF box;
    // The right and left groups put the title beside the end of the axis, level with its line;
    // other alignments centre it below the labels.
    switch (m_titleAlignment) {
    case Chart::BottomRight2: case Chart::TopRight2: case Chart::Right:
        box = QRectF(plot.right() + 1 + m_titleGap, axisPos - th / 2.0, tw, th);
        break;
    case Chart::BottomLeft2: case Chart::TopLeft2: case Chart::Left:
        box = QRectF(plot.left() - m_titleGap - tw, axisPos - th / 2.0, tw, th);
        break;
    default:
        box = QRectF(plot.center().x() - tw / 2.0, axisPos + gap + labelExtent + m_titleGap, tw, th);
        break;
    }
    painter.drawText(box, Qt::AlignCenter, title);
}
