/*
 * Collects a report as pages, lines and contents, then lays that model out as a text document and
 * saves it in the format taken from the target's suffix. Pictures and the OpenDocument package are
 * handled by jobs passed between the work group and the processor thread, and m_pendingJobs ties
 * them together: it goes up before a job is posted and down in jobFinished. Reading stored
 * pictures, closing the package and destroying the writer all wait for that count to reach zero.
 * finishDocument settles the outcome by committing or discarding the temporary file.
 */
#include "dovran/report/writer/ReportWriter.h"

#include "dovran/app/DelayedProcesser.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/report/writer/PagedDocumentPrinter.h"
#include "dovran/report/writer/QTextOdfWriter.h"
#include "dovran/report/writer/QZipStreamStrategy.h"
#include "dovran/report/writer/ReportDocumentLayout.h"
#include "dovran/report/writer/ReportOutputFile.h"
#include "dovran/report/writer/ReportResources.h"
#include "cplusplusx/BackgroundWorkGroup.h"
#include "cplusplusx/DropNotice.h"
#include "cplusplusx/SharedWork.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QPrinter>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextStream>

#include <vector>

namespace Orlune {

namespace {

// Pending background jobs above which addResource makes the GUI thread wait.
constexpr int kMaxPendingJobs = 8;

// Without a processor the job runs at once on the calling thread and may have finished before this
// returns. Callers therefore raise m_pendingJobs before posting, not after.
void postToProcessor(std::function<void()> job)
{
    if (DelayedProcesser::instance)
        emit DelayedProcesser::instance->signalTaskComing(std::move(job));
    else
        job();
}

// A stopping work group drops jobs unrun: onDropped then ends what the job would have ended.
void postToWorkGroup(std::function<void()> job, std::function<void()> onDropped)
{
    if (cplusplusx::BackgroundWorkGroup::instance)
        cplusplusx::BackgroundWorkGroup::instance->post(nullptr, cplusplusx::withDropNotice(std::move(job), std::move(onDropped)));
    else
        job();
}

// Touches ok only on failure, so a caller sets it to true once and passes the same flag to several
// reads: one missing file leaves it false.
QByteArray readResource(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return QByteArray();
    }
    return file.readAll();
}

QString cacheFolderOrDefault(const QString &cacheFolder)
{
    return cacheFolder.isEmpty() ? LocationsSetting().cachePath() : cacheFolder;
}

// A PDF that QPrinter finished ends with its end-of-file marker.
bool isCompletePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // Only the tail is read: a file of 1000 bytes is read from byte 936. The lower bound of 0
    // serves files shorter than 64 bytes.
    file.seek(qMax<qint64>(0, file.size() - 64));
    return file.readAll().trimmed().endsWith("%%EOF");
}

} // namespace

QFont ReportWriter::Format::defaultFont() { return QFont(QStringLiteral("Arial"), 10); }

// Members are set up in the order the class declares them, and m_odfWriter is given m_codec, so it
// must stay declared after it. Pictures are scaled for print only when the output is PDF.
ReportWriter::ReportWriter(const QString &path, const QString &cacheFolder, FileFactory fileFactory)
    : ResourceManager(cacheFolderOrDefault(cacheFolder))
    , m_codec(QTextCodec::codecForName("utf-8"))
    , m_outputFormat(formatForPath(path))
    , m_file(std::make_unique<ReportOutputFile>(path, std::move(fileFactory)))
    , m_odfWriter(std::make_unique<QTextOdfWriter>(this, m_codec))
{
    ensureReportResources();
    setScaleMode(m_outputFormat == PdfFormat ? 1 : 0);
}

// Queued jobs hold this writer's address, so nothing may be torn down before they have ended. The
// package writer goes before the file because it was given that file as its device.
ReportWriter::~ReportWriter()
{
    waitForGenerateFinished();
    m_pages.clear();
    m_odfWriter.reset();
    m_file.reset();
}

ReportWriter::OutputFormat ReportWriter::formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return PdfFormat;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return HtmlFormat;
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("plaintext"))
        return TextFormat;
    return OdtFormat;
}

QString ReportWriter::targetPath() const { return m_file->targetPath(); }

bool ReportWriter::open()
{
    if (m_file->open())
        return true;
    qWarning().noquote() << "ReportWriter::write: the device can not be opened for writing" << m_file->targetPath();
    return false;
}

bool ReportWriter::isOpen() const { return m_file->file().isOpen(); }

// Pages are keyed 0, 1, 2 and so on without gaps, which lets addLine and addContent find the last
// page at size() - 1.
bool ReportWriter::addPage(bool isCover)
{
    const int key = m_pages.size();
    if (isCover)
        m_coverPageIndex = key;
    m_pages.insert(key, QList<Line>());
    return true;
}

bool ReportWriter::addLine(const LineFormat &format)
{
    if (m_pages.isEmpty())
        return false;
    Line line;
    line.format = std::make_shared<LineFormat>(format);
    m_pages[m_pages.size() - 1].append(line);
    return true;
}

// The record is copied behind an untyped shared pointer, which still destroys it as its real type;
// kind is then the only clue to that type when it is read back. Hence a record whose own kind
// disagrees with the method called is refused before anything is stored.
template <class Record> bool ReportWriter::addContent(int kind, const Record &record, const Format &format)
{
    if (m_pages.isEmpty() || record.kind != kind)
        return false;
    QList<Line> &lines = m_pages[m_pages.size() - 1];
    if (lines.isEmpty())
        return false;
    ContentEntry entry;
    entry.content = std::make_shared<Record>(record);
    entry.kind = kind;
    entry.format = std::make_shared<Format>(format);
    lines.last().contents.append(entry);
    return true;
}

bool ReportWriter::addText(const TextContent &text, const Format &format) { return addContent(TextKind, text, format); }

bool ReportWriter::addTable(const TableContent &table, const Format &format) { return addContent(TableKind, table, format); }

bool ReportWriter::addImage(const ImageContent &image, const Format &format) { return addContent(ImageKind, image, format); }

int ReportWriter::combineFlags(std::initializer_list<int> flags)
{
    // The template argument is spelled out because a plain call would pick this same overload
    // again and recurse without end.
    return combineFlags<std::initializer_list<int>>(flags);
}

// The wake-up goes out under the lock and the count is read only under it (pendingJobs), so a
// waiter that sees the last job end cannot delete the writer while that job still touches it.
void ReportWriter::jobFinished()
{
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    --m_pendingJobs;
    m_jobEnded.notify_all();
}

void ReportWriter::waitForPendingAtMost(int limit, const char *label)
{
    int logged = -1;
    for (;;) {
        QCoreApplication::processEvents();
        const int pending = pendingJobs();
        // Above the limit each new count is logged once; with a limit of 0 the final 0 is logged
        // too. Starting at -1 makes the first count a new one.
        if (pending != logged && (pending > limit || limit == 0)) {
            qDebug().noquote() << label << pending;
            logged = pending;
        }
        if (pending <= limit)
            return;
        // The count only drops under the lock, so a drop since the read above ends the wait at once.
        std::unique_lock<std::mutex> lock(m_jobsMutex);
        m_jobEnded.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs),
                            [this, pending] { return m_pendingJobs.load() != pending; });
    }
}

void ReportWriter::pictureFailed(const QString &step, const QUrl &url)
{
    ++m_failedPictures;
    qWarning().noquote() << "ReportWriter: a report picture could not be" << step << url.fileName();
    jobFinished();
}

QUrl ReportWriter::addResource(const QSizeF &sizeCm, const QImage &picture)
{
    const QUrl url = newResource(sizeCm);
    // The new job counts itself before it is posted: with 8 pending, the next picture makes 9 and
    // waits here until one of the others has ended. The job holds its own QImage, so the caller
    // may let go of the picture.
    if (++m_pendingJobs > kMaxPendingJobs)
        waitForPendingAtMost(kMaxPendingJobs, "addResource reserve NUM:");
    // Encoding runs on the work group, in parallel; the package entry or the picture file is
    // written on the processor thread.
    postToWorkGroup([this, sizeCm, picture, url] {
        const QByteArray png = encodeForStorage(sizeCm, picture);
        if (png.isEmpty()) {
            pictureFailed(QStringLiteral("encoded"), url);
            return;
        }
        postToProcessor([this, url, png] {
            if (m_outputFormat == OdtFormat)
                m_odfWriter->packageWriter()->addRawFile(QTextOdfWriter::pictureNameForUrl(url), png);
            else if (!writeStoredFile(url, png))
                pictureFailed(QStringLiteral("stored"), url);
            jobFinished();
        });
    }, [this, url] { pictureFailed(QStringLiteral("encoded"), url); });
    return url;
}

void ReportWriter::startOdtPackage()
{
    if (m_outputFormat != OdtFormat)
        return;
    // Sets the count instead of raising it, so this has to run before the first addResource; a job
    // already counted would be forgotten.
    m_pendingJobs = 1;
    postToProcessor([this] {
        m_odfWriter->setDevice(&m_file->file());
        m_odfWriter->packageWriter()->open(&m_file->file());
        jobFinished();
    });
    ++m_pendingJobs;
    postToWorkGroup([this] {
        bool ok = true;
        const QByteArray styles = readResource(QStringLiteral(":/Editor/File/styles.xml"), &ok);
        const QByteArray logo = readResource(QStringLiteral(":/Editor/File/Logo.png"), &ok);
        if (!ok)
            qWarning("ReportWriter: the built-in report style sheet or logo is missing");
        postToProcessor([this, styles, logo, ok] {
            QZipStreamStrategy *package = m_odfWriter->packageWriter();
            if (ok)
                package->addFixedEntries(styles, logo);
            else
                package->markFailed();
            jobFinished();
        });
    }, [this] {
        // A dropped job still has to end its count, or waitForGenerateFinished would never return.
        // It goes through the processor like the other package calls here.
        postToProcessor([this] {
            m_odfWriter->packageWriter()->markFailed();
            jobFinished();
        });
    });
}

int ReportWriter::pendingJobs() const
{
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    return m_pendingJobs.load();
}

void ReportWriter::waitForGenerateFinished()
{
    if (pendingJobs() <= 0)
        return;
    waitForPendingAtMost(0, "waitForGenerateFinished NUM:");
}

bool ReportWriter::buildAndSave()
{
    if (!isOpen())
        return false;
    QTextDocument document;
    ReportDocumentLayout layout(*this, document);
    // The value build returns has to reach the ODF writer before saveOdt runs. A stop request can
    // cut the layout short, so it is checked before anything is saved.
    m_odfWriter->setCoverFrameIndex(layout.build());
    if (stopRequested())
        return false;
    switch (m_outputFormat) {
    case OdtFormat: return saveOdt(document);
    case PdfFormat: return savePdf(document);
    // The codec's name goes into the HTML's charset declaration, which then matches the bytes
    // saveStream writes with the same codec.
    case HtmlFormat: return saveStream(document.toHtml(m_codec->name()));
    case TextFormat: return saveStream(document.toPlainText());
    }
    return false;
}

// m_buildStepsDone only rises, so a step that repeats through rounding is not reported again. The
// result is about stopping alone: false tells the layout or the saving to give up.
bool ReportWriter::buildStepReached(int done)
{
    if (done > m_buildStepsDone) {
        m_buildStepsDone = done;
        if (m_buildProgress)
            m_buildProgress(done);
    }
    return !stopRequested();
}

// Multiplies before the last division to keep whole steps: with 11 pages half is 5, so 4 pages
// laid out give 20 / 11 = 1 and all 11 give 5. The lower bound of 1 avoids dividing by zero for an
// empty report.
bool ReportWriter::laidOut(int pages) { return buildStepReached(buildSteps() / 2 * pages / qMax(buildSteps(), 1)); }

bool ReportWriter::savedShare(int done, int all)
{
    // The saving takes the odd step: of 11 steps, 5 belong to the layout and 6 to the saving, so 1
    // part of 2 gives 5 + 6 / 2 = 8 and the last part gives 11.
    const int half = buildSteps() / 2;
    return buildStepReached(half + (buildSteps() - half) * done / qMax(all, 1));
}

bool ReportWriter::saveOdt(QTextDocument &document)
{
    return m_odfWriter->writeAll(&document, [this](int written, int parts) { return savedShare(written, parts); });
}

bool ReportWriter::savePdf(QTextDocument &document)
{
    // QPrinter writes to the temporary path itself, so the writer's own handle is closed first.
    if (!m_file->close())
        return false;
    // decodePictures reads the pictures back from their files, so the jobs that store them must
    // have ended.
    waitForGenerateFinished();
    const QString path = m_file->temporaryPath();
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The document carries its own margins: the sheet's device area is the whole sheet, as the
    // page's is, else the printer's margins shrink and shift every page.
    printer.setFullPage(true);
    // Grids first: a wider grid makes a table taller, and a line's room holds its table.
    ReportDocumentLayout::keepGridsPrintable(document);
    ReportDocumentLayout::keepPageRooms(document);
    decodePictures(document);
    if (!printPagedDocument(document, printer, [this](int printed, int all) { return savedShare(printed, all); }))
        return false;
    if (!isCompletePdf(path)) {
        qWarning().noquote() << "ReportWriter: the PDF could not be written:" << path;
        return false;
    }
    return true;
}

void ReportWriter::decodePictures(QTextDocument &document) const
{
    const QList<QUrl> urls = resources().keys();
    // Each index fills its own slot of a vector that is not resized, so the parallel reads need no
    // lock. The document is touched only by the calling thread, after the reads; a picture that
    // could not be read is left out.
    std::vector<QImage> pictures(std::size_t(urls.size()));
    cplusplusx::runShared(pictures.size(), [this, &urls, &pictures](std::size_t i) {
        pictures[i] = readImage(urls.at(int(i)));
    });
    // Under the name the document's image handler asks for: the picture's path, not its file URL.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!pictures[i].isNull())
            document.addResource(QTextDocument::ImageResource, QUrl(urls.at(int(i)).toLocalFile()), pictures[i]);
}

bool ReportWriter::saveStream(const QString &text)
{
    QTextStream stream(&m_file->file());
    stream.setCodec(m_codec);
    stream << text;
    // The stream buffers its text, so only after the flush can its status and the file's error
    // tell whether the bytes went out.
    stream.flush();
    return stream.status() == QTextStream::Ok && m_file->file().error() == QFileDevice::NoError;
}

// Deflating a large report's content takes the thread tens of milliseconds, so the package is
// closed on the processor thread, behind every entry written there, while the caller serves its
// events; the writer goes only after the job (its destructor waits for it).
bool ReportWriter::closePackage()
{
    if (m_outputFormat != OdtFormat)
        return true;
    // Reset and counted before posting, so the wait below covers the closing job and the result
    // returned is the one it stored.
    m_packageClosed = false;
    ++m_pendingJobs;
    postToProcessor([this] {
        m_packageClosed = m_odfWriter->closePackage();
        jobFinished();
    });
    waitForGenerateFinished();
    return m_packageClosed.load();
}

bool ReportWriter::finishDocument(bool built)
{
    waitForGenerateFinished();
    // closePackage stands first so that it also runs after a failed build: the package is closed
    // before its file is discarded.
    bool ok = closePackage() && built;
    if (ok)
        ok = m_file->commit();
    else
        m_file->discard();
    if (!ok)
        qWarning().noquote() << "ReportWriter: the report could not be written:" << m_file->targetPath();
    return ok;
}

} // namespace Orlune
