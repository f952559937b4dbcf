#pragma once

#include "dovran/annotation/AnnotationTemplateData.h"

#include <QDateTime>
#include <QMultiMap>
#include <QString>

namespace Orlune {

// One template file of the annotation-template folder (setting "textNotationTemplatePath").
struct NotationTemplateInfo
{
    QString name;               // file name with ".json"
    QDateTime lastModified;     // the file's modification time: the template's time
    AnnotationTemplateData data;

    // Reads one file: a zero-byte file is an empty template (data untouched); otherwise the UTF-8
    // text must start with a complete JSON value. Answers false and leaves the record unchanged
    // when the file is missing, unreadable, larger than kMaxNotationTemplateBytes or not JSON.
    // `name` is never touched.
    bool readFromFile(const QString &path);
};

// Templates made in the editor stay far below this (8 categories of 32 options of 128 characters);
// a larger file is not read, so a hostile file cannot make the editor hold gigabytes.
constexpr qint64 kMaxNotationTemplateBytes = 1024 * 1024;

// The folder's readable templates keyed by modification time in ms since the epoch, oldest
// first; templates of the same millisecond in case-sensitive name order. A missing folder is
// created (one level) and answers an empty listing.
QMultiMap<qint64, NotationTemplateInfo> loadNotationTemplates();
QMultiMap<qint64, NotationTemplateInfo> loadNotationTemplates(const QString &folder);

// A template's time for display: "yyyy.MM.dd hh:mm:ss" in the default locale.
QString formatNotationTemplateTime(const QDateTime &time);

// First use of the annotation-template folder: when the folder does not exist, it is created and
// filled with every valid "*.json" file of "DefaultNotationTemplate" beside the executable that it
// does not hold yet. An existing folder is left untouched, even when empty. Failures are logged as
// warnings only.
void checkAndCopyNotationTemplate();

// The same first use for a given template folder and folder of default templates.
void fillNotationTemplateFolder(const QString &templateFolder, const QString &defaultsFolder);

// Whether a file may be taken as an annotation template: an empty (or missing) file, or UTF-8
// text of at most kMaxNotationTemplateBytes that starts with a complete JSON value (text after it
// is ignored).
bool checkIsNotationTempCanInput(const QString &path);

} // namespace Orlune
