#pragma once

#include "dovran/report/writer/DocContentGenerator.h"

namespace Orlune {

// The measurement-picture cell: its export picture as a writer resource, as wide as the cell
// and its colour bar together, with the shown picture name as caption.
class RadioPictureContentGenerator : public DocContentGenerator
{
    Q_OBJECT
public:
    using DocContentGenerator::DocContentGenerator;
    bool generate(ReportWriter *writer, const DocContentSource *cell) override;
};

} // namespace Orlune
