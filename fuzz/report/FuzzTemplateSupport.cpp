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
    static QApplication app(*argc, *argv);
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
