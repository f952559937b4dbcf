/*
 * Runs the manager's uninstall() on a worker thread; the manager is held by reference and must
 * outlive it.
 */
#include "appinstaller/logic/UnInstallThread.h"

#include "appinstaller/logic/InstallProcessMgr.h"

namespace appinstaller {

UnInstallThread::UnInstallThread(InstallProcessMgr &manager, QObject *parent)
    : QThread(parent)
    , m_manager(manager)
{
}

void UnInstallThread::run()
{
    m_manager.uninstall();
}

} // namespace appinstaller
