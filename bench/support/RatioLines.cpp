/*
 * Collects result lines in one process-wide list until printRatioLines writes them out and empties
 * it, with small helpers for formatting and medians.
 */
#include "support/RatioLines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace keldrabench {

namespace {

std::vector<std::string> &gathered()
{
    static std::vector<std::string> lines;
    return lines;
}

} // namespace

void addRatioLine(const std::string &line) { gathered().push_back(line); }

void printRatioLines()
{
    for (const std::string &line : gathered())
        printRatioLine(line);
    gathered().clear();
}

void printRatioLine(const std::string &line)
{
    std::printf("ratio: %s\n", line.c_str());
    std::fflush(stdout);
}

std::string format(const char *pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    char text[512];
    // Text beyond 511 characters is cut off; the result still ends in a null.
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 1, 2, 3, 10 the index is 4 / 2 = 2, which gives 3.
    return values[values.size() / 2];
}

} // namespace keldrabench
