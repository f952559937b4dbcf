#pragma once

#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"

namespace Orlune {

// The picture cell of the newer templates: its stream record also keeps the path of a picture of
// type 1. XML "pictureCell" always builds this kind.
class PictureUnitItemV2 : public PictureUnitItem
{
public:
    bool isTypeOf(int type) const override { return type == PictureUnitItemV2Type || PictureUnitItem::isTypeOf(type); }
    int type() const override { return PictureUnitItemV2Type; }
    int cellKind() const override { return 25; }
    QDataStream &writeStream(QDataStream &stream) override { return writeRecord(stream, pictureType() == 1); }
    QDataStream &readStream(QDataStream &stream) override { return readRecord(stream, true); }
};

} // namespace Orlune
