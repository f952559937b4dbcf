#pragma once

#include <QString>

namespace appinstaller {

class SystemServices;

// The product's uninstall entry: one INI file named after the product GUID in the store folder
// of the system services. Keeps no state between calls; every operation opens the file afresh.
// An entry counts as present only when it holds at least one value. With a GUID that cannot
// name a file (see isValidGuid) nothing is read, written or removed.
class RegistryHelper
{
public:
    RegistryHelper(const SystemServices &services, const QString &guid);

    // The store folder.
    QString uninstallKeyPath() const;
    bool keyHasValues(const QString &keyName) const;
    bool exists() const { return keyHasValues(m_guid); }
    // The value as text, or an empty string when it is missing.
    QString readValue(const QString &valueName, const QString &keyName) const;
    // Empty when the entry does not exist.
    QString readInstallLocation() const;
    QString readDisplayVersion() const;
    QString readDisplayName() const;

    // Sets a value of the entry; false when the GUID is not usable or the store cannot be written.
    bool writeValue(const QString &valueName, const QString &text);
    bool writeDisplayVersion(const QString &text) { return writeValue(QStringLiteral("DisplayVersion"), text); }
    bool writeInstallLocation(const QString &text) { return writeValue(QStringLiteral("InstallLocation"), text); }
    bool writeDisplayName(const QString &text) { return writeValue(QStringLiteral("DisplayName"), text); }
    bool writePublisher(const QString &text) { return writeValue(QStringLiteral("Publisher"), text); }
    bool writeUninstallString(const QString &text) { return writeValue(QStringLiteral("UninstallString"), text); }
    bool writeProductGuid() { return writeValue(QStringLiteral("ProductGuid"), m_guid); }
    // Removes the entry; true when it is gone.
    bool clear();

private:
    QString entryFile(const QString &keyName) const;

    const SystemServices &m_services;
    QString m_guid;
};

} // namespace appinstaller
