// Writes the batch report's page templates into the folder given as the only argument. The writing
// lives here, not in the batch library, because the template package belongs to the report editor,
// which uses the batch: the library only builds the pages.
#include "dovran/report/ReportTemplateV2.h"
#include "dovran/report/batch/BatchTemplates.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "platform/os/KeptScreen.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// Writes "<folder>/<name>.art" for every template (folder created when missing). False, with error
// saying which, at the first that cannot be written.
bool writeAll(const QString &folder, QString *error)
{
    using namespace Orlune;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    ReportScene scene;
    for (const QString &name : BatchTemplates::names()) {
        std::unique_ptr<ContentPageItemObj> page = BatchTemplates::buildPage(name);
        // In a scene, laid out, the thumbnail shows the page itself.
        scene.setCurrentPage(page.get());
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(name + QStringLiteral(".art"));
        ReportTemplateV2 writer;
        const bool saved = writer.save(page.get(), path.toUtf8().toStdString());
        scene.setCurrentPage(nullptr);
        if (!saved) {
            *error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::keepScreenReachable();
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_batch_templates <folder>\n");
        return 2;
    }
    QString error;
    if (!writeAll(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "make_batch_templates: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
