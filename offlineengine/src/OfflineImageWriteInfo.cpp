/*
 * Changes one value inside a finished thermal file held in memory: it takes the file apart into a
 * record, patches the record and generates the file anew. Both scratch objects are shared by all
 * calls, so two calls must not run at once.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int OFFLINE_PIC_WRITE_INFO_DECOMPOSE_ERR = 5;
constexpr int OFFLINE_PIC_WRITE_INFO_GENERATE_ERR = 6;
constexpr int64_t kDiagResult = 2432;
// The largest file Offline_Pic_Write_info rewrites: the new file is built here, away from the
// bytes it is built from, and copied over the caller's buffer only once it is whole.
constexpr int kScratchFileBytes = 32 << 20;

OFFLINE_PIC_INFO g_scratchRecord;
char g_scratchFile[kScratchFileBytes];

} // namespace

extern "C" int Offline_Pic_Write_info(char *buffer, int *length, int selector, const int *value)
{
    if (!buffer || !length || !value) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    std::memset(&g_scratchRecord, 0, sizeof g_scratchRecord);
    const int decomposed = Offline_Pic_Decompose_V2(buffer, *length, &g_scratchRecord);
    if (decomposed != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Decompose_V2 error = <ret=%d>.\n", decomposed);
        return OFFLINE_PIC_WRITE_INFO_DECOMPOSE_ERR;
    }
    // Only selector 0 patches anything; with another value the file is still rebuilt and copied
    // back.
    if (selector == 0) {
        std::memcpy(g_scratchRecord.extend_info.diagnosis_result + kDiagResult, value, sizeof *value);
        OFFLINE_LOG_ERROR("diag_result:%d\n", *value);
    }
    // The caller's buffer is known to hold only *length bytes, so that is the starting value,
    // capped by the scratch size: 40 MiB in gives 33554432.
    int written = std::min(*length, kScratchFileBytes);
    const int generated = Offline_Pic_Generate_V2(&g_scratchRecord, g_scratchFile, &written);
    if (generated != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Generate_V2 error = <ret=%d>.\n", generated);
        return OFFLINE_PIC_WRITE_INFO_GENERATE_ERR;
    }
    std::memcpy(buffer, g_scratchFile, size_t(written));
    *length = written;
    return 0;
}
