/*
 * Streams a text document as OpenDocument XML into the content stream of a package. writeAll sets
 * up the XML writer, writes the styles and then walks the frame tree: writeFrameElement handles
 * tables, sections and the root and calls itself for nested frames, while writeBlockElement
 * handles paragraphs with their lists, text runs and pictures. Body elements name their styles by
 * table name or format index, so both halves must build names alike. The stack of open lists lives
 * in the object and spans several blocks, which is why list elements are closed separately from
 * paragraphs. After closePackage nothing more can be written.
 */
#include "dovran/report/writer/QTextOdfWriter.h"

#include "dovran/report/writer/OdfNamespaces.h"
#include "dovran/report/writer/ReportDocumentLayout.h"
#include "dovran/report/writer/QZipStreamStrategy.h"
#include "dovran/report/writer/ReportUnits.h"
#include "dovran/report/writer/ReportWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamWriter>

namespace Orlune {

namespace ns = OdfNamespaces;

namespace {

// A child of a frame: a nested frame or a block.
struct FrameChild
{
    QTextFrame *frame = nullptr;
    QTextBlock block;
    // Kept so that the root loop can ask the layout about the child's neighbours.
    QTextFrame::iterator at;
};

QVector<FrameChild> childrenOf(QTextFrame *frame)
{
    QVector<FrameChild> children;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        FrameChild child;
        child.at = it;
        child.frame = it.currentFrame();
        if (!child.frame)
            child.block = it.currentBlock();
        children.append(child);
    }
    return children;
}

bool isTable(const FrameChild &child) { return child.frame && qobject_cast<QTextTable *>(child.frame); }

QString columnLetter(int column) { return QString(QChar('A' + column)); }

} // namespace

QTextOdfWriter::QTextOdfWriter(const ReportWriter *reportWriter, QTextCodec *codec)
    : m_reportWriter(reportWriter)
    , m_codec(codec)
    , m_package(std::make_unique<QZipStreamStrategy>())
{
}

QTextOdfWriter::~QTextOdfWriter() = default;

// The failure flag is read after closing, so that errors raised by the close itself count too. The
// package is dropped either way, and a second call answers true whatever the first one returned,
// so the caller must keep the first result.
bool QTextOdfWriter::closePackage()
{
    if (!m_package)
        return true;
    const bool closed = !m_package->isOpen() || m_package->close();
    const bool ok = closed && !m_package->failed();
    m_package.reset();
    return ok;
}

// 294 px * 72 / 96 gives "220.5pt".
QString QTextOdfWriter::ptToString(double px) { return QString::number(px * 72 / 96, 'g', 6) + QStringLiteral("pt"); }

// Keeps three significant digits, not three decimals: 12.345 becomes "12.3cm".
QString QTextOdfWriter::cmToString(double px)
{
    return QStringLiteral("%1cm").arg(QString::number(px / ReportUnits::kDocumentDpi / ReportUnits::kInchesPerCentimetre, 'g', 3));
}

QString QTextOdfWriter::pictureNameForUrl(const QUrl &url) { return QStringLiteral("Pictures/%1").arg(url.fileName()); }

// Bullets give the character to draw; numbered styles give the sign OpenDocument uses for that
// number format. Any other style gives an empty string.
QString QTextOdfWriter::bulletText(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDisc: return QString(QChar(0x25CF));
    case QTextListFormat::ListCircle: return QString(QChar(0x25CB));
    case QTextListFormat::ListSquare: return QString(QChar(0x25A1));
    case QTextListFormat::ListDecimal: return QStringLiteral("1");
    case QTextListFormat::ListLowerAlpha: return QStringLiteral("a");
    case QTextListFormat::ListUpperAlpha: return QStringLiteral("A");
    case QTextListFormat::ListLowerRoman: return QStringLiteral("i");
    case QTextListFormat::ListUpperRoman: return QStringLiteral("I");
    default: return QString();
    }
}

bool QTextOdfWriter::writeAll(const QTextDocument *document, const PartWritten &partWritten)
{
    // Loaded once, as another thread may set the device meanwhile. No device yet is no error: the
    // content goes to the package's own stream.
    QIODevice *device = m_device.load();
    if (device && !device->isWritable() && !device->open(QIODevice::WriteOnly)) {
        qWarning("QTextOdfWriter::writeAll: the device can not be opened for writing");
        return false;
    }
    if (!m_package)
        return false;
    m_document = document;
    m_partWritten = partWritten;
    m_stopped = false;
    QXmlStreamWriter writer(m_package->contentStream);
    // Must come before writeStartDocument, which names the encoding in the XML declaration.
    writer.setCodec(m_codec);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    // Declared ahead of the first element, the prefixes all land on the root element and need no
    // repeating further down.
    writer.writeNamespace(ns::office, QStringLiteral("office"));
    writer.writeNamespace(ns::text, QStringLiteral("text"));
    writer.writeNamespace(ns::style, QStringLiteral("style"));
    writer.writeNamespace(ns::fo, QStringLiteral("fo"));
    writer.writeNamespace(ns::table, QStringLiteral("table"));
    writer.writeNamespace(ns::draw, QStringLiteral("draw"));
    writer.writeNamespace(ns::xlink, QStringLiteral("xlink"));
    writer.writeNamespace(ns::svg, QStringLiteral("svg"));
    writer.writeStartDocument();
    writer.writeStartElement(ns::office, QStringLiteral("document-content"));
    writer.writeAttribute(ns::office, QStringLiteral("version"), QStringLiteral("1.2"));
    writeAutomaticStyles(writer);
    writer.writeStartElement(ns::office, QStringLiteral("body"));
    writer.writeStartElement(ns::office, QStringLiteral("text"));
    writeFrameElement(writer, document->rootFrame());
    // A document that ends inside a list leaves its list elements open, as only a following block
    // or cell would close them.
    closeListsTo(writer, 0);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    // Both belong to this call only; the document may be gone afterwards.
    m_document = nullptr;
    m_partWritten = nullptr;
    // After a stop the elements above are still closed, so the XML is well formed but short; only
    // this result tells the caller.
    return !writer.hasError() && !m_stopped;
}

// The root frame adds no element of its own, since writeAll has opened office:text for it. A table
// becomes table:table and any other frame a text:section. Children come in document order, which
// for a table means row by row, and rows and cells are opened as the first child inside them turns
// up.
void QTextOdfWriter::writeFrameElement(QXmlStreamWriter &writer, QTextFrame *frame)
{
    QTextTable *table = qobject_cast<QTextTable *>(frame);
    const bool isRoot = frame == m_document->rootFrame();
    bool styledCells = false;
    if (table) {
        const QString name = m_tableStyleNames.value(table);
        const QTextTableFormat format = table->format();
        // Decides whether the cells refer to a style: a border or a fixed or percentage height is
        // enough.
        styledCells = format.borderStyle() != QTextFrameFormat::BorderStyle_None
            || format.height().type() != QTextLength::VariableLength;
        writer.writeStartElement(ns::table, QStringLiteral("table"));
        writer.writeAttribute(ns::table, QStringLiteral("name"), name);
        writer.writeAttribute(ns::table, QStringLiteral("style-name"), name);
        // The format wants all column elements ahead of the first row.
        for (int column = 0; column < table->columns(); ++column) {
            writer.writeEmptyElement(ns::table, QStringLiteral("table-column"));
            writer.writeAttribute(ns::table, QStringLiteral("style-name"),
                                  QStringLiteral("%1.%2").arg(name, columnLetter(column)));
        }
    } else if (!isRoot) {
        writer.writeStartElement(ns::text, QStringLiteral("section"));
    }

    const QVector<FrameChild> children = childrenOf(frame);
    int currentRow = -1;
    int currentColumn = -1;
    bool cellOpen = false;
    bool rowOpen = false;
    // Within a cell the list elements are innermost, so they must end before the cell does.
    auto closeCell = [&] {
        closeListsTo(writer, 0);
        if (cellOpen)
            writer.writeEndElement();
        cellOpen = false;
    };
    for (int i = 0; i < children.size(); ++i) {
        const FrameChild &child = children.at(i);
        // Skipped children also skip the progress call below, so the first part reported is never
        // part 1, and the last report can fall short of the total.
        if (isRoot && i == 0)
            continue;
        // The paragraph between two line tables takes no room: the lines' rooms hold the page's
        // spacing (the PDF closes it too).
        if (isRoot && (ReportDocumentLayout::isGapBetweenLines(child.at) || ReportDocumentLayout::isSheetBreakBeforeLine(child.at)))
            continue;
        // Drops the paragraphs next to a nested table. In a frame of paragraph, table, paragraph,
        // index 0 goes because a table follows and index 2 because one precedes. The test looks at
        // position, not at text, so such paragraphs must be empty. The cell is then opened by the
        // nested table itself.
        if (!isRoot && !child.frame) {
            if (i + 1 < children.size() && isTable(children.at(i + 1)))
                continue;
            if (i >= 2 && isTable(children.at(i - 1)))
                continue;
        }
        if (table) {
            const int position = child.frame ? child.frame->firstPosition() : child.block.position();
            const QTextTableCell cell = table->cellAt(position);
            // A child in a later row ends the open cell and row; one in a later column ends only
            // the cell; one in the same cell does neither, so several paragraphs share one cell
            // element.
            if (cell.row() > currentRow) {
                closeCell();
                if (rowOpen)
                    writer.writeEndElement();
                writer.writeStartElement(ns::table, QStringLiteral("table-row"));
                rowOpen = true;
                // For a table named T, row 2 uses "T.2", column 2 "T.C" and their cell "T.C.2":
                // rows count from 0 and columns are letters, which keeps the three kinds of name
                // apart.
                if (rowMinimumHeight(table, cell.row()) > 0)
                    writer.writeAttribute(ns::table, QStringLiteral("style-name"),
                                          QStringLiteral("%1.%2").arg(m_tableStyleNames.value(table)).arg(cell.row()));
                currentRow = cell.row();
                // Back to -1, so that column 0 of the new row passes the test below.
                currentColumn = -1;
            } else if (cell.column() > currentColumn) {
                closeCell();
            }
            if (cell.column() > currentColumn) {
                writer.writeStartElement(ns::table, QStringLiteral("table-cell"));
                cellOpen = true;
                if (styledCells)
                    writer.writeAttribute(ns::table, QStringLiteral("style-name"),
                                          QStringLiteral("%1.%2.%3").arg(m_tableStyleNames.value(table), columnLetter(cell.column())).arg(cell.row()));
                if (cell.columnSpan() > 1)
                    writer.writeAttribute(ns::table, QStringLiteral("number-columns-spanned"), QString::number(cell.columnSpan()));
                if (cell.rowSpan() > 1)
                    writer.writeAttribute(ns::table, QStringLiteral("number-rows-spanned"), QString::number(cell.rowSpan()));
                currentColumn = cell.column();
            }
        }
        if (child.frame)
            writeFrameElement(writer, child.frame);
        else
            writeBlockElement(writer, child.block);
        // Only the root's children count as parts; nested frames are written within their part and
        // cannot be interrupted.
        if (isRoot && m_partWritten && !m_partWritten(i + 1, children.size())) {
            m_stopped = true;
            break;
        }
    }
    if (table) {
        closeCell();
        if (rowOpen)
            writer.writeEndElement();
    }
    if (!isRoot)
        writer.writeEndElement();
}

// Expects the innermost list to have no open item, which holds because writeBlockElement closes
// its item at the end. Going from depth 2 to 0 writes three end tags: inner list, the item holding
// it, outer list.
void QTextOdfWriter::closeListsTo(QXmlStreamWriter &writer, int depth)
{
    while (m_listStack.size() > depth) {
        m_listStack.removeLast();
        writer.writeEndElement(); // text:list
        if (!m_listStack.isEmpty())
            writer.writeEndElement(); // the text:list-item that held the nested list
    }
}

// Writes one paragraph, first bringing the open lists in line with the block's list. Lists stay
// open between calls so that consecutive blocks become items of the same list.
void QTextOdfWriter::writeBlockElement(QXmlStreamWriter &writer, const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (list) {
        // At least 1, so the loop below never asks an empty stack for its last entry.
        const int level = qMax(1, list->format().indent());
        // Closes lists until this one is on top or there is room for it. With A and nested B open,
        // another item of A closes B only; a different list at level 1 closes both.
        while (m_listStack.size() >= level && m_listStack.last() != list)
            closeListsTo(writer, m_listStack.size() - 1);
        // Opens the missing levels. A level 3 list on an empty stack writes three nested lists, of
        // which only the innermost has a style; the outer two are stacked as null, so they match
        // no list and a shallower block closes them.
        while (m_listStack.size() < level) {
            if (!m_listStack.isEmpty())
                writer.writeStartElement(ns::text, QStringLiteral("list-item"));
            writer.writeStartElement(ns::text, QStringLiteral("list"));
            const bool last = m_listStack.size() + 1 == level;
            if (last)
                writer.writeAttribute(ns::text, QStringLiteral("style-name"), QStringLiteral("L%1").arg(list->formatIndex()));
            m_listStack.append(last ? list : nullptr);
        }
        writer.writeStartElement(ns::text, QStringLiteral("list-item"));
    } else {
        closeListsTo(writer, 0);
    }

    const QString paragraphStyle = QStringLiteral("p%1").arg(block.blockFormatIndex());
    // Length 1 is the paragraph separator alone, so there is no text.
    if (block.length() == 1) {
        writer.writeEmptyElement(ns::text, QStringLiteral("p"));
        writer.writeAttribute(ns::text, QStringLiteral("style-name"), paragraphStyle);
    } else {
        writer.writeStartElement(ns::text, QStringLiteral("p"));
        writer.writeAttribute(ns::text, QStringLiteral("style-name"), paragraphStyle);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool anchor = format.isAnchor() && !format.anchorHref().isEmpty();
            if (anchor) {
                writer.writeStartElement(ns::text, QStringLiteral("a"));
                writer.writeAttribute(ns::xlink, QStringLiteral("href"), format.anchorHref());
            }
            // Keeps automatic formatting from breaking the line here, as in writeSpanText.
            writer.writeCharacters(QString());
            writer.writeStartElement(ns::text, QStringLiteral("span"));
            // An inline picture stands in the text as a single replacement character; its style
            // goes on the frame rather than the span.
            if (fragment.text() == QString(QChar::ObjectReplacementCharacter)) {
                writer.writeCharacters(QString());
                writeImageFrame(writer, fragment);
                writer.writeCharacters(QString());
            } else {
                writer.writeAttribute(ns::text, QStringLiteral("style-name"), QStringLiteral("c%1").arg(fragment.charFormatIndex()));
                writeSpanText(writer, fragment.text());
            }
            writer.writeEndElement();
            if (anchor)
                writer.writeEndElement();
        }
        writer.writeCharacters(QString());
        writer.writeEndElement();
    }
    // Ends the item only; the list waits for the next block.
    if (list)
        writer.writeEndElement();
}

// Tabs and line separators become elements; runs of spaces keep one space as text (none at the
// start of the span) and the rest become one text:s.
void QTextOdfWriter::writeSpanText(QXmlStreamWriter &writer, const QString &text)
{
    // Text is written before every element, even when empty, so that automatic formatting never
    // puts a line break (which a reader would take as a space) inside the span.
    QString pending;
    // Flushes the collected text first to keep the order. A count of 0 or 1 writes no text:c,
    // whose default is 1.
    auto writeElement = [&writer, &pending](const QString &name, int count) {
        writer.writeCharacters(pending);
        pending.clear();
        writer.writeEmptyElement(ns::text, name);
        if (count > 1)
            writer.writeAttribute(ns::text, QStringLiteral("c"), QString::number(count));
    };
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            writeElement(QStringLiteral("tab"), 0);
            ++i;
        } else if (c == QChar(QChar::LineSeparator)) {
            writeElement(QStringLiteral("line-break"), 0);
            ++i;
        } else if (c == QLatin1Char(' ')) {
            int run = 0;
            while (i + run < text.size() && text.at(i + run) == QLatin1Char(' '))
                ++run;
            // Readers drop white space at the start of a paragraph, so leading spaces all become
            // an element. Further in, "a", three spaces and "b" give the text "a ", one text:s
            // with count 2, then "b".
            if (i == 0) {
                writeElement(QStringLiteral("s"), run);
            } else {
                pending += c;
                if (run > 1)
                    writeElement(QStringLiteral("s"), run - 1);
            }
            i += run;
        } else {
            pending += c;
            ++i;
        }
    }
    writer.writeCharacters(pending);
}

// Writes the picture's frame from one of two sources: a picture the report writer knows is only
// referenced and listed in the manifest, while any other is encoded as PNG and added to the
// package here.
void QTextOdfWriter::writeImageFrame(QXmlStreamWriter &writer, const QTextFragment &fragment)
{
    writer.writeStartElement(ns::draw, QStringLiteral("frame"));
    const QTextCharFormat charFormat = fragment.charFormat();
    const QTextImageFormat imageFormat = charFormat.toImageFormat();
    QString name;
    if (charFormat.isImageFormat()) {
        name = imageFormat.name();
        // The file name only: the folder is this machine's cache and does not belong in a
        // document that goes to others.
        writer.writeAttribute(ns::draw, QStringLiteral("name"), QFileInfo(name).fileName());
    }
    // The URL must have the form under which resources are registered: ":/a.png" becomes
    // "qrc:/a.png", and anything else is taken as a local path.
    const QUrl url = name.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + name) : QUrl::fromLocalFile(name);

    QString href;
    double width = 0;
    double height = 0;
    if (m_reportWriter && m_reportWriter->contains(url)) {
        href = pictureNameForUrl(url);
        m_package->addManifestEntry(href, QStringLiteral("image/png"));
        const QSizeF sizeCm = m_reportWriter->resources().value(url);
        width = ReportUnits::cmToWholePx(sizeCm.width());
        height = ReportUnits::cmToWholePx(sizeCm.height());
    } else {
        const QVariant resource = m_document->resource(QTextDocument::ImageResource, url);
        // Tried in turn: an image object, encoded bytes, then the file of that name.
        QImage picture = resource.value<QImage>();
        if (picture.isNull() && resource.type() == QVariant::ByteArray)
            picture.loadFromData(resource.toByteArray());
        if (picture.isNull() && !name.isEmpty())
            picture.load(name);
        if (!picture.isNull()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture);
            // Takes a new number each time, so a picture used twice is stored twice.
            href = m_package->newPictureName();
            m_package->addFile(href, QStringLiteral("image/png"), bytes);
            width = imageFormat.width();
            height = imageFormat.height();
            // One missing measure replaces both: 200 x 0 for a 640 x 480 picture gives 640 x 480,
            // which keeps its proportions.
            if (width <= 0 || height <= 0) {
                width = picture.width();
                height = picture.height();
            }
        }
    }
    // Without a picture the frame stays in the text, but empty. The frame's attributes must
    // precede the image element, since later ones would attach to the image.
    if (!href.isEmpty()) {
        writer.writeAttribute(ns::svg, QStringLiteral("width"), ptToString(width - 8));
        writer.writeAttribute(ns::svg, QStringLiteral("height"), ptToString(height));
        writer.writeAttribute(ns::draw, QStringLiteral("style-name"), QStringLiteral("g%1").arg(fragment.charFormatIndex()));
        writer.writeAttribute(ns::text, QStringLiteral("anchor-type"), QStringLiteral("as-char"));
        writer.writeEmptyElement(ns::draw, QStringLiteral("image"));
        writer.writeAttribute(ns::xlink, QStringLiteral("href"), href);
    }
    writer.writeEndElement();
}

} // namespace Orlune
