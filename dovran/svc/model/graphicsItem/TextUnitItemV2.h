#pragma once

#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

namespace Orlune {

// A text cell with the newer stream record, which also carries the font pixel size. Every text cell
// is stored as this kind, so text cells read back from templates are of this class.
class TextUnitItemV2 : public TextUnitItem
{
public:
    using TextUnitItem::TextUnitItem;

    bool isTypeOf(int type) const override { return type == TextUnitItemV2Type || TextUnitItem::isTypeOf(type); }
    int type() const override { return TextUnitItemV2Type; }
    int cellKind() const override { return 37; }
    QDataStream &readStream(QDataStream &stream) override { return readRecord(stream, true); }
};

} // namespace Orlune
