#pragma once

#include "dovran/svc/model/graphicsItem/CustomTableItem.h"

namespace Orlune {

// The cover page's table of label and value pairs: a custom table of two columns without a title,
// the first label right-aligned. It starts with the cells the last cover table left in the
// personal user record (CoverPageTableRecord) and leaves its own there when it goes (a binding to
// a picture property is not kept there). GUI thread only.
class CoverPageTableItem : public CustomTableItem
{
public:
    CoverPageTableItem();
    ~CoverPageTableItem() override;

    bool isTypeOf(int type) const override { return type == CoverPageTableItemType || CustomTableItem::isTypeOf(type); }
    int type() const override { return CoverPageTableItemType; }

    // Replaces the stored cells by every cell's text, whether it is bound to a document property,
    // and that property.
    void storeCells() const;
};

} // namespace Orlune
