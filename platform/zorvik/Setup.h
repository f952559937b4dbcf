#pragma once

#include <QLocale>
#include <QString>

class QTextCodec;

namespace Zorvik {

// Registers the external resource file and gives the library's own style sheet from it: appended
// to styleSheet, or in its place when replace is true. Answers whether the file was registered;
// styleSheet stays as it was when it was not.
bool InitResource(const QString &resourceFile, QString &styleSheet, bool replace);

// Where the library's own style sheet lies inside its resource file.
extern const char *const kOwnStyleSheet;

// The text codec and the locale the library's controls format with.
void InitGuiTextCodec(QTextCodec *codec);
void InitGuiLocale(const QLocale &locale);
QTextCodec *guiTextCodec();
QLocale guiLocale();

} // namespace Zorvik
