// Decompose, then regenerate: any file the reader accepts must regenerate into the size
// Get_Size reports, and the regenerated file must read back and regenerate to the same bytes.
// Identification runs on every input. Findings abort; the sanitizers catch every stray read.
#include "OfflineImageAic.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<char[]> exactCopy(const void *data, std::size_t size)
{
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    std::memcpy(copy.get(), data, size);
    return copy;
}

// The regenerated file of a decomposed record, in a block of exactly the reported size.
std::unique_ptr<char[]> regenerate(const OFFLINE_AIC_PIC_INFO &info, int *length)
{
    OFFLINE_AIC_PIC_SIZE_INFO size{};
    if (Offline_Aic_Pic_Get_Size(&info, &size) != 0 || size.length <= 0)
        std::abort();
    std::unique_ptr<char[]> file(new char[std::size_t(size.length)]);
    const int reported = size.length;
    if (Offline_Aic_Pic_Generate(&info, file.get(), &size) != 0 || size.length > reported)
        std::abort();
    *length = size.length;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    const std::unique_ptr<char[]> input = exactCopy(data, size);
    Offline_Pic_Identification(input.get(), int(size));

    OFFLINE_AIC_PIC_INFO info{};
    if (Offline_Aic_Pic_Decompose(input.get(), int(size), &info) != 0)
        return 0;
    int firstLength = 0;
    const std::unique_ptr<char[]> first = regenerate(info, &firstLength);

    OFFLINE_AIC_PIC_INFO again{};
    if (Offline_Aic_Pic_Decompose(first.get(), firstLength, &again) != 0 || again.has_pic_identify_flag != 1)
        std::abort();
    int secondLength = 0;
    const std::unique_ptr<char[]> second = regenerate(again, &secondLength);
    if (secondLength != firstLength || std::memcmp(first.get(), second.get(), std::size_t(firstLength)) != 0)
        std::abort();
    if (!Offline_Pic_Identification(first.get(), firstLength))
        std::abort();
    return 0;
}
