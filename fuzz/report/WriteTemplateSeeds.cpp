// Writes the seed corpora of the template fuzzers: a package template of a content page with a
// few cells (for template_package), its content.xml and manifest.xml (for template_xml) and the
// page's stream form (for template_stream). Usage: template_seeds <corpus root>
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const char *name : {"template_package", "template_xml", "template_stream"})
        QDir().mkpath(root + "/" + name);
    Orlune::ContentPageItemObj page;
    Orlune::ReportTemplateV2 writer;
    const QString art = root + "/template_package/page.art";
    if (!writer.save(&page, art.toStdString()))
        return 1;
    for (const char *entry : {"content.xml", "manifest.xml"}) {
        QProcess unzip;
        unzip.start("unzip", {"-p", art, entry});
        unzip.waitForFinished();
        QFile out(root + "/template_xml/" + entry);
        out.open(QIODevice::WriteOnly);
        out.write(unzip.readAllStandardOutput());
    }
    QFile dat(root + "/template_stream/page.dat");
    dat.open(QIODevice::WriteOnly);
    QDataStream stream(&dat);
    stream << qint32(11);
    page.writeStream(stream);
    return 0;
}
