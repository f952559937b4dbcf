#pragma once

#include "dovran/report/writer/DocContentGenerator.h"

namespace Orlune {

// Text cells: their text, aligned as the cell is, in the size and the (normal) weight the page
// shows it: a pixel of the page is a tenth of a millimetre, so the point size is the pixel size
// x 72 / 254. A cell no longer on a page writes nothing.
class TextContentGenerator : public DocContentGenerator
{
    Q_OBJECT
public:
    using DocContentGenerator::DocContentGenerator;
    bool generate(ReportWriter *writer, const DocContentSource *cell) override;

    static double pointSizeForPixelSize(int pixelSize);
};

} // namespace Orlune
