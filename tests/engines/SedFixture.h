#pragma once

#include "engines/GuardedBlock.h"
#include "engines/sed/tlv_sed.h"
#include "support/SedModelWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace enginetest {

// A handle made in a guarded block of the size its size function reported (plus `sizeDelta`),
// poisoned before creation.
class SedHandleBlock
{
public:
    int32_t sizeStatus() const { return sizeStatus_; }
    int32_t createStatus() const { return createStatus_; }
    uint64_t size() const { return size_; }
    void *handle() const { return handle_; }
    bool guardsIntact() const { return !block_ || block_->guardsIntact(); }

protected:
    // Allocates the block for descriptor 0 after a successful sizing and stores its base.
    bool place(int32_t sizeStatus, TLV_SED_MEM_TAB *tab, int64_t sizeDelta);

    int32_t createStatus_ = 0;
    void *handle_ = nullptr;

private:
    int32_t sizeStatus_ = 0;
    uint64_t size_ = 0;
    std::unique_ptr<GuardedBlock> block_;
};

// A model parsed into its block; the image is dropped after creation, as the workstation does.
class SedModelBlock : public SedHandleBlock
{
public:
    explicit SedModelBlock(const std::vector<uint8_t> &image, uint32_t modelCount = 1, int64_t sizeDelta = 0);
};

// An engine on a model in its block.
class SedEngineBlock : public SedHandleBlock
{
public:
    SedEngineBlock(void *model, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t samplesPerCall,
                   int64_t sizeDelta = 0);

    int32_t setKey(uint32_t key, int32_t value);
    // One block through TLV_SED_Process with the records' sizes.
    int32_t process(void *samples, int32_t count, TLV_SED_PROC_OUTPUT *out, uint32_t padFlag = 0,
                    int64_t timestamp = 0, TLV_SED_DIRECTION direction = {});
};

// A network of one AFFINE layer "input1" -> "output1" of identity-like weights, on the default
// FBANK header: the smallest model the interface tests need.
testsupport::SedModelSpec sedSmallModel(int32_t classes = 3);
// The same header with a network whose scores are a constant bias (zero weights), for the decision
// and post-processing tests.
testsupport::SedModelSpec sedBiasModel(const std::vector<float> &scores);

} // namespace enginetest
