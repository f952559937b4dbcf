#pragma once

#include <QThread>

namespace appinstaller {

class InstallProcessMgr;

// Runs the uninstall sequence of the manager once.
class UnInstallThread : public QThread
{
    Q_OBJECT
public:
    UnInstallThread(InstallProcessMgr &manager, QObject *parent);

protected:
    void run() override;

private:
    InstallProcessMgr &m_manager;
};

} // namespace appinstaller
