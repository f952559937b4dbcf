/*
 * Copies a series' values out of the caller's array and loads the image drawn at its points.
 * Resource images come from one cache shared by all data sets, while other paths are read again on
 * each call.
 */
#include "platform/chartkit/DataSet.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Resource images never change, and a chart sets its symbol on every draw: each is read once.
QImage resourceImage(const QString &path)
{
    static QMutex lock;
    static QHash<QString, QImage> read;
    const QMutexLocker locked(&lock);
    const auto found = read.constFind(path);
    if (found != read.constEnd())
        return *found;
    const QImage image(path);
    // A failed read is stored too, as a null image, and is not tried again.
    read.insert(path, image);
    return image;
}

} // namespace

DataSet::DataSet(DoubleArray data, int color, const char *)
    : m_values(data.data && data.len > 0 ? std::vector<double>(data.data, data.data + data.len)
                                         : std::vector<double>()),
      m_color(color)
{
}

void DataSet::setDataSymbol(const char *image)
{
    const QString path = image ? QString::fromUtf8(image) : QString();
    if (path.isEmpty())
        m_symbol = QImage();
    else if (path.startsWith(QLatin1Char(':')))
        m_symbol = resourceImage(path);
    else
        m_symbol = QImage(path);
}
