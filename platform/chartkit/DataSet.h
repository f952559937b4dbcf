#pragma once

#include "platform/chartkit/Chart.h"

#include <QImage>

#include <vector>

// One series of values of a layer, with its colour and the symbol drawn at each point.
class DataSet
{
public:
    // The name would label a legend, which this kit does not draw.
    DataSet(DoubleArray data, int color, const char *name);

    // The image drawn centred on every point: any image path that QImage reads, Qt resource
    // paths (":/...") included. An empty or unreadable path draws no symbol.
    void setDataSymbol(const char *image);

    const std::vector<double> &values() const { return m_values; }
    int color() const { return m_color; }
    const QImage &symbol() const { return m_symbol; }

private:
    std::vector<double> m_values;
    int m_color;
    QImage m_symbol;
};
