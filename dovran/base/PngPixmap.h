#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstddef>

class QImageReader;

namespace Orlune {

// A PNG picture read as the PNG it is: left to detect its format, Qt's reader loads every
// image-format plug-in to ask it first, which costs a start-up its first paint. Null when the file
// cannot be read.
QPixmap readPngPixmap(const QString &path);

// The most pixels a picture on a report page can use: a whole A4 sheet at 600 dpi.
constexpr qint64 kMaxPagePicturePixels = qint64(4961) * 7016;
// Whether the reader's picture, by the size its header declares, is one a page can use. A PNG of a
// few kilobytes may declare billions of pixels: such a picture is refused before it is decoded.
bool fitsAPage(QImageReader &reader);
// A PNG held in memory (a template's picture), read only when it fits a page. Null when it does
// not (tooLarge, when given, says so) or is no readable PNG.
QImage readPagePng(const char *data, std::size_t size, bool *tooLarge = nullptr);

} // namespace Orlune
