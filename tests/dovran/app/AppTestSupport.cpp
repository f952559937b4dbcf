#include "AppTestSupport.h"

#include "dovran/app/text/SharedConstants.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>

namespace apptest {
namespace {

QString oraclePath(const char *name)
{
    return QString::fromStdString(keldratest::sourceDir()) + "/tests/dovran/app/oracle/"
        + QLatin1String(name);
}

} // namespace

QJsonObject unitsReference()
{
    QFile file(QString::fromStdString(keldratest::sourceDir())
               + "/tests/dovran/app/data/units_reference.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject readIniWithPython(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {oraclePath("read_qt_ini.py"), path});
    const bool finished = python.waitForFinished(30000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString settingsStoreFile() { return QSettings().fileName(); }

void FreshStoreTest::SetUp()
{
    QSettings().clear();
    QFile::remove(Orlune::userRecordFilePath());
    QLocale::setDefault(QLocale::c());
}

void FreshStoreTest::TearDown()
{
    QSettings().clear();
    QLocale::setDefault(QLocale::c());
}

} // namespace apptest
