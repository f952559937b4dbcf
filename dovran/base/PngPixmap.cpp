#include "dovran/base/PngPixmap.h"

#include <QImageReader>

namespace Orlune {

QPixmap readPngPixmap(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace Orlune
