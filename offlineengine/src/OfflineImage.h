/* Thermal (radiometric) picture files: split a file held in memory into a flat record, and the
 * lookups the reader relies on. Plain C interface on caller memory, includable from C11 and C++.
 *
 * A thermal file is a thermal JPEG, an optional visible JPEG, the raw block "HDRI", a 120-byte
 * block directory with nine typed blocks (temperature parameters, device, fusion, remarks,
 * calibration, extend, body parameters, BIOS), and the 44-byte identify trailer ending in
 * "RADIOMETRICIMAGE". Every directory offset, down to the extension-2 sub-blocks, counts from the
 * first byte of the block directory. All integers in the file are little-endian.
 *
 * Nothing here allocates, keeps state, does file input or output or takes a lock: the functions
 * may run on any thread, in parallel on different records. Error lines go to standard output. */
#ifndef OFFLINE_IMAGE_H
#define OFFLINE_IMAGE_H

#include "OfflineImageAic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OFFLINE_TEMP_RULE_SLOTS 255
#define OFFLINE_TEMP_RULE_POINTS 10
#define OFFLINE_TEMP_RULE_NAME_SIZE 32
#define OFFLINE_CALIBRATION_FILES 9
#define OFFLINE_REMARK_IMAGES 5

/* Region types of a temperature rule. */
enum OFFLINE_REGION_TYPE {
    OFFLINE_POINT_TYPE = 0,
    OFFLINE_RECTANGULAR_TYPE = 1, /* rectangle or polygon */
    OFFLINE_LINE_TYPE = 2,
    OFFLINE_CIRCLE_TYPE = 5       /* ellipse */
};

typedef struct OFFLINE_POINT {
    uint16_t x;
    uint16_t y;
} OFFLINE_POINT;

/* One temperature rule, 92 bytes, the same in the file and in the record. */
typedef struct OFFLINE_TEMP_RULE {
    uint8_t rule_id;
    uint8_t enable; /* 1 = enabled */
    uint8_t region_type;
    uint8_t reserved;
    char name[OFFLINE_TEMP_RULE_NAME_SIZE];
    float emissivity;
    float distance;
    float reflect_temp;
    uint32_t point_count; /* at most 10 */
    OFFLINE_POINT points[OFFLINE_TEMP_RULE_POINTS];
} OFFLINE_TEMP_RULE;

/* The first 64 bytes of "HIPT": measurement parameters, temperatures and distance as f32. */
typedef struct OFFLINE_TEMP_PARAM {
    uint8_t reserved0[3];
    uint8_t temp_range_idx;
    uint8_t temp_unit;
    uint8_t reserved1[4];
    uint8_t distance_unit;
    uint8_t sse_enable;
    uint8_t reserved2;
    float emission_ratio;
    float enviro_temp;
    float humidity_temp;
    float correct_temp;
    uint8_t reserved3[4];
    float reflect_temp;
    float distance;
    uint8_t reserved4[12];
    uint8_t color_type; /* color_info.color_type */
    uint8_t reserved5[3];
    float high_temperature; /* color_info.high_temperature */
    float low_temperature;  /* color_info.low_temperature */
} OFFLINE_TEMP_PARAM;

/* Temperature control configuration: the temperature range and 48 bytes carried unchanged. */
typedef struct OFFLINE_TEMP_CTRL_CFG {
    float temprange_high_temperature;
    float temprange_low_temperature;
    uint8_t reserved[48];
} OFFLINE_TEMP_CTRL_CFG;

typedef struct OFFLINE_AGC_PARAM {
    uint8_t tempagcMode;
    uint8_t reserved[3];
    float HighTemperature;
    float LowTemperature;
} OFFLINE_AGC_PARAM;

typedef struct OFFLINE_PIC_JPEG_INFO {
    uint32_t length;
    const char *address; /* the JPEG's first byte (FF D8) */
} OFFLINE_PIC_JPEG_INFO;

typedef struct OFFLINE_PIC_RAW_DATA {
    uint32_t raw_data_len; /* = the raw header's totalLen */
    const char *raw_data_address;
} OFFLINE_PIC_RAW_DATA;

typedef struct OFFLINE_CALIBRATION_FILE {
    uint32_t calibration_file_length;
    const char *calibration_file_address;
} OFFLINE_CALIBRATION_FILE;

/* Body-temperature parameters ("HIPB"). */
typedef struct OFFLINE_BODY_PARAM {
    int8_t iCompenMode;
    int8_t iDebugCmd;
    int8_t bEnable;
    int8_t temp_mode;
    float f32ManualBodyDiffTemp;
    float f32AutoBodyDiffTemp;
    float f32AutoExtEnvTemp;
    float f32AutoSmartCorrectionTemp;
    uint32_t env_temp_sensor_type;
    uint8_t reserved[64];
} OFFLINE_BODY_PARAM;

/* Fusion resolution ("HMRF"). */
typedef struct OFFLINE_FUSE_RESOLUTION {
    uint32_t scaling_range;
    uint32_t vis_width;
    uint32_t vis_height;
    uint32_t thm_width;
    uint32_t thm_height;
    uint32_t optical_len_type;
    uint8_t fusion_algorithm_version;
    uint8_t version[6]; /* vMainID, vSubID, vModID, vYear, vMonth, vDay */
    uint8_t reserved[17];
} OFFLINE_FUSE_RESOLUTION;

/* General information ("HMPG"); the fields the reader uses, the rest carried unchanged. */
typedef struct OFFLINE_GENERAL_INFO {
    uint8_t head[152];
    float humidity;
    uint8_t b_humidity_temp_flag;
    uint8_t middle[315];
    float aboveMaxRangeTemp;
    float underMinRangeTemp;
    float maxRangeTemp;
    float minRangeTemp;
    uint8_t tail[168];
} OFFLINE_GENERAL_INFO;

typedef struct OFFLINE_CLIENT_FILE {
    uint32_t length;
    const char *address;
} OFFLINE_CLIENT_FILE;

/* Presence flags of the extend block's sub-blocks. */
typedef struct OFFLINE_EXTEND_FLAGS {
    uint8_t has_resulotion_fuse_flag;
    uint8_t has_diff_param_flag;
    uint8_t has_geography_flag;
    uint8_t has_rise_param_flag;
    uint8_t has_general_info_flag;
    uint8_t has_diagnosis_result_info_flag;
    uint8_t has_client_fusion_bin_flag;
    uint8_t has_client_isp_bin_flag;
    uint8_t has_diagnosis_result_info_ex_flag;
    uint8_t has_extend_param_ex2_flag;
} OFFLINE_EXTEND_FLAGS;

/* Members of the extend block "HMIE" and its sub-blocks. */
typedef struct OFFLINE_EXTEND_INFO {
    OFFLINE_FUSE_RESOLUTION fuse_resolution;
    uint8_t diff_temp_param[688];
    uint8_t geography[64];
    uint8_t temp_rise_param[84];
    OFFLINE_GENERAL_INFO general_info;
    uint8_t reserved1[4];
    uint8_t diagnosis_result[3640]; /* diag_result: u32 at 2432 */
    OFFLINE_CLIENT_FILE client_fusion_bin;
    OFFLINE_CLIENT_FILE client_isp_bin;
    uint8_t diagnosis_result_ex[6240];
} OFFLINE_EXTEND_INFO;

typedef struct OFFLINE_REMARK_IMAGE {
    uint32_t length;
    const char *address; /* the JPEG's FF D8 */
} OFFLINE_REMARK_IMAGE;

/* General information ex2 ("MEIG"). */
typedef struct OFFLINE_GENERAL_INFO_EX2 {
    uint8_t values[408]; /* atmosphericTemp i32 at 4, customHumidity u32 at 8 (1/64 units), humidityThreshold at 12 */
    uint8_t uImgCnt;     /* as read; at most 5 images are stored */
    uint8_t reserved0[7];
    OFFLINE_REMARK_IMAGE images[OFFLINE_REMARK_IMAGES];
    uint8_t has_define_label_remarks_flag;
    uint8_t define_label_remarks_code;
    uint8_t reserved1[2];
    uint32_t uTextAnnotationSize;
    const char *define_label_text;
} OFFLINE_GENERAL_INFO_EX2;

/* One inter-temperature rule; emissivity, distance and reflected temperature in 1/8192 units. */
typedef struct OFFLINE_INTER_TEMP_RULE {
    uint8_t uRuleId;
    uint8_t uRuleEnable;
    uint8_t uRegionType;
    uint8_t switches; /* the switch byte as stored */
    char name[OFFLINE_TEMP_RULE_NAME_SIZE];
    uint8_t switch_bits[4]; /* its bits 0 to 3 */
    uint32_t emissivity;
    uint32_t distance;
    int32_t reflect_temp;
    uint32_t point_count;
    OFFLINE_POINT points[OFFLINE_TEMP_RULE_POINTS];
} OFFLINE_INTER_TEMP_RULE;

typedef struct OFFLINE_INTER_TEMP_PARAM {
    uint8_t uRuleIsNormalized;
    uint8_t uRuleCount;
    uint8_t reserved0[2];
    uint32_t word16;
    uint8_t byte20;
    uint8_t reserved1[3];
    uint32_t word24;
    uint32_t word28;
    uint8_t point_rule_cnt;
    uint8_t line_rule_cnt;
    uint8_t polygon_rule_cnt;
    uint8_t ellipse_rule_cnt;
    OFFLINE_INTER_TEMP_RULE rules[OFFLINE_TEMP_RULE_SLOTS];
} OFFLINE_INTER_TEMP_PARAM;

/* The version word of each block as read; -1 where the block was refused for its version. */
typedef struct OFFLINE_PIC_VERSION_INFO {
    int32_t temp_cfg_version;
    int32_t device_info_version;
    int32_t dsp_fusion_params_version;
    int32_t text_remark_info_version;
    int32_t audio_remark_info_version;
    int32_t calibration_info_version;
    int32_t extend_info_version;
    int32_t fuse_resulation_info_version;
    int32_t diff_temp_param_version;
    int32_t geography_info_version;
    int32_t temp_rise_param_version;
    int32_t general_info_version;
    int32_t diagnosis_result_info_version;
    int32_t client_fusion_bin_version;
    int32_t client_isp_bin_version;
    int32_t diagnosis_result_info_ex_version;
    int32_t body_param_info_version;
    int32_t bios_info_version;
    int32_t offine_pic_identify_version;
} OFFLINE_PIC_VERSION_INFO;

/* A thermal picture split into its parts, 132552 bytes. The caller zeroes it before
 * decomposition, which sets only what it finds; pointers point into the caller's buffer. */
typedef struct OFFLINE_PIC_INFO {
    uint8_t reserved0[4];
    uint8_t has_thermal_JPEG_flag;
    uint8_t has_visible_JPEG_flag;
    uint8_t has_rawData_flag;
    uint8_t has_temp_info_flag;
    uint8_t has_device_info_flag;
    uint8_t has_fusion_info_flag;
    uint8_t has_audio_remark_flag;
    uint8_t has_text_remark_flag;
    uint8_t has_calibration_info_flag;
    uint8_t has_body_param_info_flag;
    uint8_t has_bios_info_flag;
    uint8_t has_pic_identify_flag;
    uint8_t has_extend_info_flag;
    uint8_t reserved1[7];
    OFFLINE_PIC_JPEG_INFO thermal_JPEG;
    OFFLINE_PIC_JPEG_INFO visible_JPEG;
    OFFLINE_IFR_RAW_PACK_HEADER ifr_raw_pack_header;
    OFFLINE_PIC_RAW_DATA rawData;
    OFFLINE_TEMP_PARAM temp_param;
    OFFLINE_TEMP_CTRL_CFG temp_ctrl_cfg;
    uint32_t point_rule_cnt;
    uint32_t line_rule_cnt;
    uint32_t polygon_rule_cnt;
    uint32_t ellipse_rule_cnt;
    OFFLINE_TEMP_RULE point_rules[OFFLINE_TEMP_RULE_SLOTS];
    OFFLINE_TEMP_RULE line_rules[OFFLINE_TEMP_RULE_SLOTS];
    OFFLINE_TEMP_RULE polygon_rules[OFFLINE_TEMP_RULE_SLOTS];
    OFFLINE_TEMP_RULE ellipse_rules[OFFLINE_TEMP_RULE_SLOTS];
    OFFLINE_AGC_PARAM agc_param;
    uint8_t further_bytes[4];
    OFFLINE_dev_info device_info;
    LIB_OFFLINE_DSP_FUSION_PARAMS_V0 dsp_fusion_params; /* resoulutionVIS u32 at 188, resoulutionTHM at 192 */
    uint8_t reserved2[4];
    OFFLINE_AIC_AUDIO_REMARK_INFO audio_remark_info;
    OFFLINE_AIC_TEXT_REMARK_INFO text_remark_info;
    uint8_t reserved3[16];
    uint32_t calibration_file_cnt;
    uint8_t reserved4[4];
    OFFLINE_CALIBRATION_FILE calibration_file[OFFLINE_CALIBRATION_FILES];
    OFFLINE_BODY_PARAM body_param;
    char bios_info[512];
    uint8_t reserved5[4];
    OFFLINE_EXTEND_FLAGS offline_extend_info;
    uint8_t reserved6[2];
    OFFLINE_EXTEND_INFO extend_info;
    uint8_t has_ssid_info_flag;
    uint8_t has_general_info_ex2_flag;
    uint8_t has_inter_temp_param_flag;
    uint8_t reserved7[13];
    char ssid_info[512];
    OFFLINE_GENERAL_INFO_EX2 general_info_ex2;
    OFFLINE_INTER_TEMP_PARAM inter_temp_param;
    uint8_t offine_pic_identify[OFFLINE_PIC_IDENTIFY_FORM_SIZE];
    OFFLINE_PIC_VERSION_INFO version_info;
    uint8_t reserved8[4];
} OFFLINE_PIC_INFO;

/* Splits the thermal file of length bytes at buffer into *info (zeroed by the caller). 0 on
 * success; 32 null buffer, 33 length 0, 37 null record, 53 when the JPEGs or the raw block cannot
 * be found or the raw data runs past the buffer, 64 when the block directory, a mandatory block, a
 * refused version or any part that would lie outside the buffer or its record member fails. */
OFFLINE_API unsigned char Offline_Pic_Decompose_V2(const char *buffer, int length, OFFLINE_PIC_INFO *info);

/* Bytes of the thermal file that Offline_Pic_Generate_V2 writes for *info, into *length: 0; 36 for
 * a null argument; 9 when the inter-temperature rules are flagged without a rule (nothing written).
 * Never less than the writer writes, so a buffer of this size always takes the file: the block
 * directory and the trailer count for every record, the general-information-ex2 remark text and
 * images count, and the inter-temperature block counts the larger of the per-rule estimate (96 +
 * name length from its second byte + 4 per point) and the enabled rules as written. Flags count
 * only when they are 1. */
OFFLINE_API int Offline_Pic_Get_Size(const OFFLINE_PIC_INFO *info, int *length);

/* Writes the thermal file of *info into buffer, whose capacity *length gives; on success *length
 * becomes the bytes written. The temperature block is written in the V1_2_2 layout; with
 * inter-temperature rules, the record's four rule arrays and counts are first rebuilt from them.
 * 0; 32 null buffer, 33 capacity not positive, 36 null or unusable record (a part flagged without
 * its bytes, rule counts above 255, a rule of more than ten points), 40 when the next write does
 * not fit, 74 when the general-information-ex2 remarks are inconsistent. On failure *length stays. */
OFFLINE_API int Offline_Pic_Generate_V2(OFFLINE_PIC_INFO *info, char *buffer, int *length);

/* One pixel of a rule, and the list a rule's pixels are written to. */
typedef struct OFFLINE_RULE_PIXEL {
    int32_t x;
    int32_t y;
} OFFLINE_RULE_PIXEL;

typedef struct OFFLINE_RULE_PIXEL_LIST {
    uint32_t count;              /* written */
    uint32_t *offsets;           /* caller's array: y x 2 width + 2 x, or 0xFFFFFFFF outside the frame */
    OFFLINE_RULE_PIXEL *points;  /* caller's array */
} OFFLINE_RULE_PIXEL_LIST;

typedef struct OFFLINE_RULE_COORD_PARAM {
    uint32_t width;  /* raw image width in pixels */
    uint32_t height; /* raw image height in pixels */
    OFFLINE_RULE_PIXEL_LIST pixels;
} OFFLINE_RULE_COORD_PARAM;

typedef struct OFFLINE_OBJECT_AREA_PARAM {
    uint32_t pixel_size;
    float focus_distance;
    float object_distance;
    uint32_t pixel_num;
} OFFLINE_OBJECT_AREA_PARAM;

/* The raw-image pixels a rule covers (its points normalised 0 .. 1000, mapped onto width x height):
 * a point, a line without its far end, the pixels of a polygon by the even-odd rule, or of an
 * ellipse (centre, then the semi-axes from the second and third points). Both arrays of the pixel
 * list must have room for the rule's shape: 1 for a point, the longer side for a line, the bounding
 * rectangle for a polygon, (2a + 1)(2b + 1) for an ellipse; nothing is written past that. A pixel's
 * offset is y * 2 * width + 2 * x inside the frame; a pixel outside it (x = width for a normalised
 * 1000, an ellipse reaching past an edge) is listed with the offset 0xFFFFFFFF, since that formula
 * would name another pixel or lie past the frame. 1 when the
 * list was built; -1 for a null argument, a disabled rule, 0 or more than 10 points, a region type
 * without a routine, or an ellipse with a zero semi-axis. */
OFFLINE_API int32_t Offline_Get_Rule_Coordinate(const OFFLINE_TEMP_RULE *rule, OFFLINE_RULE_COORD_PARAM *param);

/* *area = pixel_num x s x s with s = pixel_size x object_distance / focus_distance, in single
 * precision. Always 0; a null argument or a focus distance not above 0 leaves *area unchanged. */
OFFLINE_API int Offline_Pic_Cal_Object_Area(const OFFLINE_OBJECT_AREA_PARAM *param, float *area);

/* One item of a thermal file held in memory, written to output: kind 1 the voice remark and kind 2
 * the text remark (32 bytes: the 16-byte info, u32 length at 16, pointer into the buffer at 24),
 * kind 3 the 124-byte device information, kind 4 the first 64 bytes of the temperature parameters.
 * 0, also for an absent item (output untouched) and a remark of a refused version (length 0, null
 * pointer); 32 null buffer or output, 33 length 0, 42 no raw block or block directory inside the
 * buffer, 41 a kind outside 1 .. 4, 102 the item's block is of the wrong type or magic or runs past
 * the buffer. */
OFFLINE_API int Offline_Pic_Get_Additional_Info(const char *buffer, int length, int kind, void *output);

/* A temperature stored behind the raw pixels: kind 1 the environment (u32 of the second additional
 * row at byte 16, / 1000), 2 the cavity (u16 at byte 2 of the first row) and 3 the focal-plane array
 * (u16 at byte 0), both 13-bit magnitudes with the sign in bit 13, / 50; 4 the lens, always 0. 0;
 * 32 null buffer or value, 33 length 0, 41 a kind outside 1 .. 4, 42 no raw block, or the value
 * outside the raw data. */
OFFLINE_API int Offline_Pic_Get_Raw_Adddata(const char *buffer, int length, int kind, float *value);

/* Exported for the interface's sake: they touch nothing and answer 0. */
OFFLINE_API int Offline_Pic_Get_CalibrationInfo(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Get_CoordinateInfo(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Get_RawData(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Get_TempParamInfo(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Get_ThmJPEG(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Get_VisJPEG(void *buffer, int32_t length, void *output);
OFFLINE_API int Offline_Pic_Set_ThmJPEG(void *buffer, int32_t length, void *input, void *output);
OFFLINE_API int Offline_Pic_Set_VisJPEG(void *buffer, int32_t length, void *input, void *output);

/* Changes one value of the thermal file of *length bytes at buffer and writes the file again over
 * it: selector 0 sets the diagnosis result's diag_result (u32 at byte 2432) to *value; other
 * selectors change nothing. The new file is built in the library's scratch memory (at most 32 MiB)
 * and copied over the buffer, whose capacity is the length given; on success *length is the new
 * length. 0; 32 a null argument; 5 decomposition failed; 6 generation failed (buffer and length
 * unchanged). Not reentrant: callers on several threads serialise their calls. */
OFFLINE_API int Offline_Pic_Write_info(char *buffer, int *length, int selector, const int *value);

/* Item 13 of the first additional row behind the raw pixels (two bytes per pixel), stored as an
 * unsigned integer into *value; other items write nothing. 0, or 32 for a null argument or when
 * that row lies outside the raw data. */
OFFLINE_API int Offline_Pic_Get_Raw_Add_Cow_1_Data(const OFFLINE_PIC_INFO *info, int item, void *value);

#ifdef __cplusplus
}
#endif

#define OFFLINE_PIC_INFO_OFFSET(member, offset) \
    OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_PIC_INFO, member) == (offset), "OFFLINE_PIC_INFO." #member)
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_TEMP_RULE) == 92, "OFFLINE_TEMP_RULE is 92 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_TEMP_PARAM) == 64, "OFFLINE_TEMP_PARAM is 64 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_TEMP_CTRL_CFG) == 56, "OFFLINE_TEMP_CTRL_CFG is 56 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_BODY_PARAM) == 88, "OFFLINE_BODY_PARAM is 88 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_FUSE_RESOLUTION) == 48, "OFFLINE_FUSE_RESOLUTION is 48 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_GENERAL_INFO) == 656, "OFFLINE_GENERAL_INFO is 656 bytes");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_GENERAL_INFO, aboveMaxRangeTemp) == 472, "general information layout");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_EXTEND_INFO) == 11456, "OFFLINE_EXTEND_INFO is 11456 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_GENERAL_INFO_EX2) == 512, "OFFLINE_GENERAL_INFO_EX2 is 512 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_INTER_TEMP_RULE) == 96, "OFFLINE_INTER_TEMP_RULE is 96 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_INTER_TEMP_PARAM) == 24504, "OFFLINE_INTER_TEMP_PARAM is 24504 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_PIC_INFO) == 132552, "OFFLINE_PIC_INFO is 132552 bytes");
OFFLINE_STATIC_ASSERT(sizeof(OFFLINE_OBJECT_AREA_PARAM) == 16, "OFFLINE_OBJECT_AREA_PARAM is 16 bytes");
OFFLINE_STATIC_ASSERT(offsetof(OFFLINE_RULE_COORD_PARAM, pixels) == 8, "OFFLINE_RULE_COORD_PARAM layout");
OFFLINE_PIC_INFO_OFFSET(has_thermal_JPEG_flag, 4);
OFFLINE_PIC_INFO_OFFSET(thermal_JPEG, 24);
OFFLINE_PIC_INFO_OFFSET(ifr_raw_pack_header, 56);
OFFLINE_PIC_INFO_OFFSET(rawData, 96);
OFFLINE_PIC_INFO_OFFSET(temp_param, 112);
OFFLINE_PIC_INFO_OFFSET(temp_ctrl_cfg, 176);
OFFLINE_PIC_INFO_OFFSET(point_rule_cnt, 232);
OFFLINE_PIC_INFO_OFFSET(point_rules, 248);
OFFLINE_PIC_INFO_OFFSET(agc_param, 94088);
OFFLINE_PIC_INFO_OFFSET(device_info, 94104);
OFFLINE_PIC_INFO_OFFSET(dsp_fusion_params, 94228);
OFFLINE_PIC_INFO_OFFSET(audio_remark_info, 94608);
OFFLINE_PIC_INFO_OFFSET(text_remark_info, 94640);
OFFLINE_PIC_INFO_OFFSET(calibration_file_cnt, 94688);
OFFLINE_PIC_INFO_OFFSET(calibration_file, 94696);
OFFLINE_PIC_INFO_OFFSET(body_param, 94840);
OFFLINE_PIC_INFO_OFFSET(bios_info, 94928);
OFFLINE_PIC_INFO_OFFSET(offline_extend_info, 95444);
OFFLINE_PIC_INFO_OFFSET(extend_info.fuse_resolution, 95456);
OFFLINE_PIC_INFO_OFFSET(extend_info.general_info, 96340);
OFFLINE_PIC_INFO_OFFSET(extend_info.diagnosis_result, 97000);
OFFLINE_PIC_INFO_OFFSET(extend_info.client_fusion_bin, 100640);
OFFLINE_PIC_INFO_OFFSET(extend_info.diagnosis_result_ex, 100672);
OFFLINE_PIC_INFO_OFFSET(has_ssid_info_flag, 106912);
OFFLINE_PIC_INFO_OFFSET(ssid_info, 106928);
OFFLINE_PIC_INFO_OFFSET(general_info_ex2, 107440);
OFFLINE_PIC_INFO_OFFSET(inter_temp_param, 107952);
OFFLINE_PIC_INFO_OFFSET(offine_pic_identify, 132456);
OFFLINE_PIC_INFO_OFFSET(version_info, 132472);
#undef OFFLINE_PIC_INFO_OFFSET

#endif
