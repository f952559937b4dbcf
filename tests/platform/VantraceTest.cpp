/*
 * Checks that the ordinal calls made here are logged as their names, with any argument after a
 * colon, in call order, once earlier entries are cleared.
 */
#include "platform/vantrace/Vantrace.h"

#include <gtest/gtest.h>

TEST(Vantrace, RecordsOrdinalCallsInOrderAndReportsAStart)
{
    Vantrace::clearRecordedCalls();
    EXPECT_NE(Vantrace::ordinal1(), 0);
    Vantrace::ordinal3("C:\\Users\\Public\\Keldra");
    Vantrace::ordinal6(39783);
    Vantrace::ordinal7(1);
    Vantrace::ordinal2();
    EXPECT_EQ(Vantrace::recordedCalls(),
              (std::vector<std::string>{"ordinal1", "ordinal3:C:\\Users\\Public\\Keldra", "ordinal6:39783",
                                        "ordinal7:1", "ordinal2"}));
}
