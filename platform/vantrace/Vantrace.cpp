/*
 * Records calls in order in a list behind one mutex and can mirror them to a file. The ordinal
 * functions all go through record(), and tests read or clear the list.
 */
#include "platform/vantrace/Vantrace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Vantrace {
namespace {

std::mutex g_mutex;
std::vector<std::string> g_calls;

void record(const std::string &call)
{
    // The lock also covers the file, so its lines keep the order of the list across threads.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(call);
    if (const char *path = std::getenv("KELDRA_VANTRACE_RECORD")) {
        if (std::FILE *file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", call.c_str());
            std::fclose(file);
        }
    }
}

} // namespace

unsigned char ordinal1()
{
    record("ordinal1");
    // Only the variable's presence counts: even "0" makes the start fail.
    return std::getenv("KELDRA_VANTRACE_FAIL_START") ? 0 : 1;
}

void ordinal2() { record("ordinal2"); }
// A null folder is recorded like an empty one, as "ordinal3:".
void ordinal3(const char *dumpFolder) { record(std::string("ordinal3:") + (dumpFolder ? dumpFolder : "")); }
void ordinal6(int value) { record("ordinal6:" + std::to_string(value)); }
void ordinal7(int value) { record("ordinal7:" + std::to_string(value)); }

std::vector<std::string> recordedCalls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

void clearRecordedCalls()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
}

} // namespace Vantrace
