#include "dovran/report/writer/ReportDocumentLayout.h"

#include "dovran/report/writer/ReportUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace Orlune {

using ReportUnits::cmToPx;

namespace {

// Title alignment of a table whose title row is hidden: left and vertically centred.
constexpr int kHiddenTitleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kPictureAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
// Room that each content of a line leaves for the cell padding and border.
constexpr double kContentGapPx = 4;
// The grid of a bordered table content, in document pixels.
constexpr double kTableBorderPx = 0.25;
// Qt's table layout rounds borders to whole device pixels; at screen resolution this is the
// thinnest grid the printer still draws.
constexpr double kPrintedBorderPx = 1;
// Room that OpenDocument output takes from each table content for its cell borders.
constexpr double kOdtTableGapPx = 8;
// A printed table cell's text keeps this far from the grid on the left and right, as the page
// shows it; the OpenDocument text gets its cells' padding from its styles.
constexpr double kPrintedCellInsetCm = 0.06;

QTextBlockFormat cellBlockFormat(const QTextCursor &cursor, int alignment)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setTopMargin(0);
    format.setBottomMargin(0);
    format.setLeftMargin(0);
    format.setRightMargin(0);
    format.setAlignment(Qt::Alignment(alignment));
    format.setNonBreakableLines(false);
    return format;
}

// Where the text of a table's cell starts.
int cellStart(QTextTable &table, int row, int column) { return table.cellAt(row, column).firstPosition(); }

// The widths of a table content's columns (at least one) within room, in document pixels: in the
// proportions of the page's columns when the table gives them, else in equal shares.
QVector<QTextLength> columnLengths(const ReportWriter::TableContent &table, double room)
{
    const int columns = qMax(table.columns, 1);
    double pageWidth = 0;
    if (table.columnWidths.size() == table.columns)
        for (double width : table.columnWidths)
            pageWidth += qMax(width, 0.0);
    QVector<QTextLength> lengths;
    for (int column = 0; column < columns; ++column) {
        const double share = pageWidth > 0 ? qMax(table.columnWidths.at(column), 0.0) / pageWidth : 1.0 / columns;
        lengths.append(QTextLength(QTextLength::FixedLength, room * share));
    }
    return lengths;
}

} // namespace

ReportDocumentLayout::ReportDocumentLayout(ReportWriter &writer, QTextDocument &document)
    : m_writer(writer)
    , m_document(document)
    , m_odt(writer.outputFormat() == ReportWriter::OdtFormat)
{
}

void ReportDocumentLayout::keepGridsPrintable(QTextDocument &document)
{
    // One edit for all: a document already laid out would otherwise be laid out again whole at
    // every table, which makes a long report's print quadratic.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QVector<QTextFrame *> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        for (QTextFrame *child : frame->childFrames())
            frames.append(child);
        QTextTable *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        if (format.borderStyle() == QTextFrameFormat::BorderStyle_None || format.border() >= kPrintedBorderPx)
            continue;
        format.setBorder(kPrintedBorderPx);
        table->setFormat(format);
    }
    cursor.endEditBlock();
}

bool ReportDocumentLayout::isGapBetweenLines(QTextFrame::iterator at)
{
    if (at.currentFrame() || at.currentBlock().length() > 1 || at.atEnd())
        return false;
    QTextFrame::iterator before = at, after = at;
    ++after;
    if (before == at.parentFrame()->begin() || after.atEnd())
        return false;
    --before;
    return qobject_cast<QTextTable *>(before.currentFrame()) && qobject_cast<QTextTable *>(after.currentFrame());
}

bool ReportDocumentLayout::isSheetBreakBeforeLine(QTextFrame::iterator at)
{
    if (at.atEnd() || at.currentFrame() || at.currentBlock().length() > 1
        || !(at.currentBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        return false;
    ++at;
    return !at.atEnd() && qobject_cast<QTextTable *>(at.currentFrame());
}

void ReportDocumentLayout::keepPageRooms(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QVector<QPair<QTextTable *, double>> shortLines;
    QVector<QTextBlock> gaps;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (isGapBetweenLines(it))
            gaps.append(it.currentBlock());
        auto *table = qobject_cast<QTextTable *>(it.currentFrame());
        const double room = table ? table->format().doubleProperty(kPageRoomProperty) : 0;
        if (room > 0 && layout->frameBoundingRect(table).height() < room)
            shortLines.append({table, room});
    }
    // One edit for all: the document is laid out again once.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const auto &[table, room] : shortLines) {
        QTextTableFormat format = table->format();
        format.setHeight(room);
        table->setFormat(format);
    }
    // The rooms hold the page's spacing already.
    for (const QTextBlock &gap : gaps) {
        QTextBlockFormat closed = gap.blockFormat();
        closed.setLineHeight(0, QTextBlockFormat::FixedHeight);
        QTextCursor(gap).setBlockFormat(closed);
    }
    cursor.endEditBlock();
}

namespace {

// The font at its size on the sheet of 96 dpi, whatever the screen. Qt lays fonts out in whole
// pixels: the glyphs' advances are stretched by what the rounding took, so that a text of 10.77
// points is as long as on the page and breaks into the same lines. Unhinted: hinting rounds every
// advance to whole pixels as well.
QFont sheetFont(QFont font)
{
    if (font.pointSizeF() <= 0)
        return font;
    const double exact = font.pointSizeF() * ReportUnits::kDocumentDpi / 72;
    const int whole = qMax(1, qRound(exact));
    font.setPixelSize(whole);
    font.setLetterSpacing(QFont::PercentageSpacing, 100 * exact / whole);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QFont ReportDocumentLayout::documentFont(const QFont &font) const { return m_odt ? font : sheetFont(font); }

void ReportDocumentLayout::keepRowHeight(QTextCursor &cursor, const ReportWriter::TableContent &table, int row,
                                         const QFont &font, bool empty) const
{
    if (row + 1 >= table.rowHeights.size())
        return;
    // A row too low for two of its lines holds one: that line takes the row's height. Taller rows
    // hold wrapped texts, which take their lines' own heights as on the page. The page's row holds
    // its grid line; the PDF's cell has one printed grid line beside its line (the lines are shared
    // by neighbouring rows), the OpenDocument row's least height holds it.
    const double rowPx = cmToPx(table.rowHeights.at(row + 1));
    const double lineSpacing = QFontMetricsF(font).lineSpacing();
    if (rowPx <= 0 || rowPx >= 2 * lineSpacing)
        return;
    const double grid = !m_odt && table.bordered ? kPrintedBorderPx : 0.0;
    QTextBlockFormat block = cursor.blockFormat();
    // An empty row lower than one line of the document's font (a title row without title) keeps
    // the page's height all the same; a text is never cut.
    block.setLineHeight(qMax(rowPx - grid, 1.0), empty && rowPx < lineSpacing ? QTextBlockFormat::FixedHeight
                                                                              : QTextBlockFormat::MinimumHeight);
    cursor.setBlockFormat(block);
}

QString ReportDocumentLayout::gasAmountNoteText()
{
    return QCoreApplication::translate("Orlune::ReportWriter", "The amount of gas leMsg");
}

void ReportDocumentLayout::applyBlockFormat(QTextCursor &cursor, const ReportWriter::Format &format, double minimumHeightPx)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(Qt::Alignment(format.flags));
    if (minimumHeightPx > 0)
        block.setLineHeight(minimumHeightPx, QTextBlockFormat::MinimumHeight);
    cursor.setBlockFormat(block);
}

int ReportDocumentLayout::build()
{
    m_document.setDocumentMargin(ReportUnits::kDocumentMarginPx);
    QTextFrameFormat sheet = m_document.rootFrame()->frameFormat();
    sheet.setBottomMargin(cmToPx(ReportUnits::kSheetFootMarginCm));
    m_document.rootFrame()->setFrameFormat(sheet);
    m_document.setPageSize(QSizeF(ReportUnits::kPageWidthPx, ReportUnits::kPageHeightPx));
    QTextOption paragraphs = m_document.defaultTextOption();
    paragraphs.setTabStopDistance(cmToPx(ReportUnits::kTabStopCm));
    m_document.setDefaultTextOption(paragraphs);
    // One edit block for the whole build: Qt rebuilds the document's frame tree by scanning every
    // fragment at the end of each outermost edit, so a table inserted in its own edit rescans the
    // growing document. Inside the block the frame tree lags behind, so the cursor is placed on
    // cells by their tables (cellStart), never moved by cell or row.
    m_document.setUndoRedoEnabled(false);
    QTextCursor cursor(&m_document);
    cursor.beginEditBlock();
    int coverFrameIndex = -1;
    QMap<int, QList<ReportWriter::Line>> &pages = m_writer.m_pages;
    const int pageCount = pages.size();
    for (int n = 0; n < pageCount; ++n) {
        bool captureCover = n == m_writer.coverPageIndex();
        for (ReportWriter::Line &line : pages[n]) {
            if (line.contents.isEmpty() && line.format->pageHeight <= 0) {
                // A plain format: inheriting the page break of the block before would add a page.
                cursor.insertBlock(QTextBlockFormat());
                cursor.movePosition(QTextCursor::NextBlock);
                continue;
            }
            insertLine(cursor, line, captureCover, &coverFrameIndex);
            captureCover = false;
        }
        if (!m_writer.laidOut(n + 1))
            break;
        if (n < pageCount - 1) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(pageBreak);
        }
    }
    cursor.endEditBlock();
    return coverFrameIndex;
}

void ReportDocumentLayout::insertLine(QTextCursor &cursor, ReportWriter::Line &line, bool captureCover, int *coverFrameIndex)
{
    const int k = line.contents.size();
    double available = ReportUnits::kPageWidthPx - 2 * ReportUnits::kDocumentMarginPx;
    for (const ReportWriter::ContentEntry &entry : line.contents)
        available -= cmToPx(qMax(entry.format->size.width(), 0.0)) + kContentGapPx;
    // A line that the page moves to the middle or the right keeps its width; a left one gives its
    // last content the rest of the line.
    const bool leftLine = line.format->alignment != Qt::AlignHCenter && line.format->alignment != Qt::AlignRight;
    QVector<QTextLength> widths;
    for (int i = 0; i < k; ++i) {
        double width = cmToPx(qMax(line.contents.at(i).format->size.width(), 0.0));
        if (i == k - 1 && leftLine)
            width += available;
        widths.append(QTextLength(QTextLength::FixedLength, width));
    }
    // A line without contents keeps only its room on the page.
    if (k == 0)
        widths.append(QTextLength(QTextLength::FixedLength, available));

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    // No grid is drawn, and none takes room: the line is as tall as on the page.
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setPadding(0);
    format.setCellPadding(2);
    format.setColumnWidthConstraints(widths);
    // The OpenDocument reader places the line by its alignment; Qt's own layout shifts a centred
    // or right table by the document's margin, so the PDF's line is moved as far as its page moves it.
    if (!leftLine && m_odt)
        format.setAlignment(Qt::Alignment(line.format->alignment));
    else if (!leftLine)
        format.setLeftMargin(cmToPx(qMax(line.format->indent, 0.0)));
    double lineHeightPx = 0;
    if (line.format->height > 0) {
        lineHeightPx = cmToPx(line.format->height);
        format.setHeight(lineHeightPx);
    } else {
        line.format->height = 0;
    }
    if (line.format->pageHeight > 0)
        format.setProperty(kPageRoomProperty, cmToPx(line.format->pageHeight));

    QTextTable *table = cursor.insertTable(1, qMax(k, 1), format);
    for (int i = 0; i < k; ++i) {
        const ReportWriter::ContentEntry &entry = line.contents.at(i);
        cursor.setPosition(cellStart(*table, 0, i));
        const int start = cursor.position();
        // The last column also takes the rest of the line; a text there still breaks at its cell's
        // width, as on the page.
        const double spare = i == k - 1 && leftLine ? qMax(available, 0.0) : 0.0;
        switch (entry.kind) {
        case ReportWriter::TextKind: insertTextContent(entry, cursor, start, lineHeightPx, spare); break;
        case ReportWriter::TableKind: insertTableContent(entry, cursor, start); break;
        case ReportWriter::ImageKind: insertImageContent(entry, cursor, start); break;
        default: break;
        }
    }
    if (captureCover)
        *coverFrameIndex = table->formatIndex();
    cursor.setPosition(table->lastPosition());
    cursor.movePosition(QTextCursor::NextBlock);
}

void ReportDocumentLayout::insertTextContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start,
                                             double lineHeightPx, double spareRightPx)
{
    const auto *text = static_cast<const ReportWriter::TextContent *>(entry.content.get());
    applyBlockFormat(cursor, *entry.format, lineHeightPx);
    QTextBlockFormat block = cursor.blockFormat();
    if (spareRightPx > 0)
        block.setRightMargin(spareRightPx);
    // LibreOffice sets a text's lines closer together than Qt does on the page and in the PDF: the
    // OpenDocument text keeps Qt's line pitch.
    if (m_odt && lineHeightPx <= 0 && entry.format->font.pointSizeF() > 0)
        block.setLineHeight(QFontMetricsF(sheetFont(entry.format->font)).lineSpacing(), QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat charFormat;
    charFormat.setFont(documentFont(entry.format->font));
    if (!(entry.format->font.resolve() & QFont::WeightResolved))
        charFormat.setFontWeight(QFont::Bold);
    cursor.insertText(text->text, charFormat);
    cursor.setPosition(start);
}

void ReportDocumentLayout::insertTableContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start)
{
    auto *table = static_cast<ReportWriter::TableContent *>(entry.content.get());
    const ReportWriter::Format &format = *entry.format;
    applyBlockFormat(cursor, format, 0);
    // The title's entry leads the alignments whether or not the title is shown (a table's cells
    // would otherwise take their neighbours' alignments); a hidden title's takes the fixed one.
    if (!table->titleVisible) {
        if (table->alignments.size() > table->cellTexts.size())
            table->alignments[0] = kHiddenTitleAlignment;
        else
            table->alignments.prepend(kHiddenTitleAlignment);
    }
    if (table->rows < 1 || table->columns < 1) {
        table->rows = 0;
        table->columns = 0;
    }
    if (!table->titleVisible && table->rows == 0)
        return;
    if (table->alignments.isEmpty())
        table->alignments.append(kHiddenTitleAlignment);

    const double room = cmToPx(format.size.width()) - (m_odt ? kOdtTableGapPx : 0.0);
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setBorderStyle(table->bordered ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    // Black, as the OpenDocument cells have.
    tableFormat.setBorder(kTableBorderPx);
    tableFormat.setBorderBrush(QBrush(Qt::black));
    // One line between two cells, as the page draws its grid: Qt's separate borders print the
    // table's and each cell's side by side, a line twice as wide.
    tableFormat.setBorderCollapse(true);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(0);
    tableFormat.setMargin(0);
    tableFormat.setAlignment(Qt::Alignment(format.flags));
    tableFormat.setColumnWidthConstraints(columnLengths(*table, room));

    const int columns = qMax(table->columns, 1);
    QTextTable *nested = cursor.insertTable(table->titleVisible ? table->rows + 1 : table->rows, columns, tableFormat);
    const int firstBodyRow = table->titleVisible ? 1 : 0;
    if (!m_odt) {
        for (int row = 0; row < nested->rows(); ++row) {
            for (int column = 0; column < columns; ++column) {
                QTextTableCell cell = nested->cellAt(row, column);
                QTextTableCellFormat inset = cell.format().toTableCellFormat();
                inset.setLeftPadding(cmToPx(kPrintedCellInsetCm));
                inset.setRightPadding(cmToPx(kPrintedCellInsetCm));
                cell.setFormat(inset);
            }
        }
    }
    if (table->titleVisible) {
        nested->mergeCells(0, 0, 1, columns);
        cursor.setPosition(cellStart(*nested, 0, 0));
        cursor.setBlockFormat(cellBlockFormat(cursor, table->alignments.at(0)));
        QFont font = format.font;
        font.setWeight(QFont::Bold);
        font.setPointSize(12);
        QTextCharFormat title;
        title.setFont(documentFont(font));
        keepRowHeight(cursor, *table, -1, title.font(), table->title.isEmpty());
        cursor.insertText(table->title, title);
    }
    const bool smallCells = !table->cellTexts.isEmpty() && table->cellTexts.last().contains(gasAmountNoteText());
    for (int t = 0; t < table->cellTexts.size(); ++t) {
        const int alignment = t + 1 < table->alignments.size() ? table->alignments.at(t + 1) : table->alignments.at(0);
        QTextCharFormat cell;
        QFont font = format.font;
        if (smallCells) {
            font.setPointSize(8);
            font.setWeight(QFont::Normal);
        }
        cell.setFont(documentFont(font));
        if (t < table->cellColors.size() && table->cellColors.at(t).isValid())
            cell.setForeground(QBrush(table->cellColors.at(t)));
        // Texts beyond the last cell go on in it (at its end), as moving past it never left it.
        const int body = std::min(t, nested->rows() * columns - firstBodyRow * columns - 1);
        if (body == t)
            cursor.setPosition(cellStart(*nested, firstBodyRow + body / columns, body % columns));
        cursor.setBlockFormat(cellBlockFormat(cursor, alignment));
        if (body == t)
            keepRowHeight(cursor, *table, body / columns, cell.font(), table->cellTexts.at(t).isEmpty());
        cursor.insertText(table->cellTexts.at(t), cell);
    }
    cursor.setPosition(start);
}

void ReportDocumentLayout::insertImageContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start)
{
    const auto *image = static_cast<const ReportWriter::ImageContent *>(entry.content.get());
    const ReportWriter::Format &format = *entry.format;
    applyBlockFormat(cursor, format, 0);
    m_document.addResource(QTextDocument::ImageResource, image->resource, QVariant());

    QTextImageFormat imageFormat;
    imageFormat.setName(image->resource.toLocalFile());
    imageFormat.setProperty(QTextFormat::UserProperty, format.flags);
    double w = format.size.width();
    double h = format.size.height();
    if (w < 0 || h < 0) {
        const QImage stored = m_writer.image(image->resource);
        w = ReportUnits::pxToCm(stored.width());
        h = ReportUnits::pxToCm(stored.height());
    }
    imageFormat.setWidth(cmToPx(w));
    imageFormat.setHeight(cmToPx(h));

    QTextTableFormat frame;
    frame.setHeaderRowCount(1);
    frame.setBorder(1);
    frame.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    frame.setCellSpacing(0);
    frame.setPadding(0);
    frame.setMargin(0);
    frame.setCellPadding(0);
    frame.setAlignment(Qt::Alignment(format.flags));
    frame.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, cmToPx(w))});
    QTextTable *holder = cursor.insertTable(image->caption.isEmpty() ? 1 : 2, 1, frame);

    const QTextBlockFormat block = cellBlockFormat(cursor, kPictureAlignment);
    cursor.setBlockFormat(block);
    cursor.insertImage(imageFormat);
    if (!image->caption.isEmpty()) {
        cursor.setPosition(cellStart(*holder, 1, 0));
        QTextCharFormat caption;
        caption.setFont(documentFont(format.font));
        cursor.setBlockFormat(block);
        cursor.insertText(image->caption, caption);
    }
    cursor.setPosition(start);
}

} // namespace Orlune
