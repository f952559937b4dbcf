#include "platform/chartkit/DataSet.h"

DataSet::DataSet(DoubleArray data, int color, const char *)
    : m_values(data.data && data.len > 0 ? std::vector<double>(data.data, data.data + data.len)
                                         : std::vector<double>()),
      m_color(color)
{
}

void DataSet::setDataSymbol(const char *image)
{
    m_symbol = image && *image ? QImage(QString::fromUtf8(image)) : QImage();
}
