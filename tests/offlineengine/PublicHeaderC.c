/* The public header as a C program sees it: it compiles as C11 and gives the same layout. */
#include "OfflineImage.h"
#include "OfflineImageAic.h"

#include <string.h>

_Static_assert(sizeof(OFFLINE_AIC_PIC_INFO) == 3376, "picture record");
_Static_assert(sizeof(OFFLINE_PIC_INFO) == 132552, "thermal picture record");

int offlineDecomposeFromC(const char *buffer, int length, unsigned char *flags)
{
    OFFLINE_AIC_PIC_INFO info;
    memset(&info, 0, sizeof info);
    const int result = Offline_Aic_Pic_Decompose(buffer, length, &info);
    flags[0] = info.has_raw_data_flag;
    flags[1] = info.has_pic_identify_flag;
    flags[2] = Offline_Pic_Identification(buffer, length);
    return result;
}
