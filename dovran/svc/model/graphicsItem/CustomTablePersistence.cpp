// The custom table's template forms: the "table" element with every cell's content, and the
// stream record. Both come back from files: counts are bounded and a damaged record changes nothing.
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/TableRecordCounts.h"
#include "dovran/svc/model/graphicsItem/TableXml.h"

#include <QIODevice>
#include <vector>

namespace Orlune {

namespace {

// readStream accepts this number alone, so a change to the order or type of the fields needs a new
// one; records with the old number are then refused unless readStream handles both.
constexpr qint32 kStreamRecordVersion = 1;

// The measurement cell at (line, ordinal) of page; null for anything else.
RadiometricCellItem *measurementCellAt(ReportPageItemObj *page, int line, int ordinal)
{
    // writeStream stores -1 for a cell without a subject, and that ends here as null.
    if (!page || line < 0 || ordinal < 0)
        return nullptr;
    return graphicsItemCast<RadiometricCellItem>(page->cellAtLine(line, ordinal), RadiometricCellItemType);
}

// One cell's content as the stream record carries it.
struct CellRecord
{
    QString text;
    quint32 argb = 0;
    // Needed beside argb because an invalid QColor still has an rgba() value, that of opaque
    // black, and would come back as a real colour.
    bool colourValid = false;
    qint32 binding = 0;
    qint32 radioIndex = -1;
    QString documentProperty;
    qint32 alignment = Qt::AlignLeft;
    qint32 line = -1;
    qint32 ordinal = -1;
};

// Order and types have to match what writeStream puts out for one cell; a field read out of turn
// would shift all that follow.
QDataStream &operator>>(QDataStream &stream, CellRecord &cell)
{
    return stream >> cell.text >> cell.argb >> cell.colourValid >> cell.binding >> cell.radioIndex >>
           cell.documentProperty >> cell.alignment >> cell.line >> cell.ordinal;
}

} // namespace

bool CustomTableItem::writeXml(xmlNodePtr row, ReportTemplatePackage *)
{
    if (!row)
        return false;
    tableNode(appendCellElement(row));
    return true;
}

void CustomTableItem::tableNode(xmlNodePtr property)
{
    xmlAppendTable(
        property, m_grid->rowCount(), m_grid->columnCount(), m_hAlignment, [this](xmlNodePtr table) { titleNode(table); },
        [this](xmlNodePtr rowElement, int row, int column) { cellNode(rowElement, row, column); });
}

void CustomTableItem::titleNode(xmlNodePtr table)
{
    xmlNodePtr title = xmlNewChild(table, nullptr, BAD_CAST "title", nullptr);
    xmlAppendTextChild(title, "content", this->title());
    xmlAppendTextChild(title, "visible", isTitleVisible() ? QStringLiteral("1") : QStringLiteral("0"));
}

void CustomTableItem::cellNode(xmlNodePtr rowElement, int row, int column)
{
    const CustomCellItem *cell = m_grid->cell(row, column);
    xmlNodePtr col = xmlNewChild(rowElement, nullptr, BAD_CAST "col", nullptr);
    xmlNodePtr text = xmlAppendTextChild(col, "text", cell->text());
    // A cell without a colour has no "color": any number would read back as a colour.
    if (cell->colour().isValid())
        xmlSetProp(text, BAD_CAST "color", BAD_CAST QByteArray::number(cell->colour().rgba()).constData());
    xmlAppendTextChild(col, "relevancyPropertyType", QString::number(cell->bindingKind()));
    // The subject is stored by its place on the page, so it is found again only if that place
    // holds a measurement cell on reading. Without a subject the element stays empty.
    xmlNodePtr link = xmlNewChild(col, nullptr, BAD_CAST "linkCell", nullptr);
    if (const RadiometricCellItem *subject = cell->subject()) {
        xmlAppendTextChild(link, "lineNum", QString::number(subject->lineIndex()));
        xmlAppendTextChild(link, "ordinalNum", QString::number(subject->ordinalInLine()));
    }
    xmlAppendTextChild(col, "radioPropertyIndex", QString::number(cell->radioPropertyIndex()));
    xmlAppendTextChild(col, "documentProperty", cell->documentProperty());
    xmlAppendTextChild(col, "HAlignment", QString::number(cell->hAlignment()));
}

bool CustomTableItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    if (xmlNodePtr table = xmlFirstChild(property, "table"))
        readTable(table);
    return readProperty(property);
}

bool CustomTableItem::readTable(xmlNodePtr table)
{
    if (xmlNodePtr title = xmlFirstChild(table, "title"))
        readTitle(title);
    int count = 0;
    // The counts come before the rows so that the cells exist when they are filled; the setters
    // bound them, so a stored 500 gives 64.
    if (xmlIntOf(xmlFirstChild(table, "rowCount"), &count))
        setRowCount(count);
    if (xmlIntOf(xmlFirstChild(table, "colCount"), &count))
        setColumnCount(count);
    // The table's alignment first, so that a cell's own alignment, when stored, stays.
    int alignment = 0;
    if (xmlIntOf(xmlFirstChild(table, "HAlignment"), &alignment))
        setAlignmentAll(alignment);
    const std::vector<xmlNodePtr> rows = xmlChildrenByName(table, "row");
    // Both the file and the grid limit the loops: surplus elements are skipped, and cells without
    // an element keep their content.
    for (int row = 0; row < int(rows.size()) && row < m_grid->rowCount(); ++row) {
        const std::vector<xmlNodePtr> columns = xmlChildrenByName(rows[row], "col");
        for (int column = 0; column < int(columns.size()) && column < m_grid->columnCount(); ++column)
            readCell(columns[column], row, column);
    }
    return true;
}

bool CustomTableItem::readTitle(xmlNodePtr title)
{
    setTitle(xmlText(xmlFirstChild(title, "content")));
    // Only 0, with or without spaces around it, hides the title; any other text shows it.
    m_grid->setTitleVisible(xmlText(xmlFirstChild(title, "visible")).trimmed() != QLatin1String("0"));
    return true;
}

bool CustomTableItem::readCell(xmlNodePtr col, int row, int column)
{
    CustomCellItem *cell = m_grid->cell(row, column);
    if (!cell)
        return false;
    xmlNodePtr text = xmlFirstChild(col, "text");
    cell->setText(xmlText(text));
    QColor colour;
    // xmlGetProp returns a copy that the caller has to free. The number is parsed from a separate
    // QByteArray, so nothing refers to the copy afterwards.
    if (xmlChar *stored = text ? xmlGetProp(text, BAD_CAST "color") : nullptr) {
        bool ok = false;
        // The attribute is a decimal ARGB word: 4294901760 is 0xFFFF0000, opaque red. Text that is
        // no such number leaves the colour invalid.
        const quint32 argb = QByteArray(reinterpret_cast<const char *>(stored)).trimmed().toUInt(&ok);
        xmlFree(stored);
        if (ok)
            colour = QColor::fromRgba(argb);
    }
    cell->setColour(colour);
    int value = 0;
    if (xmlIntOf(xmlFirstChild(col, "relevancyPropertyType"), &value))
        cell->setBindingKind(value);
    if (xmlIntOf(xmlFirstChild(col, "radioPropertyIndex"), &value))
        cell->setRadioPropertyIndex(value);
    cell->setDocumentProperty(xmlText(xmlFirstChild(col, "documentProperty")));
    if (xmlIntOf(xmlFirstChild(col, "HAlignment"), &value))
        cell->setHAlignment(value);
    xmlNodePtr link = xmlFirstChild(col, "linkCell");
    int line = -1, ordinal = -1;
    // Without both numbers the subject stays as it was. The place is looked up at once, so the
    // measurement cell has to be on the page before this table is read.
    if (xmlIntOf(xmlFirstChild(link, "lineNum"), &line) && xmlIntOf(xmlFirstChild(link, "ordinalNum"), &ordinal))
        cell->setSubject(measurementCellAt(pageObj(), line, ordinal));
    return true;
}

QDataStream &CustomTableItem::writeStream(QDataStream &stream)
{
    // The casts fix each number at 32 bits, and readStream takes the fields back in this order.
    stream << kStreamMarker << kStreamRecordVersion << qint32(m_hAlignment) << qint32(m_grid->rowCount())
           << qint32(m_grid->columnCount()) << maxUnits() << minUnits() << rect().size() << title()
           << isTitleVisible();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            const CustomCellItem *cell = m_grid->cell(row, column);
            const RadiometricCellItem *subject = cell->subject();
            stream << cell->text() << quint32(cell->colour().rgba()) << cell->colour().isValid()
                   << qint32(cell->bindingKind()) << qint32(cell->radioPropertyIndex()) << cell->documentProperty()
                   << qint32(cell->hAlignment()) << qint32(subject ? subject->lineIndex() : -1) << qint32(subject ? subject->ordinalInLine() : -1);
        }
    }
    return stream;
}

// Works in two stages: the whole record is read into locals, and the table is changed only after
// the last cell has arrived, so a truncated or refused record leaves it as it was.
QDataStream &CustomTableItem::readStream(QDataStream &stream)
{
    QIODevice *device = stream.device();
    QByteArray expected;
    QDataStream probe(&expected, QIODevice::WriteOnly);
    // The marker is encoded in the stream's own byte order so that it can be compared with the raw
    // bytes. peek does not move the position, so a stream without the marker can still be read
    // from the same place.
    probe.setByteOrder(stream.byteOrder());
    probe << kStreamMarker;
    if (stream.status() != QDataStream::Ok || !device || device->peek(expected.size()) != expected)
        return stream;
    quint32 word = 0;
    qint32 version = 0, alignment = 0, rows = 0, columns = 0;
    QSize maximum, minimum;
    QSizeF size;
    QString storedTitle;
    bool titleVisible = true;
    stream >> word >> version >> alignment >> rows >> columns >> maximum >> minimum >> size >> storedTitle >>
        titleVisible;
    if (stream.status() != QDataStream::Ok)
        return stream;
    if (version != kStreamRecordVersion) {
        qWarning("custom table record of version %d refused", int(version));
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // Has to come before the counts size the vector and address the grid: setRowCount and
    // setColumnCount clamp, so a count over the limit would leave records without a cell.
    if (!acceptTableRecordCounts(stream, "custom table", rows, columns))
        return stream;
    std::vector<CellRecord> cells(size_t(rows) * size_t(columns));
    for (CellRecord &cell : cells) {
        stream >> cell;
        if (stream.status() != QDataStream::Ok)
            return stream;
    }
    // The limits come first because appendColumn reads maxUnits to decide whether the columns have
    // to be squeezed.
    setMaxUnits(maximum.width(), maximum.height());
    setMinUnits(minimum.width(), minimum.height());
    setRowCount(rows);
    setColumnCount(columns);
    setTitle(storedTitle);
    m_grid->setTitleVisible(titleVisible);
    // Overwrites the alignment of all cells, so it has to precede each cell's own below.
    setAlignmentAll(alignment);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Records lie row by row: with three columns, row 2 and column 1 are at 2 * 3 + 1 = 7.
            const CellRecord &record = cells[size_t(row) * size_t(columns) + size_t(column)];
            CustomCellItem *cell = m_grid->cell(row, column);
            cell->setText(record.text);
            cell->setColour(record.colourValid ? QColor::fromRgba(record.argb) : QColor());
            cell->setBindingKind(record.binding);
            cell->setRadioPropertyIndex(record.radioIndex);
            cell->setDocumentProperty(record.documentProperty);
            cell->setHAlignment(record.alignment);
            // Unlike readCell, this sets the subject in every case, so a stored -1 clears the
            // link.
            cell->setSubject(measurementCellAt(pageObj(), record.line, record.ordinal));
        }
    }
    // Comes last because changing rows, columns and the title can resize the table. Column widths
    // are not in the record; setRect shares the restored width among the columns.
    setRect(boundedCellRect(QRectF(rect().topLeft(), size)), true);
    return stream;
}

} // namespace Orlune
