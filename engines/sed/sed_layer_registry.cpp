#include "engines/sed/sed_layer.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

struct TagEntry {
    const char *tag;
    const SED_LAYER_KIND *kind;
};

const TagEntry kTags[] = {
    {"<AFFINE_COMP>", &kSedAffineKind},
    {"<PNORM_COMP>", &kSedPnormKind},
    {"<BN1D_COMP>", &kSedBn1dKind},
    {"<BN2D_COMP>", &kSedBn2dKind},
    {"<RELU_COMP>", &kSedReluKind},
    {"<SOFTMAX_COMP>", &kSedSoftmaxKind},
    {"<MVN_COMP>", &kSedMvnKind},
    {"<POSENC_COMP>", &kSedPosencKind},
    {"<RELPOSENC_COMP>", &kSedRelPosencKind},
    {"<LAYERNORM_COMP>", &kSedLayerNormKind},
    {"<SWISH_COMP>", &kSedSwishKind},
    {"<GLU_COMP>", &kSedGluKind},
    {"<SCALE_COMP>", &kSedScaleKind},
    {"<TANH_COMP>", &kSedTanhKind},
    {"<DROPOUT_COMP>", &kSedDropoutKind},
    {"<CRELU_COMP>", &kSedCreluKind},
};

} // namespace

const SED_LAYER_KIND *sed_layer_kind_by_tag(const char *tag)
{
    for (const TagEntry &entry : kTags)
        if (std::strcmp(entry.tag, tag) == 0)
            return entry.kind;
    return nullptr;
}

const SED_LAYER_KIND *sed_layer_kind_by_type(int32_t type)
{
    for (const TagEntry &entry : kTags)
        if (entry.kind->type == type)
            return entry.kind;
    return nullptr;
}
