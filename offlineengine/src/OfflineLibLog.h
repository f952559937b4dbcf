// The picture library's own log sink: one line of at most 250 bytes on standard output. With the
// fixed tables only error levels (1 and 2) of module 0 are printed; debug traces return before
// any formatting.
#pragma once

enum OFFLINE_LOG_LEVEL : unsigned {
    NON = 0,
    SYS_ERROR = 1,
    RT_ERROR = 2,
    KEY_WARN = 3,
    NORMAL_WARN = 4,
    DEBUG_NOTICE = 5,
    DEBUG_INFO = 6,
    DEBUG_ALL_DAV = 7
};

enum OFFLINE_LOG_MODULE : unsigned { OFFLINE_LIB = 0, OTHER = 1 };

// Prints "[module][level]" then, as the module's flags ask, "[file]", "[function]" and "[line]",
// then the message. Null file, function or format prints nothing.
void offline_lib_log_print(unsigned level, unsigned module, const char *file, unsigned line,
                           const char *function, const char *format, ...)
    __attribute__((format(printf, 6, 7)));

#define OFFLINE_LOG_ERROR(...) \
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, __FILE__, __LINE__, __func__, __VA_ARGS__)
#define OFFLINE_LOG_DEBUG(...) \
    offline_lib_log_print(DEBUG_INFO, OFFLINE_LIB, __FILE__, __LINE__, __func__, __VA_ARGS__)

// For shared helpers that log on behalf of the step that called them.
#define OFFLINE_LOG_ERROR_FOR(function, ...) \
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, __FILE__, __LINE__, function, __VA_ARGS__)
