/*
 * Prepares a headless Qt process and builds one sample page, which it serialises either as XML
 * text or as a binary stream. Each serialiser asks the same builder for a fresh page, so both
 * forms describe the same content and neither can disturb the other.
 */
#include "FuzzPageReader.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextAnnotationItemV2.h"
#include "dovran/svc/model/graphicsItem/ReportModelFixture.h"

#include <QApplication>
#include <QDataStream>
#include <libxml/tree.h>

namespace reportfuzz {

// The function-local statics make a later call reuse the first application. Qt keeps argc by
// reference, so the caller's argc and argv must stay valid as long as the application does.
void startApplication(int *argc, char ***argv)
{
    // Must precede the QApplication constructor, which picks the platform plugin; otherwise a
    // machine without a display could not start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept alive to the end: Qt's platform objects then stay reachable and are not taken for leaks.
    static QApplication *application = new QApplication(*argc, *argv);
    static reporttest::CellKinds *kinds = new reporttest::CellKinds;
    (void)application;
    (void)kinds;
    // Silences Qt messages for the whole process; a fatal one still aborts after the handler
    // returns.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

namespace {

std::unique_ptr<Orlune::ContentPageItemObj> samplePage()
{
    auto page = std::make_unique<Orlune::ContentPageItemObj>();
    page->lineAt(0)->appendCell(new reporttest::TestCell(4, 37, "title"));
    page->lineAt(0)->appendCell(new reporttest::TestCell(2, 9, "logo"));
    auto *measurement = new Orlune::RadiometricCellItem;
    page->lineAt(1)->appendCell(measurement);
    measurement->setRect(QRectF(0, 0, 20 * 26, 6 * 58), true);
    page->setChiefCell(measurement);
    auto *notes = new Orlune::TextAnnotationItemV2;
    page->lineAt(1)->appendCell(notes);
    // This cell and the picture information below both link to the measurement, so the sample
    // holds references between cells as well as plain content.
    notes->setLinkedCell(measurement);
    page->lineAt(2)->appendCell(new reporttest::TestCell(30, 37, "notes"));
    auto *table = new Orlune::CustomTableItem(2, 1);
    page->lineAt(3)->appendCell(table);
    table->setRowCount(2);
    table->setTitle("Readings");
    table->setCellProperty(0, 0, "Point", 0);
    // String, colour and integer values are mixed here so that the writers meet different value
    // types.
    table->setCellProperty(1, 1, QColor(Qt::red), 1);
    table->setCellProperty(1, 0, 1, 8);
    table->setCellProperty(1, 0, "clientName", 10);
    auto *information = new Orlune::PictureInfoItem;
    page->lineAt(4)->appendCell(information);
    information->setRect(QRectF(0, 0, 24 * 26, 2 * 58), true);
    information->setLinkedCell(measurement);
    return page;
}

} // namespace

QByteArray samplePageXml()
{
    auto page = samplePage();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    page->writeXml(doc, reporttest::emptyPackage());
    xmlChar *bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
    // This constructor copies size bytes, which is why the libxml2 buffer can be freed before
    // returning.
    const QByteArray text(reinterpret_cast<const char *>(bytes), size);
    xmlFree(bytes);
    xmlFreeDoc(doc);
    return text;
}

QByteArray samplePageStream()
{
    auto page = samplePage();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The integer precedes the page data; with QDataStream's default big-endian order the stream
    // begins 00 00 00 03.
    stream << qint32(3);
    page->writeStream(stream);
    return bytes;
}

} // namespace reportfuzz

// Fontconfig keeps a few blocks of its one-time set-up unreachable; they are not the model's.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
