/*
 * Keeps a one-cell table whose text is blanked at every link event: a new link, an update from the
 * linked cell and that cell's destruction all end in refresh. The stream record consists of a
 * head, the title and the link; reading takes in all three before it applies the first of them.
 */
#include "dovran/svc/model/graphicsItem/TextAnnotationItem.h"

#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/TableRecordCounts.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"

namespace Orlune {

TextAnnotationItem::TextAnnotationItem() : TableUnitItem(0, 1, 1)
{
    TableTextCellItem *text = grid()->cell(0, 0);
    text->setSelectable(false);
    text->setWordWrap(true);
    refresh();
    setFirstRowHeight(2.5 * text->height());
    // The height is read again here, so the minimum is 5/3 of what the cell has after the call
    // above.
    grid()->setFirstRowMinimumHeight(text->height() * 5.0 / 3.0);
}

TextAnnotationItem::~TextAnnotationItem() = default;

void TextAnnotationItem::refresh()
{
    // Cell (0, 0) exists only while the table has a row and a column.
    if (grid()->rowCount() > 0 && grid()->columnCount() > 0)
        grid()->setCellProperty(0, 0, QString(), UnitTextRole);
}

void TextAnnotationItem::setLinkedCell(RadiometricCellItem *cell)
{
    // Linking the same cell again returns before refresh, so the text is left alone.
    if (!cell || cell == linkedCell())
        return;
    TableUnitItem::setLinkedCell(cell);
    refresh();
}

void TextAnnotationItem::update(RadiometricCellItem *) { refresh(); }

void TextAnnotationItem::subjectDestroyed(RadiometricCellItem *cell)
{
    TableUnitItem::subjectDestroyed(cell);
    refresh();
}

QDataStream &TextAnnotationItem::writeStream(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    writeRecordHead(stream);
    stream << title();
    writeLink(stream);
    return stream;
}

QDataStream &TextAnnotationItem::readStream(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return stream;
    }
    RecordHead head;
    qint32 lineIndex = -1, ordinal = -1;
    QString storedTitle;
    readRecordHead(stream, head);
    stream >> storedTitle >> lineIndex >> ordinal;
    // The status is tested first, so the counts are judged only after the whole record has been
    // read.
    if (stream.status() != QDataStream::Ok || !acceptTableRecordCounts(stream, "annotation", head.rows, head.columns))
        return stream;
    // The link is settled before the rest: when it is refused, the head and the title stay
    // unapplied.
    if (!applyStreamLink(lineIndex, ordinal))
        return stream;
    applyRecordHead(head);
    grid()->setTitle(titleForStored(storedTitle));
    return stream;
}

} // namespace Orlune
