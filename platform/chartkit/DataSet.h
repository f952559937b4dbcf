#pragma once

#include "platform/chartkit/Chart.h"

#include <QImage>

#include <string>
#include <vector>

// One series of values of a layer, with its colour and the symbol drawn at each point.
class DataSet
{
public:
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
    std::string m_name;
    QImage m_symbol;
};
