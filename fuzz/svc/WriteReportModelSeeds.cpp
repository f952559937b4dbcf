// Writes the seed corpora of the page-reader fuzz targets: <folder>/content_page_xml/sample.xml and
// <folder>/content_page_stream/sample.dat.
#include "FuzzPageReader.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_model_seeds <corpus folder>\n");
        return 2;
    }
    // Read before the application starts, because QApplication removes the options it recognises
    // from argv.
    const QString root = QString::fromLocal8Bit(argv[1]);
    reportfuzz::startApplication(&argc, &argv);
    // Both samples are built in memory here, after startApplication and before any file is opened.
    const struct
    {
        const char *folder;
        const char *name;
        QByteArray bytes;
    } seeds[] = {{"content_page_xml", "sample.xml", reportfuzz::samplePageXml()},
                 {"content_page_stream", "sample.dat", reportfuzz::samplePageStream()}};
    for (const auto &seed : seeds) {
        QDir().mkpath(root + "/" + seed.folder);
        QFile file(root + "/" + seed.folder + "/" + seed.name);
        // A short write counts as failure too. The loop stops there, leaving a seed written
        // earlier in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size())
            return 1;
    }
    return 0;
}
