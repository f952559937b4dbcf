/*
 * Supplies fixed paths, file name parts and a colour. The public paths all grow from
 * fixedPublicFolder; the functions only build texts and create no folder.
 */
#include "dovran/base/text/SharedConstants.h"

#include "platform/os/PublicFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace Orlune {

QString pictureFileSuffix() { return QStringLiteral(".jpeg"); }

// The users root must end with a separator, because "Public/" is appended directly.
QString fixedPublicFolder() { return platform::usersRoot() + QStringLiteral("Public/"); }

QString brandedSaveAsFolder() { return fixedPublicFolder() + QStringLiteral("Keldra/SaveAs/"); }

QString neutralSaveAsFolder() { return fixedPublicFolder() + QStringLiteral("Acoustic/SaveAs/"); }

QString userRecordFilePath() { return fixedPublicFolder() + QStringLiteral("Keldra/UserRecord.ini"); }

QString personalRecordFilePath()
{
    // Qt returns this location without a trailing slash and derives it from the application's
    // organisation and name.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/UserRecord.ini");
}

QColor ruleAlarmColor() { return QColor(QRgb(0xFF0000)); }

QString chartScratchFolder() { return QDir::tempPath() + QStringLiteral("/DiagramFile/"); }

QString translationFilePrefix() { return QStringLiteral("Editor"); }

} // namespace Orlune
