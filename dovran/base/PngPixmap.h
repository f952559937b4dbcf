#pragma once

#include <QPixmap>
#include <QString>

namespace Orlune {

// A PNG picture read as the PNG it is: left to detect its format, Qt's reader loads every
// image-format plug-in to ask it first, which costs a start-up its first paint. Null when the file
// cannot be read.
QPixmap readPngPixmap(const QString &path);

} // namespace Orlune
