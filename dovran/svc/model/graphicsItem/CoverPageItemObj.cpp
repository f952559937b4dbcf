#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"

#include "dovran/report/writer/DocContentGenerator.h"
#include "dovran/report/writer/ReportWriter.h"
#include "dovran/svc/model/graphicsItem/CoverPageTableItem.h"
#include "dovran/svc/model/graphicsItem/GraphicsItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

namespace Orlune {

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

// The cover's texts are large, its logo and table at body size; always in the report font.
ReportWriter::Format coverFormat(int flags, int pointSize, const QSizeF &size)
{
    ReportWriter::Format format;
    format.flags = flags;
    format.font = QFont(QStringLiteral("Arial"));
    format.font.setFamily(reportDefaultFont().family());
    format.font.setPointSize(pointSize);
    format.size = size;
    return format;
}

// Scene pixels are tenths of a millimetre.
QSizeF centimetres(const QSizeF &pixels) { return pixels / 100.0; }

void writeLogo(ReportWriter &writer, LogoItem &logo)
{
    const QSizeF size = centimetres(logo.rectSize());
    ReportWriter::ImageContent image;
    image.resource = writer.addResource(size, logo.pixmap().toImage());
    writer.addImage(image, coverFormat(kCentred, 10, size));
}

void writeTable(ReportWriter &writer, const CustomTableItem &cells)
{
    ReportWriter::TableContent table;
    table.rows = cells.rowCount();
    table.columns = cells.columnCount();
    table.titleVisible = cells.isTitleVisible();
    table.bordered = true;
    table.title = cells.title();
    table.alignments.append(cells.titleAlignment());
    // Its rows as tall as the page shows them.
    if (cells.rowHeight(-1) > 0)
        for (int row = -1; row < table.rows; ++row)
            table.rowHeights.append(cells.rowHeight(row) / 100);
    for (int row = 0; row < table.rows; ++row) {
        for (int column = 0; column < table.columns; ++column) {
            table.cellTexts.append(cells.cellProperty(row, column, CellTextRole).toString());
            table.alignments.append(cells.cellProperty(row, column, CellAlignmentRole).toInt());
        }
    }
    writer.addTable(table, coverFormat(kCentred, 10, centimetres(cells.rectSize())));
}

} // namespace

CoverPageItemObj::CoverPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    for (int i = 0; i < 3; ++i)
        appendLine();
    addTopStretch();
    lineAt(0)->appendCell(new LogoItem(25, 2));
    // Centres what the page holds now: the lines and the logo. The title and the table fill their
    // lines' width.
    setLineAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto *title = new TextUnitItem(64, 3, 1);
    title->setAlignment(Qt::AlignHCenter);
    lineAt(1)->appendCell(title);
    lineAt(2)->appendCell(new CoverPageTableItem);
}

QPixmap CoverPageItemObj::entryPixmap()
{
    return renderedOr(QSize(kPageWidth, kPageHeight), QRectF(0, 0, kPageWidth, kPageHeight),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/CoverPageItemObj.png");
}

} // namespace Orlune

namespace Orlune {

bool CoverPageItemObj::generateContent(ReportWriter *writer)
{
    if (!writer)
        return false;
    writer->addPage(true);
    // The cover's lines stand where the page centres them, as every page's do; only its first
    // cell of each line is written.
    writeLines(*writer, [writer](const ReportLineItemObj &line) {
        ReportCellItem *first = line.cellItems().first();
        switch (first->cellKind()) {
        case LogoCellKind:
            if (auto *logo = graphicsItemCast<LogoItem>(first, LogoItemType))
                writeLogo(*writer, *logo);
            break;
        case TextUnitCellKind:
            // The title is written as any text cell of a page is, in the size and weight it shows.
            if (DocContentGenerator *generator = first->contentGenerator())
                generator->generate(writer, first);
            break;
        case CustomTableCellKind:
            if (auto *table = graphicsItemCast<CustomTableItem>(first, CustomTableItemType))
                writeTable(*writer, *table);
            break;
        default:
            break;
        }
    });
    return true;
}

} // namespace Orlune
