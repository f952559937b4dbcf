#include "engines/sed/sed_prpd.h"

bool sed_prpd_supported(const SED_FEAT_CONFIG *)
{
    return false;
}

int32_t sed_prpd_mem_size(const SED_FEAT_CONFIG *, uint64_t *)
{
    return TLV_SED_ERR_PROCESS;
}

int32_t sed_prpd_create(const SED_FEAT_CONFIG *, SED_ARENA *, SED_PRPD **)
{
    return TLV_SED_ERR_PROCESS;
}

int32_t sed_prpd_process(SED_PRPD *, const SED_FEAT_CONFIG *, const SED_TENSOR *, SED_TENSOR *)
{
    return TLV_SED_ERR_PROCESS;
}
