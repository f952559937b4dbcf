/*
 * Writes installer packages to disk and checks files with outside tools, so the archives come from
 * a ZIP writer independent of Qt. writeZip passes its entries to a Python script as a JSON file,
 * extractZip passes a one-line script, and both end in runPython, which reports a failure to gtest
 * as well as to the caller. The PackageFixture methods only read the struct's fields, so a test
 * sets those before it writes.
 */
#include "appinstaller/PackageFixture.h"

#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace installertest {
namespace {

bool runPython(const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Returns false after 60 seconds and also when Python never started; the exit status and code
    // count only once the process has finished.
    const bool finished = python.waitForFinished(60000);
    const bool ok = finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    EXPECT_TRUE(ok) << python.readAllStandardError().toStdString();
    return ok;
}

void writeText(const QString &path, const QByteArray &text)
{
    // QFile creates no missing folders, so opening would fail in a fresh package folder without
    // this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace

bool writeZip(const QString &archive, const std::vector<ZipEntry> &entries)
{
    QJsonArray list;
    for (const ZipEntry &entry : entries) {
        // JSON has no octal numbers, so the mode travels in decimal: 0755 arrives as 493.
        QJsonObject object{{"name", entry.name}, {"data", entry.data}, {"mode", entry.mode}};
        if (!entry.link.isEmpty())
            object.insert(QStringLiteral("link"), entry.link);
        list.append(object);
    }
    QTemporaryFile spec;
    if (!spec.open())
        return false;
    spec.write(QJsonDocument(list).toJson());
    // Python opens the file by name while it is still open here; bytes left in the buffer would be
    // missing from what it reads. The file lives until spec goes out of scope, after the script
    // has ended.
    spec.flush();
    QDir().mkpath(QFileInfo(archive).absolutePath());
    // After a failed run no older archive remains that could pass for the new one.
    QFile::remove(archive);
    return runPython({QString::fromStdString(keldratest::sourceDir()) + QStringLiteral("/tests/appinstaller/make_zip.py"),
                      archive, spec.fileName()});
}

bool extractZip(const QString &archive, const QString &folder)
{
    return runPython({QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"),
                      archive, folder});
}

void expectValidDesktopFile(const QString &path)
{
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is a test dependency";
    QProcess check;
    check.start(validator, {path});
    ASSERT_TRUE(check.waitForFinished(30000));
    // A remark fails the check even when the validator exits with 0.
    const QByteArray remarks = check.readAllStandardOutput().trimmed();
    EXPECT_EQ(check.exitCode(), 0) << remarks.toStdString();
    EXPECT_TRUE(remarks.isEmpty()) << remarks.toStdString();
}

void PackageFixture::writeAppConfig() const
{
    // The two component paths differ in their separator, "/" for Core and "\" for Models, while
    // writeArchives puts both files under Components/.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Package><GUID>%1</GUID><VersionType>%2</VersionType>"
        "<Mode>0</Mode><SoftwareName>Keldra</SoftwareName><CNSoftwareName>Keldra</CNSoftwareName>"
        "<Version>%3</Version><CompanyName>Brenholt</CompanyName><InstallPath>%4</InstallPath>"
        "<ProgramName>Keldra</ProgramName><Components>"
        "<Component><Name>Core</Name><FilePath>Components/Core.zip</FilePath></Component>"
        "<Component><Name>Models</Name><FilePath>Components\\Models.zip</FilePath></Component>"
        "</Components></Package>\n")
                            .arg(guid)
                            .arg(versionType)
                            .arg(version, installPath);
    writeText(folder + QStringLiteral("AppConfig.xml"), xml.toUtf8());
}

void PackageFixture::writeArchives(const QString &marker) const
{
    // The marker goes into file contents and into one entry name: after "v1" and then "v2",
    // only-v1.txt in a folder can only stem from the first package.
    writeZip(corePath(), {{"Keldra", "#!/bin/sh\necho " + marker + "\n", 0755},
                          {"translations/", "", 0755},
                          {"translations/Editor_en.qm", "qm " + marker},
                          {"plugins/styles/libVelmar.so", "plugin"},
                          {"keldra.png", "png"},
                          {"Standard/readme.txt", "standard"},
                          {"only-" + marker + ".txt", marker}});
    writeZip(folder + QStringLiteral("Components/Models.zip"), {{"models/net.bin", "weights " + marker}});
    writeZip(folder + QStringLiteral("Uninstall/Uninstall.zip"),
             {{"KeldraSetup", "#!/bin/sh\n", 0755}, {"AppConfig.xml", "<Package/>"}});
}

} // namespace installertest
