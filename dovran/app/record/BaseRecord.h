#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace Orlune {

// The user record: a small INI file at a fixed path in the public folder (UserRecord.ini) that
// keeps values of the report export. Every construction stamps the header group "BaseRecord"
// with the record version and the program's names. Short-lived like the setting objects; several
// may be open on the file at once. GUI thread only.
class BaseRecord
{
public:
    BaseRecord();
    virtual ~BaseRecord();

    BaseRecord(const BaseRecord &) = delete;
    BaseRecord &operator=(const BaseRecord &) = delete;

    // Writes "RecordVersion" ("V1.1.0"), "Organization" and "Application" into "BaseRecord".
    void writeRecordHeader();

    // Direct access to the open group for keys that have no operation of their own.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    // Removes key and every key under "key/".
    void remove(const QString &key);

protected:
    // Stamps the header, then opens the group for the object's lifetime.
    explicit BaseRecord(const QString &group);
    // The same on the record file at filePath.
    BaseRecord(const QString &filePath, const QString &group);

private:
    QSettings m_settings;
    bool m_groupOpen = false;
};

} // namespace Orlune
