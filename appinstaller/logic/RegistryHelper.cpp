/*
 * Stores the uninstall entry as an INI file, with the GUID check in entryFile() as the gate for
 * reads, writes and removal. An empty path from there makes each operation stop before touching
 * the disk. The uninstall sequence reads the install location first and calls clear() last, so a
 * failure in an earlier step leaves the entry in place for another attempt.
 */
#include "appinstaller/logic/RegistryHelper.h"

#include "appinstaller/logic/PackageConfig.h"
#include "appinstaller/logic/SystemServices.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace appinstaller {

RegistryHelper::RegistryHelper(const SystemServices &services, const QString &guid)
    : m_services(services)
    , m_guid(guid)
{
}

QString RegistryHelper::uninstallKeyPath() const
{
    return m_services.uninstallStoreDir();
}

QString RegistryHelper::entryFile(const QString &keyName) const
{
    // An empty store folder is refused as well, since the result would otherwise be a file
    // directly under "/".
    if (!isValidGuid(keyName) || uninstallKeyPath().isEmpty())
        return QString();
    return uninstallKeyPath() + QLatin1Char('/') + keyName + QStringLiteral(".ini");
}

bool RegistryHelper::keyHasValues(const QString &keyName) const
{
    const QString file = entryFile(keyName);
    if (file.isEmpty() || !QFile::exists(file))
        return false;
    // A file without keys counts as no entry, which is what exists() reports to the read methods
    // below.
    return !QSettings(file, QSettings::IniFormat).allKeys().isEmpty();
}

QString RegistryHelper::readValue(const QString &valueName, const QString &keyName) const
{
    const QString file = entryFile(keyName);
    if (file.isEmpty() || !QFile::exists(file))
        return QString();
    return QSettings(file, QSettings::IniFormat).value(valueName).toString();
}

QString RegistryHelper::readInstallLocation() const
{
    return exists() ? readValue(QStringLiteral("InstallLocation"), m_guid) : QString();
}

QString RegistryHelper::readDisplayVersion() const
{
    return exists() ? readValue(QStringLiteral("DisplayVersion"), m_guid) : QString();
}

QString RegistryHelper::readDisplayName() const
{
    return exists() ? readValue(QStringLiteral("DisplayName"), m_guid) : QString();
}

bool RegistryHelper::writeValue(const QString &valueName, const QString &text)
{
    const QString file = entryFile(m_guid);
    if (file.isEmpty() || !QDir().mkpath(uninstallKeyPath()))
        return false;
    // setValue() only changes the copy in memory. sync() writes it out now, so that status()
    // covers the write; left to the destructor, a failure would come after the answer.
    QSettings entry(file, QSettings::IniFormat);
    entry.setValue(valueName, text);
    entry.sync();
    return entry.status() == QSettings::NoError;
}

bool RegistryHelper::clear()
{
    const QString file = entryFile(m_guid);
    if (file.isEmpty())
        return false;
    // A file that is already gone counts as success, so clearing twice is harmless.
    return !QFile::exists(file) || QFile::remove(file);
}

} // namespace appinstaller
