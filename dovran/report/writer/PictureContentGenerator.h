#pragma once

#include "dovran/report/writer/DocContentGenerator.h"

namespace Orlune {

// Picture, logo and colour-bar cells: the cell's export picture as a writer resource at the
// cell's size, with the shown picture name as caption for picture cells. A colour-bar cell has
// no picture of its own and leaves an empty picture area of its size.
class PictureContentGenerator : public DocContentGenerator
{
    Q_OBJECT
public:
    using DocContentGenerator::DocContentGenerator;
    bool generate(ReportWriter *writer, const DocContentSource *cell) override;
};

} // namespace Orlune
