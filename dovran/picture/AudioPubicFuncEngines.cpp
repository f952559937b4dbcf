/*
 * Runs the sound filter and the acoustic imaging engine and moves imaging results into pictures.
 * Both engines follow one sequence: ask for the memory size, take a block from EngineMemory,
 * create the engine, set its keys, then process. Imaging goes through runImaging, whose configure
 * callback adds the keys that the display-range run needs beyond the plain pre-process. For a new
 * lower limit, energyMapRequest gathers the inputs from the picture, runEnergyMap computes from
 * them alone and applyEnergyMap writes back; recalcEnergyMap chains the three. Engine memory is
 * held per thread.
 */
#include "dovran/picture/AudioPubicFunc.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/EngineMemory.h"
#include "engines/imaging/tlv_dcaccam.h"
#include "engines/soundfilter/tlv_sf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace Orlune {

namespace {

const std::uint32_t sampleRate = kRecordingSampleRate;
const std::uint32_t filterFrame = 1920;
// Room for 4096 floats, which also caps the length of the spectrum in a result.
const std::size_t spectrumBufferBytes = 16384;

// The failure text is used as a printf format with the engine's status as its one argument, so it
// must contain exactly one conversion for an unsigned value.
bool setFilterKey(void *handle, std::uint32_t key, std::int32_t value, const char *failure)
{
    const TLV_SF_CONFIG config{key, value};
    const std::int32_t status = TLV_SF_SetConfig(handle, TLV_SF_CMD_SET_KEY, &config, sizeof config);
    if (status == TLV_OK)
        return true;
    std::printf(failure, unsigned(status));
    return false;
}

// The value travels as an address, so callers need a variable of the type the key expects, alive
// during the call. Unlike in setFilterKey, the failure text is printed as it stands and may not
// carry a conversion.
bool setImagingKey(void *handle, std::uint32_t key, const void *value, const char *failure)
{
    TLV_DCACCAM_CONFIG config{};
    config.key = key;
    config.value = value;
    if (TLV_DCACCAM_SetConfig(handle, TLV_DCACCAM_CMD_SET_KEY, &config, sizeof config) == TLV_OK)
        return true;
    std::printf("%s", failure);
    return false;
}

const char singleSourceFailed[] = "set single source flag failed. \n";

// A new imaging engine for the record in the thread's imaging memory. The engine of the thread's
// previous picture is started again in place while the block is the same, so that its steering
// geometry, which depends only on the array and the calibration, is built once for a run of
// pictures of one camera instead of once a picture.
void *startImagingEngine(const TLV_DCACCAM_CALIB *calibration, TLV_MEM_INFO &mem)
{
    // Kept per thread, like the memory block it describes: true while the block holds an engine
    // whose last start succeeded.
    thread_local bool engineLive = false;
    bool fresh = false;
    mem.base = EngineMemory::forThisThread(EngineMemory::Imaging, mem.size, mem.alignment, &fresh);
    if (!mem.base) {
        std::printf("memory calloc failed. \n");
        return nullptr;
    }
    void *handle = mem.base;
    // Restarting in place needs a live engine in an unchanged block. A fresh block holds no engine
    // yet, and after a failed start the old one is not relied on, so both cases take the full
    // create.
    const std::int32_t status = engineLive && !fresh ? TLV_DCACCAM_Recreate(handle, calibration)
                                                     : TLV_DCACCAM_Create(calibration, &mem, &handle);
    // A failed start clears the flag, so the next picture on this thread goes through create
    // again.
    engineLive = status == TLV_OK;
    if (!engineLive) {
        std::printf("handle create failed. \n");
        return nullptr;
    }
    return handle;
}

// The imaging engine on the picture's recording, a new engine in the thread's imaging memory:
// array type and build, then configure's keys, then the pre-process (display false) or the
// display-range process, into result. The recording and the calibration go to the engine where
// the picture holds them, without copies.
bool runImaging(AicAlgorithmCalcInfo &result, const std::shared_ptr<AicPcmInfo> &recording,
                const QString &algorithmVersion, bool display, const std::function<bool(void *)> &configure)
{
    // Set before the first check, so that after a failure both pointers are valid and lead to
    // empty vectors.
    result.spectrum = std::make_shared<std::vector<float>>();
    result.energyMap = std::make_shared<std::vector<std::uint8_t>>();
    if (!recording || !recording->pcm || !recording->calibration || recording->channels == 0)
        return false;
    const std::vector<std::uint8_t> &pcm = *recording->pcm;
    const std::size_t channels = recording->channels;
    // A frame is one 16-bit sample from each channel: 128 bytes for 64 channels, so 1,228,800
    // bytes make 9600 frames. An incomplete frame at the end is not counted.
    const std::size_t frames = pcm.size() / (2 * channels);
    std::vector<std::uint8_t> map(TLV_DCACCAM_MAP_BYTES);
    std::vector<float> spectrum(spectrumBufferBytes / sizeof(float));

    const TLV_DCACCAM_FORMAT format{std::uint32_t(channels), sampleRate, 16, std::uint32_t(pcm.size() / 2)};
    TLV_MEM_INFO mem{};
    if (TLV_DCACCAM_GetMemSize(&format, &mem) != TLV_OK) {
        std::printf("get memsize failed. \n");
        return false;
    }
    // The exact size is required before the bytes are viewed as a calibration record, since a
    // shorter block would be read past its end.
    if (recording->calibration->size() != TLV_DCACCAM_CALIB_BYTES)
        return false;
    // The engine takes the record and the samples at any address.
    const auto *calibration = reinterpret_cast<const TLV_DCACCAM_CALIB *>(recording->calibration->data());
    void *handle = startImagingEngine(calibration, mem);
    if (!handle)
        return false;
    // A count of 136 selects the larger array; every other count is treated as the 64 type.
    const std::uint32_t arrayType = channels == 136 ? TLV_DCACCAM_ARRAY_136 : TLV_DCACCAM_ARRAY_64;
    const std::int32_t build = AudioPubicFunc::algorithmBuildNumber(algorithmVersion);
    // The two common keys come first, then the caller's own, all before processing. The chain
    // stops at the first key that is refused.
    if (!setImagingKey(handle, TLV_DCACCAM_SET_ARRAY_TYPE, &arrayType, singleSourceFailed)
        || !setImagingKey(handle, TLV_DCACCAM_SET_BUILD, &build, singleSourceFailed) || !configure(handle))
        return false;

    TLV_DCACCAM_PROC_INPUT input{};
    input.pcm = reinterpret_cast<const std::int16_t *>(pcm.data());
    input.calib = calibration;
    // Counts whole frames only, so trailing bytes of an incomplete frame are not offered to the
    // engine.
    input.pcm_bytes = std::uint32_t(channels * frames * 2);
    input.calib_bytes = TLV_DCACCAM_CALIB_BYTES;
    TLV_DCACCAM_PROC_OUTPUT output{};
    output.map = map.data();
    output.spectrum = spectrum.data();
    output.map_bytes = TLV_DCACCAM_MAP_BYTES;
    output.spectrum_bytes = std::uint32_t(spectrumBufferBytes);
    if (display) {
        if (TLV_DCACCAM_Process(handle, &input, sizeof input, &output, sizeof output) != TLV_OK)
            return false;
    } else if (TLV_DCACCAM_PreProcess(handle, &input, sizeof input, &output, sizeof output) != TLV_OK) {
        std::printf("TLV_DCACCAM_PreProcess process failed. \n");
        return false;
    }
    *result.energyMap = map;
    // Keeps one value for every two frames, up to the buffer's 4096: 2000 frames give 1000 values,
    // while 9600 frames would give 4800 and are cut to 4096.
    result.spectrum->assign(spectrum.begin(), spectrum.begin() + long(std::min(frames / 2, spectrum.size())));
    result.centerDb = output.centre_db;
    result.maxDb = output.max_db;
    result.minDb = output.min_db;
    // Positions are stored as fractions, independent of the size the map is drawn at: column 10
    // becomes 0.25, and row 16 becomes 0.5.
    result.maxColumnFraction = output.max_column / 40.0;
    result.maxRowFraction = output.max_row * 0.03125;
    result.found = std::int32_t(output.found);
    return true;
}

} // namespace

bool AudioPubicFunc::filterSound(const std::vector<std::int16_t> &samples, std::vector<std::int16_t> &filtered)
{
    // The copy can be padded while samples stays constant, and it lets a caller pass the same
    // vector as source and target.
    std::vector<std::int16_t> input = samples;
    const TLV_SF_PARAM format{1, sampleRate, 16, filterFrame};
    TLV_MEM_INFO mem{};
    std::int32_t status = TLV_SF_GetMemSize(&format, &mem);
    if (status != TLV_OK) {
        std::printf("error: TLV_SF_GetMemSize failed.%0x\n", unsigned(status));
        return false;
    }
    mem.base = EngineMemory::forThisThread(EngineMemory::SoundFilter, mem.size, mem.alignment);
    if (!mem.base) {
        std::printf("error: Memory malloc failed.\n");
        return false;
    }
    void *handle = nullptr;
    status = TLV_SF_Create(&format, &mem, &handle);
    if (status != TLV_OK) {
        std::printf("error: TLV_SF_Create failed.%0x\n", unsigned(status));
        return false;
    }
    // The settings are applied one at a time, and the first refusal ends the call before filtered
    // is touched.
    if (!setFilterKey(handle, TLV_SF_SET_LIB_ENABLE, 1, "error: TLV_SF_SET_LIB_ENABLE error.%0x\n")
        || !setFilterKey(handle, TLV_SF_SET_FILTER_PASS, TLV_SF_PASS_HIGH, "error: TLV_SF_SET_FILTER_PASS error.%0x\n")
        || !setFilterKey(handle, TLV_SF_SET_FILTER_TYPE, TLV_SF_TYPE_BUTTERWORTH,
                         "error: TLV_SF_SET_FILTER_TYPE error.%0x\n")
        || !setFilterKey(handle, TLV_SF_SET_ORDER, 8, "error: TLV_SF_SET_ORDER error.%0x\n")
        || !setFilterKey(handle, TLV_SF_SET_FREQUENCY, 2000, "error: TLV_SF_SET_FREQUENCY error.%0x\n"))
        return false;

    const std::size_t count = input.size();
    // Rounds up to whole frames: 2000 samples grow to 3840, 1920 stay as they are, and an empty
    // input stays empty, so the loop below does not run.
    input.resize((count + filterFrame - 1) / filterFrame * filterFrame, 0);
    filtered.clear();
    filtered.reserve(input.size());
    std::int16_t out[filterFrame];
    for (std::size_t at = 0; at < input.size(); at += filterFrame) {
        TLV_SF_PROC_IO in{};
        in.samples = input.data() + at;
        in.count = filterFrame;
        TLV_SF_PROC_IO result{};
        result.samples = out;
        // One engine takes the frames in recording order. A failure here leaves the frames
        // filtered so far in filtered, so its content counts only when the call returns true.
        status = TLV_SF_Process(handle, &in, sizeof in, &result, sizeof result);
        if (status != TLV_OK) {
            std::printf("error: TLV_SF_Process failed.%0x\n", unsigned(status));
            return false;
        }
        filtered.insert(filtered.end(), out, out + filterFrame);
    }
    // Cuts off what the padding produced: for 2000 samples, the last 1840 of 3840.
    filtered.resize(count);
    return true;
}


bool AudioPubicFunc::preProcessEnergyMap(AicAlgorithmCalcInfo &result, AudioPicture *picture)
{
    // No keys beyond the common two are needed, so the callback just agrees. The picture is used
    // directly and must not be null.
    return runImaging(result, picture->pcmInfo(), picture->algorithmVersion(), false, [](void *) { return true; });
}

float AudioPubicFunc::effectiveLowerLimit(AudioPicture *picture, float limit)
{
    if (!picture)
        return limit;
    const AudioPicture::AcousticModeSettings band = picture->acousticModeSettings();
    // In 64 bits: a file's band limits are any 32-bit values, and their difference is not.
    const std::int64_t lower = band.lowerFrequency;
    const std::int64_t centre = lower + (std::int64_t(band.upperFrequency) - lower) / 2;
    // The low-band shift is fixed: with limits 20000 and 60000 the centre is 40000, and a limit of
    // 35 becomes 5.
    if (centre <= 45000)
        return limit - 30;
    const std::shared_ptr<AicAlgorithmCalcInfo> current = picture->algorithmCalcInfo();
    const float maximum = current ? current->maxDb : picture->fileMaxLevel();
    // Keeps the distance to the maximum: with a file maximum of 60 and a current one of 55, a
    // limit of 50 becomes 45. Without a current result both maxima are the same and the limit
    // comes back unchanged, apart from rounding.
    return maximum - (picture->fileMaxLevel() - limit);
}

bool AudioPubicFunc::aboveSensitivity(AudioPicture *picture)
{
    if (!picture)
        return false;
    std::map<int, int> thresholds = picture->sensitivityMap();
    // The map is a local copy, so the entry that the lookup adds for an unknown level stays out of
    // the picture. Such a level gets threshold 0 and needs a maximum of at least 30; threshold 15
    // needs at least 15.
    const int threshold = thresholds[picture->sensitivityLevel()];
    return float(40 - threshold) <= picture->fileMaxLevel() + 10;
}

std::pair<float, float> AudioPubicFunc::displayRange(AudioPicture *picture, float lowerLimit)
{
    const std::shared_ptr<AicAlgorithmCalcInfo> current = picture ? picture->algorithmCalcInfo() : nullptr;
    if (!current)
        return {0.0f, 0.0f};
    // The small step puts the top just above the maximum. Around 60 dB neighbouring floats are
    // about 0.000004 apart, so the step survives the rounding back to float.
    const float top = float(double(current->maxDb) + 1e-5);
    const float fileMaximum = picture->fileMaxLevel();
    const AudioImgCfg edits = picture->curImgCfg();
    float x = lowerLimit;
    if (x < fileMaximum - 20)
        x = fileMaximum - 20;
    else if (edits.lowerLimitChanged && edits.lowerLimit > fileMaximum)
        x = fileMaximum;
    const float e = effectiveLowerLimit(picture, x);
    // The lower end stays between top - 20 and top. Take a centre above 45000, a file maximum of
    // 60 and a current one of 55: a request of 50 gives about {55.00001, 45}. A request of 30 is
    // first raised to 40, then moved to 35, and ends at about 35.00001.
    return {top, e < top - 20 ? top - 20 : (e > top ? top : e)};
}

EnergyMapRequest AudioPubicFunc::energyMapRequest(AudioPicture *picture, float lowerLimit)
{
    EnergyMapRequest request;
    const std::shared_ptr<AicAlgorithmCalcInfo> current = picture ? picture->algorithmCalcInfo() : nullptr;
    // The request returned here has no recording set, which runRequestedImaging takes as nothing
    // to run.
    if (!current)
        return request;
    request.recording = picture->pcmInfo();
    request.algorithmVersion = picture->algorithmVersion();
    // The limits span the full 20 dB below the current maximum, whatever lower limit was asked
    // for; only the range follows the request.
    request.limits[0] = float(double(current->maxDb) + 1e-5);
    request.limits[1] = current->maxDb - 20;
    const std::pair<float, float> shown = displayRange(picture, lowerLimit);
    request.range[0] = shown.first;
    request.range[1] = shown.second;
    request.aboveSensitivity = aboveSensitivity(picture);
    return request;
}

namespace {

bool runRequestedImaging(AicAlgorithmCalcInfo &result, const EnergyMapRequest &request)
{
    if (!request.recording)
        return false;
    const std::int32_t postProcessing = 0;
    // The callback captures by reference, which works because runImaging calls it before
    // returning, while request and postProcessing still exist.
    return runImaging(result, request.recording, request.algorithmVersion, true, [&](void *handle) {
        return setImagingKey(handle, TLV_DCACCAM_SET_DB_LIMITS, request.limits, "set eng db max failed. \n")
               && setImagingKey(handle, TLV_DCACCAM_SET_DB_RANGE, request.range, "set eng db min failed. \n")
               && setImagingKey(handle, TLV_DCACCAM_SET_MAP_POSTPROC, &postProcessing,
                                "set map postproc flag failed. \n");
    });
}

} // namespace

bool AudioPubicFunc::processEnergyMap(AicAlgorithmCalcInfo &result, AudioPicture *picture, float lowerLimit)
{
    // Returns the engine's map as it is, without the blanking that runEnergyMap applies below the
    // sensitivity.
    return runRequestedImaging(result, energyMapRequest(picture, lowerLimit));
}

bool AudioPubicFunc::runEnergyMap(const EnergyMapRequest &request, AicAlgorithmCalcInfo &fresh)
{
    if (!runRequestedImaging(fresh, request))
        return false;
    // Blanking comes after the run and overwrites the values in place, so the map keeps its size.
    // The spectrum and levels in fresh are left alone.
    if (!request.aboveSensitivity) {
        std::fill(fresh.energyMap->begin(), fresh.energyMap->end(), std::uint8_t(0));
        fresh.maxColumnFraction = 0;
        fresh.maxRowFraction = 0;
        fresh.found = 0;
    }
    return true;
}

void AudioPubicFunc::applyEnergyMap(AudioPicture *picture, const EnergyMapRequest &request,
                                    const AicAlgorithmCalcInfo &fresh)
{
    // Changed in place, so that every holder of the current result sees the new map.
    const std::shared_ptr<AicAlgorithmCalcInfo> current = picture->algorithmCalcInfo();
    if (!current)
        return;
    // Replaces the pointer, not the bytes, so anyone holding the former map vector keeps its old
    // content. The new vector is shared with fresh.
    current->energyMap = fresh.energyMap;
    current->maxColumnFraction = fresh.maxColumnFraction;
    current->maxRowFraction = fresh.maxRowFraction;
    current->found = fresh.found;
    picture->setAlgorithmCalcInfo(*current);
    // Stored so that recalcEnergyMap can recognise a request this map answers and skip the engine.
    picture->keepEnergyMapRequest(request);
}

bool AudioPubicFunc::recalcEnergyMap(AudioPicture *picture, float lowerLimit)
{
    const EnergyMapRequest request = energyMapRequest(picture, lowerLimit);
    if (picture && picture->energyMapAnswers(request))
        return true;
    AicAlgorithmCalcInfo fresh;
    // A null picture, or one without a result, yields a request without a recording and stops
    // here, so applyEnergyMap is not reached with a null picture.
    if (!runEnergyMap(request, fresh))
        return false;
    applyEnergyMap(picture, request, fresh);
    return true;
}

} // namespace Orlune
