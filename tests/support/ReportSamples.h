#pragma once

#include "dovran/report/writer/ReportWriter.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// Report documents for the writer's tests and benchmark, and the outside tools that check them.
namespace reporttest {

// A picture of the given size with a colour ramp and a dark frame, so that scaling shows.
QImage rampPicture(int width, int height);

// One content page the way the batch report fills it: a title line, a bordered 2 x 3 table,
// and the picture of sizeCm with the caption.
void addContentPage(Orlune::ReportWriter &writer, const QString &title, const QImage &picture, const QSizeF &sizeCm,
                    const QString &caption);
// A cover page (marked as cover) with a 2 cm high title line and a logo line.
void addCoverPage(Orlune::ReportWriter &writer, const QString &title);

// What an export answered: the document build, and the finish step (the target holds it).
struct ExportResult
{
    bool opened = false;
    bool built = false;
    bool finished = false;
    // Wall time of the three steps, in seconds.
    double fillSeconds = 0;
    double buildSeconds = 0;
    double finishSeconds = 0;
};
// Runs one export as the report generator does: open, start the package, let fill add the pages
// on this (GUI) thread, build on a work-group thread, then finish on this thread.
ExportResult exportReport(Orlune::ReportWriter &writer, const std::function<void(Orlune::ReportWriter &)> &fill);

// Runs a program with a time limit; standard output, or empty when it failed to run or exited
// with a non-zero status.
struct Command
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
Command run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);
bool toolExists(const QString &program);

// One entry of a ZIP file, through unzip.
QByteArray zipEntry(const QString &zipPath, const QString &entry);
// The answer of xmllint --xpath on the bytes (an XML document); element names by local-name().
QString xpath(const QByteArray &xml, const QString &expression);

} // namespace reporttest
