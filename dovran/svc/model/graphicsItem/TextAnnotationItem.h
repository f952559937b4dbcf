#pragma once

#include "dovran/svc/model/graphicsItem/TableUnitItem.h"

namespace Orlune {

// The content page's cell for a picture's text annotations: a one-column unit table under a title,
// linked to a measurement cell of its page. Whenever the linked cell changes or goes away the text
// cell is emptied; laying the annotations themselves into it is not settled yet. Only the V2 form
// is made by the report. GUI thread only.
class TextAnnotationItem : public TableUnitItem
{
public:
    TextAnnotationItem();
    ~TextAnnotationItem() override;

    bool isTypeOf(int type) const override { return type == TextAnnotationItemType || TableUnitItem::isTypeOf(type); }
    int type() const override { return TextAnnotationItemType; }
    int cellKind() const override { return 16; }
    std::string typeName() const override { return "textAnnoationCell"; }

    // Moves the link to another measurement cell; anything but a measurement cell changes nothing.
    void setLinkedCell(RadiometricCellItem *cell) override;
    void update(RadiometricCellItem *cell) override;
    void subjectDestroyed(RadiometricCellItem *cell) override;
    using TableUnitItem::update;

    // Alignment, rows, columns, unit limits, rectangle, title, link; nothing (with a warning) off a
    // page.
    QDataStream &writeStream(QDataStream &stream) override;
    // Reads the whole record and applies it only when the stream is Ok, the counts are a table's
    // (TableRecordCounts.h: a bad count marks the stream corrupt) and its link, if any, names a
    // measurement cell of the page; a stored title key is translated.
    QDataStream &readStream(QDataStream &stream) override;

protected:
    // The translated title of a stored title key; the text itself for any other text.
    virtual QString titleForStored(const QString &stored) const { return stored; }

private:
    void refresh();
};

} // namespace Orlune
