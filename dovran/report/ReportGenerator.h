#pragma once

#include "dovran/base/types/ReportDocumentHeaderInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

namespace Orlune {

class DocPageSource;
class ReportWriter;

// Drives one export of a report: creates the document writer on the target path, lets the pages
// write themselves one per free-time step on the GUI thread (each after getting ready), has the
// document built and saved on the work group, then ends the export: waits for the writer's jobs,
// closes the package and the file, and moves the document over the target only when everything
// was written. Signals: begin, one per page, and one end with the result and the document's
// absolute path (empty when the export ended before the build). GUI thread; one export at a time.
class ReportGenerator : public QObject
{
    Q_OBJECT
public:
    explicit ReportGenerator(QObject *parent = nullptr);
    // Mid-export: the export is abandoned (no further page written, no signal sent, the target
    // left as it was); returns once the document's background jobs have ended. While the export
    // ends (the document built), its end runs on: the target gets the document, no signal is sent.
    ~ReportGenerator() override;

    // Starts an export. The pages (not owned) must stay alive until signalEndGenerateReport or
    // cancel.
    void write(const QString &path, const QList<DocPageSource *> &pages);
    // The steps an export of pageCount pages reports: one signalGeneOnePageFinished per page, then
    // the document build's signalBuildStepFinished.
    static int exportSteps(int pageCount) { return 2 * pageCount; }
    // Gives the export up: no further page is written, the document build stops at its next page,
    // the target is left as it was and no end signal is sent. The pages are free on return. Returns
    // once the document's background jobs have ended, serving the GUI thread's events meanwhile.
    void cancel();
    // From write until the export starts to end (the document built or the export failed).
    bool isWriting() const { return m_writer != nullptr; }
    // Pictures of the last finished export that could not be encoded or stored.
    int failedPictureCount() const { return m_failedPictures; }
    // Why the last finished export could not be written, in the system's words; empty when it
    // was, or nothing said why.
    QString failureReason() const { return m_failureReason; }

    ReportDocumentHeaderInfo headerInfo;

signals:
    void signalBeginGenerateReport();
    void signalGeneOnePageFinished(bool ok);
    // One more step of the document build done (sent from the building thread).
    void signalBuildStepFinished();
    void signalEndGenerateReport(bool ok, const QString &path);
    void signalWriteToFileFinished(bool ok);

public slots:
    void onWriteToFileFinished(bool ok);

private:
    void finish(bool ok, QString path);
    void startNextPage();
    void postStep();
    void step();
    void abandon();
    void postBuild();

    std::unique_ptr<ReportWriter> m_writer;
    QList<DocPageSource *> m_pages;
    DocPageSource *m_currentPage = nullptr;
    QString m_path;
    // Counts the exports: a page step queued by an abandoned export finds another number and does
    // nothing.
    int m_exportNumber = 0;
    int m_failedPictures = 0;
    QString m_failureReason;
    // The document build runs on the work group; the destructor waits for it.
    std::atomic<bool> m_building{false};
};

} // namespace Orlune
