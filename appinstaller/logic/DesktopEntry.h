#pragma once

#include <QString>

namespace appinstaller {

// The installer's shortcuts: freedesktop.org desktop entries (".desktop" files) that start the
// workstation, tagged with the product GUID so that an uninstall removes only its own.
class DesktopEntry
{
public:
    // The text of an entry named name that starts program (an absolute path) in folder, with the
    // icon file when one is given.
    static QByteArray content(const QString &name, const QString &program, const QString &folder,
                              const QString &icon, const QString &guid);
    // Writes the entry atomically; false when it cannot be written.
    static bool write(const QString &path, const QString &name, const QString &program, const QString &folder,
                      const QString &icon, const QString &guid);
    // The workstation's icon file inside an install folder.
    static QString iconFile(const QString &installFolder);
    // True when the file is an entry that this product wrote.
    static bool belongsTo(const QString &path, const QString &guid);

    // One argument of the Exec key, quoted as desktop entries require.
    static QString quoteExecArgument(const QString &argument);
};

} // namespace appinstaller
