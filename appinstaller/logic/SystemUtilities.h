#pragma once

#include <QString>
#include <QtGlobal>

namespace appinstaller {

class SystemServices;

// Process lookups by executable file name. Everything up to the last "/" of the name is dropped;
// the comparison is case-sensitive and includes any extension.
// The parent process id of the first process with that name, or 0 when there is none.
qint64 findParentProcessId(const SystemServices &services, const QString &name);
// True when a process runs the program at that whole path (the executable of one installation,
// not any program of that name) with an id that differs from the given one and from the calling
// process's own id.
bool isProgramRunningExcept(const SystemServices &services, const QString &programPath, qint64 processId);

// True when the machine's processor is 64-bit.
bool is64BitSystem();

// Bytes of the file system that holds the folder (or would hold it once created): 0 on success,
// -1 when an out pointer is null or the question cannot be answered (nothing is written then).
int getDiskFreeSpace(const SystemServices &services, const QString &folder, quint64 *totalBytes,
                     quint64 *availableBytes);

} // namespace appinstaller
