#pragma once

#include "support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace apptest {

// The reference tables made by oracle/make_units_reference.py.
QJsonObject unitsReference();

// The INI file as Python's configparser reads it (oracle/read_qt_ini.py); fails the test and
// answers an empty object when the reader does not run.
QJsonObject readIniWithPython(const QString &path);

// The file of the per-user settings store.
QString settingsStoreFile();

// Every test starts from an empty settings store and user record, with the C locale as the
// default locale.
class FreshStoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace apptest
