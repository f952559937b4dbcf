/*
 * Runs a Python script on an INI file and parses its standard output as JSON.
 */
#include "support/QtIniOracle.h"

#include "support/TestWorld.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace keldratest {

QJsonObject readQtIni(const QString &path)
{
    const QString script = QString::fromStdString(sourceDir()) + "/tests/dovran/app/oracle/read_qt_ini.py";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, path});
    const bool finished = python.waitForFinished(30000);
    // A failed expectation does not return from here; output that is no JSON parses to a null
    // document, whose object is empty.
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace keldratest
