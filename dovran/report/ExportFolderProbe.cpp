/*
 * Answers the export dialog's two folder questions from the real file system, looking afresh at
 * each call.
 */
#include "dovran/report/ExportFolderProbe.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace Orlune {

ExportFolderProbe ExportFolderProbe::system()
{
    ExportFolderProbe probe;
    probe.isWritable = [](const QString &folder) {
        const QFileInfo info(folder);
        return info.isDir() && info.isWritable();
    };
    probe.bytesAvailable = [](const QString &folder) -> qint64 {
        const QStorageInfo volume(folder);
        // -1 keeps an unknown volume apart from a full one, which gives 0.
        return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
    };
    return probe;
}

} // namespace Orlune
