/*
 * Turns the drag payload into bytes and back, and finds the dragged item again on the receiving
 * side. toBytes and fromBytes both go through the stream operators, so the two operators must keep
 * the same field order and types. readFrom checks the mime format before it parses, and itemIn
 * turns the stored address back into a pointer by searching a scene.
 */
#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include "dovran/svc/model/graphicsItem/StreamInt64.h"

#include <QDataStream>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMimeData>

namespace Orlune {

const char kGraphicItemMimeType[] = "application/x-vireo-graphic-item";

namespace {
constexpr int kWireSize = 32;
} // namespace

QDataStream &operator<<(QDataStream &stream, const GrahphicsItemMimeStruct &value)
{
    // The operators also serve the meta-type, whose streams may be of any version.
    writeStreamUInt64(stream, value.itemAddress);
    // The casts fix the types on the wire, whatever qreal is on the platform.
    stream << qint32(value.hotSpot.x()) << qint32(value.hotSpot.y()) << double(value.pressScenePos.x())
           << double(value.pressScenePos.y());
    return stream;
}

QDataStream &operator>>(QDataStream &stream, GrahphicsItemMimeStruct &value)
{
    qint32 x = 0, y = 0;
    double px = 0, py = 0;
    readStreamUInt64(stream, value.itemAddress);
    stream >> x >> y >> px >> py;
    value.hotSpot = QPoint(x, y);
    value.pressScenePos = QPointF(px, py);
    return stream;
}

QByteArray GrahphicsItemMimeStruct::toBytes() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << *this;
    return bytes;
}

bool GrahphicsItemMimeStruct::fromBytes(const QByteArray &bytes)
{
    // Bytes after the first 32 are ignored, so longer data still reads.
    if (bytes.size() < kWireSize)
        return false;
    QDataStream stream(bytes);
    // Parsing fills a local value, so a failed read leaves this struct as it was.
    GrahphicsItemMimeStruct read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    *this = read;
    return true;
}

bool GrahphicsItemMimeStruct::readFrom(const QMimeData *mime)
{
    return mime && mime->hasFormat(kGraphicItemMimeType) && fromBytes(mime->data(kGraphicItemMimeType));
}

QGraphicsItem *GrahphicsItemMimeStruct::itemIn(const QGraphicsScene *scene) const
{
    if (!scene || itemAddress == 0)
        return nullptr;
    // The address is only compared, not dereferenced: one that no item of the scene has gives
    // null.
    for (QGraphicsItem *item : scene->items())
        if (reinterpret_cast<quintptr>(item) == itemAddress)
            return item;
    return nullptr;
}

void GrahphicsItemMimeStruct::registerMetaType()
{
    static const int id = qRegisterMetaType<GrahphicsItemMimeStruct>("Orlune::GrahphicsItemMimeStruct");
    qRegisterMetaTypeStreamOperators<GrahphicsItemMimeStruct>("Orlune::GrahphicsItemMimeStruct");
    qRegisterMetaType<GrahphicsItemMimeStruct>(kGraphicItemMimeType);
    qRegisterMetaTypeStreamOperators<GrahphicsItemMimeStruct>(kGraphicItemMimeType);
    (void)id;
}

} // namespace Orlune
