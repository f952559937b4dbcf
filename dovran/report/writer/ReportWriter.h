#pragma once

#include "dovran/base/types/ReportDocumentHeaderInfo.h"
#include "dovran/report/writer/ResourceManager.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

class QFile;
class QTextCodec;
class QTextDocument;

namespace Orlune {

class QTextOdfWriter;
class ReportOutputFile;

// The document writer of one report export. Pages write themselves into it (addPage, addLine and
// one add per cell content, on the GUI thread); buildAndSave then lays the model out as an A4
// text document and saves it, on a work-group thread, as OpenDocument text, PDF, HTML or plain
// text by the target's suffix. Pictures arrive as resources (addResource) and are stored by
// background jobs; pendingJobs() counts those still running.
//
// The document is written into a temporary file beside the target; finishDocument renames it over
// the target only when everything was written, so a failed export leaves an older report of the
// same name untouched. Calling order: open, startOdtPackage, the pages' adds, buildAndSave,
// finishDocument, then deletion (which waits for the background jobs).
class ReportWriter : public ResourceManager
{
public:
    enum ContentKind { TextKind = 0, TableKind = 1, ImageKind = 2 };
    enum OutputFormat { OdtFormat = 0, PdfFormat = 1, HtmlFormat = 2, TextFormat = 3 };

    // Format of one content. Sizes in centimetres; negative: taken from the picture (images).
    struct Format
    {
        int flags = Qt::AlignLeft;
        QFont font = defaultFont();
        QSizeF size = QSizeF(-1, -1);
        // The cell's size in layout units, in centimetres; kept for texts, not used by the layout.
        QSizeF unitSize = QSizeF(-1, -1);

        static QFont defaultFont();
    };

    // Height of one line in centimetres; 0 or less: as tall as its contents. pageHeight: the room
    // the line takes on its page down to the next line's top, in centimetres; the document keeps
    // the line at least that tall, so the texts below stay where the page shows them (0: none).
    // alignment: where a line narrower than the page stands (Qt::AlignLeft, AlignHCenter or
    // AlignRight), and indent: how far its page moves it from the left edge, in centimetres.
    struct LineFormat
    {
        double height = 0;
        double pageHeight = 0;
        int alignment = Qt::AlignLeft;
        double indent = 0;
    };

    struct TextContent
    {
        int kind = TextKind;
        QString text;
    };

    struct TableContent
    {
        int kind = TableKind;
        int rows = 0;
        int columns = 0;
        bool titleVisible = true;
        bool bordered = true;
        QString title;
        // Body cells row by row; an invalid colour is the default colour.
        QList<QString> cellTexts;
        QList<QColor> cellColors;
        // The title's alignment flags first, then one per body cell.
        QList<int> alignments;
        // The rows' heights on the page in centimetres, the title's row first; empty: as tall as
        // their texts.
        QList<double> rowHeights;
        // The columns' widths on the page in centimetres; the document keeps their proportions
        // within the table's width. Empty: the columns share that width equally.
        QList<double> columnWidths;
    };

    struct ImageContent
    {
        int kind = ImageKind;
        QUrl resource;
        QString caption;
    };

    struct ContentEntry
    {
        std::shared_ptr<void> content;
        int kind = TextKind;
        std::shared_ptr<Format> format;
    };

    struct Line
    {
        QList<ContentEntry> contents;
        std::shared_ptr<LineFormat> format;
    };

    // Opens a file in place of the writer's own (tests inject failing devices through it); the
    // returned file is on the given temporary path and not yet open.
    using FileFactory = std::function<std::unique_ptr<QFile>(const QString &temporaryPath)>;

    // path: the report's target file. The picture files go into cacheFolder (ending in "/"); empty
    // takes the workstation's cache folder. GUI thread.
    explicit ReportWriter(const QString &path, const QString &cacheFolder = QString(), FileFactory fileFactory = {});
    ~ReportWriter() override;

    // Chosen from the lower-cased suffix of a path: "pdf" PDF, "html"/"htm" HTML, "txt"/"plaintext"
    // plain text, anything else OpenDocument text.
    static OutputFormat formatForPath(const QString &path);
    OutputFormat outputFormat() const { return m_outputFormat; }
    QString targetPath() const;

    // Creates and opens the temporary file beside the target, write-only. False (and a warning in
    // the log) when it cannot be created.
    bool open();
    bool isOpen() const;

    // The model. Each add copies the caller's records; false (and nothing stored) when there is no
    // page, no line on the last page, or the content's kind does not match. GUI thread.
    bool addPage(bool isCover);
    bool addLine(const LineFormat &format);
    bool addText(const TextContent &text, const Format &format);
    bool addTable(const TableContent &table, const Format &format);
    bool addImage(const ImageContent &image, const Format &format);
    static int combineFlags(std::initializer_list<int> flags);
    template <class Range> static int combineFlags(const Range &flags)
    {
        int combined = 0;
        for (int each : flags)
            combined |= each;
        return combined;
    }

    const QMap<int, QList<Line>> &pages() const { return m_pages; }
    int coverPageIndex() const { return m_coverPageIndex; }
    ReportDocumentHeaderInfo headerInfo;

    // Names the picture and queues its storing: a PNG entry of the package (OpenDocument) or a
    // PNG file, at display size for PDF (other formats). The PNG is encoded on the work group and
    // written on the processor thread. Above 8 pending jobs the GUI thread waits, logging
    // "addResource reserve NUM:" with the count (each time it changes), until at most 8 remain;
    // it serves its events at least every kWaitSliceMs meanwhile. GUI thread.
    QUrl addResource(const QSizeF &sizeCm, const QImage &picture) override;
    // OpenDocument output only: queues the opening of the package on the open file and the adding
    // of the style sheet and the watermark logo. After open. GUI thread.
    void startOdtPackage();
    // Returns when no background job is pending, processing the calling thread's events meanwhile
    // (at least every kWaitSliceMs) and logging "waitForGenerateFinished NUM:" with the count each
    // time it changes, 0 last.
    void waitForGenerateFinished();
    // The longest a waiting thread goes without serving its events: the GUI thread must not stall.
    static constexpr int kWaitSliceMs = 10;
    int pendingJobs() const;
    // Pictures that could not be encoded or stored; the document shows an empty picture for each.
    int failedPictureCount() const { return m_failedPictures.load(); }

    // Lays the model out and writes it in the output format. False when the file is not open,
    // the output could not be written (a failed ZIP entry counts at finishDocument) or a stop was
    // requested. Once, on a work-group thread, after the last add.
    bool buildAndSave();
    // buildAndSave goes in one step per page: the layout takes the first half of them, the saving
    // the second.
    int buildSteps() const { return m_pages.size(); }
    // Called on the building thread with the steps done, each count once and rising. Before
    // buildAndSave.
    void setBuildProgress(std::function<void(int done)> progress) { m_buildProgress = std::move(progress); }
    // Asks buildAndSave to give up at its next page. Any thread.
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested.load(); }
    // Ends the export: waits for the background jobs, closes the package (on the processor
    // thread, serving the caller's events meanwhile) and the file, and moves the document over the
    // target when built is true and every write succeeded; otherwise removes the temporary file.
    // True when the target now holds the new document. GUI thread.
    bool finishDocument(bool built);
    // After a failed finishDocument: the system's reason, when one could be had.
    QString failureReason() const { return m_failureReason; }

private:
    friend class ReportDocumentLayout;

    template <class Record> bool addContent(int kind, const Record &record, const Format &format);
    void jobFinished();
    // Serves the calling thread's events and waits until at most limit jobs are pending; logs
    // label with the count whenever it changes (and the last count when it is 0).
    void waitForPendingAtMost(int limit, const char *label);
    // Counts and logs a picture that failed at the step, and ends its job.
    void pictureFailed(const QString &step, const QUrl &url);
    // OpenDocument output: closes the package after its other entries, waiting as
    // waitForGenerateFinished does; false when it could not be completed. True for other formats.
    bool closePackage();
    bool saveOdt(QTextDocument &document);
    bool savePdf(QTextDocument &document);
    // Decodes the stored pictures on the worker pool and hands them to the document, so that the
    // print (one thread) finds each picture decoded instead of reading and decoding it itself.
    void decodePictures(QTextDocument &document) const;
    bool saveStream(const QString &text);
    // Report the build's progress (never below an earlier report); false once a stop was
    // requested. laidOut: pages laid out so far; savedShare: done of all parts of the output saved.
    bool buildStepReached(int done);
    bool laidOut(int pages);
    bool savedShare(int done, int all);

    QTextCodec *m_codec;
    OutputFormat m_outputFormat;
    std::unique_ptr<ReportOutputFile> m_file;
    std::unique_ptr<QTextOdfWriter> m_odfWriter;
    QMap<int, QList<Line>> m_pages;
    std::atomic<int> m_pendingJobs{0};
    // Wakes a waiting thread when a job ends.
    mutable std::mutex m_jobsMutex;
    std::condition_variable m_jobEnded;
    QString m_failureReason;
    std::atomic<int> m_failedPictures{0};
    std::atomic<bool> m_packageClosed{false};
    int m_coverPageIndex = -1;
    std::function<void(int)> m_buildProgress;
    int m_buildStepsDone = 0;
    std::atomic<bool> m_stopRequested{false};
};

} // namespace Orlune
