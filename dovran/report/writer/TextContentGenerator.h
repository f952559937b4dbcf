#pragma once

#include "dovran/report/writer/DocContentGenerator.h"

namespace Orlune {

// Text cells: their text, aligned as the cell is, in a point size that follows the pixel size of
// the cell's font (36 -> 9, 38 -> 10, 80 -> 24, any other -> 40). A cell no longer on a page
// writes nothing.
class TextContentGenerator : public DocContentGenerator
{
    Q_OBJECT
public:
    using DocContentGenerator::DocContentGenerator;
    bool generate(ReportWriter *writer, const DocContentSource *cell) override;

    static int pointSizeForPixelSize(int pixelSize);
};

} // namespace Orlune
