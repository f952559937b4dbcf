/*
 * Turns a picture-like cell into an image entry of the document writer. The picture is registered
 * first, because the image content refers to the resource that addResource returns.
 */
#include "dovran/report/writer/PictureContentGenerator.h"

#include "dovran/report/writer/DocContentSource.h"

namespace Orlune {

namespace {

bool hasExportPicture(int type)
{
    return type == ReportCellTypes::kRadiometricCell || type == ReportCellTypes::kPictureCell
        || type == ReportCellTypes::kPictureCellV2 || type == ReportCellTypes::kLogoCell;
}

} // namespace

bool PictureContentGenerator::generate(ReportWriter *writer, const DocContentSource *cell)
{
    if (!writer || !cell)
        return false;
    const ReportWriter::Format format = cellFormat(*cell);
    ReportWriter::ImageContent image;
    // Other kinds keep a default resource, and addImage still runs for them.
    if (hasExportPicture(cell->itemType()))
        image.resource = writer->addResource(format.size, cell->exportPicture());
    // isTypeOf also accepts derived kinds, unlike the exact comparison above.
    if (cell->isTypeOf(ReportCellTypes::kPictureCell))
        image.caption = cell->visiblePictureName();
    return writer->addImage(image, format);
}

} // namespace Orlune
