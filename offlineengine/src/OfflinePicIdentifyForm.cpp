/*
 * Looks up the 16-byte identify form of a picture type by a linear search through a constant
 * table.
 */
#include "OfflinePic.h"

namespace {

struct IdentifyFormRow {
    uint32_t type;
    unsigned char form[OFFLINE_PIC_IDENTIFY_FORM_SIZE];
};

// Forms carry no terminating zero: the arrays are exactly 16 bytes.
constexpr IdentifyFormRow kIdentifyForms[] = {
    {OFFLINE_PIC_TYPE_BINARY_FORM,
     {0x37, 0x66, 0x07, 0x1a, 0x12, 0x3a, 0x4c, 0x9f, 0xa9, 0x5d, 0x21, 0xd2, 0xda, 0x7d, 0x26, 0xbc}},
    {OFFLINE_PIC_TYPE_RADIOMETRIC,
     {'R', 'A', 'D', 'I', 'O', 'M', 'E', 'T', 'R', 'I', 'C', 'I', 'M', 'A', 'G', 'E'}},
    {OFFLINE_PIC_TYPE_ACOUSTIC,
     {'A', 'C', 'O', 'U', 'S', 'T', 'I', 'C', 'D', 'E', 'V', 'I', 'M', 'A', 'G', 'E'}},
};

} // namespace

extern "C" const unsigned char *get_offine_pic_identify_form_table(int type)
{
    // The row is bound by reference because the returned pointer must point into the static table;
    // a copy would be gone when the loop ends.
    for (const IdentifyFormRow &row : kIdentifyForms)
        if (int64_t(row.type) == type)
            return row.form;
    return nullptr;
}
