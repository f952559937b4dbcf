#pragma once

#include "engines/GuardedBlock.h"
#include "engines/leakrate/tlv_lrq.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// A leak-rate engine created in two guarded blocks of exactly the sizes TLV_LRQ_GetMemSize
// reports, filled with `poison` before creation so that reads of memory never written show up.
class LeakRateHarness
{
public:
    explicit LeakRateHarness(int32_t frameLength = 8192, uint8_t poison = 0xCD);

    int32_t createStatus() const { return createStatus_; }
    void *handle() const { return handle_; }
    TLV_LRQ_PARAM_BLOCK &params() const { return *static_cast<TLV_LRQ_PARAM_BLOCK *>(handle_); }
    bool guardsIntact() const { return context_->guardsIntact() && work_->guardsIntact(); }

    // Loads a copy of the blob held in a buffer of exactly its size.
    int32_t load(const std::vector<uint8_t> &blob);
    int32_t setKey(uint32_t key, uint32_t value);
    // Level gains 0..4 through TLV_LRQ_SetLevelParam.
    int32_t setGains(const std::array<float, 5> &gains);

    struct Frame {
        int32_t status = 0;
        TLV_LRQ_OUTPUT output{};
        TLV_LRQ_RESULT detail{};
    };
    Frame process(const int16_t *samples, int32_t count, uint8_t leakType, float distance, float pressure);

private:
    std::unique_ptr<GuardedBlock> context_;
    std::unique_ptr<GuardedBlock> work_;
    void *handle_ = nullptr;
    int32_t createStatus_ = 0;
};

// A recording of `frames` x `frameLength` samples: a leak-like hiss (noise over 20..60 kHz tones)
// whose level changes from frame to frame, from a fixed seed.
std::vector<int16_t> leakRecording(int frames, int frameLength, uint32_t seed);

// A case description as a parameterised test's name: its letters and digits.
std::string testNameOf(const char *description);

} // namespace enginetest
