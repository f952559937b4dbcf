#pragma once

#include <QJsonArray>
#include <QString>
#include <vector>

namespace installertest {

// Package folders for the installer tests: AppConfig.xml, component archives and the uninstaller
// archive, written by Python's zipfile (an independent ZIP writer).
struct ZipEntry
{
    ZipEntry(const char *entryName, const QString &entryData = QString(), int entryMode = 0644,
             const QString &linkTarget = QString())
        : name(QString::fromUtf8(entryName)), data(entryData), mode(entryMode), link(linkTarget)
    {
    }
    ZipEntry(const QString &entryName, const QString &entryData = QString(), int entryMode = 0644)
        : name(entryName), data(entryData), mode(entryMode)
    {
    }

    QString name;
    QString data;
    int mode = 0644;
    QString link; // non-empty: a symbolic-link entry pointing there
};

// Writes the archive; false (with a gtest failure) when Python fails.
bool writeZip(const QString &archive, const std::vector<ZipEntry> &entries);
// Extracts with Python's zipfile, for reference trees.
bool extractZip(const QString &archive, const QString &folder);

// Fails the test unless desktop-file-validate accepts the file without a remark.
void expectValidDesktopFile(const QString &path);

struct PackageFixture
{
    QString folder;  // the package folder, with a trailing "/"
    QString version = QStringLiteral("1.2.0");
    QString guid = QStringLiteral("{5E1A-KELDRA-TEST}");
    int versionType = 0;
    QString installPath; // InstallPath of AppConfig.xml

    // AppConfig.xml naming Components/Core.zip and Components/Models.zip.
    void writeAppConfig() const;
    // The workstation components (an executable, translations, a plug-in, a Standard folder) with
    // the given marker text in the program, and the uninstaller archive.
    void writeArchives(const QString &marker = QStringLiteral("v1")) const;
    void writeAll(const QString &marker = QStringLiteral("v1")) const
    {
        writeAppConfig();
        writeArchives(marker);
    }
    QString corePath() const { return folder + QStringLiteral("Components/Core.zip"); }
};

} // namespace installertest
