/*
 * Formats a log message into a fixed buffer and prints it to standard output. Level and module
 * pick rows from two constant tables, which decide whether the message passes and which bracketed
 * pieces come before it. Each piece is written at the current end of the text, and that end moves
 * on only if the piece fitted.
 */
#include "OfflineLibLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kLineSize = 250;
constexpr unsigned kLevelCount = 8;
constexpr unsigned kPrintFile = 4;
constexpr unsigned kPrintFunction = 2;
constexpr unsigned kPrintLine = 1;

struct LevelRow {
    unsigned level;
    char name[16];
    char shortName[16];
};

struct ModuleRow {
    unsigned module;
    char name[16];
    unsigned threshold;
    unsigned flags;
    unsigned reserved;
};

// Indexed by level, so a row's position must equal its level value.
constexpr LevelRow kLevels[kLevelCount] = {
    {NON, "NON", "NON"},
    {SYS_ERROR, "SYS_ERROR", "ERROR"},
    {RT_ERROR, "RT_ERROR", "ERROR"},
    {KEY_WARN, "KEY_WARN", "WARNING"},
    {NORMAL_WARN, "NORMAL_WARN", "WARNING"},
    {DEBUG_NOTICE, "DEBUG_NOTICE", "DEBUG"},
    {DEBUG_INFO, "DEBUG_INFO", "DEBUG"},
    {DEBUG_ALL_DAV, "DEBUG_ALL_DAV", "DEBUG"},
};

constexpr ModuleRow kModules[2] = {
    {OFFLINE_LIB, "OFFLINE_LIB", RT_ERROR, kPrintFunction | kPrintLine, 0},
    {OTHER, "OTHER", RT_ERROR, kPrintFunction | kPrintLine, 0},
};

// A piece counts only when it fits whole; the truncated text of one that does not fit is
// overwritten by whatever comes next.
int counted(int used, int pieceLength)
{
    // From 240, a piece of 9 gives 249 and is kept; one of 10 would reach 250, so the result stays
    // 240. It is never above 249, which leaves at least one byte for the next write.
    return (pieceLength > 0 && used + pieceLength < kLineSize) ? used + pieceLength : used;
}

} // namespace

void offline_lib_log_print(unsigned level, unsigned module, const char *file, unsigned line,
                           const char *function, const char *format, ...)
{
    if (!file || !function || !format)
        return;
    if (level >= kLevelCount)
        level = RT_ERROR;
    const bool known = module < 2;
    const char *moduleName = kModules[known ? module : 1].name;
    const unsigned flags = known ? kModules[module].flags : 0;
    const unsigned threshold = known ? kModules[module].threshold : RT_ERROR;
    // A higher number is less severe: DEBUG_INFO is 6 against the threshold RT_ERROR, 2, and is
    // dropped.
    if (level == NON || level > threshold)
        return;

    char text[kLineSize] = {};
    int used = counted(0, std::snprintf(text, kLineSize, "[%s][%s]", moduleName, kLevels[level].shortName));
    if (flags & kPrintFile)
        used = counted(used, std::snprintf(text + used, kLineSize - used, "[%s]", file));
    if (flags & kPrintFunction)
        used = counted(used, std::snprintf(text + used, kLineSize - used, "[%s]", function));
    if (flags & kPrintLine)
        used = counted(used, std::snprintf(text + used, kLineSize - used, "[%u]", line));

    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, kLineSize - used, format, args);
    va_end(args);
    // Text that fills the buffer gets its line break here. Shorter text ends at an earlier null,
    // so its line break has to come from the message.
    text[kLineSize - 2] = '\n';
    text[kLineSize - 1] = '\0';
    std::printf("%s", text);
}
