// Internal steps of the acoustic reader and writer. Each logs under its own name.
#pragma once

#include "OfflineImageAic.h"

#include <cstdint>

// Sizes of the acoustic container parts.
namespace offlineaic {
constexpr int64_t kRawHeaderSize = 40;
constexpr int64_t kPcmHeaderSize = 88;
constexpr int64_t kDirectorySize = 132;       // head and ten entries
constexpr int64_t kExtendDirectorySize = 120; // head and nine entries
constexpr int64_t kExtendBlockSize = 148;     // block header and extend directory
constexpr int64_t kRemarkInfoSize = 16;
constexpr int64_t kGasLeakParamSize = 124;    // "EPLG" payload before its calibration table
constexpr int64_t kCalibTableMaxBytes = OFFLINE_GL_CALIB_MAX_ITEMS * 12;
constexpr int64_t kAnnotationHeadSize = 12;   // "MTAT" payload before its text
constexpr int64_t kGlrPcmHeadSize = 88;       // "DPLG" payload before its samples
} // namespace offlineaic

// Step 1 of decomposition: the JPEGs and the data block. position ends behind the last JPEG,
// directoryPosition at the byte after the data. 0, or non-zero on a failure.
int Offline_Aic_Pic_Decompose_Thm_Vis_Raw(const char *buffer, int length, int *position, int *directoryPosition,
                                          OFFLINE_AIC_PIC_INFO *info);

// Step 2: the block directory at directoryPosition (whose address is directory), the typed
// blocks, the extend sub-blocks and the identify trailer. 0, or non-zero on a failure.
int Offline_Aic_Pic_Decompose_Add_Data_Info(const char *buffer, const char *directory, int directoryPosition,
                                            int length, OFFLINE_AIC_PIC_INFO *info);

// Readers of the extend sub-blocks 2 to 4, whose offsets count from extendDirectory. Absent
// sub-blocks are not a failure. 0, or non-zero on a failure.
int decompose_gas_leak_param_ex(const char *buffer, int length, const char *extendDirectory,
                                OFFLINE_AIC_PIC_INFO *info);
int decompose_define_label_remarks(const char *buffer, int length, const char *extendDirectory,
                                   OFFLINE_AIC_PIC_INFO *info);
int decompose_glr_pcm_data_info(const char *buffer, int length, const char *extendDirectory,
                                OFFLINE_AIC_PIC_INFO *info);

// Writers of the extend sub-blocks 2 to 4: each writes at extendDirectory + *extendOffset, not
// past end, fills its sub-entry, and advances the extend directory's total_len and *extendOffset.
// 0; 40 when the sub-block does not fit; 113 or 114 when the record cannot give the sub-block.
int generate_gas_leak_param_ex(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                               const OFFLINE_AIC_PIC_INFO *info);
int generate_define_label_remarks(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                                  const OFFLINE_AIC_PIC_INFO *info);
int generate_glr_pcm_data_info(unsigned char *extendDirectory, int *extendOffset, const unsigned char *end,
                               const OFFLINE_AIC_PIC_INFO *info);
