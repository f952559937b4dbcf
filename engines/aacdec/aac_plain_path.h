#ifndef KELDRA_ENGINES_AAC_PLAIN_PATH_H
#define KELDRA_ENGINES_AAC_PLAIN_PATH_H

namespace aacdec {

// Makes a decoder made by TLV_AACDEC_Create decode with the plain integer kernels (plain true)
// or with the vector ones, its default. The plain ones are the reference the vector ones are
// checked against; both give the same samples within one step.
void usePlainPath(void *handle, bool plain);

} // namespace aacdec

#endif
