/*
 * Supplies the template folder, computed on each call, and two dialog folders returned by
 * reference, so that what a caller assigns is seen by the next one.
 */
#include "dovran/annotation/TemplateFolders.h"

#include "dovran/base/settings/LocationsSetting.h"

#include <QCoreApplication>

namespace Orlune {
namespace {

QString publicTemplateFolder()
{
    return LocationsSetting::publicFolder(QCoreApplication::applicationName()) + QStringLiteral("TextRemarkTemplate");
}

} // namespace

QString templateFolderPath()
{
    QString folder = LocationsSetting().textNotationTemplatePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString &annotationImportFolder()
{
    // Set on the first call, so the application name must be in place by then.
    static QString folder = publicTemplateFolder();
    return folder;
}

QString &annotationExportFolder()
{
    static QString folder = publicTemplateFolder();
    return folder;
}

} // namespace Orlune
