#pragma once

#include "dovran/report/writer/ReportWriter.h"

#include <QTextFormat>
#include <QTextFrame>

class QTextCursor;
class QTextDocument;

namespace Orlune {

// Lays a report writer's model out as an A4 text document: every line of a page becomes a
// one-row table with one fixed-width column per content, texts go into the cells in bold (unless
// their font sets a weight) and, for PDF, at their size on a sheet of 96 dpi, table contents become nested tables
// and pictures sit in a one-column frame table (with their caption in a second row); pages are
// separated by page-break blocks. Runs on the thread that builds the
// document; normalises the writer's table records and line heights as it goes.
class ReportDocumentLayout
{
public:
    ReportDocumentLayout(ReportWriter &writer, QTextDocument &document);

    // Fills the document. Returns the format index of the cover page's first line table, or -1.
    int build();

    // The cursor's block format with the content's alignment and, when minimumHeightPx > 0, that
    // minimum line height.
    static void applyBlockFormat(QTextCursor &cursor, const ReportWriter::Format &format, double minimumHeightPx);
    // The room a line takes on its page, in document pixels: a property of the line's table.
    static constexpr int kPageRoomProperty = QTextFormat::UserProperty + 1;
    // Makes every line table that is shorter than its room on the page as tall as that room, and
    // closes the gaps between lines. Call before printing, after build() and keepGridsPrintable (a
    // wider grid makes a table taller); lays the document out. (The OpenDocument writer gives the
    // rooms to its readers as the rows' least heights.)
    static void keepPageRooms(QTextDocument &document);
    // The empty paragraph that a text document keeps between two tables: between two lines, where
    // the page has no more room than the lines' own, it takes none in either document.
    static bool isGapBetweenLines(QTextFrame::iterator at);
    // The empty paragraph that starts a new sheet before a page's first line: the OpenDocument
    // text starts the sheet with that line instead, so that the paragraph takes no room on it.
    static bool isSheetBreakBeforeLine(QTextFrame::iterator at);
    // Widens every bordered table's grid that the printer would round away to the thinnest line it
    // draws, so that a printed table keeps its grid. Call before printing, after build().
    static void keepGridsPrintable(QTextDocument &document);
    // The translated disclaimer that switches a table to small normal-weight cells.
    static QString gasAmountNoteText();

private:
    // The font as the document lays it out: for PDF, at its size on a sheet of 96 dpi, whatever
    // the screen (the OpenDocument text is laid out by its reader, in points).
    QFont documentFont(const QFont &font) const;
    void insertLine(QTextCursor &cursor, ReportWriter::Line &line, bool captureCover, int *coverFrameIndex);
    // spareRightPx: room of the column beyond the text's own width, kept free on the right.
    void insertTextContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start, double lineHeightPx,
                           double spareRightPx);
    void insertTableContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start);
    // Keeps the grid row's height of the page (row -1: the title's) in the cell at the cursor; empty:
    // the cell holds no text.
    void keepRowHeight(QTextCursor &cursor, const ReportWriter::TableContent &table, int row, const QFont &font,
                       bool empty) const;
    void insertImageContent(const ReportWriter::ContentEntry &entry, QTextCursor &cursor, int start);

    ReportWriter &m_writer;
    QTextDocument &m_document;
    bool m_odt;
};

} // namespace Orlune
