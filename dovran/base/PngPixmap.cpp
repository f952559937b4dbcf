/*
 * Reads PNG pictures, either from a path straight into a pixmap, or from memory into an image once
 * the size in the header has passed the page limit.
 */
#include "dovran/base/PngPixmap.h"

#include <QBuffer>
#include <QImageReader>

namespace Orlune {

QPixmap readPngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

bool fitsAPage(QImageReader &reader)
{
    const QSize size = reader.size();
    return size.isValid() && qint64(size.width()) * size.height() <= kMaxPagePicturePixels;
}

QImage readPagePng(const char *data, std::size_t size, bool *tooLarge)
{
    // The bytes are borrowed, not copied, so data must outlive this call.
    QByteArray bytes = QByteArray::fromRawData(data, int(qMin<std::size_t>(size, INT_MAX)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    const bool fits = fitsAPage(reader);
    // A header without a valid size also fails the fit, but leaves tooLarge false.
    if (tooLarge)
        *tooLarge = !fits && reader.size().isValid();
    return fits ? reader.read() : QImage();
}

} // namespace Orlune
