#pragma once

#include <string>
#include <vector>

// Stand-in for the crash-report library, which the workstation binds by ordinal. It reports
// success and records each call, in order, as "ordinal<N>[:<argument>]"; with
// $KELDRA_VANTRACE_RECORD set, each call is also appended as a line to that file, so tests of a
// whole process can read the calls back. $KELDRA_VANTRACE_FAIL_START makes ordinal 1 answer 0.
namespace Vantrace {

unsigned char ordinal1();             // start; non-zero when started
void ordinal2();                      // shut down
void ordinal3(const char *dumpFolder);
void ordinal6(int value);
void ordinal7(int value);

std::vector<std::string> recordedCalls();
void clearRecordedCalls();

} // namespace Vantrace
