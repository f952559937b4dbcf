/*
 * Stores a layer's data sets and x data, widens the caller's value ranges to cover them, and turns
 * points into pixels. The axes passed to points must already be laid out, because their scale
 * gives the pixel positions.
 */
#include "platform/chartkit/Layer.h"

#include "platform/chartkit/Axis.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

Layer::~Layer() = default;

DataSet *Layer::addDataSet(DoubleArray data, int color, const char *name)
{
    // Held by unique_ptr so that the returned pointer stays valid when the vector grows; the layer
    // keeps ownership.
    m_dataSets.push_back(std::make_unique<DataSet>(data, color, name));
    return m_dataSets.back().get();
}

void Layer::setBorderColor(int color) { m_borderColor = color; }

void Layer::setLineWidth(int width) { m_lineWidth = width; }

void Layer::setXData(DoubleArray xData)
{
    m_xData.clear();
    if (xData.data && xData.len > 0)
        m_xData.assign(xData.data, xData.data + xData.len);
}

// Once x data is set, i must be below its length; pointCount gives callers that bound.
double Layer::xValue(std::size_t i) const { return m_xData.empty() ? double(i) : m_xData[i]; }

std::size_t Layer::pointCount(const DataSet &set) const
{
    return m_xData.empty() ? set.values().size() : std::min(set.values().size(), m_xData.size());
}

namespace {

// Widens low..high to take in a finite value; `any` says whether the range holds one yet.
void take(double value, bool &any, double &low, double &high)
{
    if (!std::isfinite(value))
        return;
    // The first finite value replaces both limits, so what they held before does not matter: 5 and
    // then 2 give 2 to 5.
    low = any ? std::min(low, value) : value;
    high = any ? std::max(high, value) : value;
    any = true;
}

} // namespace

void Layer::takeXRange(bool &any, double &low, double &high) const
{
    for (const auto &set : m_dataSets)
        for (std::size_t i = 0, n = pointCount(*set); i < n; ++i)
            take(xValue(i), any, low, high);
}

void Layer::takeYRange(bool &any, double &low, double &high) const
{
    for (const auto &set : m_dataSets)
        for (double v : set->values())
            take(v, any, low, high);
}

QPolygonF Layer::points(const DataSet &set, const Axis &x, const Axis &y) const
{
    QPolygonF result;
    for (std::size_t i = 0, n = pointCount(set); i < n; ++i) {
        const double v = set.values()[i];
        // A skipped point leaves no gap: of the values 1, NaN, 3 the outer two become neighbours
        // in the polygon.
        if (std::isfinite(v) && std::isfinite(xValue(i)))
            result << QPointF(x.coor(xValue(i)), y.coor(v));
    }
    return result;
}

void Layer::paintSymbols(QPainter &painter, const DataSet &set, const QPolygonF &points) const
{
    const QImage &symbol = set.symbol();
    if (symbol.isNull())
        return;
    // Rounds the corner to a whole pixel: a symbol 7 wide at x = 10 starts at 10 - 3.5 + 0.5 = 7.
    for (const QPointF &p : points)
        painter.drawImage(QPointF(std::floor(p.x() - symbol.width() / 2.0 + 0.5),
                                  std::floor(p.y() - symbol.height() / 2.0 + 0.5)), symbol);
}
