#include "platform/zorvik/Setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QResource>
#include <QStringList>

namespace Zorvik {
namespace {
QTextCodec *g_codec = nullptr;
QLocale g_locale;

// Qt forgets its list of registered files at exit without freeing them, so each file is registered
// once and given back when the application object goes.
QStringList &registeredFiles()
{
    static QStringList files;
    return files;
}

void unregisterFiles()
{
    for (const QString &file : registeredFiles())
        QResource::unregisterResource(file);
    registeredFiles().clear();
}

bool registerOnce(const QString &resourceFile)
{
    QStringList &files = registeredFiles();
    if (files.contains(resourceFile))
        return true;
    if (!QResource::registerResource(resourceFile))
        return false;
    if (files.isEmpty())
        qAddPostRoutine(unregisterFiles);
    files.append(resourceFile);
    return true;
}
} // namespace

const char *const kOwnStyleSheet = ":/Zorvik/Qss/Dark.qss";

bool InitResource(const QString &resourceFile, QString &styleSheet, bool replace)
{
    if (!registerOnce(resourceFile))
        return false;
    QFile sheet(QString::fromLatin1(kOwnStyleSheet));
    if (sheet.open(QIODevice::ReadOnly)) {
        const QString own = QString::fromUtf8(sheet.readAll());
        styleSheet = replace ? own : styleSheet + own;
    }
    return true;
}

void InitGuiTextCodec(QTextCodec *codec) { g_codec = codec; }
void InitGuiLocale(const QLocale &locale) { g_locale = locale; }
QTextCodec *guiTextCodec() { return g_codec; }
QLocale guiLocale() { return g_locale; }

} // namespace Zorvik
