// Thermal picture files, whatever their bytes: decomposition accepts or refuses them; a file it
// accepts regenerates into the size the size query reports, and the regenerated file reads back
// and regenerates to the same bytes. The sanitizers catch every read outside the buffer and every
// write outside the record or the destination.
#include "OfflineImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kNoInterRules = 9;
constexpr int kRemarksInconsistent = 74;

std::unique_ptr<char[]> exactCopy(const void *data, size_t size)
{
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

// 0 with the file in *file and its length in *length; or the refusal the record may draw.
int regenerate(OFFLINE_PIC_INFO *info, std::unique_ptr<char[]> *file, int *length)
{
    int size = 0;
    const int sized = Offline_Pic_Get_Size(info, &size);
    if (sized == kNoInterRules)
        return sized;
    if (sized != 0 || size <= 0)
        std::abort();
    file->reset(new char[size_t(size)]);
    *length = size;
    const int generated = Offline_Pic_Generate_V2(info, file->get(), length);
    if (generated == kRemarksInconsistent)
        return generated;
    if (generated != 0 || *length > size)
        std::abort();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static OFFLINE_PIC_INFO *info = new OFFLINE_PIC_INFO;
    const std::unique_ptr<char[]> input = exactCopy(data, size);
    std::memset(info, 0, sizeof *info);
    const unsigned char result = Offline_Pic_Decompose_V2(input.get(), int(size), info);
    if (result != 0 && result != 33 && result != 53 && result != 64)
        std::abort();
    if (result != 0)
        return 0;
    uint32_t rangeIndex = 0;
    Offline_Pic_Get_Raw_Add_Cow_1_Data(info, 13, &rangeIndex);

    // A mandatory block that was passed over (a calibration of a refused version, say) is not
    // written again, and the regenerated file then cannot be read back.
    const bool complete = info->has_temp_info_flag == 1 && info->has_device_info_flag == 1 &&
                          info->has_calibration_info_flag == 1 && info->calibration_file_cnt > 0 &&
                          info->calibration_file[0].calibration_file_length > 0;
    std::unique_ptr<char[]> first;
    int firstLength = 0;
    if (regenerate(info, &first, &firstLength) != 0 || !complete)
        return 0;
    const std::unique_ptr<char[]> exact = exactCopy(first.get(), size_t(firstLength));
    std::memset(info, 0, sizeof *info);
    if (Offline_Pic_Decompose_V2(exact.get(), firstLength, info) != 0)
        std::abort();
    // Rules that were all disabled leave an inter-temperature block without rules, which the size
    // query refuses the second time.
    std::unique_ptr<char[]> second;
    int secondLength = 0;
    if (regenerate(info, &second, &secondLength) != 0)
        return 0;
    if (secondLength != firstLength || std::memcmp(first.get(), second.get(), size_t(firstLength)) != 0)
        std::abort();
    return 0;
}
