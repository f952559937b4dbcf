/*
 * Owns the two memory blocks a leak-rate engine lives in and wraps its C calls for the tests. The
 * constructor asks for the sizes, allocates and poisons both blocks and creates the engine last;
 * the other methods pass the handle on and report the engine's status unchanged. Two free
 * functions supply a reproducible recording and test names.
 */
#include "engines/LeakRateHarness.h"

#include "engines/TestSignals.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace enginetest {

LeakRateHarness::LeakRateHarness(int32_t frameLength, uint8_t poison)
{
    TLV_LRQ_MEM_TAB mem{};
    createStatus_ = TLV_LRQ_GetMemSize(&frameLength, &mem);
    // A refused size query leaves the blocks and the handle null, so createStatus() has to be
    // checked before guardsIntact(), which dereferences both blocks.
    if (createStatus_ != TLV_LRQ_OK)
        return;
    context_.reset(new GuardedBlock(mem.desc[0].size));
    work_.reset(new GuardedBlock(mem.desc[1].size));
    context_->poison(poison);
    work_->poison(poison);
    mem.desc[0].base = context_->base();
    mem.desc[1].base = work_->base();
    createStatus_ = TLV_LRQ_Create(&frameLength, &mem, &handle_);
}

int32_t LeakRateHarness::load(const std::vector<uint8_t> &blob)
{
    // An empty blob still gets one byte behind its pointer and goes in with size 0; memcpy is
    // skipped, since data() may then be null.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[blob.size() + (blob.empty() ? 1 : 0)]);
    if (!blob.empty())
        std::memcpy(exact.get(), blob.data(), blob.size());
    return TLV_LRQ_LoadModel(handle_, exact.get(), static_cast<int32_t>(blob.size()));
}

int32_t LeakRateHarness::setKey(uint32_t key, uint32_t value)
{
    const TLV_LRQ_KEY_VALUE pair{key, value};
    return TLV_LRQ_SetParam(handle_, &pair);
}

int32_t LeakRateHarness::setGains(const std::array<float, 5> &gains)
{
    TLV_LRQ_LEVEL_PARAM level{};
    // The defaults supply the count and the edges, so only the gains change.
    TLV_LRQ_GetDefaultLevelParam(handle_, &level);
    for (std::size_t i = 0; i < gains.size(); ++i)
        level.gains[i] = gains[i];
    return TLV_LRQ_SetLevelParam(handle_, &level);
}

LeakRateHarness::Frame LeakRateHarness::process(const int16_t *samples, int32_t count, uint8_t leakType,
                                                float distance, float pressure)
{
    Frame frame;
    TLV_LRQ_PROC_PARAM param{};
    param.leak_type = leakType;
    param.distance = distance;
    param.pressure = pressure;
    TLV_LRQ_PROC_INPUT input{};
    input.unused = 12;
    input.sample_count = count;
    input.format0 = 1;
    input.format1 = 1;
    input.samples = samples;
    const TLV_LRQ_RESULT *detail = nullptr;
    int32_t detailSize = 0;
    frame.status = TLV_LRQ_Process(handle_, &param, &input, &frame.output, &detail, &detailSize);
    // The record is copied, so the frame stays valid whatever the engine later does with its own;
    // on failure the copy stays zero.
    if (frame.status == TLV_LRQ_OK && detail && detailSize == int32_t(sizeof(TLV_LRQ_RESULT)))
        frame.detail = *detail;
    return frame;
}

std::vector<int16_t> leakRecording(int frames, int frameLength, uint32_t seed)
{
    Lcg lcg(seed);
    std::vector<int16_t> pcm(static_cast<std::size_t>(frames) * frameLength);
    const double tones[] = {23000.0, 31000.0, 44000.0, 57000.0};
    for (int f = 0; f < frames; ++f) {
        // The level swings between 400 and 3000, so a sample peaks at 0.6 * 3000 + 4 * 0.25 * 3000
        // = 4800 and fits an int16_t without clamping.
        const double level = 400.0 + 2600.0 * (0.5 + 0.5 * std::sin(0.37 * f));
        for (int i = 0; i < frameLength; ++i) {
            const double t = static_cast<double>(f * frameLength + i) / TLV_LRQ_SAMPLE_RATE;
            double v = 0.6 * level * lcg.uniform(-1000, 1000) / 1000.0;
            for (double tone : tones)
                v += 0.25 * level * std::sin(2 * M_PI * tone * t);
            pcm[static_cast<std::size_t>(f) * frameLength + i] = static_cast<int16_t>(std::lround(v));
        }
    }
    return pcm;
}

std::string testNameOf(const char *description)
{
    std::string name;
    for (const char *p = description; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

} // namespace enginetest
