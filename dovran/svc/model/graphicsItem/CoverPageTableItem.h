#pragma once

#include "dovran/svc/model/graphicsItem/CustomTableItem.h"

namespace Orlune {

// The cover page's table of label and value pairs: a custom table of two columns without a title,
// the first label right-aligned. When it goes, its cells are kept in the personal user record
// (CoverPageTableRecord), which nothing reads back yet. GUI thread only.
class CoverPageTableItem : public CustomTableItem
{
public:
    CoverPageTableItem();
    ~CoverPageTableItem() override;

    bool isTypeOf(int type) const override { return type == CoverPageTableItemType || CustomTableItem::isTypeOf(type); }
    int type() const override { return CoverPageTableItemType; }

    // Writes every cell's text, whether it is bound to a document property, and that property.
    void storeCells() const;
};

} // namespace Orlune
