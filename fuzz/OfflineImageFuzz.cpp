// Thermal picture files, whatever their bytes: decomposition accepts or refuses them, and a record
// it accepts answers the range index of its raw data. The sanitizers catch every read outside the
// buffer and every write outside the record.
#include "OfflineImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static OFFLINE_PIC_INFO *info = new OFFLINE_PIC_INFO;
    std::unique_ptr<char[]> file(new char[size ? size : 1]);
    if (size)
        std::memcpy(file.get(), data, size);
    std::memset(info, 0, sizeof *info);
    const unsigned char result = Offline_Pic_Decompose_V2(file.get(), int(size), info);
    if (result != 0 && result != 33 && result != 53 && result != 64)
        std::abort();
    if (result == 0) {
        uint32_t rangeIndex = 0;
        Offline_Pic_Get_Raw_Add_Cow_1_Data(info, 13, &rangeIndex);
    }
    return 0;
}
