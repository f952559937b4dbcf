#include "ReportSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

QString cacheFolder(const QTemporaryDir &dir)
{
    QDir().mkpath(dir.filePath("cache"));
    return dir.filePath("cache") + "/";
}

} // namespace

TEST(OdtExport, SmokeWritesAPackage)
{
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KELDRA_KEEP_REPORT"));
    const QString path = dir.filePath("report.odt");
    ReportWriter writer(path, cacheFolder(dir));
    const ExportResult result = exportReport(writer, [](ReportWriter &w) {
        addCoverPage(w, QStringLiteral("Prüfbericht 泄漏"));
        addContentPage(w, QStringLiteral("Seite  mit   Leerzeichen\tund Tab"), rampPicture(640, 480), QSizeF(8, 6), QStringLiteral("Bild 1"));
    });
    EXPECT_TRUE(result.built);
    EXPECT_TRUE(result.finished);
    if (!qEnvironmentVariableIsEmpty("KELDRA_KEEP_REPORT"))
        QFile::copy(path, qEnvironmentVariable("KELDRA_KEEP_REPORT"));
}
