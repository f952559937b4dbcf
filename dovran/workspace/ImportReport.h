#pragma once

#include "dovran/workspace/PictureImportTask.h"

#include <QCoreApplication>
#include <QString>

namespace Orlune {

// Tells the person which chosen files an import skipped and why: on screen, each file with its
// reason, and the same in the log. GUI thread.
class ImportReport
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::ImportReport)

public:
    // Empty when nothing was skipped, else how many files were skipped, e.g. "Skipped 2 files,
    // listed below with the reasons."
    static QString skippedText(const PictureImportTask::Skipped &skipped);
    // Every skipped file with its reason, in the order of the paths: "a.txt (not an acoustic
    // picture)".
    static QStringList skippedLines(const PictureImportTask::Skipped &skipped);
    // One warning line per skipped file, with its path and the reason.
    static void log(const PictureImportTask::Skipped &skipped);
    // The message of an import that the person cancelled.
    static QString cancelledText();
};

} // namespace Orlune
