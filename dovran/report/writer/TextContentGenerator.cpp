#include "dovran/report/writer/TextContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

int TextContentGenerator::pointSizeForPixelSize(int pixelSize)
{
    switch (pixelSize) {
    case 36: return 9;
    case 38: return 10;
    case 80: return 24;
    default: return 40;
    }
}

bool TextContentGenerator::generate(ReportWriter *writer, const DocContentSource *cell)
{
    if (!writer || !cell)
        return false;
    const int type = cell->itemType();
    if ((type != ReportCellTypes::kTextCell && type != ReportCellTypes::kTextCellV2) || !cell->isOnPage())
        return false;
    ReportWriter::Format format = cellFormat(*cell);
    const QSize units = cell->unitSize();
    format.unitSize = QSizeF(units.width() * 26 / 100.0, units.height() * 58 / 100.0);
    const int alignment = cell->textAlignment();
    format.flags = alignment == Qt::AlignLeft || alignment == Qt::AlignRight || alignment == Qt::AlignHCenter ? alignment : 0;
    format.font.setPointSize(pointSizeForPixelSize(cell->textPixelSize()));
    ReportWriter::TextContent text;
    text.text = cell->text();
    return writer->addText(text, format);
}

} // namespace Orlune
