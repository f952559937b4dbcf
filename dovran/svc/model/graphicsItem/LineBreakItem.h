#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

namespace Orlune {

// The end-of-line marker a line shows after its last cell while it has room left. Owned by its
// line; neither movable nor selectable; never persisted.
class LineBreakItem : public ReportCellItem
{
public:
    explicit LineBreakItem(QGraphicsItem *line);

    bool isTypeOf(int type) const override { return type == LineBreakItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return LineBreakItemType; }
    int cellKind() const override { return 39; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }

protected:
    bool drawsFrame() const override { return false; }
};

} // namespace Orlune
