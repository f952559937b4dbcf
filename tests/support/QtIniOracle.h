#pragma once

#include <QJsonObject>
#include <QString>

namespace keldratest {

// The INI file at path as Python's configparser reads it (/usr/bin/python3 and the oracle script
// tests/dovran/app/oracle/read_qt_ini.py): {section: {key: value}} with Qt's escapes undone. A
// failed run fails the calling test and answers an empty object.
QJsonObject readQtIni(const QString &path);

} // namespace keldratest
