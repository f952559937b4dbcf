#pragma once

#include <QByteArray>
#include <QString>

namespace Orlune {

// The folder of the user's report logos, "Logos/" in the workstation's public folder. A logo
// the user adds is copied in under the lower-case hex MD5 of its bytes and its own suffix, so the
// same picture is kept once whatever its name. GUI thread only.
class ReportLogoFolder
{
public:
    // The folder path, with '/' separators and a trailing '/'.
    static QString path();
    // "<md5 hex>.<suffix as given>" for these file bytes; just the MD5 for an empty suffix.
    static QString fileNameFor(const QByteArray &bytes, const QString &suffix);
    // True when the file exists and its canonical path lies inside the folder's canonical path.
    static bool holds(const QString &file);
    // Deletes the file only when the folder holds it; a logo elsewhere (one the settings name from
    // an older version, or a hand-edited setting) is never touched. True when a file was deleted.
    static bool removeLogoFile(const QString &file);
};

} // namespace Orlune
