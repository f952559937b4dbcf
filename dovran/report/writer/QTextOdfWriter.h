#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QTextListFormat>
#include <QUrl>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

class QIODevice;
class QTextBlock;
class QTextCharFormat;
class QTextBlockFormat;
class QTextCodec;
class QTextDocument;
class QTextFormat;
class QTextFragment;
class QTextFrame;
class QTextFrameFormat;
class QTextImageFormat;
class QTextList;
class QTextTable;
class QXmlStreamWriter;

namespace Orlune {

class ReportWriter;
class QZipStreamStrategy;

// Writes a report's text document as the "content.xml" of its OpenDocument package: automatic
// styles for every table, column, row, cell, paragraph, text run, picture, list and section, then
// the body. Report specifics: bordered tables get thin black cell borders with a fixed padding,
// tables of a fixed height align their cells to the bottom, minimum line heights become minimum
// row heights, the cover page's first table starts the "Home_Page" master page, the empty
// paragraphs around nested tables and at the very start are left out, and report pictures are
// referenced as the package entries the writer's jobs stored, sized from the recorded sizes.
class QTextOdfWriter
{
public:
    // reportWriter: the owner, asked for resource sizes; codec: the document's text codec.
    QTextOdfWriter(const ReportWriter *reportWriter, QTextCodec *codec);
    ~QTextOdfWriter();

    // Writes "content.xml" into the package's content stream. False, with the warning
    // "QTextOdfWriter::writeAll: the device can not be opened for writing", when a device is set
    // that is neither writable nor openable, and when partWritten (called after each part of the
    // body with the parts written and all parts) answers false: the content then stays
    // unfinished. One work-group thread.
    using PartWritten = std::function<bool(int written, int parts)>;
    bool writeAll(const QTextDocument *document, const PartWritten &partWritten = {});

    // The package file, set by the package-open job on the processor thread while the content may
    // already be written on another; not owned.
    void setDevice(QIODevice *device) { m_device.store(device); }
    QIODevice *device() const { return m_device.load(); }
    QZipStreamStrategy *packageWriter() const { return m_package.get(); }
    // Closes the package when it was opened and drops it; the close result (false when a write
    // failed), true when the package was never opened.
    bool closePackage();

    // Format index of the cover page's first line table; -1 for none.
    void setCoverFrameIndex(int index) { m_coverFrameIndex = index; }
    int coverFrameIndex() const { return m_coverFrameIndex; }

    static QString bulletText(QTextListFormat::Style style);
    // "Pictures/" and the URL's file name.
    static QString pictureNameForUrl(const QUrl &url);
    // Pixels at 96 dpi as points ("220.5pt"), and as centimetres ("2cm").
    static QString ptToString(double px);
    static QString cmToString(double px);
    // The least height of a table's row in pixels, 0 for none: a line's room on its page, or the
    // least line height of its first cell's text.
    static double rowMinimumHeight(QTextTable *table, int row);

private:
    void writeAutomaticStyles(QXmlStreamWriter &writer);
    void collectTables(QTextFrame *frame, QVector<QTextTable *> &tables);
    // cover: the table starts the cover page's master page.
    void writeTableStyles(QXmlStreamWriter &writer, QTextTable *table, bool cover);
    void writeFrameElement(QXmlStreamWriter &writer, QTextFrame *frame);
    void writeBlockElement(QXmlStreamWriter &writer, const QTextBlock &block);
    void writeSpanText(QXmlStreamWriter &writer, const QString &text);
    void writeImageFrame(QXmlStreamWriter &writer, const QTextFragment &fragment);
    void writeParagraphStyle(QXmlStreamWriter &writer, const QTextBlockFormat &format, int index);
    void writeTextStyle(QXmlStreamWriter &writer, const QTextCharFormat &format, int index);
    void writeGraphicStyle(QXmlStreamWriter &writer, const QTextImageFormat &format, int index);
    void writeListStyle(QXmlStreamWriter &writer, const QTextListFormat &format, int index);
    void writeSectionStyle(QXmlStreamWriter &writer, const QTextFrameFormat &format, int index);
    void closeListsTo(QXmlStreamWriter &writer, int depth);

    const ReportWriter *m_reportWriter;
    QTextCodec *m_codec;
    const QTextDocument *m_document = nullptr;
    std::atomic<QIODevice *> m_device{nullptr};
    std::unique_ptr<QZipStreamStrategy> m_package;
    QVector<QTextList *> m_listStack;
    QSet<int> m_skippedParagraphFormats;
    // The style name of each table of the document being written.
    QHash<const QTextTable *, QString> m_tableStyleNames;
    int m_coverFrameIndex = -1;
    // The line tables that start a sheet, in place of the page-break paragraph before them.
    QSet<const QTextTable *> m_sheetStarts;
    PartWritten m_partWritten;
    bool m_stopped = false;
};

} // namespace Orlune
