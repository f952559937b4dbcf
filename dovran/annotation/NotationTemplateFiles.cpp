/*
 * Reads, lists and first installs the annotation template files. Both the listing and the import
 * check go through readTemplateText, so they share one size limit and one idea of valid text. On
 * first use the template folder is filled from the default templates, each of which must pass that
 * check before it is copied.
 */
#include "dovran/annotation/NotationTemplateFiles.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace Orlune {
namespace {

// Empty is an accepted result with nothing to parse; Refused covers files that are too large,
// cannot be opened or do not parse.
enum class TemplateText { Empty, Parsed, Refused };

// Reads a template file's text and parses it into `data` (left untouched unless Parsed).
TemplateText readTemplateText(QFile &file, AnnotationTemplateData &data)
{
    // Size is checked before opening, so an oversized file is never read. A missing file also has
    // size 0 and counts as Empty here.
    if (file.size() == 0)
        return TemplateText::Empty;
    if (file.size() > kMaxNotationTemplateBytes) {
        qWarning().noquote() << "annotation template refused, larger than" << kMaxNotationTemplateBytes
                             << "bytes:" << file.fileName();
        return TemplateText::Refused;
    }
    if (!file.open(QIODevice::ReadOnly))
        return TemplateText::Refused;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QByteArray text = stream.readAll().toUtf8();
    return data.fromJsonText(text.toStdString()) ? TemplateText::Parsed : TemplateText::Refused;
}

} // namespace

bool NotationTemplateInfo::readFromFile(const QString &path)
{
    const QFileInfo info(path);
    // This test has to come first, because readTemplateText would take a missing file for an empty
    // template.
    if (!info.exists() || !info.isReadable() || !info.isFile())
        return false;
    QFile file(path);
    AnnotationTemplateData parsed;
    switch (readTemplateText(file, parsed)) {
    case TemplateText::Refused:
        return false;
    case TemplateText::Parsed:
        // Parsing went into a local record, so a refused file leaves the old data in place.
        data = std::move(parsed);
        break;
    case TemplateText::Empty:
        break;
    }
    lastModified = info.lastModified();
    return true;
}

QMultiMap<qint64, NotationTemplateInfo> loadNotationTemplates()
{
    return loadNotationTemplates(LocationsSetting().textNotationTemplatePath());
}

QMultiMap<qint64, NotationTemplateInfo> loadNotationTemplates(const QString &folder)
{
    QMultiMap<qint64, NotationTemplateInfo> templates;
    QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkdir(folder))
            qWarning() << "create text notation dir false !!!";
        return templates;
    }
    // QMultiMap::insert puts a new value before the others of its key: insert in reverse name
    // order so that equal times iterate in name order.
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // With a.json and b.json of equal time, b goes in first and a is then put before it, so
    // iteration gives a, b.
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        NotationTemplateInfo info;
        // A refused file is left out without ending the listing.
        if (!info.readFromFile(dir.filePath(*name)))
            continue;
        info.name = *name;
        templates.insert(info.lastModified.toMSecsSinceEpoch(), info);
    }
    return templates;
}

QString formatNotationTemplateTime(const QDateTime &time)
{
    return QLocale().toString(time, QStringLiteral("yyyy.MM.dd hh:mm:ss"));
}

void checkAndCopyNotationTemplate()
{
    QString defaults = LocationsSetting::appDirPath() + QStringLiteral("DefaultNotationTemplate/");
    // A Chinese first start gets templates whose names, categories and options are Chinese.
    if (InternationalSetting().newLanguage() == QLocale::Chinese && QDir(defaults + QStringLiteral("zh")).exists())
        defaults += QStringLiteral("zh/");
    fillNotationTemplateFolder(LocationsSetting().textNotationTemplatePath(), defaults);
}

void fillNotationTemplateFolder(const QString &folder, const QString &defaultsFolder)
{
    QDir templates(folder);
    // The folder's existence marks that first use is over, so defaults the user deletes later do
    // not come back. The test must stay before mkpath, which creates the folder.
    if (templates.exists())
        return;
    if (!QDir().mkpath(folder))
        qWarning() << "TextAnnotationTempWidget create text notation dir false !!!";

    const QDir source(defaultsFolder);
    if (!source.exists()) {
        qWarning() << "DefaultNotationTemplate dose not exist!!";
        return;
    }
    for (const QString &name : source.entryList({QStringLiteral("*.json")})) {
        const QString target = templates.filePath(name);
        if (QFile::exists(target))
            continue;
        const QString from = source.filePath(name);
        // Checking the source before the copy keeps refused files out of the template folder; the
        // loop then goes on with the next one.
        if (!checkIsNotationTempCanInput(from)) {
            qWarning() << "checkAndCopyNotationTemplate checkIsNotationTempCanInput failed !!";
            continue;
        }
        if (!QFile::copy(from, target))
            qWarning().noquote() << name + QStringLiteral(" DefaultNotationTemplate copy failed !!!");
    }
}

bool checkIsNotationTempCanInput(const QString &path)
{
    // A pipe or device also reports size 0; copying one would hang or copy endless bytes.
    const QFileInfo info(path);
    // Only an existing path that is no regular file is turned away here; a missing one goes on and
    // is accepted as empty.
    if (info.exists() && !info.isFile())
        return false;
    QFile file(path);
    // The parsed record is thrown away, since only the verdict matters.
    AnnotationTemplateData scratch;
    return readTemplateText(file, scratch) != TemplateText::Refused;
}

} // namespace Orlune
