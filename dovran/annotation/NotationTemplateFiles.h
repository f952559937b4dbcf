#pragma once

#include <QString>

namespace Orlune {

// First use of the annotation-template folder (setting "textNotationTemplatePath"): when the
// folder does not exist, it is created and filled with every valid "*.json" file of
// "DefaultNotationTemplate" beside the executable that it does not hold yet. An existing folder
// is left untouched, even when empty. Failures are logged as warnings only.
void checkAndCopyNotationTemplate();

// The same first use for a given template folder and folder of default templates.
void fillNotationTemplateFolder(const QString &templateFolder, const QString &defaultsFolder);

// Whether a file may be taken as an annotation template: an empty (or missing) file, or UTF-8
// text that starts with a complete JSON value (text after it is ignored).
bool checkIsNotationTempCanInput(const QString &path);

} // namespace Orlune
