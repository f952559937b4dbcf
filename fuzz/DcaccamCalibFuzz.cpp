// A calibration record as a picture file carries it, whatever its words, tables and stored
// results: creation refuses it, or both processing calls run on it and succeed. The sanitizers
// catch every stray read and every undefined conversion. The first input byte picks the array,
// the build and the switches; the rest is the record, zero-padded to its full size.
#include "engines/imaging/tlv_dcaccam.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One set of buffers serves every input of the process. The target refills only the record before
// each run, while the PCM stays the same, so the samples are never what differs between two
// inputs.
struct Fixture {
    // std::aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
    // down to one and a whole unit is added: 1000 bytes at alignment 128 would give 896 + 128 =
    // 1024.
    void *block = std::aligned_alloc(TLV_MEM_ALIGNMENT, TLV_DCACCAM_MEM_SIZE / TLV_MEM_ALIGNMENT * TLV_MEM_ALIGNMENT +
                                                            TLV_MEM_ALIGNMENT);
    std::vector<uint8_t> record = std::vector<uint8_t>(TLV_DCACCAM_CALIB_BYTES);
    std::vector<int16_t> pcm = std::vector<int16_t>(136 * 8192);
    std::vector<uint8_t> map = std::vector<uint8_t>(TLV_DCACCAM_MAP_BYTES);
    std::vector<float> spectrum = std::vector<float>(4096);

    Fixture()
    {
        uint32_t noise = 7;
        for (int16_t &s : pcm) {
            noise = noise * 1664525u + 1013904223u;
            // The shift leaves 0..65535 and the subtraction moves that to -32768..32767, so the
            // cast loses nothing.
            s = static_cast<int16_t>(static_cast<int32_t>(noise >> 16) - 32768);
        }
    }
};

// Aborts when the key is refused, so callers may pass only values that the engine has to accept.
void setKey(void *handle, uint32_t key, const void *value)
{
    TLV_DCACCAM_CONFIG config{};
    config.key = key;
    config.value = value;
    if (TLV_DCACCAM_SetConfig(handle, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof(config)) != TLV_OK)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture fixture;
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    // Cleared first, or the tail of a longer earlier record would survive behind a shorter one and
    // the result would depend on the order of inputs. Bytes beyond the record's size are dropped.
    std::fill(fixture.record.begin(), fixture.record.end(), 0);
    std::memcpy(fixture.record.data(), data + 1, std::min(size - 1, fixture.record.size()));
    const auto *calib = reinterpret_cast<const TLV_DCACCAM_CALIB *>(fixture.record.data());

    TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, TLV_MEM_ALIGNMENT, {}, fixture.block, {}};
    void *handle = nullptr;
    // Refusing the record is a valid outcome; after this point any failing call is a finding and
    // aborts.
    if (TLV_DCACCAM_Create(calib, &mem, &handle) != TLV_OK)
        return 0;
    const bool wide = flags & 1;
    const uint32_t array = wide ? TLV_DCACCAM_ARRAY_136 : TLV_DCACCAM_ARRAY_64;
    // Bit 1 wins over bit 2: flags 6 still selects 241119, and 250211 needs both clear.
    const int32_t build = flags & 2 ? 241119 : flags & 4 ? 241204 : 250211;
    setKey(handle, TLV_DCACCAM_SET_ARRAY_TYPE, &array);
    setKey(handle, TLV_DCACCAM_SET_BUILD, &build);

    TLV_DCACCAM_PROC_INPUT in{fixture.pcm.data(), calib, wide ? TLV_DCACCAM_PCM_BYTES_136 : TLV_DCACCAM_PCM_BYTES_64,
                              TLV_DCACCAM_CALIB_BYTES, {}};
    TLV_DCACCAM_PROC_OUTPUT out{};
    out.map = fixture.map.data();
    out.spectrum = fixture.spectrum.data();
    out.map_bytes = TLV_DCACCAM_MAP_BYTES;
    out.spectrum_bytes = TLV_DCACCAM_SPECTRUM_BYTES;
    // Has to run before the dB keys are set, because the limits below are derived from the max_db
    // it writes.
    if (TLV_DCACCAM_PreProcess(handle, &in, sizeof(in), &out, sizeof(out)) != TLV_OK)
        std::abort();

    // Upper end first. A max_db of 48.5 gives limits of about 48.50001 and 28.5 and a range down
    // to 38.5; bit 3 makes both ends of the range equal instead.
    const float limits[2] = {out.max_db + 0.00001f, out.max_db - 20.0f};
    const float range[2] = {limits[0], flags & 8 ? limits[0] : out.max_db - 10.0f};
    const uint32_t single = (flags >> 4) & 1;
    const uint32_t post = (flags >> 5) & 1;
    // False only when max_db is NaN, as any comparison with NaN is; the limits then become 0 and 0
    // so that no NaN reaches the engine through a key.
    if (limits[0] >= limits[1]) {
        setKey(handle, TLV_DCACCAM_SET_DB_LIMITS, limits);
        if (range[0] >= range[1] && range[1] >= limits[1])
            setKey(handle, TLV_DCACCAM_SET_DB_RANGE, range);
    } else {
        const float open[2] = {0.0f, 0.0f};
        setKey(handle, TLV_DCACCAM_SET_DB_LIMITS, open);
    }
    setKey(handle, TLV_DCACCAM_SET_SINGLE_SOURCE, &single);
    setKey(handle, TLV_DCACCAM_SET_MAP_POSTPROC, &post);
    if (TLV_DCACCAM_Process(handle, &in, sizeof(in), &out, sizeof(out)) != TLV_OK)
        std::abort();
    return 0;
}
