/*
 * Runs the library's decompose, size and generate calls for the tests and returns what each call
 * leaves behind as one value. Input bytes are copied into an ExactBuffer, the library call runs
 * inside captureLog, and parseLog turns the captured text into LogLine entries. A decomposition
 * result owns its buffer because the record points into it, so its addresses hold while the result
 * lives. A generation gets guard bytes behind its destination to show writes past the capacity.
 */
#include "OfflineTestSupport.h"

#include <algorithm>
#include <cstring>
#include <regex>

namespace offlinetest {

std::vector<LogLine> parseLog(const std::string &printed)
{
    static const std::string prefix = "[OFFLINE_LIB][ERROR][";
    static const std::regex head(R"(^\[OFFLINE_LIB\]\[ERROR\]\[([A-Za-z_0-9]+)\]\[[0-9]+\])");
    std::vector<LogLine> lines;
    std::size_t start = 0;
    while (start < printed.size()) {
        // Searching from start + 1 skips the prefix of the line in hand; everything up to the next
        // prefix, the newline included, stays in the message.
        std::size_t next = printed.find(prefix, start + 1);
        if (next == std::string::npos)
            next = printed.size();
        const std::string line = printed.substr(start, next - start);
        std::smatch match;
        if (!std::regex_search(line, match, head)) {
            ADD_FAILURE() << "not a log line: " << line;
            return lines;
        }
        lines.push_back({match[1], match.suffix()});
        start = next;
    }
    return lines;
}

// An empty input still gets a block of one byte, while size() reports 0.
ExactBuffer::ExactBuffer(const Bytes &bytes)
    : m_data(new char[std::max<std::size_t>(bytes.size(), 1)]), m_size(int(bytes.size()))
{
    std::memcpy(m_data.get(), bytes.data(), bytes.size());
}

std::unique_ptr<Decomposed> decompose(const Bytes &bytes)
{
    auto result = std::make_unique<Decomposed>();
    result->buffer = std::make_unique<ExactBuffer>(bytes);
    result->log = captureLog([&] {
        result->code = Offline_Aic_Pic_Decompose(result->buffer->data(), result->buffer->size(), &result->info);
    });
    return result;
}

std::unique_ptr<DecomposedThermal> decomposeThermal(const Bytes &bytes)
{
    auto result = std::make_unique<DecomposedThermal>();
    result->buffer = std::make_unique<ExactBuffer>(bytes);
    result->log = captureLog([&] {
        result->code = Offline_Pic_Decompose_V2(result->buffer->data(), result->buffer->size(), &result->info);
    });
    return result;
}

Generated generate(const OFFLINE_AIC_PIC_INFO &info, int capacity)
{
    constexpr std::size_t kGuard = 64;
    constexpr std::uint8_t kGuardByte = 0xA5;
    Generated result;
    // With a capacity of 100 this is 164 bytes, and bytes 100 to 163 must still hold 0xA5 after
    // the call.
    std::vector<std::uint8_t> destination(std::size_t(capacity) + kGuard, kGuardByte);
    result.size.length = capacity;
    result.log = captureLog([&] { result.code = Offline_Aic_Pic_Generate(&info, destination.data(), &result.size); });
    result.guardsIntact = std::all_of(destination.begin() + capacity, destination.end(),
                                      [](std::uint8_t byte) { return byte == kGuardByte; });
    if (result.code == 0)
        result.file.assign(destination.begin(), destination.begin() + result.size.length);
    return result;
}

int sizeOf(const OFFLINE_AIC_PIC_INFO &info)
{
    OFFLINE_AIC_PIC_SIZE_INFO size{};
    // A failed EXPECT does not stop the caller, which then gets 0 if the call left size alone.
    EXPECT_EQ(Offline_Aic_Pic_Get_Size(&info, &size), 0);
    return size.length;
}

Bytes bytesAt(const char *address, std::size_t length)
{
    if (!address)
        return {};
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(address);
    return Bytes(bytes, bytes + length);
}

} // namespace offlinetest
