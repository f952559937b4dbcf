#pragma once

#include <QDataStream>

namespace Orlune {

// 64-bit integers in data streams of any version. Below version 6 (Qt_4_0) Qt 5 writes a 64-bit
// number high half first but reads the first half as the low one, so a number that a stream of
// such a version carries (the templates' version-0 records) would come back with its halves
// swapped. These write exactly the bytes Qt writes at every version and read them back whole.

void writeStreamUInt64(QDataStream &stream, quint64 value);
// The value is 0 when the stream fails.
void readStreamUInt64(QDataStream &stream, quint64 &value);

} // namespace Orlune
