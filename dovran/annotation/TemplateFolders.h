#pragma once

#include <QString>

namespace Orlune {

// The annotation-template folder of the settings, read afresh, ending in "/".
QString templateFolderPath();

// The folders in which the template manager's import and export dialogs open: remembered for the
// life of the program, each starting in the public folder's "TextRemarkTemplate".
QString &annotationImportFolder();
QString &annotationExportFolder();

} // namespace Orlune
