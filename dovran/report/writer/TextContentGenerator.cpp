/*
 * Turns a text cell into text plus a format derived from the cell's size, alignment and font, and
 * passes both to the writer.
 */
#include "dovran/report/writer/TextContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

// A pixel size of 40 gives 40 * 72 / 254, about 11.34 points.
double TextContentGenerator::pointSizeForPixelSize(int pixelSize) { return pixelSize * 72.0 / 254.0; }

bool TextContentGenerator::generate(ReportWriter *writer, const DocContentSource *cell)
{
    if (!writer || !cell)
        return false;
    const int type = cell->itemType();
    if ((type != ReportCellTypes::kTextCell && type != ReportCellTypes::kTextCellV2) || !cell->isOnPage())
        return false;
    ReportWriter::Format format = cellFormat(*cell);
    const QSize units = cell->unitSize();
    // Width and height scale differently: 100 x 50 units become 26.0 x 29.0.
    format.unitSize = QSizeF(units.width() * 26 / 100.0, units.height() * 58 / 100.0);
    const int alignment = cell->textAlignment();
    // Only a bare horizontal flag passes; a combination such as AlignLeft | AlignVCenter equals
    // none of the three and becomes 0.
    format.flags = alignment == Qt::AlignLeft || alignment == Qt::AlignRight || alignment == Qt::AlignHCenter ? alignment : 0;
    format.font.setPointSizeF(pointSizeForPixelSize(cell->textPixelSize()));
    // Set, so that the document keeps the page's weight instead of its bold default for texts.
    format.font.setWeight(QFont::Normal);
    ReportWriter::TextContent text;
    text.text = cell->text();
    return writer->addText(text, format);
}

} // namespace Orlune
