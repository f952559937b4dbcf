#pragma once

#include <QString>
#include <QStringList>

namespace appinstaller {

// Compares two dotted versions field by field as decimal numbers; a field missing from either
// side counts as 0 and a field without leading digits ("a") as 0. Returns 0 when equal, 1 when
// the first is newer, 2 when the second is newer.
int compareVersion(const QString &first, const QString &second);

// Splits at every occurrence of the separator: adjacent separators give empty pieces, a trailing
// separator an empty last piece, an empty text one empty piece. An empty separator gives the text.
QStringList splitString(const QString &text, const QString &separator);

} // namespace appinstaller
