/*
 * Carries one layout page into the document writer. Getting ready is passed on to the page itself;
 * the content step then walks its lines and hands each cell to the generator chosen by its item
 * type.
 */
#include "dovran/report/ReportPageContentWriter.h"

#include "dovran/report/DocContentSource.h"
#include "dovran/report/PictureContentGenerator.h"
#include "dovran/report/RadioPictureContentGenerator.h"
#include "dovran/report/ReportWriter.h"
#include "dovran/report/TableContentGenerator.h"
#include "dovran/report/TextContentGenerator.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

ReportPageContentWriter::ReportPageContentWriter(ReportPageItemObj *page)
    : m_page(page)
{
}

bool ReportPageContentWriter::prepare() { return m_page->prepare(); }

bool ReportPageContentWriter::prepareAsync(std::function<void()> done) { return m_page->prepareAsync(std::move(done)); }

// The generators are function statics, one of each kind shared by all pages. Callers must not
// delete what they get, and state kept in a generator would carry over from cell to cell.
DocContentGenerator *ReportPageContentWriter::generatorFor(const DocContentSource &cell)
{
    static TextContentGenerator text;
    static TableContentGenerator table;
    static PictureContentGenerator picture;
    static RadioPictureContentGenerator measurement;
    switch (cell.itemType()) {
    case ReportCellTypes::kRadiometricCell: return &measurement;
    case ReportCellTypes::kTextCell:
    case ReportCellTypes::kTextCellV2: return &text;
    case ReportCellTypes::kPictureCell:
    case ReportCellTypes::kPictureCellV2:
    case ReportCellTypes::kLogoCell:
    case ReportCellTypes::kPseudoColorCell: return &picture;
    default: break;
    }
    // Tables are matched outside the switch because isTypeOf is a question to the cell, not a
    // single item type to compare with.
    if (cell.itemType() == ReportCellTypes::kCustomTable || cell.isTypeOf(ReportCellTypes::kTableUnit))
        return &table;
    return nullptr;
}

bool ReportPageContentWriter::generateContent(ReportWriter *writer)
{
    // The only failure reported: once the page has been added the result is true, whatever the
    // cells do.
    if (!writer || !writer->addPage(false))
        return false;
    for (ReportLineItemObj *line : m_page->lines()) {
        const QList<ReportCellItem *> cells = line->cellItems();
        if (cells.isEmpty())
            continue;
        writer->addLine(ReportWriter::LineFormat());
        for (ReportCellItem *cell : cells) {
            // The cast gives null for a cell that is no DocContentSource, and generatorFor is then
            // not called, as it needs a real object.
            const auto *source = dynamic_cast<const DocContentSource *>(cell);
            if (DocContentGenerator *generator = source ? generatorFor(*source) : nullptr)
                generator->generate(writer, source);
        }
    }
    return true;
}

} // namespace Orlune
