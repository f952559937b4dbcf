/*
 * Answers questions about processes, processor and disk space on top of SystemServices. The
 * process lookups scan one fresh list per call, so an answer describes that moment only.
 */
#include "appinstaller/logic/SystemUtilities.h"

#include "appinstaller/logic/SystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace appinstaller {
namespace {

QString executableName(const QString &name)
{
    // Without a "/" lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

qint64 findParentProcessId(const SystemServices &services, const QString &name)
{
    const QString wanted = executableName(name);
    for (const ProcessEntry &process : services.processes()) {
        if (process.exeName == wanted)
            return process.parentPid;
    }
    // An unreadable process table gives an empty list and so ends here too.
    return 0;
}

bool isProgramRunningExcept(const SystemServices &services, const QString &programPath, qint64 processId)
{
    // Both sides are cleaned so that "/opt/a/../b" matches "/opt/b". This works on the text alone
    // and resolves no symbolic links.
    const QString wanted = QDir::cleanPath(programPath);
    const qint64 own = QCoreApplication::applicationPid();
    for (const ProcessEntry &process : services.processes()) {
        // A process whose path could not be read is skipped, so it never counts as running.
        if (!process.exePath.isEmpty() && QDir::cleanPath(process.exePath) == wanted && process.pid != processId
            && process.pid != own)
            return true;
    }
    return false;
}

bool is64BitSystem()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    return arch == QLatin1String("x86_64") || arch == QLatin1String("arm64") || arch == QLatin1String("ia64");
}

int getDiskFreeSpace(const SystemServices &services, const QString &folder, quint64 *totalBytes,
                     quint64 *availableBytes)
{
    if (folder.isEmpty() || !totalBytes || !availableBytes)
        return -1;
    // Locals take the answer first, which leaves the caller's variables untouched on failure.
    quint64 total = 0;
    quint64 available = 0;
    if (!services.diskSpace(folder, total, available))
        return -1;
    *totalBytes = total;
    *availableBytes = available;
    return 0;
}

} // namespace appinstaller
