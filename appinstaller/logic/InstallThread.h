#pragma once

#include <QThread>

namespace appinstaller {

class InstallProcessMgr;

// Runs the install sequence of the manager once.
class InstallThread : public QThread
{
    Q_OBJECT
public:
    InstallThread(InstallProcessMgr &manager, QObject *parent);

protected:
    void run() override;

private:
    InstallProcessMgr &m_manager;
};

} // namespace appinstaller
