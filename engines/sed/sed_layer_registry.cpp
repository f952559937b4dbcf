/*
 * Maps a layer's model tag or its numeric type to the SED_LAYER_KIND record that describes it.
 * Both lookups walk the same constant table from the front and hand back a pointer to a shared
 * record, or nullptr when nothing matches. The lookup by type then goes on to a second, short
 * list, so a kind can be found by type without having a tag. Nothing here is written at run time.
 */
#include "engines/sed/sed_layer.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

struct TagEntry {
    const char *tag;
    const SED_LAYER_KIND *kind;
};

// Two tags may name one kind: the LSTM_COMP and LSTMCELL_COMP entries both give kSedLstmKind. A
// repeated tag would be useless, since the search stops at the first match.
const TagEntry kTags[] = {
    {"<AFFINE_COMP>", &kSedAffineKind},
    {"<TDNN_COMP>", &kSedTdnnKind},
    {"<FSMN_COMP>", &kSedFsmnKind},
    {"<PNORM_COMP>", &kSedPnormKind},
    {"<BN1D_COMP>", &kSedBn1dKind},
    {"<BN2D_COMP>", &kSedBn2dKind},
    {"<RELU_COMP>", &kSedReluKind},
    {"<SOFTMAX_COMP>", &kSedSoftmaxKind},
    {"<ELTWISE_COMP>", &kSedEltwiseKind},
    {"<EMBED_COMP>", &kSedEmbedKind},
    {"<CONV_ISTFT_COMP>", &kSedConvIstftKind},
    {"<CLPROJ_COMP>", &kSedClprojKind},
    {"<MASK_SPEC_COMP>", &kSedMaskSpecKind},
    {"<LSTM_COMP>", &kSedLstmKind},
    {"<LSTMCELL_COMP>", &kSedLstmKind},
    {"<GRU_COMP>", &kSedGruKind},
    {"<CONV1D_COMP>", &kSedConv1dKind},
    {"<CONV2D_COMP>", &kSedConv2dKind},
    {"<CONV1D_TRANSP_COMP>", &kSedConv1dTranspKind},
    {"<MVN_COMP>", &kSedMvnKind},
    {"<POSENC_COMP>", &kSedPosencKind},
    {"<RELPOSENC_COMP>", &kSedRelPosencKind},
    {"<LAYERNORM_COMP>", &kSedLayerNormKind},
    {"<SWISH_COMP>", &kSedSwishKind},
    {"<MULTIHEAD_ATTENTION>", &kSedAttentionKind},
    {"<TRANSPOSE_COMP>", &kSedTransposeKind},
    {"<GLU_COMP>", &kSedGluKind},
    {"<SLICE_COMP>", &kSedSliceKind},
    {"<CONCAT_COMP>", &kSedConcatKind},
    {"<SCALE_COMP>", &kSedScaleKind},
    {"<TANH_COMP>", &kSedTanhKind},
    {"<DROPOUT_COMP>", &kSedDropoutKind},
    {"<CHN_EXTRACT_COMP>", &kSedChnExtractKind},
    {"<SPECSHAPE_COMP>", &kSedSpecShapeKind},
    {"<INSERT_ZERO_COMP>", &kSedInsertZeroKind},
    {"<CRELU_COMP>", &kSedCreluKind},
    {"<SGRU_COMP>", &kSedSgruKind},
    {"<DECONV2D_COMP>", &kSedDeconv2dKind},
    {"<CHUNK_COMP>", &kSedChunkKind},
    {"<CAT_COMP>", &kSedCatKind},
    {"<TS_POOLING_COMP>", &kSedTsPoolingKind},
    {"<CRF_COMP>", &kSedCrfKind},
    {"<MEAN_COMP>", &kSedMeanKind},
};

// Kinds that no tag names: a tag's parse chooses them by the configuration.
const SED_LAYER_KIND *const kTypeOnly[] = {&kSedLstmCellKind};

} // namespace

// The match is exact and includes the angle brackets; tag must be a terminated string.
const SED_LAYER_KIND *sed_layer_kind_by_tag(const char *tag)
{
    for (const TagEntry &entry : kTags)
        if (std::strcmp(entry.tag, tag) == 0)
            return entry.kind;
    return nullptr;
}

// Entries that share a kind also share its type, so their order does not change the answer.
const SED_LAYER_KIND *sed_layer_kind_by_type(int32_t type)
{
    for (const TagEntry &entry : kTags)
        if (entry.kind->type == type)
            return entry.kind;
    // Reached only when no tagged kind has this type.
    for (const SED_LAYER_KIND *kind : kTypeOnly)
        if (kind->type == type)
            return kind;
    return nullptr;
}
