/* Acoustic picture files: split a file held in memory into a flat record, and build a file from a
 * record. Plain C interface on caller memory, includable from C11 and C++.
 *
 * A file is an acoustic JPEG, an optional visible JPEG, a raw ("HDRI") or PCM ("IDRA") data block,
 * the block directory with the typed blocks behind it, and the 44-byte identify trailer ending in
 * "ACOUSTICDEVIMAGE". All integers in the file are little-endian.
 *
 * Nothing here allocates, keeps state, does file input or output or takes a lock: the functions
 * may run on any thread, in parallel on different records. Error lines go to standard output. */
#ifndef OFFLINE_IMAGE_AIC_H
#define OFFLINE_IMAGE_AIC_H

#include "OfflinePic.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Header of the raw data block "HDRI"; the acoustic library reads only totalLen. */
typedef struct OFFLINE_IFR_RAW_PACK_HEADER {
    uint8_t headerSize;
    uint8_t occupyBits;
    uint8_t validBits;
    uint8_t viType;
    uint8_t reserved[4];
    uint32_t w;
    uint32_t h;
    uint32_t rawTotLen;
    uint32_t tmDataLen;
    uint32_t totalLen; /* length of the raw data behind the header */
    uint32_t zoomRatio;
    uint32_t digitalZoomRatio;
    float gainVal;
} OFFLINE_IFR_RAW_PACK_HEADER;

/* Header of the PCM data block "IDRA". The library owns only the data length; the other bytes
 * (the recording's format) are carried unchanged for the picture model. */
typedef struct OFFLINE_AIC_PCM_PACK_HEADER {
    uint8_t format[20];
    uint32_t pcmDataLen; /* length of the PCM data behind the header */
    uint8_t reserved[64];
} OFFLINE_AIC_PCM_PACK_HEADER;

typedef struct OFFLINE_AIC_JPEG_INFO {
    uint32_t jpeg_len;
    const char *jpeg_address; /* the JPEG's first byte (FF D8) */
} OFFLINE_AIC_JPEG_INFO;

typedef struct OFFLINE_AIC_RAW_DATA_INFO {
    OFFLINE_IFR_RAW_PACK_HEADER ifr_raw_pack_header;
    uint32_t raw_data_len;
    const char *raw_data_address;
} OFFLINE_AIC_RAW_DATA_INFO;

typedef struct OFFLINE_AIC_PCM_DATA_INFO {
    OFFLINE_AIC_PCM_PACK_HEADER pcm_pack_header;
    uint32_t pcm_data_len;
    const char *pcm_data_address;
} OFFLINE_AIC_PCM_DATA_INFO;

/* Payload of "HPRH". Bytes past min_enable hold the per-mode settings of the picture model. */
typedef struct OFFLINE_ACOUSTIC_CFG_PARAM {
    uint8_t freq_level;
    uint8_t detect_mode;
    int8_t sensitivity;
    uint8_t reserved3;
    uint8_t temp_unit;
    uint8_t dist_unit;
    uint8_t pressure_unit;
    uint8_t leak_unit;
    uint8_t max_enable;
    uint8_t center_enable;
    uint8_t min_enable;
    uint8_t mode_settings[1641];
} OFFLINE_ACOUSTIC_CFG_PARAM;

/* Payload of "HMID": device information, not read by the library. */
typedef struct OFFLINE_dev_info {
    uint8_t data[124];
} OFFLINE_dev_info;

/* Payload of "HPOC": fusion geometry. */
typedef struct LIB_OFFLINE_DSP_FUSION_PARAMS_V0 {
    uint8_t geometry_head[156];
    float rotate_angle;
    uint8_t geometry_tail[216];
} LIB_OFFLINE_DSP_FUSION_PARAMS_V0;

/* Voice remark ("IRUA"): the 16-byte info and the voice-remark file in the caller's buffer. */
typedef struct OFFLINE_AIC_AUDIO_REMARK_INFO {
    uint8_t reserved0;
    uint8_t audio_bitrate;
    uint8_t audio_samplerate;
    uint8_t reserved[13];
    uint32_t audio_file_length;
    const char *audio_file_address;
} OFFLINE_AIC_AUDIO_REMARK_INFO;

/* Text remark ("IRET"): the 16-byte info and the text in the caller's buffer. */
typedef struct OFFLINE_AIC_TEXT_REMARK_INFO {
    uint8_t CharacterSet;
    uint8_t reserved[15];
    uint32_t text_file_length;
    const char *text_file_address;
} OFFLINE_AIC_TEXT_REMARK_INFO;

/* First 44 payload bytes of the gas-leak extension "EPLG". */
typedef struct OFFLINE_GAS_LEAK_PARAM_EX {
    uint8_t level_tbl_vaild_num;
    uint8_t reserved[3];
    uint32_t gl_level_table[10];
} OFFLINE_GAS_LEAK_PARAM_EX;

/* One calibration item of the gas-leak extension; ratio is fixed point with 23 fraction bits. */
typedef struct OFFLINE_GL_CALIB_ITEM {
    int32_t param;
    int32_t bound;
    uint32_t ratio;
} OFFLINE_GL_CALIB_ITEM;

#define OFFLINE_GL_CALIB_MAX_ITEMS 20

typedef struct OFFLINE_DEFINE_LABEL_REMARKS {
    uint8_t has_define_label_remarks_flag;
    uint8_t define_label_remarks_code;
    uint32_t length;
    const char *buf; /* the template text */
} OFFLINE_DEFINE_LABEL_REMARKS;

typedef struct OFFLINE_GLR_PCM_DATA {
    uint32_t length;
    const char *buf; /* the gas-leak samples */
} OFFLINE_GLR_PCM_DATA;

/* Content of the extend block "HMIE" and its sub-blocks. */
typedef struct OFFLINE_AIC_EXTEND_INFO {
    uint8_t reserved0;
    uint8_t has_acoustic_cfg_param_ex_flag;
    uint8_t has_sensitivity_table_flag;
    uint8_t has_gas_leak_ex_flag;
    uint8_t has_glr_pcm_flag;
    uint8_t reserved1[7];
    uint8_t st_acoustic_cfg_param_ex[84];
    uint8_t st_sensitivity_mapping_table[16];
    OFFLINE_GAS_LEAK_PARAM_EX gas_leak_param_ex;
    uint8_t calib_tbl_vaild_num;
    uint8_t gas_leak_ex_switch;
    OFFLINE_GL_CALIB_ITEM gl_calib_table[OFFLINE_GL_CALIB_MAX_ITEMS];
    OFFLINE_DEFINE_LABEL_REMARKS define_label_remarks;
    uint8_t glr_pcm_data_info[80];
    OFFLINE_GLR_PCM_DATA glr_pcm_data;
} OFFLINE_AIC_EXTEND_INFO;

/* The version field of each block as read; -1 where the block was refused for its version. */
typedef struct OFFLINE_AIC_VERSION_INFO {
    int32_t acoustic_cfg_param_version;      /* "HPRH" */
    int32_t device_info_version;             /* "HMID" */
    int32_t dsp_fusion_params_version;       /* "HPOC" */
    int32_t text_remark_info_version;        /* "IRET" */
    int32_t audio_remark_info_version;       /* "IRUA" */
    int32_t extend_info_version;             /* "HMIE", then "HRRH" when that is present */
    int32_t sensivity_mapping_table_version; /* "MTMS" */
    int32_t reserved[8];
    int32_t offine_pic_identify_version;     /* identify trailer */
    int32_t prpd_info_image_version;         /* "MIIP" */
    int32_t aic_image_cfg_version;           /* "MCIA" */
    int32_t aic_pcm_cfg_version;             /* "MRDA" */
    int32_t acc_alg_cfg_version;             /* "JDRA" */
} OFFLINE_AIC_VERSION_INFO;

/* Head of the partial-discharge data "MIIP". */
typedef struct LIB_OFFLINE_PRPD_INFO {
    uint16_t frame_nums;
    uint16_t data_num;
    uint8_t data_bytes;
    uint8_t timestamp_bytes;
    uint8_t reserved[10];
} LIB_OFFLINE_PRPD_INFO;

typedef struct OFFLINE_AIC_PRPD_INFO {
    LIB_OFFLINE_PRPD_INFO prpd_head;
    uint32_t prpd_length;
    const char *prpd_address; /* the PRPD frames */
} OFFLINE_AIC_PRPD_INFO;

/* Payload of "MCIA". cut_flag decides whether the detect result is taken from a version-0 "MRDA". */
typedef struct LIB_OFFLINE_PIC_AIC_IMAGE_CFG {
    uint8_t vis_gray_enable;
    uint8_t paletteMode;
    uint8_t opacity;
    uint8_t reserved[26];
    uint8_t cut_flag;
    uint8_t display_settings[198];
} LIB_OFFLINE_PIC_AIC_IMAGE_CFG;

/* Payload of "MRDA". */
typedef struct OFFLINE_AIC_DETECT_RESULT {
    uint8_t pd_probability[4];
    uint8_t pd_type;
    uint8_t pd_level;
    uint8_t result[34];
} OFFLINE_AIC_DETECT_RESULT;

/* Head of the algorithm configuration "JDRA"; alg_data_len repeats the length of the data behind. */
typedef struct OFFLINE_ACC {
    uint8_t head[56];
    uint32_t alg_data_len;
    uint8_t tail[20];
} OFFLINE_ACC;

typedef struct OFFLINE_AIC_ACC_ALG_CFG {
    OFFLINE_ACC acc;
    uint32_t acc_data_len;
    const char *acc_data_address; /* the algorithm data (imaging calibration) */
} OFFLINE_AIC_ACC_ALG_CFG;

/* The split picture. The caller zeroes all of it before Offline_Aic_Pic_Decompose, which sets only
 * what it finds; every address then points into the buffer that was split, which must outlive the
 * record. For generation the addresses may point into any memory valid for the length beside them. */
typedef struct OFFLINE_AIC_PIC_INFO {
    uint8_t has_aic_JPEG_flag;
    uint8_t has_visible_JPEG_flag;
    uint8_t has_raw_data_flag; /* 0 none, 1 raw block "HDRI" (rawData), 2 PCM block "IDRA" (pcm_data) */
    uint8_t has_acoustic_cfg_param_flag;
    uint8_t has_device_info_flag;
    uint8_t has_fusion_info_flag;
    uint8_t has_audio_remark_flag;
    uint8_t has_text_remark_flag;
    uint8_t has_aic_extend_info_flag;
    uint8_t has_pic_identify_flag;
    uint8_t has_pic_prpd_flag;
    uint8_t has_pic_aic_image_cfg_flag;
    uint8_t has_pic_aic_detect_result_flag;
    uint8_t has_acc_alg_cfg_flag;
    OFFLINE_AIC_JPEG_INFO aic_JPEG;
    OFFLINE_AIC_JPEG_INFO visible_JPEG;
    union {
        OFFLINE_AIC_RAW_DATA_INFO rawData;
        OFFLINE_AIC_PCM_DATA_INFO pcm_data;
    };
    OFFLINE_ACOUSTIC_CFG_PARAM acoustic_cfg_param;
    OFFLINE_dev_info device_info;
    LIB_OFFLINE_DSP_FUSION_PARAMS_V0 dsp_fusion_params;
    OFFLINE_AIC_AUDIO_REMARK_INFO audio_remark_info;
    OFFLINE_AIC_TEXT_REMARK_INFO text_remark_info;
    OFFLINE_AIC_EXTEND_INFO aic_extend_info;
    uint8_t offine_pic_identify[OFFLINE_PIC_IDENTIFY_FORM_SIZE];
    OFFLINE_AIC_VERSION_INFO version_info;
    OFFLINE_AIC_PRPD_INFO prpd_info;
    LIB_OFFLINE_PIC_AIC_IMAGE_CFG aic_image_cfg;
    uint8_t reserved[4];
    OFFLINE_AIC_DETECT_RESULT aic_detect_result;
    OFFLINE_AIC_ACC_ALG_CFG acc_alg_cfg;
} OFFLINE_AIC_PIC_INFO;

/* The file length of Offline_Aic_Pic_Get_Size; the capacity in and the bytes written out of
 * Offline_Aic_Pic_Generate. */
typedef struct OFFLINE_AIC_PIC_SIZE_INFO {
    int32_t length;
} OFFLINE_AIC_PIC_SIZE_INFO;

/* Splits the length bytes at buffer into the zeroed record info.
 * Returns 0; 32 for a null buffer; 33 for a length of 0; 37 for a null record; 53 when the JPEGs
 * or the data block are missing or malformed (also for a negative length); 64 when the block
 * directory, a block or a sub-block is malformed or points outside the buffer. On failure the
 * record is partly filled and must not be used. Never reads outside the buffer. */
OFFLINE_API int Offline_Aic_Pic_Decompose(const char *buffer, int length, OFFLINE_AIC_PIC_INFO *info);

/* The number of bytes Offline_Aic_Pic_Generate needs for info, into size->length (the block
 * directory and the trailer always counted, as the writer always writes them). Returns 0; 36 when
 * either pointer is null; 33 when the file would be longer than an int can count. */
OFFLINE_API int Offline_Aic_Pic_Get_Size(const OFFLINE_AIC_PIC_INFO *info, OFFLINE_AIC_PIC_SIZE_INFO *size);

/* Writes the acoustic picture file of info into destination, whose capacity size->length gives;
 * on success size->length becomes the number of bytes written. Returns 0; 32 for a null
 * destination; 33 for a null size or a capacity of 0 or less; 36 for a null record, or an address
 * in it that is null beside a non-zero length; 40 when the next part does not fit; 113 for more
 * than 20 gas-leak calibration items; 114 for an annotation template or gas-leak recording without
 * bytes. On failure size->length is unchanged and the destination holds a partial file; nothing is
 * written past the capacity. */
OFFLINE_API int Offline_Aic_Pic_Generate(const OFFLINE_AIC_PIC_INFO *info, void *destination,
                                         OFFLINE_AIC_PIC_SIZE_INFO *size);

/* The layout is the library's binary interface: 64-bit addresses, natural alignment. */
OFFLINE_STATIC_ASSERT(sizeof(void *) == 8, "the record layout assumes 64-bit addresses");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_IFR_RAW_PACK_HEADER) == 40, "raw pack header");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_IFR_RAW_PACK_HEADER, totalLen) == 24, "raw data length");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_PCM_PACK_HEADER) == 88, "PCM pack header");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PCM_PACK_HEADER, pcmDataLen) == 20, "PCM data length");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_ACOUSTIC_CFG_PARAM) == 1652, "acoustic configuration");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_dev_info) == 124, "device information");
OFFLINE_STATIC_ASSERT(sizeof(LIB_OFFLINE_DSP_FUSION_PARAMS_V0) == 376, "fusion parameters");
OFFLINE_STATIC_ASSERT(offsetof(LIB_OFFLINE_DSP_FUSION_PARAMS_V0, rotate_angle) == 156, "rotate angle");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_AUDIO_REMARK_INFO) == 32, "voice remark");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_TEXT_REMARK_INFO) == 32, "text remark");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_GAS_LEAK_PARAM_EX) == 44, "gas-leak parameters");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_GL_CALIB_ITEM) == 12, "calibration item");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_DEFINE_LABEL_REMARKS) == 16, "annotation template");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_GLR_PCM_DATA) == 16, "gas-leak samples");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_EXTEND_INFO) == 512, "extend information");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, st_acoustic_cfg_param_ex) == 12, "extend 12");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, gas_leak_param_ex) == 112, "extend 112");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, calib_tbl_vaild_num) == 156, "extend 156");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, gl_calib_table) == 160, "extend 160");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, define_label_remarks) == 400, "extend 400");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, glr_pcm_data_info) == 416, "extend 416");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_EXTEND_INFO, glr_pcm_data) == 496, "extend 496");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_VERSION_INFO) == 80, "version words");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_VERSION_INFO, offine_pic_identify_version) == 60, "word 15");
OFFLINE_STATIC_ASSERT(sizeof(LIB_OFFLINE_PRPD_INFO) == 16, "PRPD head");
OFFLINE_STATIC_ASSERT(sizeof(LIB_OFFLINE_PIC_AIC_IMAGE_CFG) == 228, "image configuration");
OFFLINE_STATIC_ASSERT(offsetof(LIB_OFFLINE_PIC_AIC_IMAGE_CFG, cut_flag) == 29, "cut flag");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_DETECT_RESULT) == 40, "detect result");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_DETECT_RESULT, pd_type) == 4, "discharge type");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_ACC) == 80, "algorithm configuration head");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_ACC, alg_data_len) == 56, "algorithm data length");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_ACC_ALG_CFG) == 96, "algorithm configuration");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_AIC_PIC_INFO) == 3376, "picture record");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, aic_JPEG) == 16, "record 16");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, visible_JPEG) == 32, "record 32");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, rawData.raw_data_len) == 88, "record 88");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, rawData.raw_data_address) == 96, "record 96");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, pcm_data.pcm_data_len) == 136, "record 136");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, pcm_data.pcm_data_address) == 144, "record 144");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, acoustic_cfg_param) == 152, "record 152");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, device_info) == 1804, "record 1804");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, dsp_fusion_params) == 1928, "record 1928");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, audio_remark_info) == 2304, "record 2304");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, text_remark_info) == 2336, "record 2336");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, aic_extend_info) == 2368, "record 2368");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, offine_pic_identify) == 2880, "record 2880");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, version_info) == 2896, "record 2896");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, prpd_info) == 2976, "record 2976");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, aic_image_cfg) == 3008, "record 3008");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, aic_detect_result) == 3240, "record 3240");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, acc_alg_cfg) == 3280, "record 3280");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_AIC_PIC_INFO, acc_alg_cfg.acc_data_len) == 3360, "record 3360");

#ifdef __cplusplus
}
#endif

#endif
