#pragma once

#include <QString>
#include <QStringList>

namespace appinstaller {

class SystemServices;

// The list of what an install wrote into its folder, kept inside it, so that an upgrade or an
// uninstall removes exactly that and leaves whatever else the user put there.
class InstallManifest
{
public:
    // Where the list lies, relative to the install folder.
    static QString relativePath();

    // Writes the entries (files, and folders ending in "/", relative to the folder) plus the list
    // itself. False when the file cannot be written.
    static bool write(const QString &installFolder, const QStringList &entries);
    // The entries; empty when there is no list or it names anything outside the folder.
    static QStringList read(const QString &installFolder);

    // Removes the listed files, then the listed folders that are left empty, then the install
    // folder itself when it is empty. Entries that are already gone count as removed. False when a
    // listed file could not be removed.
    static bool removeListed(const QString &installFolder, SystemServices &services);
};

} // namespace appinstaller
