#pragma once

#include "dovran/workspace/PictureImportTask.h"

#include <QCoreApplication>
#include <QString>

namespace Orlune {

// Tells the person which chosen files an import skipped and why: briefly on screen, grouped by
// the reason, and each file with its reason in the log. GUI thread.
class ImportReport
{
    Q_DECLARE_TR_FUNCTIONS(Orlune::ImportReport)

public:
    // Names shown on screen per reason; the rest are counted.
    static constexpr int namesShown = 3;

    // Empty when nothing was skipped, else e.g. "Skipped: a.txt, b.txt (not an acoustic picture);
    // c.jpeg (damaged)".
    static QString skippedText(const PictureImportTask::Skipped &skipped);
    // One warning line per skipped file, with its path and the reason.
    static void log(const PictureImportTask::Skipped &skipped);
    // The message of an import that the person cancelled.
    static QString cancelledText();
};

} // namespace Orlune
