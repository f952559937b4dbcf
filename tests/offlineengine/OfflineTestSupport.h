#pragma once

#include "OfflineImage.h"
#include "OfflineImageAic.h"
#include "support/AcousticPictureBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace offlinetest {

using keldratest::Bytes;

// One printed line of the library's log sink: "[OFFLINE_LIB][ERROR][function][line]message".
struct LogLine {
    std::string function;
    std::string message;
    bool operator==(const LogLine &other) const { return function == other.function && message == other.message; }
};

inline void PrintTo(const LogLine &line, std::ostream *os) { *os << '[' << line.function << "] " << line.message; }

// Splits what the sink printed into lines; a line that does not have the sink's form fails the test.
std::vector<LogLine> parseLog(const std::string &printed);

// Runs f with standard output captured and returns the sink's lines.
template <class F>
std::vector<LogLine> captureLog(F &&f)
{
    ::testing::internal::CaptureStdout();
    f();
    return parseLog(::testing::internal::GetCapturedStdout());
}

// Bytes in a heap block of exactly their size, so that the sanitizers see any read past the end.
class ExactBuffer
{
public:
    explicit ExactBuffer(const Bytes &bytes);
    const char *data() const { return m_data.get(); }
    int size() const { return m_size; }

private:
    std::unique_ptr<char[]> m_data;
    int m_size;
};

// A decomposition; the record points into buffer, which lives as long as this does.
struct Decomposed {
    std::unique_ptr<ExactBuffer> buffer;
    OFFLINE_AIC_PIC_INFO info{};
    int code = -1;
    std::vector<LogLine> log;
};

std::unique_ptr<Decomposed> decompose(const Bytes &bytes);

// A thermal decomposition into a zeroed record; the record points into buffer.
struct DecomposedThermal {
    std::unique_ptr<ExactBuffer> buffer;
    OFFLINE_PIC_INFO info{};
    int code = -1;
    std::vector<LogLine> log;
};

std::unique_ptr<DecomposedThermal> decomposeThermal(const Bytes &bytes);

// A generation into capacity bytes followed by guard bytes that must stay untouched.
struct Generated {
    int code = -1;
    OFFLINE_AIC_PIC_SIZE_INFO size{};
    Bytes file; // the size.length bytes written, on success
    bool guardsIntact = false;
    std::vector<LogLine> log;
};

Generated generate(const OFFLINE_AIC_PIC_INFO &info, int capacity);

// Offline_Aic_Pic_Get_Size of info, failing the test on a non-zero result.
int sizeOf(const OFFLINE_AIC_PIC_INFO &info);

Bytes bytesAt(const char *address, std::size_t length);

} // namespace offlinetest
