#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

namespace Orlune {

class RadiometricCellItem;

// Base of the cells tied to a measurement cell of their page (picture, colour bar, tables): the link
// is kept as an observer of that cell and stored in templates as the cell's (line, position).
class ReportCellItemWithLinkedPic : public ReportCellItem, public IObserver<RadiometricCellItem>
{
public:
    using ReportCellItem::ReportCellItem;
    ~ReportCellItemWithLinkedPic() override;
    // Both meanings of update: the item's repaint and the observer's notification.
    using QGraphicsItem::update;
    using IObserver<RadiometricCellItem>::update;

    bool isTypeOf(int type) const override
    {
        return type == ReportCellItemWithLinkedPicType || ReportCellItem::isTypeOf(type);
    }
    int type() const override { return ReportCellItemWithLinkedPicType; }

    RadiometricCellItem *linkedCell() const { return m_linkedCell; }
    // Ties the cell to cell (null: unties it); the same cell again changes nothing.
    virtual void setLinkedCell(RadiometricCellItem *cell);
    void subjectDestroyed(RadiometricCellItem *cell) override;

protected:
    // "lineNum" and "ordinalNum" of the linked cell; nothing while unlinked.
    void fillLinkCell(xmlNodePtr linkCell) override;
    // Links the measurement cell that "lineNum" and "ordinalNum" name in this cell's page; anything
    // else leaves the cell unlinked. True.
    bool readLinkCell(xmlNodePtr linkCell);
    // The linked cell's line index and position, -1 and -1 while unlinked.
    void writeLink(QDataStream &stream) const;
    // Links the cell a stream record names (both -1: nothing to link). False, with a warning, when
    // the address names no measurement cell of the page.
    bool applyStreamLink(qint32 lineIndex, qint32 ordinal);

private:
    RadiometricCellItem *m_linkedCell = nullptr;
};

} // namespace Orlune
