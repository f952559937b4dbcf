/*
 * Fills sample reports, exports them with timings and inspects the results through command-line
 * tools. The page functions only add content to a writer; exportReport opens the writer, starts
 * the package, lets a callback add such pages, then builds on a second thread and finishes the
 * document. zipEntry and xpath both go through run and hand on only standard output, so a failed
 * start reaches their callers as empty text.
 */
#include "support/ReportSamples.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <atomic>
#include <memory>

namespace reporttest {

using Orlune::ReportWriter;

QImage rampPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // The divisor is at least 1, so a picture one pixel wide or high does not divide by zero. At
    // width 246 red runs from 0 at x = 0 to 255 at x = 245.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(255 * x / qMax(1, width - 1), 255 * y / qMax(1, height - 1), 128));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 4));
    // The pen is 4 wide and centred on the rectangle's line, so the inset of 2 keeps the whole
    // frame inside the picture, along its edge.
    painter.drawRect(QRect(2, 2, width - 4, height - 4));
    return picture;
}

void addContentPage(ReportWriter &writer, const QString &title, const QImage &picture, const QSizeF &sizeCm,
                    const QString &caption)
{
    writer.addPage(false);
    ReportWriter::Format titleFormat;
    titleFormat.size = QSizeF(16.64, 1.74);
    titleFormat.flags = Qt::AlignHCenter;
    titleFormat.font.setPointSize(24);
    writer.addLine(ReportWriter::LineFormat());
    ReportWriter::TextContent text;
    text.text = title;
    writer.addText(text, titleFormat);

    writer.addLine(ReportWriter::LineFormat());
    ReportWriter::TableContent table;
    table.rows = 2;
    table.columns = 3;
    table.title = QStringLiteral("Messwerte");
    // Six texts for the 2 x 3 cells; the colours below have as many entries, and only the first is
    // a valid colour.
    table.cellTexts = {QStringLiteral("Pegel"), QStringLiteral("42 dB"), QStringLiteral("Ort"),
                       QStringLiteral("Ventil 3"), QStringLiteral("Zeit"), QStringLiteral("10:15")};
    table.cellColors = {QColor(Qt::red), QColor(), QColor(), QColor(), QColor(), QColor()};
    table.alignments = {Qt::AlignHCenter, 1, 1, 1, 1, 1, 2};
    ReportWriter::Format tableFormat;
    tableFormat.size = QSizeF(9, 1.74);
    writer.addTable(table, tableFormat);

    writer.addLine(ReportWriter::LineFormat());
    ReportWriter::ImageContent image;
    // The picture is added as a resource first, because the image content refers to it by the
    // value returned here.
    image.resource = writer.addResource(sizeCm, picture);
    image.caption = caption;
    ReportWriter::Format imageFormat;
    imageFormat.size = sizeCm;
    writer.addImage(image, imageFormat);
}

void addCoverPage(ReportWriter &writer, const QString &title)
{
    writer.addPage(true);
    ReportWriter::LineFormat high;
    high.height = 2;
    writer.addLine(high);
    ReportWriter::TextContent text;
    text.text = title;
    ReportWriter::Format format;
    format.size = QSizeF(16.64, 1.74);
    format.flags = Qt::AlignHCenter;
    writer.addText(text, format);
    writer.addLine(ReportWriter::LineFormat());
    ReportWriter::ImageContent logo;
    logo.resource = writer.addResource(QSizeF(6.5, 1.27), rampPicture(246, 48));
    ReportWriter::Format logoFormat;
    logoFormat.size = QSizeF(6.5, 1.27);
    writer.addImage(logo, logoFormat);
}

ExportResult exportReport(ReportWriter &writer, const std::function<void(ReportWriter &)> &fill)
{
    ExportResult result;
    // When opening fails nothing else is called on the writer, and the remaining result fields
    // keep their defaults.
    result.opened = writer.open();
    if (!result.opened)
        return result;
    QElapsedTimer timer;
    timer.start();
    writer.startOdtPackage();
    fill(writer);
    result.fillSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // On a thread of Qt's, as the generator builds: the document's layout starts timers.
    std::atomic<int> built{-1};
    const std::unique_ptr<QThread> thread(QThread::create([&writer, &built] { built = writer.buildAndSave() ? 1 : 0; }));
    thread->start();
    // The value is -1 while the build runs, then 0 or 1. Handling events here keeps this thread
    // responsive to whatever the build posts to it; the 2 ms sleep adds slightly to the measured
    // build time.
    while (built.load() < 0) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // The value is set before the thread has ended. Destroying a running QThread is fatal, and the
    // lambda refers to locals of this function, so wait for its end.
    thread->wait();
    result.built = built.load() == 1;
    result.buildSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // Called after a failed build too, with the outcome as its argument.
    result.finished = writer.finishDocument(result.built);
    result.finishSeconds = timer.nsecsElapsed() / 1e9;
    return result;
}

Command run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Command command;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return command;
    // A program that reads standard input then meets its end at once instead of waiting until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess is destroyed. The default
        // Command returned next drops any output so far.
        process.waitForFinished();
        return command;
    }
    // After a crash exitCode() means nothing, so -1 stands in for it.
    command.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    command.out = process.readAllStandardOutput();
    command.err = process.readAllStandardError();
    return command;
}

bool toolExists(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QByteArray zipEntry(const QString &zipPath, const QString &entry)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), zipPath, entry}).out;
}

QString xpath(const QByteArray &xml, const QString &expression)
{
    QTemporaryFile file;
    if (!file.open())
        return QString();
    file.write(xml);
    // The tool opens the file by name in another process, so buffered bytes must be written out
    // first. The file is removed when this function returns, after the run.
    file.flush();
    const Command command = run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file.fileName()});
    return QString::fromUtf8(command.out).trimmed();
}

} // namespace reporttest
