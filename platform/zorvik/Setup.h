#pragma once

#include <QLocale>
#include <QString>

class QTextCodec;

namespace Zorvik {

// Registers the external resource file. The library may append its own style sheet to styleSheet;
// this stand-in has none. Answers whether the file was registered.
bool InitResource(const QString &resourceFile, QString &styleSheet, bool replace);

// The text codec and the locale the library's controls format with.
void InitGuiTextCodec(QTextCodec *codec);
void InitGuiLocale(const QLocale &locale);
QTextCodec *guiTextCodec();
QLocale guiLocale();

} // namespace Zorvik
