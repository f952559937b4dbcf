#pragma once

#include <QJsonObject>
#include <QString>

// exiftool's reading of a file, as "Group:Tag" -> value (its -j -G1 output); empty, with a test
// failure, when exiftool does not run.
QJsonObject exiftoolTags(const QString &path);
