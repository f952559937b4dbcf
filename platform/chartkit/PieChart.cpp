/*
 * Draws a pie from values and labels that the setters only record. All geometry is worked out in
 * paint, so the setters can be called in any order before drawing. paint first sums the positive
 * finite values, then walks the series once, carrying a start angle in degrees clockwise from the
 * top and drawing each sector with its join line and label.
 */
#include "platform/chartkit/PieChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree.
int qtAngle(double degreesClockwiseFromTop) { return qRound((90.0 - degreesClockwiseFromTop) * 16.0); }

} // namespace

PieChart::PieChart(int width, int height, int bgColor, int edgeColor, int raisedEffect)
    : BaseChart(width, height, bgColor, edgeColor)
{
    setBackground(bgColor, edgeColor, raisedEffect);
}

PieChart::~PieChart() = default;

void PieChart::setPieSize(int x, int y, int r)
{
    m_centreX = x;
    m_centreY = y;
    m_radius = std::max(0, r);
}

void PieChart::setLabelPos(int pos, int joinLineColor)
{
    m_labelPos = std::max(0, pos);
    m_joinLineColor = joinLineColor;
}

void PieChart::setLabelStyle(const char *fontFamily, double fontSize)
{
    m_labelFontFamily = fontFamily ? fontFamily : "Arial";
    m_labelFontSize = fontSize > 0 ? fontSize : kDefaultLabelFontSize;
}

void PieChart::setData(DoubleArray data, StringArray labels)
{
    // Null data makes both ends of the range null, which simply empties the values.
    m_values.assign(data.data, data.data ? data.data + std::max(0, data.len) : data.data);
    m_labels.clear();
    for (int i = 0; labels.data && i < labels.len; ++i)
        m_labels.emplace_back(labels.data[i] ? labels.data[i] : "");
}

void PieChart::setSectorStyle(int, int edgeColor, int edgeWidth)
{
    m_edgeColorOfSectors = edgeColor;
    m_edgeWidth = std::max(0, edgeWidth);
}

void PieChart::layout() {}

void PieChart::paint(QPainter &painter) const
{
    double total = 0;
    for (double v : m_values)
        if (std::isfinite(v) && v > 0)
            total += v;
    // Also keeps the span calculation below from dividing by zero.
    if (total <= 0 || m_radius == 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pie(m_centreX - m_radius, m_centreY - m_radius, 2.0 * m_radius, 2.0 * m_radius);
    const QFont labelFont = font(m_labelFontFamily.c_str(), m_labelFontSize);
    const QFontMetrics metrics(labelFont);
    const QPen textPen = pen(Chart::TextColor);
    double start = 0;
    for (std::size_t k = 0; k < m_values.size(); ++k) {
        const double v = m_values[k];
        // k still advances past a skipped value, so the colours and labels of later sectors stay
        // tied to their positions in the data.
        if (!(std::isfinite(v) && v > 0))
            continue;
        // Values 1 and 3 give spans of 90 and 270 degrees.
        const double span = 360.0 * v / total;
        painter.setPen(pen(m_edgeColorOfSectors, m_edgeWidth));
        painter.setBrush(toQColor(resolveColor(Chart::DataColor + int(k))));
        // A full circle is drawn as an ellipse because a pie would add an outline from the centre
        // to the top. In the other case the negative span makes Qt run clockwise.
        if (span >= 360.0)
            painter.drawEllipse(pie);
        else
            painter.drawPie(pie, qtAngle(start), -qRound(span * 16.0));

        const double middle = (start + span / 2.0) * kPi / 180.0;
        // Pixel y grows downwards, hence the minus: a middle of 45 degrees gives about (0.71,
        // -0.71), up and to the right.
        const QPointF direction(std::sin(middle), -std::cos(middle));
        const QPointF centre(m_centreX, m_centreY);
        const QPointF rim = centre + direction * m_radius;
        const QPointF end = centre + direction * (m_radius + m_labelPos);
        painter.setPen(pen(m_joinLineColor));
        painter.drawLine(rim, end);

        const QString label = k < m_labels.size() ? QString::fromStdString(m_labels[k]) : QString();
        const QSize size = metrics.size(0, label);
        const bool rightSide = direction.x() >= 0;
        // Leaves 2 pixels between the join line and the text; on the left the text's width is
        // subtracted too, so that it ends there.
        const QPointF corner(rightSide ? end.x() + 2 : end.x() - 2 - size.width(), end.y() - size.height() / 2.0);
        painter.setFont(labelFont);
        painter.setPen(textPen);
        painter.drawText(QRectF(corner, size), Qt::AlignCenter, label);
        start += span;
    }
}
