#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QPoint>
#include <QPointF>

class QDataStream;
class QGraphicsItem;
class QGraphicsScene;
class QMimeData;

namespace Orlune {

// The in-process drag payload of cells and navigator entries, under kGraphicItemMimeType. The wire
// form is 32 bytes, big-endian: itemAddress (8), hotSpot x and y (4 each), pressScenePos x and y
// (8-byte reals). The address means something only inside this process and only while the item
// lives: receivers resolve it against the items of their own scene (itemIn) and ignore it otherwise.
struct GrahphicsItemMimeStruct
{
    quint64 itemAddress = 0;
    QPoint hotSpot;
    QPointF pressScenePos;

    QByteArray toBytes() const;
    // False for data shorter than 32 bytes; the struct is then left unchanged.
    bool fromBytes(const QByteArray &bytes);

    // Reads the payload from mime data; false when the format is missing or too short.
    bool readFrom(const QMimeData *mime);
    // The item of scene whose address is itemAddress, or null.
    QGraphicsItem *itemIn(const QGraphicsScene *scene) const;

    // Registers the meta-type under its name and under kGraphicItemMimeType, with stream operators.
    static void registerMetaType();
};

extern const char kGraphicItemMimeType[]; // "application/x-vireo-graphic-item"

QDataStream &operator<<(QDataStream &stream, const GrahphicsItemMimeStruct &value);
QDataStream &operator>>(QDataStream &stream, GrahphicsItemMimeStruct &value);

} // namespace Orlune

Q_DECLARE_METATYPE(Orlune::GrahphicsItemMimeStruct)
