/*
 * Runs the external exiftool program on a file and returns the tags of its JSON output as an
 * object.
 */
#include "ExifToolReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

QJsonObject exiftoolTags(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {QStringLiteral("-j"), QStringLiteral("-G1"), path});
    EXPECT_TRUE(process.waitForFinished(30000)) << "exiftool did not run";
    // With -j, exiftool prints an array holding one object per file; output that does not parse
    // ends as an empty object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array().first().toObject();
}
