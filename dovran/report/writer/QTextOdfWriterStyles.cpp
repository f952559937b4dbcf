// The automatic styles of "content.xml".
#include "dovran/report/writer/QTextOdfWriter.h"

#include "dovran/report/writer/OdfNamespaces.h"
#include "dovran/report/writer/ReportDocumentLayout.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <set>

namespace Orlune {

namespace ns = OdfNamespaces;

namespace {

const QString kCellBorder = QStringLiteral("0.002cm solid #000000");

// Column 0 gives "A" and column 25 gives "Z". The letter becomes part of the column and cell style
// names, so both places that build such names go through here.
QString columnLetter(int column) { return QString(QChar('A' + column)); }

// The flags are tested one after another, so left wins over right and right over centre if several
// are set. With none of the three set, as with justified or no alignment, the result is "margins".
// The graphic styles use the same mapping for the position of an image.
QString tableAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignLeft)
        return QStringLiteral("left");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("margins");
}

// Percentage and variable lengths count as 0.0, because their raw value is not a distance and
// would distort a sum of widths.
double fixedWidth(const QTextLength &length)
{
    return length.type() == QTextLength::FixedLength ? length.rawValue() : 0.0;
}

// Leaves the style element open, so the caller can add further attributes and the properties
// child, and must close it with one writeEndElement. Attributes of the style itself have to be
// written before that child is started.
void startStyle(QXmlStreamWriter &writer, const QString &name, const QString &family)
{
    writer.writeStartElement(ns::style, QStringLiteral("style"));
    writer.writeAttribute(ns::style, QStringLiteral("name"), name);
    writer.writeAttribute(ns::style, QStringLiteral("family"), family);
}

// Returns the value for "text-align" and reports through known whether there is one. Qt's plain
// left and right follow the text direction, so they become "start" and "end"; only together with
// AlignAbsolute do they become the physical "left" and "right".
QString paragraphAlignment(Qt::Alignment alignment, bool *known)
{
    *known = true;
    // The mask drops the vertical flags but keeps AlignAbsolute. The switch compares the whole
    // remaining value, so a mix such as left with centre matches no case and ends up as unknown.
    const int horizontal = int(alignment & Qt::AlignHorizontal_Mask);
    switch (horizontal) {
    case Qt::AlignLeft: return QStringLiteral("start");
    case Qt::AlignRight: return QStringLiteral("end");
    case Qt::AlignHCenter: return QStringLiteral("center");
    case Qt::AlignJustify: return QStringLiteral("justify");
    case Qt::AlignLeft | Qt::AlignAbsolute: return QStringLiteral("left");
    case Qt::AlignRight | Qt::AlignAbsolute: return QStringLiteral("right");
    default: *known = false; return QString();
    }
}

// The numbers are the values of QTextCharFormat::UnderlineStyle. 0 (no underline) and values above
// 6, such as the spell-check underline, give "none".
QString underlineStyle(int style)
{
    switch (style) {
    case 1: return QStringLiteral("solid");
    case 2: return QStringLiteral("dash");
    case 3: return QStringLiteral("dotted");
    case 4: return QStringLiteral("dash-dot");
    case 5: return QStringLiteral("dot-dot-dash");
    case 6: return QStringLiteral("wave");
    default: return QStringLiteral("none");
    }
}

// The numbers are the values of QTextCharFormat::VerticalAlignment: 1 superscript, 2 subscript, 4
// top, 5 bottom. Normal, middle and baseline have no case of their own and stay at "0%".
QString textPosition(int alignment)
{
    switch (alignment) {
    case 1: return QStringLiteral("super");
    case 2: return QStringLiteral("sub");
    case 4: return QStringLiteral("100%");
    case 5: return QStringLiteral("-100%");
    default: return QStringLiteral("0%");
    }
}

} // namespace

// Walks the frame tree depth first and appends a table before the tables nested in it, which fixes
// the order in which tables are later numbered and written. On the way it also fills
// m_skippedParagraphFormats, so that set must be cleared before the walk starts at the root frame.
void QTextOdfWriter::collectTables(QTextFrame *frame, QVector<QTextTable *> &tables)
{
    QTextTable *table = qobject_cast<QTextTable *>(frame);
    if (table)
        tables.append(table);
    // The root frame and plain frames are not tables, so the cast gives null and they never count
    // as bordered.
    const bool bordered = table && table->format().borderStyle() != QTextFrameFormat::BorderStyle_None;
    QTextBlock previousBlock;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            // A paragraph directly before a table nested in a bordered table gets no paragraph
            // style. The set holds format indexes, not blocks, so other paragraphs that share the
            // index lose their style as well.
            if (bordered && previousBlock.isValid() && qobject_cast<QTextTable *>(child))
                m_skippedParagraphFormats.insert(previousBlock.blockFormatIndex());
            collectTables(child, tables);
            // Forgetting the block after a child frame makes sure that only a paragraph
            // immediately before a nested table is skipped, not one separated from it by another
            // frame.
            previousBlock = QTextBlock();
        } else {
            previousBlock = it.currentBlock();
        }
    }
}

// The larger of two demands, or 0 if there is neither: the minimum line height of the first
// paragraph in column 0, and, for row 0 alone, the page room stored in the table format. With a
// line height of 12 and a page room of 20, row 0 gets 20 and the other rows with that line height
// get 12. A missing property reads as 0.
double QTextOdfWriter::rowMinimumHeight(QTextTable *table, int row)
{
    const QTextBlockFormat firstBlock = table->cellAt(row, 0).firstCursorPosition().blockFormat();
    const double least = firstBlock.lineHeightType() == QTextBlockFormat::MinimumHeight ? firstBlock.lineHeight() : 0.0;
    return qMax(least, row == 0 ? table->format().doubleProperty(ReportDocumentLayout::kPageRoomProperty) : 0.0);
}

// Writes the table style first, then one style for each column, then the row and cell styles row
// by row. The names all extend the table's name: for "T5" they are "T5.A" for the first column,
// "T5.0" for the first row and "T5.A.0" for its first cell. m_tableStyleNames and m_sheetStarts
// must be filled before the call.
void QTextOdfWriter::writeTableStyles(QXmlStreamWriter &writer, QTextTable *table, bool cover)
{
    const QString name = m_tableStyleNames.value(table);
    const QTextTableFormat format = table->format();
    const QVector<QTextLength> widths = format.columnWidthConstraints();
    // Only fixed column widths add up here; a column of 3 fixed, one of 4 fixed and one in percent
    // give a table width of 7.
    double totalWidth = 0;
    for (const QTextLength &width : widths)
        totalWidth += fixedWidth(width);

    startStyle(writer, name, QStringLiteral("table"));
    // This attribute belongs to the style element, so it has to come before the properties element
    // is started.
    if (cover)
        writer.writeAttribute(ns::style, QStringLiteral("master-page-name"), QStringLiteral("Home_Page"));
    // writeEmptyElement still accepts attributes until the next element begins and closes itself.
    // The writeEndElement further down therefore closes the surrounding style, and the same
    // pattern repeats in the other style writers.
    writer.writeEmptyElement(ns::style, QStringLiteral("table-properties"));
    writer.writeAttribute(ns::table, QStringLiteral("align"), tableAlignment(format.alignment()));
    writer.writeAttribute(ns::fo, QStringLiteral("margin-bottom"), QStringLiteral("0cm"));
    if (m_sheetStarts.contains(table))
        writer.writeAttribute(ns::fo, QStringLiteral("break-before"), QStringLiteral("page"));
    writer.writeAttribute(ns::style, QStringLiteral("width"), cmToString(totalWidth));
    writer.writeEndElement();

    for (int column = 0; column < table->columns(); ++column) {
        startStyle(writer, QStringLiteral("%1.%2").arg(name, columnLetter(column)), QStringLiteral("table-column"));
        writer.writeEmptyElement(ns::style, QStringLiteral("table-column-properties"));
        // The constraint list may be shorter than the number of columns; the columns beyond its
        // end get a width of 0 instead of reading out of range.
        writer.writeAttribute(ns::style, QStringLiteral("column-width"),
                              cmToString(column < widths.size() ? fixedWidth(widths.at(column)) : 0.0));
        writer.writeEndElement();
    }

    const bool bordered = format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    // True for a percentage height too, since anything but the variable default counts.
    const bool fixedHeight = format.height().type() != QTextLength::VariableLength;
    for (int row = 0; row < table->rows(); ++row) {
        bool rowStyled = false;
        for (int column = 0; column < table->columns(); ++column) {
            // The row style is written at the first column and the flag keeps it from being
            // repeated for the others. This stands before the check for plain cells, because a
            // table without borders or height can still need minimum row heights.
            if (const double least = rowMinimumHeight(table, row); least > 0 && !rowStyled) {
                rowStyled = true;
                startStyle(writer, QStringLiteral("%1.%2").arg(name).arg(row), QStringLiteral("table-row"));
                writer.writeEmptyElement(ns::style, QStringLiteral("table-row-properties"));
                writer.writeAttribute(ns::style, QStringLiteral("min-row-height"), cmToString(least));
                writer.writeEndElement();
            }
            // Cells of a table with neither borders nor a set height have nothing to say, so no
            // cell style exists under their name.
            if (!bordered && !fixedHeight)
                continue;
            startStyle(writer, QStringLiteral("%1.%2.%3").arg(name, columnLetter(column)).arg(row), QStringLiteral("table-cell"));
            writer.writeEmptyElement(ns::style, QStringLiteral("table-cell-properties"));
            if (bordered) {
                // No room above and below the text: the row is as tall as the page's.
                writer.writeAttribute(ns::fo, QStringLiteral("padding-left"), QStringLiteral("0.097cm"));
                writer.writeAttribute(ns::fo, QStringLiteral("padding-right"), QStringLiteral("0.097cm"));
                writer.writeAttribute(ns::fo, QStringLiteral("padding-top"), QStringLiteral("0cm"));
                writer.writeAttribute(ns::fo, QStringLiteral("padding-bottom"), QStringLiteral("0cm"));
                // Each cell draws its top and right edge; the left edge is added in the first
                // column and the bottom edge in the last row. That way a line between two cells is
                // drawn once. In a 2 by 2 table the upper left cell has left, top and right, and
                // the lower right one top, right and bottom.
                if (column == 0)
                    writer.writeAttribute(ns::fo, QStringLiteral("border-left"), kCellBorder);
                writer.writeAttribute(ns::fo, QStringLiteral("border-top"), kCellBorder);
                writer.writeAttribute(ns::fo, QStringLiteral("border-right"), kCellBorder);
                if (row == table->rows() - 1)
                    writer.writeAttribute(ns::fo, QStringLiteral("border-bottom"), kCellBorder);
            }
            if (fixedHeight)
                writer.writeAttribute(ns::style, QStringLiteral("vertical-align"), QStringLiteral("bottom"));
            writer.writeEndElement();
        }
    }
}

// Runs in two passes. The first gives each table its own named styles and records the format
// indexes this covers; the second walks the text, gathers the other indexes in use and writes one
// style for each. The state gathered at the start (skipped paragraphs, sheet starts) must be
// complete before the first style is written, because both passes read it.
void QTextOdfWriter::writeAutomaticStyles(QXmlStreamWriter &writer)
{
    writer.writeStartElement(ns::office, QStringLiteral("automatic-styles"));
    m_skippedParagraphFormats.clear();
    QVector<QTextTable *> tables;
    collectTables(m_document->rootFrame(), tables);
    m_sheetStarts.clear();
    // Looks only at the top level of the document, since sheet breaks lie between the frames of
    // the root.
    for (QTextFrame::iterator it = m_document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (!ReportDocumentLayout::isSheetBreakBeforeLine(it))
            continue;
        // The break stands before a line, so the element after it is the one that starts the new
        // sheet; a copy is advanced to leave the loop's own iterator alone. If that element is not
        // a table, a null goes into the set, which matches no collected table.
        QTextFrame::iterator line = it;
        ++line;
        m_sheetStarts.insert(qobject_cast<QTextTable *>(line.currentFrame()));
    }

    // Tables of equal format share a format index, but not their rows: each table gets styles of
    // its own, named after the index ("T%1") and, from the second table of an index on, its count
    // among them ("T%1_%2"); only the first table of the cover's index starts the cover page.
    std::set<int> handled;
    QHash<int, int> tablesOfIndex;
    m_tableStyleNames.clear();
    for (QTextTable *table : tables) {
        const int n = table->formatIndex();
        // A missing key starts at 0, so the first table of an index counts as 1. Three tables of
        // index 7 are named "T7", "T7_2" and "T7_3".
        const int count = ++tablesOfIndex[n];
        m_tableStyleNames.insert(table, count == 1 ? QStringLiteral("T%1").arg(n) : QStringLiteral("T%1_%2").arg(n).arg(count));
        handled.insert(n);
        // The cell formats are covered by the table's own styles, so they are marked as done to
        // keep the second pass away from them.
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column)
                handled.insert(table->cellAt(row, column).tableCellFormatIndex());
        writeTableStyles(writer, table, count == 1 && n == m_coverFrameIndex);
    }

    std::set<int> remaining;
    // Negative indexes mean that there is no format. The set removes duplicates, so a format used
    // by many paragraphs is written once, and it puts the styles in ascending order of index.
    auto keep = [&](int index) {
        if (index >= 0 && !handled.count(index) && !m_skippedParagraphFormats.contains(index))
            remaining.insert(index);
    };
    // Visits all blocks of the document, those inside table cells included, so formats that no
    // text uses are left out.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        keep(block.blockFormatIndex());
        // An inline image is a fragment of its own with an image format, so images are gathered
        // here along with the text runs.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            keep(it.fragment().charFormatIndex());
        if (QTextList *list = block.textList())
            keep(list->formatIndex());
        QTextFrame *frame = QTextCursor(block).currentFrame();
        // The root frame needs no section, and tables have had their styles already.
        if (frame && frame != m_document->rootFrame() && !qobject_cast<QTextTable *>(frame))
            keep(frame->formatIndex());
    }

    const QVector<QTextFormat> formats = m_document->allFormats();
    for (int index : remaining) {
        // A format index is a position in this list. value() returns an invalid format for a
        // position outside it, which matches none of the branches below.
        const QTextFormat format = formats.value(index);
        // The order of the tests matters: an image format is also a char format, so it must be
        // recognised before the text branch. Table cell formats are char formats too and table
        // formats are frame formats, hence the two explicit exclusions.
        if (format.isBlockFormat())
            writeParagraphStyle(writer, format.toBlockFormat(), index);
        else if (format.isImageFormat())
            writeGraphicStyle(writer, format.toImageFormat(), index);
        else if (format.isCharFormat() && !format.isTableCellFormat())
            writeTextStyle(writer, format.toCharFormat(), index);
        else if (format.isListFormat())
            writeListStyle(writer, format.toListFormat(), index);
        else if (format.isFrameFormat() && !format.isTableFormat())
            writeSectionStyle(writer, format.toFrameFormat(), index);
    }
    writer.writeEndElement();
}

// A property is written only if the format sets it, so whatever is left unset falls to the
// reader's defaults. The index in the name keeps one style for each format.
void QTextOdfWriter::writeParagraphStyle(QXmlStreamWriter &writer, const QTextBlockFormat &format, int index)
{
    startStyle(writer, QStringLiteral("p%1").arg(index), QStringLiteral("paragraph"));
    // Index 1 is treated apart: nothing of its own format is written, and the early return has to
    // close the style element itself.
    if (index == 1) {
        // The empty paragraphs between the line tables; kept small so the lines stack closely.
        writer.writeEmptyElement(ns::style, QStringLiteral("text-properties"));
        writer.writeAttribute(ns::fo, QStringLiteral("font-size"), QStringLiteral("4pt"));
        writer.writeEndElement();
        return;
    }
    // Opened as a full element, unlike in the other writers, because the tab stops are nested in
    // it. They must stay last: once a child has started, no more attributes can be added here.
    writer.writeStartElement(ns::style, QStringLiteral("paragraph-properties"));
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        bool known = false;
        const QString align = paragraphAlignment(format.alignment(), &known);
        if (known)
            writer.writeAttribute(ns::fo, QStringLiteral("text-align"), align);
        else
            qWarning() << "QTextOdfWriter: unsupported paragraph alignment; " << int(format.alignment());
    }
    // The margins are held at 0 or above, so a top margin of -3 is written as 0. The text indent
    // below is not limited, so a first line may hang to the left.
    if (format.hasProperty(QTextFormat::BlockTopMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-top"), ptToString(qMax(0.0, format.topMargin())));
    if (format.hasProperty(QTextFormat::BlockBottomMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-bottom"), ptToString(qMax(0.0, format.bottomMargin())));
    if (format.hasProperty(QTextFormat::BlockLeftMargin) || format.hasProperty(QTextFormat::BlockIndent))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-left"), ptToString(qMax(0.0, format.leftMargin() + format.indent())));
    if (format.hasProperty(QTextFormat::BlockRightMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-right"), ptToString(qMax(0.0, format.rightMargin())));
    if (format.hasProperty(QTextFormat::TextIndent))
        writer.writeAttribute(ns::fo, QStringLiteral("text-indent"), ptToString(format.textIndent()));
    // Only a fixed line height is written here. A minimum height in the first paragraph of a table
    // row takes effect through rowMinimumHeight instead.
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        writer.writeAttribute(ns::fo, QStringLiteral("line-height"), ptToString(format.lineHeight()));
    if (format.hasProperty(QTextFormat::PageBreakPolicy)) {
        // The policy is a set of flags, so one paragraph can have a break both before and after
        // it.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            writer.writeAttribute(ns::fo, QStringLiteral("break-before"), QStringLiteral("page"));
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            writer.writeAttribute(ns::fo, QStringLiteral("break-after"), QStringLiteral("page"));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        writer.writeAttribute(ns::fo, QStringLiteral("background-color"), format.background().color().name());
    if (format.hasProperty(QTextFormat::BlockNonBreakableLines))
        writer.writeAttribute(ns::fo, QStringLiteral("keep-together"),
                              format.nonBreakableLines() ? QStringLiteral("true") : QStringLiteral("false"));
    if (format.hasProperty(QTextFormat::TabPositions)) {
        writer.writeStartElement(ns::style, QStringLiteral("tab-stops"));
        for (const QTextOption::Tab &tab : format.tabPositions()) {
            writer.writeEmptyElement(ns::style, QStringLiteral("tab-stop"));
            writer.writeAttribute(ns::style, QStringLiteral("position"), ptToString(tab.position));
            static const char *const kTypes[] = {"left", "right", "center", "char"};
            // The names stand in the order of QTextOption::TabType, 0 to 3, and the bound keeps an
            // odd value from reading past the array.
            writer.writeAttribute(ns::style, QStringLiteral("type"), QString::fromLatin1(kTypes[qBound(0, int(tab.type), 3)]));
            if (!tab.delimiter.isNull())
                writer.writeAttribute(ns::style, QStringLiteral("char"), QString(tab.delimiter));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

void QTextOdfWriter::writeTextStyle(QXmlStreamWriter &writer, const QTextCharFormat &format, int index)
{
    startStyle(writer, QStringLiteral("c%1").arg(index), QStringLiteral("text"));
    writer.writeEmptyElement(ns::style, QStringLiteral("text-properties"));
    // Readers take the style, weight and size of Chinese (Asian) and complex-script text from
    // attributes of their own; without them a Chinese title comes out at body size and weight.
    const auto writeForEveryScript = [&writer](const QString &name, const QString &value) {
        writer.writeAttribute(ns::fo, name, value);
        writer.writeAttribute(ns::style, name + QStringLiteral("-asian"), value);
        writer.writeAttribute(ns::style, name + QStringLiteral("-complex"), value);
    };
    if (format.fontItalic())
        writeForEveryScript(QStringLiteral("font-style"), QStringLiteral("italic"));
    // Normal weight is left out even if the format sets it, since text without the attribute is
    // normal already.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() != QFont::Normal) {
        writeForEveryScript(QStringLiteral("font-weight"), format.fontWeight() == QFont::Bold
                                ? QStringLiteral("bold") : QString::number(format.fontWeight() * 10));
    }
    // The family is always written, with "Sans" where the format names none.
    writer.writeAttribute(ns::fo, QStringLiteral("font-family"),
                          format.hasProperty(QTextFormat::FontFamily) ? format.fontFamily() : QStringLiteral("Sans"));
    if (format.hasProperty(QTextFormat::FontPointSize))
        writeForEveryScript(QStringLiteral("font-size"), QStringLiteral("%1pt").arg(format.fontPointSize()));
    if (format.hasProperty(QTextFormat::FontCapitalization)) {
        switch (format.fontCapitalization()) {
        case QFont::MixedCase: writer.writeAttribute(ns::fo, QStringLiteral("text-transform"), QStringLiteral("none")); break;
        case QFont::AllUppercase: writer.writeAttribute(ns::fo, QStringLiteral("text-transform"), QStringLiteral("uppercase")); break;
        case QFont::AllLowercase: writer.writeAttribute(ns::fo, QStringLiteral("text-transform"), QStringLiteral("lowercase")); break;
        // Small capitals are the odd one out: they are a font variant, not a text transform, so
        // they go to another attribute.
        case QFont::SmallCaps: writer.writeAttribute(ns::fo, QStringLiteral("font-variant"), QStringLiteral("small-caps")); break;
        case QFont::Capitalize: writer.writeAttribute(ns::fo, QStringLiteral("text-transform"), QStringLiteral("capitalize")); break;
        }
    }
    if (format.hasProperty(QTextFormat::FontLetterSpacing))
        writer.writeAttribute(ns::fo, QStringLiteral("letter-spacing"), ptToString(format.fontLetterSpacing()));
    if (format.hasProperty(QTextFormat::FontWordSpacing) && format.fontWordSpacing() != 0)
        writer.writeAttribute(ns::fo, QStringLiteral("word-spacing"), ptToString(format.fontWordSpacing()));
    if (format.hasProperty(QTextFormat::TextUnderlineStyle)) {
        writer.writeAttribute(ns::style, QStringLiteral("text-underline-type"),
                              format.underlineStyle() != QTextCharFormat::NoUnderline ? QStringLiteral("single") : QStringLiteral("none"));
        writer.writeAttribute(ns::style, QStringLiteral("text-underline-style"), underlineStyle(format.underlineStyle()));
    }
    // An explicit "none" is written if the property is set to false, which differs from leaving
    // the attribute out.
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        writer.writeAttribute(ns::style, QStringLiteral("text-line-through-type"),
                              format.fontStrikeOut() ? QStringLiteral("single") : QStringLiteral("none"));
    if (format.hasProperty(QTextFormat::TextUnderlineColor))
        writer.writeAttribute(ns::style, QStringLiteral("text-underline-color"), format.underlineColor().name());
    if (format.hasProperty(QTextFormat::TextVerticalAlignment))
        writer.writeAttribute(ns::style, QStringLiteral("text-position"), textPosition(format.verticalAlignment()));
    if (format.hasProperty(QTextFormat::TextOutline))
        writer.writeAttribute(ns::style, QStringLiteral("text-outline"), QStringLiteral("true"));
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        writer.writeAttribute(ns::fo, QStringLiteral("color"), format.foreground().color().name());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        writer.writeAttribute(ns::fo, QStringLiteral("background-color"), format.background().color().name());
    writer.writeEndElement();
}

void QTextOdfWriter::writeGraphicStyle(QXmlStreamWriter &writer, const QTextImageFormat &format, int index)
{
    startStyle(writer, QStringLiteral("g%1").arg(index), QStringLiteral("graphic"));
    writer.writeAttribute(ns::style, QStringLiteral("parent-style-name"), QStringLiteral("Graphics"));
    writer.writeEmptyElement(ns::style, QStringLiteral("graphic-properties"));
    writer.writeAttribute(ns::style, QStringLiteral("horizontal-rel"), QStringLiteral("paragraph"));
    // The image format carries its horizontal alignment as an integer in UserProperty. Without
    // that property no position is written.
    if (format.hasProperty(QTextFormat::UserProperty))
        writer.writeAttribute(ns::style, QStringLiteral("horizontal-pos"),
                              tableAlignment(Qt::Alignment(format.intProperty(QTextFormat::UserProperty))));
    writer.writeEndElement();
}

// Does not use startStyle, because a list style is an element of its own kind without a family.
// Both branches open exactly one level element, so the shared lines after them add to and close
// whichever was opened.
void QTextOdfWriter::writeListStyle(QXmlStreamWriter &writer, const QTextListFormat &format, int index)
{
    writer.writeStartElement(ns::text, QStringLiteral("list-style"));
    writer.writeAttribute(ns::style, QStringLiteral("name"), QStringLiteral("L%1").arg(index));
    const QTextListFormat::Style style = format.style();
    // Qt's list styles are negative, from ListDisc at -1 down to ListUpperRoman at -8. The
    // numbered ones run from -8 to ListDecimal at -4; the three bullet shapes lie above that
    // range.
    const bool numbered = style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
    if (numbered) {
        writer.writeStartElement(ns::text, QStringLiteral("list-level-style-number"));
        writer.writeAttribute(ns::style, QStringLiteral("num-format"), bulletText(style));
        writer.writeAttribute(ns::style, QStringLiteral("num-suffix"),
                              format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral("."));
        if (format.hasProperty(QTextFormat::ListNumberPrefix))
            writer.writeAttribute(ns::style, QStringLiteral("num-prefix"), format.numberPrefix());
    } else {
        writer.writeStartElement(ns::text, QStringLiteral("list-level-style-bullet"));
        writer.writeAttribute(ns::text, QStringLiteral("bullet-char"), bulletText(style));
    }
    writer.writeAttribute(ns::text, QStringLiteral("level"), QString::number(format.indent()));
    writer.writeEmptyElement(ns::style, QStringLiteral("list-level-properties"));
    writer.writeAttribute(ns::fo, QStringLiteral("text-align"), QStringLiteral("start"));
    // The space grows by 8 mm for each level, so level 2 starts at 16 mm.
    writer.writeAttribute(ns::text, QStringLiteral("space-before"), QStringLiteral("%1mm").arg(format.indent() * 8));
    writer.writeEndElement();
    writer.writeEndElement();
}

// Serves plain frames, since the caller keeps tables out. The margins are passed on as they are,
// negative ones included, unlike those of paragraphs.
void QTextOdfWriter::writeSectionStyle(QXmlStreamWriter &writer, const QTextFrameFormat &format, int index)
{
    startStyle(writer, QStringLiteral("s%1").arg(index), QStringLiteral("section"));
    writer.writeEmptyElement(ns::style, QStringLiteral("section-properties"));
    if (format.hasProperty(QTextFormat::FrameTopMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-top"), ptToString(format.topMargin()));
    if (format.hasProperty(QTextFormat::FrameBottomMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-bottom"), ptToString(format.bottomMargin()));
    if (format.hasProperty(QTextFormat::FrameLeftMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-left"), ptToString(format.leftMargin()));
    if (format.hasProperty(QTextFormat::FrameRightMargin))
        writer.writeAttribute(ns::fo, QStringLiteral("margin-right"), ptToString(format.rightMargin()));
    writer.writeEndElement();
}

} // namespace Orlune
