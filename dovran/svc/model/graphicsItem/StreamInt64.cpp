#include "dovran/svc/model/graphicsItem/StreamInt64.h"

namespace Orlune {

namespace {
// The first stream version whose 64-bit numbers Qt reads as it writes them.
constexpr int kWholeInt64Version = 6;
} // namespace

void writeStreamUInt64(QDataStream &stream, quint64 value)
{
    if (stream.version() >= kWholeInt64Version)
        stream << value;
    else
        stream << quint32(value >> 32) << quint32(value & 0xffffffffu);
}

void readStreamUInt64(QDataStream &stream, quint64 &value)
{
    if (stream.version() >= kWholeInt64Version) {
        stream >> value;
        return;
    }
    quint32 high = 0, low = 0;
    stream >> high >> low;
    value = stream.status() == QDataStream::Ok ? (quint64(high) << 32) | low : 0;
}

} // namespace Orlune
