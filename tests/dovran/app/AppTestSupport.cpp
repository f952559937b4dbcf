/*
 * Loads the reference data the tests compare against, and resets the persistent state that
 * outlives a single test: settings, two record files and the default locale.
 */
#include "AppTestSupport.h"

#include "dovran/base/text/SharedConstants.h"
#include "support/QtIniOracle.h"
#include "support/TestWorld.h"

#include <QFile>
#include <QLocale>
#include <QSettings>

namespace apptest {

QJsonObject unitsReference()
{
    QFile file(QString::fromStdString(keldratest::sourceDir())
               + "/tests/dovran/app/data/units_reference.json");
    // ASSERT_TRUE cannot be used in a function that returns a value; after a failed open the test
    // is marked failed and the result is an empty object.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject readIniWithPython(const QString &path) { return keldratest::readQtIni(path); }

QString settingsStoreFile() { return QSettings().fileName(); }

void FreshStoreTest::SetUp()
{
    QSettings().clear();
    // A missing file only makes remove return false, which is ignored.
    QFile::remove(Orlune::userRecordFilePath());
    QFile::remove(Orlune::personalRecordFilePath());
    QLocale::setDefault(QLocale::c());
}

void FreshStoreTest::TearDown()
{
    // The record files stay until the next SetUp.
    QSettings().clear();
    QLocale::setDefault(QLocale::c());
}

} // namespace apptest
