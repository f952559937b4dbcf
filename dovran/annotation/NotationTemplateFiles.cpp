#include "dovran/annotation/NotationTemplateFiles.h"

#include "dovran/app/settings/LocationsSetting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cjson/cJSON.h>
#include <memory>

namespace Orlune {

void checkAndCopyNotationTemplate()
{
    fillNotationTemplateFolder(LocationsSetting().textNotationTemplatePath(),
                               LocationsSetting::appDirPath() + QStringLiteral("DefaultNotationTemplate/"));
}

void fillNotationTemplateFolder(const QString &folder, const QString &defaultsFolder)
{
    QDir templates(folder);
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
    QFile file(path);
    if (file.size() == 0)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QByteArray text = stream.readAll().toUtf8();
    if (text.isEmpty())
        return false;
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_Parse(text.constData()), &cJSON_Delete);
    return root != nullptr;
}

} // namespace Orlune
