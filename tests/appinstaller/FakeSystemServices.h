#pragma once

#include "appinstaller/logic/SystemServices.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace installertest {

// The installer's system services inside one temporary root: store, menu, desktop and public
// folders lie below it; processes and free space are scripted; removals can be made to fail for
// chosen paths (a permission refusal, which root would never see); started programs and sleeps
// are recorded.
class FakeSystemServices : public appinstaller::SystemServices
{
public:
    explicit FakeSystemServices(const QString &root);

    QString uninstallStoreDir() const override { return m_root + QStringLiteral("/store"); }
    QString applicationsDir() const override { return m_root + QStringLiteral("/applications"); }
    QString desktopDir() const override { return m_root + QStringLiteral("/Desktop"); }
    QString usersRoot() const override { return m_root + QStringLiteral("/users/"); }
    QString settingsFolder() const override { return m_root + QStringLiteral("/config"); }
    QStringList usualInstallParents() const override { return {m_root + QStringLiteral("/opt")}; }
    QString targetPath() const override { return m_targetPath; }
    bool isAdministrator() const override { return administrator; }
    std::vector<appinstaller::ProcessEntry> processes() const override { return processTable; }
    bool diskSpace(const QString &path, quint64 &total, quint64 &available) const override;
    bool removeTreeBeneath(const QString &anchor, const QString &relative) override;
    bool removeFileBeneath(const QString &anchor, const QString &relative) override;
    bool handOver(const QString &path) override;
    bool startDetached(const QString &program, const QStringList &arguments, const QString &folder) override;
    void sleepMs(int milliseconds) override;

    void setTargetPath(const QString &folder) { m_targetPath = folder; }
    QString root() const { return m_root; }

    bool administrator = false;
    std::vector<appinstaller::ProcessEntry> processTable;
    bool diskAnswers = true;
    quint64 freeBytes = quint64(100) << 30;
    QSet<QString> lockedPaths;   // removals fail on these (cleaned absolute paths)
    QStringList handedOver;
    QStringList askedDiskPaths;
    struct Start
    {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<Start> starts;
    std::vector<int> sleeps;

private:
    QString m_root;
    QString m_targetPath;
};

} // namespace installertest
