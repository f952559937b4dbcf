#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace Orlune {

// Base of the setting objects. A setting object is short-lived: it opens the per-user native
// settings store (organisation and application names of the application object) and, in a group
// class, one group for its whole life. Nothing is cached: every getter reads the store again and
// carries the key's default, so a key never written reads as that default.
// Use a setting object only on the thread that created it.
class BaseSetting
{
public:
    BaseSetting();
    virtual ~BaseSetting();

    BaseSetting(const BaseSetting &) = delete;
    BaseSetting &operator=(const BaseSetting &) = delete;

    // Writes the group's defaults into the store. The base writes nothing.
    virtual bool restoreDefault();

    // Direct access to the open group for keys that have no operation of their own.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // A value equal to the stored one leaves the store as it is (no write at the next sync).
    void setValue(const QString &key, const QVariant &value);

    // Writes pending changes to the file; true only when the store took them (no access or
    // format error). A caller reports a save as done only on true.
    bool commit();

    // "v1.1.5.3".
    static QString softwareVersion();
    // "build" + two-digit year, month and day of the build date, e.g. "build250703".
    static QString buildVersion();

protected:
    // Opens the group for the object's lifetime; the destructor closes it.
    explicit BaseSetting(const QString &group);

private:
    // Registers the record types stored as single values before the store is read: a stored value
    // of a type unknown then is read as invalid, and written back so at the next save.
    struct ValueTypesRegistered
    {
        ValueTypesRegistered();
    };

    ValueTypesRegistered m_valueTypes;
    QSettings m_settings;
    bool m_groupOpen = false;
};

// The build tag of a compiler build-date text such as "Jul  3 2025" (three-letter English month,
// day padded with a space, four-digit year): "build250703".
QString buildDateTag(const char *buildDate);

} // namespace Orlune
