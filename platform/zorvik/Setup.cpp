#include "platform/zorvik/Setup.h"

#include <QResource>

namespace Zorvik {
namespace {
QTextCodec *g_codec = nullptr;
QLocale g_locale;
} // namespace

bool InitResource(const QString &resourceFile, QString &styleSheet, bool replace)
{
    Q_UNUSED(styleSheet);
    Q_UNUSED(replace);
    return QResource::registerResource(resourceFile);
}

void InitGuiTextCodec(QTextCodec *codec) { g_codec = codec; }
void InitGuiLocale(const QLocale &locale) { g_locale = locale; }
QTextCodec *guiTextCodec() { return g_codec; }
QLocale guiLocale() { return g_locale; }

} // namespace Zorvik
