#ifndef KELDRA_ENGINES_SED_LAYER_KINDS_H
#define KELDRA_ENGINES_SED_LAYER_KINDS_H

// The layer kinds of the network, each in its own file; the registry maps tags and types to them.

#include "engines/sed/sed_layer.h"

enum SED_LAYER_TYPE : int32_t {
    SED_LAYER_AFFINE = 0,
    SED_LAYER_RELU = 7,
    SED_LAYER_SOFTMAX = 8,
};

extern const SED_LAYER_KIND kSedAffineKind;
extern const SED_LAYER_KIND kSedReluKind;
extern const SED_LAYER_KIND kSedSoftmaxKind;

#endif
