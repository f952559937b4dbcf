#include "platform/zorvik/Setup.h"

#include <QFile>
#include <QResource>

namespace Zorvik {
namespace {
QTextCodec *g_codec = nullptr;
QLocale g_locale;
} // namespace

const char *const kOwnStyleSheet = ":/Zorvik/Qss/Dark.qss";

bool InitResource(const QString &resourceFile, QString &styleSheet, bool replace)
{
    if (!QResource::registerResource(resourceFile))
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
