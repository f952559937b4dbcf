#pragma once

#include <QString>
#include <functional>

namespace Orlune {

// What the export dialog asks the file system about an existing target folder before it accepts
// it: whether files can be written there and how many bytes the user may still store on its
// volume. A seam, so that tests can script answers the machine will not give (CI runs as root,
// for which every folder is writable). GUI thread only.
struct ExportFolderProbe {
    std::function<bool(const QString &folder)> isWritable;
    // The bytes available to the user on the folder's volume; negative when that is unknown.
    std::function<qint64(const QString &folder)> bytesAvailable;

    // QFileInfo and QStorageInfo of the folder itself.
    static ExportFolderProbe system();
};

} // namespace Orlune
