/*
 * Gives the layer types their numbers and declares one constant record per kind. A record, as the
 * layer sources define it, joins a type number with the functions that size, parse, load, create
 * and run the layer. A layer's own functions also refer back to its record, for instance for the
 * minimum config count or when parse makes the layer.
 */
#ifndef KELDRA_ENGINES_SED_LAYER_KINDS_H
#define KELDRA_ENGINES_SED_LAYER_KINDS_H

// The layer kinds of the network, each in its own file; the registry maps tags and types to them.

#include "engines/sed/sed_layer.h"

// The numbers are written out, with gaps at 3, 11 and 20, so adding a type does not shift the
// others. The fixed int32_t base sets the size of the enum.
enum SED_LAYER_TYPE : int32_t {
    SED_LAYER_AFFINE = 0,
    SED_LAYER_TDNN = 1,
    SED_LAYER_FSMN = 2,
    SED_LAYER_PNORM = 4,
    SED_LAYER_BN1D = 5,
    SED_LAYER_BN2D = 6,
    SED_LAYER_RELU = 7,
    SED_LAYER_SOFTMAX = 8,
    SED_LAYER_ELTWISE = 9,
    SED_LAYER_EMBED = 10,
    SED_LAYER_CONV_ISTFT = 12,
    SED_LAYER_CLPROJ = 13,
    SED_LAYER_MASK_SPEC = 14,
    SED_LAYER_LSTM = 15,
    SED_LAYER_GRU = 16,
    SED_LAYER_CONV1D = 17,
    SED_LAYER_CONV2D = 18,
    SED_LAYER_CONV1D_TRANSP = 19,
    SED_LAYER_MVN = 21,
    SED_LAYER_POSENC = 22,
    SED_LAYER_RELPOSENC = 23,
    SED_LAYER_LAYERNORM = 24,
    SED_LAYER_SWISH = 25,
    SED_LAYER_ATTENTION = 26,
    SED_LAYER_TRANSPOSE = 27,
    SED_LAYER_GLU = 28,
    SED_LAYER_SLICE = 29,
    // Has the same forward as SED_LAYER_CAT but a type of its own, which keeps it out of the
    // interleaved copy.
    SED_LAYER_CONCAT = 30,
    SED_LAYER_SCALE = 31,
    SED_LAYER_TANH = 32,
    SED_LAYER_DROPOUT = 33,
    SED_LAYER_CHN_EXTRACT = 34,
    SED_LAYER_SPECSHAPE = 35,
    SED_LAYER_INSERT_ZERO = 36,
    SED_LAYER_CRELU = 37,
    SED_LAYER_SGRU = 38,
    SED_LAYER_DECONV2D = 39,
    SED_LAYER_CHUNK = 40,
    // joinedShape and forward compare against this value to add nominal lengths and to interleave
    // groups.
    SED_LAYER_CAT = 41,
    SED_LAYER_TS_POOLING = 42,
    SED_LAYER_LSTM_CELL = 43,
    SED_LAYER_CRF = 44,
    SED_LAYER_MEAN = 45,
};

// A const object at namespace scope is private to its source file in C++ unless declared extern
// first. A source defining a record must therefore include this header, or other files could not
// link to it. The declarations also let functions name a record that is defined below them.
extern const SED_LAYER_KIND kSedAffineKind;
extern const SED_LAYER_KIND kSedAttentionKind;
extern const SED_LAYER_KIND kSedBn1dKind;
extern const SED_LAYER_KIND kSedBn2dKind;
extern const SED_LAYER_KIND kSedCatKind;
extern const SED_LAYER_KIND kSedChnExtractKind;
extern const SED_LAYER_KIND kSedChunkKind;
extern const SED_LAYER_KIND kSedClprojKind;
extern const SED_LAYER_KIND kSedConcatKind;
extern const SED_LAYER_KIND kSedConv1dKind;
extern const SED_LAYER_KIND kSedConv1dTranspKind;
extern const SED_LAYER_KIND kSedConv2dKind;
extern const SED_LAYER_KIND kSedConvIstftKind;
extern const SED_LAYER_KIND kSedCreluKind;
extern const SED_LAYER_KIND kSedCrfKind;
extern const SED_LAYER_KIND kSedDeconv2dKind;
extern const SED_LAYER_KIND kSedDropoutKind;
extern const SED_LAYER_KIND kSedEltwiseKind;
extern const SED_LAYER_KIND kSedEmbedKind;
extern const SED_LAYER_KIND kSedFsmnKind;
extern const SED_LAYER_KIND kSedGluKind;
extern const SED_LAYER_KIND kSedGruKind;
extern const SED_LAYER_KIND kSedInsertZeroKind;
extern const SED_LAYER_KIND kSedLayerNormKind;
extern const SED_LAYER_KIND kSedLstmCellKind;
extern const SED_LAYER_KIND kSedLstmKind;
extern const SED_LAYER_KIND kSedMaskSpecKind;
extern const SED_LAYER_KIND kSedMeanKind;
extern const SED_LAYER_KIND kSedMvnKind;
extern const SED_LAYER_KIND kSedPnormKind;
extern const SED_LAYER_KIND kSedPosencKind;
extern const SED_LAYER_KIND kSedRelPosencKind;
extern const SED_LAYER_KIND kSedReluKind;
extern const SED_LAYER_KIND kSedScaleKind;
extern const SED_LAYER_KIND kSedSgruKind;
extern const SED_LAYER_KIND kSedSliceKind;
extern const SED_LAYER_KIND kSedSoftmaxKind;
extern const SED_LAYER_KIND kSedSpecShapeKind;
extern const SED_LAYER_KIND kSedSwishKind;
extern const SED_LAYER_KIND kSedTanhKind;
extern const SED_LAYER_KIND kSedTdnnKind;
extern const SED_LAYER_KIND kSedTransposeKind;
extern const SED_LAYER_KIND kSedTsPoolingKind;

#endif
