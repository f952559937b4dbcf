/*
 * Calls the manager's runInstall on its own thread; the manager is held by reference and must
 * outlive it.
 */
#include "appinstaller/logic/InstallThread.h"

#include "appinstaller/logic/InstallProcessMgr.h"

namespace appinstaller {

InstallThread::InstallThread(InstallProcessMgr &manager, QObject *parent)
    : QThread(parent)
    , m_manager(manager)
{
}

void InstallThread::run()
{
    m_manager.runInstall();
}

} // namespace appinstaller
