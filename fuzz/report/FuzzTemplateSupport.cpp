#include "FuzzTemplateSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace templatefuzz {

namespace {
QTemporaryDir *g_dir = nullptr;
}

void start(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // Never destroyed: tearing the application down at exit strands the platform's screen objects,
    // which the leak checker would report as the last input's leak.
    static QApplication *app = new QApplication(*argc, *argv);
    (void)app;
    g_dir = new QTemporaryDir;
}

QString writeInput(const QString &name, const char *data, std::size_t size)
{
    const QString path = g_dir->filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data, qint64(size));
    return path;
}

} // namespace templatefuzz

// Fontconfig keeps its caches for the life of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
