#pragma once

#include "platform/chartkit/DataSet.h"

#include <QPolygonF>

#include <memory>
#include <optional>
#include <vector>

class Axis;
class BaseChart;
class QPainter;

// A layer of an XYChart: data sets drawn over shared x positions (the x data, or the point
// indexes 0, 1, ... when none is set).
class Layer
{
public:
    virtual ~Layer();

    DataSet *addDataSet(DoubleArray data, int color, const char *name = nullptr);
    void setBorderColor(int color);
    void setLineWidth(int width);
    void setXData(DoubleArray xData);

    // The x value of point i, and the number of points of a set (those with an x value).
    double xValue(std::size_t i) const;
    std::size_t pointCount(const DataSet &set) const;
    // Widen low..high to take in the layer's finite x or y values; `any` says whether the range
    // holds a value yet, and is set once it does.
    void takeXRange(bool &any, double &low, double &high) const;
    void takeYRange(bool &any, double &low, double &high) const;

protected:
    friend class XYChart;
    virtual void paint(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const = 0;
    // Pixel positions of the set's points that have finite x and y values, in order.
    QPolygonF points(const DataSet &set, const Axis &x, const Axis &y) const;
    void paintSymbols(QPainter &painter, const DataSet &set, const QPolygonF &points) const;

    std::vector<std::unique_ptr<DataSet>> m_dataSets;
    std::vector<double> m_xData;
    std::optional<int> m_borderColor;
    int m_lineWidth = 1;
};
