#pragma once

#include <QByteArray>
#include <cstdint>

namespace platform {

// The debugger's output channel; here, standard error. One call writes one line.
void outputDebugString(const QByteArray &utf8Line);

// The kernel's id of the calling thread.
std::uint32_t currentThreadId();

} // namespace platform
