#pragma once

#include <QColor>
#include <QString>

namespace Orlune {

// ".jpeg": suffix of the camera picture files.
QString pictureFileSuffix();

// The public users folder that the fixed paths below are built on, with a trailing "/". Unlike
// TServer::publicPath it does not wait for start-up: these paths are constants of the program.
QString fixedPublicFolder();

// The two public save-as folders, with a trailing "/": <public>Keldra/SaveAs/ and
// <public>Acoustic/SaveAs/.
QString brandedSaveAsFolder();
QString neutralSaveAsFolder();

// The user record file <public>Keldra/UserRecord.ini.
QString userRecordFilePath();

// The personal record file of the current user, for data other users must not read:
// <user configuration folder>/Brenholt/Keldra/UserRecord.ini (QStandardPaths::AppConfigLocation).
QString personalRecordFilePath();

// Opaque red (0xFF0000).
QColor ruleAlarmColor();

// Scratch folder of the chart widgets: the system temporary folder + "/DiagramFile/".
QString chartScratchFolder();

// "Editor": the workstation's translation files match "Editor*.qm".
QString translationFilePrefix();

} // namespace Orlune
