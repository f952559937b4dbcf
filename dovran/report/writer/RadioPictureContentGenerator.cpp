/*
 * Turns a radiometric cell into a captioned image in the report, refusing null arguments and other
 * cell types before the writer is touched.
 */
#include "dovran/report/writer/RadioPictureContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

bool RadioPictureContentGenerator::generate(ReportWriter *writer, const DocContentSource *cell)
{
    if (!writer || !cell || cell->itemType() != ReportCellTypes::kRadiometricCell)
        return false;
    ReportWriter::Format format = cellFormat(*cell);
    // Widened before addResource, so resource and layout share one size: a bar width of 250 adds
    // 2.5.
    format.size.setWidth(format.size.width() + cell->colourBarWidth() / 100.0);
    ReportWriter::ImageContent image;
    image.resource = writer->addResource(format.size, cell->exportPicture());
    image.caption = cell->visiblePictureName();
    return writer->addImage(image, format);
}

} // namespace Orlune
