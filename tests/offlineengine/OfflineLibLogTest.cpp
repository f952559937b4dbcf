/*
 * Checks the text that offline_lib_log_print sends to standard output: which levels pass, how the
 * call site is printed, and what happens to null texts and overlong lines. Output is captured
 * around the calls and compared in full or by length and prefix.
 */
#include "OfflineLibLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SinkCase {
    const char *name;
    unsigned level;
    unsigned module;
    std::string printed;
};

std::string printed(unsigned level, unsigned module, const char *message)
{
    testing::internal::CaptureStdout();
    offline_lib_log_print(level, module, "/src/offline.cpp", 321, "Some_Step", "%s", message);
    return testing::internal::GetCapturedStdout();
}

TEST(OfflineLibLog, PrintsOnlyErrorLevelsWithTheModuleFlags)
{
    const SinkCase cases[] = {
        {"runtime error", RT_ERROR, OFFLINE_LIB, "[OFFLINE_LIB][ERROR][Some_Step][321]broken\n"},
        {"system error", SYS_ERROR, OFFLINE_LIB, "[OFFLINE_LIB][ERROR][Some_Step][321]broken\n"},
        {"level 8 and above count as 2", 9, OFFLINE_LIB, "[OFFLINE_LIB][ERROR][Some_Step][321]broken\n"},
        {"module 1 has the same flags", RT_ERROR, OTHER, "[OTHER][ERROR][Some_Step][321]broken\n"},
        {"unknown modules print no call site", RT_ERROR, 5, "[OTHER][ERROR]broken\n"},
        {"debug traces are filtered", DEBUG_INFO, OFFLINE_LIB, ""},
        {"warnings are above the threshold", KEY_WARN, OFFLINE_LIB, ""},
        {"level 0 prints nothing", NON, OFFLINE_LIB, ""},
    };
    for (const SinkCase &c : cases)
        EXPECT_EQ(printed(c.level, c.module, "broken\n"), c.printed) << c.name;
}

TEST(OfflineLibLog, NullTextsPrintNothing)
{
    testing::internal::CaptureStdout();
    // Each call has just one null text. A null file name suppresses the line too, although printed
    // lines do not show the file.
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, nullptr, 1, "f", "x\n");
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, "file", 1, nullptr, "x\n");
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, "file", 1, "f", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(OfflineLibLog, LongLinesAreCutTo248CharactersAndANewline)
{
    // 36 characters of call site and 400 of message make 436. The line is cut to 248, which leaves
    // 212 of the x, and a newline is added.
    const std::string line = printed(RT_ERROR, OFFLINE_LIB, std::string(400, 'x').c_str());
    ASSERT_EQ(line.size(), 249u);
    EXPECT_EQ(line.back(), '\n');
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(line.rfind("[OFFLINE_LIB][ERROR][Some_Step][321]xxx", 0), 0u);

    // The call site "[OFFLINE_LIB][ERROR][Some_Step][321]" takes 36 characters.
    const std::string shorter = printed(RT_ERROR, OFFLINE_LIB, std::string(247 - 36, 'y').c_str());
    EXPECT_EQ(shorter.size(), 247u) << "a line that fits is printed as it is, without a newline of its own";
}

TEST(OfflineLibLog, AFunctionNameTooLongForTheLineIsLeftOut)
{
    // At 260 characters the name alone exceeds the 248 a line may hold. Only its bracket is
    // dropped; the line number and the message still appear.
    const std::string longName(260, 'F');
    testing::internal::CaptureStdout();
    offline_lib_log_print(RT_ERROR, OFFLINE_LIB, "file", 7, longName.c_str(), "message\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[OFFLINE_LIB][ERROR][7]message\n");
}

} // namespace
