/*
 * Gives the cell generators a shared starting format; dividing scene pixels by 100 makes a 250 x
 * 100 cell 2.5 x 1.0.
 */
#include "dovran/report/writer/DocContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

ReportWriter::Format DocContentGenerator::cellFormat(const DocContentSource &cell)
{
    ReportWriter::Format format;
    format.font.setFamily(ReportWriter::Format::defaultFont().family());
    format.flags = Qt::AlignLeft;
    format.size = cell.rectSize() / 100.0;
    return format;
}

} // namespace Orlune
