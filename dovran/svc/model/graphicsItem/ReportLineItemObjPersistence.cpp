// A line's share of the template forms: the cell kinds and records of the legacy stream, and the
// "Row" element of the XML form.
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"

namespace Orlune {

namespace {
void warnLineStream() { qWarning(" lineIn stream error"); }
} // namespace

// No count is stored: the kinds run until kEndOfCells, which readCellKinds looks for. A storedKind
// equal to that marker would cut the line short on reading.
QDataStream &ReportLineItemObj::writeCellKinds(QDataStream &stream)
{
    for (ReportCellItem *cell : cellItems())
        stream << qint32(cell->storedKind());
    stream << kEndOfCells;
    return stream;
}

QDataStream &ReportLineItemObj::readCellKinds(QDataStream &stream)
{
    qint32 kind = 0;
    stream >> kind;
    if (stream.status() != QDataStream::Ok) {
        warnLineStream();
        return stream;
    }
    int count = 0;
    // A read that fails inside the loop ends it through the status, and the cells created so far
    // stay in the line.
    while (kind != kEndOfCells && stream.status() == QDataStream::Ok) {
        // Counting comes before creating, so exactly kMaxCellsPerLine cells can be made; one more
        // kind marks the stream corrupt instead of growing the line without end.
        if (++count > kMaxCellsPerLine) {
            stream.setStatus(QDataStream::ReadCorruptData);
            warnLineStream();
            return stream;
        }
        createCell(kind);
        stream >> kind;
    }
    return stream;
}

QDataStream &ReportLineItemObj::writeContents(QDataStream &stream)
{
    stream << kStartOfLine;
    for (ReportCellItem *cell : cellItems())
        cell->writeStream(stream);
    stream << kEndOfCells;
    return stream;
}

QDataStream &ReportLineItemObj::readContents(QDataStream &stream)
{
    qint32 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok) {
        warnLineStream();
        return stream;
    }
    if (marker != kStartOfLine)
        return stream;
    // The cells already in the line decide how many records are read and in what order, so
    // readCellKinds has to run first on the same line.
    for (ReportCellItem *cell : cellItems()) {
        cell->readStream(stream);
        if (stream.status() != QDataStream::Ok)
            return stream;
    }
    updateLineBreak();
    stream >> marker;
    // Records that do not end where the line says were read out of step: a damaged file.
    if (stream.status() == QDataStream::Ok && marker != kEndOfCells) {
        stream.setStatus(QDataStream::ReadCorruptData);
        warnLineStream();
    }
    return stream;
}

bool ReportLineItemObj::writeXml(xmlNodePtr pageElement, ReportTemplatePackage *package)
{
    if (!pageElement || !package)
        return false;
    xmlNodePtr row = xmlNewChild(pageElement, nullptr, BAD_CAST "Row", nullptr);
    xmlAppendTextChild(row, "id", QString::number(m_index));
    for (ReportCellItem *cell : cellItems())
        cell->writeXml(row, package);
    // True means the row was added; what the cells' writeXml calls came to is not reported.
    return true;
}

int ReportLineItemObj::cellKindOfXml(xmlNodePtr cell)
{
    xmlNodePtr type = xmlFirstChild(cell, "type");
    return type ? cellKindFromTypeName(xmlText(type).toStdString()) : 0;
}

bool ReportLineItemObj::createCellsFromXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    if (!row || !package)
        return false;
    const std::vector<xmlNodePtr> cells = xmlChildrenByName(row, "Cell");
    // Checked before the loop, so an oversized row creates no cells, whereas readCellKinds keeps
    // those made up to the limit.
    if (int(cells.size()) > kMaxCellsPerLine)
        return false;
    for (xmlNodePtr cell : cells)
        createCell(cellKindOfXml(cell));
    return true;
}

// Second pass after createCellsFromXml: element i fills cell i, purely by position. The counts
// must agree, since a single cell too few would shift the later ones; three elements for two cells
// give false and nothing is read.
bool ReportLineItemObj::readCellsXml(xmlNodePtr row, ReportTemplatePackage *package)
{
    const std::vector<xmlNodePtr> elements = xmlChildrenByName(row, "Cell");
    const QList<ReportCellItem *> cells = cellItems();
    if (!row || int(elements.size()) != cells.size())
        return false;
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->readXml(elements[size_t(i)], package);
    updateLineBreak();
    return true;
}

} // namespace Orlune
