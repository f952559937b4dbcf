#pragma once

#include "dovran/report/writer/DocContentGenerator.h"

namespace Orlune {

// Custom tables and the table units (picture information, summary, text annotation tables):
// title, title visibility, grid lines, and every grid cell's text, colour and alignment, row by
// row. Other cells, the cover-page table among them, write nothing.
class TableContentGenerator : public DocContentGenerator
{
    Q_OBJECT
public:
    using DocContentGenerator::DocContentGenerator;
    bool generate(ReportWriter *writer, const DocContentSource *cell) override;
};

} // namespace Orlune
