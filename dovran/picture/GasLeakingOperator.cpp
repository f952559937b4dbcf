/*
 * Estimates a leak rate from a picture's recording with one of two engines. The sound-event route
 * keeps one model, its memory table and its handle in state shared by the whole process; a run
 * builds a short-lived engine on that model, configures it, feeds it one block and destroys it.
 * The other route hands the picture to an LRQOperator. calc picks the route, and a sound-event
 * rate also passes through the calibration table. loadModel has to succeed before a sound-event
 * run, and releaseModel has to wait until no run uses the model.
 */
#include "dovran/picture/GasLeakingOperator.h"

#include "dovran/picture/EngineMemory.h"
#include "dovran/picture/GasLeakingPCM.h"
#include "dovran/picture/LRQOperator.h"
#include "dovran/picture/ModelFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace Orlune {

namespace {

constexpr std::size_t kFront = 8; // the allocation's own address, kept in front of the block
// Room for the stored address plus the worst-case padding of TLV_SED_ALIGNMENT - 1 bytes, so the
// aligned block fits wherever malloc starts.
constexpr std::size_t kSlack = TLV_SED_ALIGNMENT + kFront;

void *modelHandle = nullptr;
TLV_SED_MEM_TAB modelMemory{};
QString leakRateModelFolder;

// Sizing and creating an engine write the model's shared network figures.
std::mutex engineCreation;

// The base is an aligned address inside the allocation, which free would not accept, so malloc's
// own pointer is read back from just before it.
void *allocationOf(const TLV_SED_MEM_DESC &desc)
{
    void *allocation;
    std::memcpy(&allocation, static_cast<const std::uint8_t *>(desc.base) - kFront, sizeof allocation);
    return allocation;
}

// The key value for a distance: metres x 10, rounded half away from zero in single precision;
// a value no integer holds becomes -1, which the engine refuses.
std::int32_t distanceKey(float distance)
{
    // For example, 1.25 m gives 12.5, which rounds to 13.
    const float tenths = std::round(distance * 10.0f);
    // The upper test is >= because the float nearest to the largest 32-bit integer is 2147483648,
    // already out of range; casting such a value would be undefined.
    if (!std::isfinite(tenths) || tenths < -2147483648.0f || tenths >= 2147483648.0f)
        return -1;
    return std::int32_t(tenths);
}

// A sound-event engine on the loaded model, released and freed on every exit.
class SedEngine
{
public:
    SedEngine() = default;
    // A copy would release the same handle and free the same blocks a second time.
    SedEngine(const SedEngine &) = delete;
    SedEngine &operator=(const SedEngine &) = delete;
    ~SedEngine()
    {
        // The engine is released while the blocks it was created on still exist; freeing them
        // first would leave it on dead memory.
        if (m_handle)
            TLV_SED_Release(m_handle);
        GasLeakingOperator::freeEngineMemory(m_memory);
    }

    bool create(const TLV_SED_CREATE_PARAM &param)
    {
        const std::lock_guard<std::mutex> lock(engineCreation);
        // Short-circuiting keeps the order: sizes fill the table, blocks are allocated from it,
        // the engine is created on them. After a failure the destructor cleans up.
        return TLV_SED_GetMemSize(&param, &m_memory) == TLV_SED_OK
            && GasLeakingOperator::allocEngineMemory(m_memory) == 0
            && TLV_SED_Create(&param, &m_memory, &m_handle) == TLV_SED_OK;
    }
    void *handle() const { return m_handle; }

private:
    TLV_SED_MEM_TAB m_memory{};
    void *m_handle = nullptr;
};

} // namespace

GasLeakingOperator::GasLeakingOperator(QObject *parent)
    : QObject(parent)
{
}

int GasLeakingOperator::allocEngineMemory(TLV_SED_MEM_TAB &table)
{
    // All bases are cleared before the first allocation, so that a failure half way does not make
    // freeEngineMemory follow a stale pointer.
    for (TLV_SED_MEM_DESC &desc : table.desc) {
        desc.base = nullptr;
        desc.reserved1 = 0;
    }
    for (TLV_SED_MEM_DESC &desc : table.desc) {
        if (desc.size == 0)
            continue;
        // The size test keeps size + kSlack from wrapping round to a tiny allocation.
        void *allocation = desc.attribute == TLV_SED_ATTRIBUTE && desc.size <= SIZE_MAX - kSlack
            ? std::malloc(std::size_t(desc.size) + kSlack)
            : nullptr;
        if (!allocation) {
            freeEngineMemory(table);
            return -1;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(allocation) + kFront;
        // Rounds up to the next multiple of the alignment. With 128 and an allocation at 1008,
        // start is 1016 and base 1024, and the address 1008 is stored at 1016.
        const std::uintptr_t base = (start + TLV_SED_ALIGNMENT - 1) / TLV_SED_ALIGNMENT * TLV_SED_ALIGNMENT;
        std::memcpy(reinterpret_cast<void *>(base - kFront), &allocation, sizeof allocation);
        desc.base = reinterpret_cast<void *>(base);
        std::memset(desc.base, 0, std::size_t(desc.size));
    }
    return 0;
}

void GasLeakingOperator::freeEngineMemory(TLV_SED_MEM_TAB &table)
{
    for (TLV_SED_MEM_DESC &desc : table.desc) {
        if (!desc.base && desc.reserved1 == 0)
            continue;
        if (desc.attribute != TLV_SED_ATTRIBUTE)
            return;
        if (desc.base)
            std::free(allocationOf(desc));
        // A cleared base keeps a second call from freeing the block again.
        desc.base = nullptr;
    }
}

bool GasLeakingOperator::loadModel(const QByteArray &path, QByteArray *cause)
{
    // A model already loaded is kept, whatever path this call names.
    if (modelHandle)
        return true;
    QByteArray image;
    const ModelFile::Outcome read = ModelFile::read(QFile::decodeName(path), modelFileLimit, image);
    if (read != ModelFile::Read) {
        if (cause)
            *cause = ModelFile::cause(read);
        return false;
    }
    TLV_SED_MODEL_PARAM param{};
    param.model_count = 1;
    param.attribute = TLV_SED_ATTRIBUTE;
    param.length = std::uint32_t(image.size());
    param.image = reinterpret_cast<const std::uint8_t *>(image.constData());
    void *handle = nullptr;
    std::uint64_t resultSize = 0;
    // status stays OK when allocEngineMemory fails, which is how the failure branch tells missing
    // memory from a refusal by the engine.
    std::int32_t status = TLV_SED_GetModelMemSize(&param, &modelMemory);
    const bool placed = status == TLV_SED_OK && allocEngineMemory(modelMemory) == 0;
    // The result size itself is not used; the query is a last check, and a failing status rejects
    // the model.
    if (placed && (status = TLV_SED_CreateModel(&param, &modelMemory, &handle)) == TLV_SED_OK)
        status = TLV_SED_GetResultSize(handle, &resultSize);
    if (!placed || status != TLV_SED_OK) {
        freeEngineMemory(modelMemory);
        modelMemory = TLV_SED_MEM_TAB{};
        if (cause && status == TLV_SED_OK)
            *cause = "no memory for the model";
        else if (cause)
            *cause = QByteArray("refused by the sound-event engine, status 0x") + QByteArray::number(quint32(status), 16)
                + ": a damaged or cut model file";
        return false;
    }
    // Set last, so modelLoaded turns true just for a model that passed every step.
    modelHandle = handle;
    return true;
}

bool GasLeakingOperator::modelLoaded()
{
    return modelHandle != nullptr;
}

void GasLeakingOperator::releaseModel()
{
    // If the engine refuses the release, blocks and handle are kept, since the model may still use
    // them, and modelLoaded stays true.
    if (TLV_SED_Release(modelHandle) != TLV_SED_OK)
        return;
    freeEngineMemory(modelMemory);
    modelMemory = TLV_SED_MEM_TAB{};
    modelHandle = nullptr;
}

void GasLeakingOperator::setLeakRateModelFolder(const QString &folder)
{
    leakRateModelFolder = folder;
}

bool GasLeakingOperator::runModel(const GasLeakingPCM &recording, float distance, float &raw)
{
    const std::int32_t bytes = recording.params[2];
    const std::size_t available = recording.pcm ? recording.pcm->size() : 0;
    // The sign is tested before the cast, which would turn a negative count into a huge one. A
    // missing PCM buffer counts as 0 bytes, so it passes with a byte count of 0 and runs as
    // silence.
    if (!modelHandle || bytes < 0 || std::size_t(bytes) > std::min<std::size_t>(available, blockBytes))
        return false;
    EngineMemory samples(blockBytes, TLV_SED_ALIGNMENT);
    if (!samples.base())
        return false;
    std::memset(samples.base(), 0, blockBytes);
    if (bytes > 0)
        std::memcpy(samples.base(), recording.pcm->data(), std::size_t(bytes));

    TLV_SED_CREATE_PARAM create{};
    create.channels = 1;
    // Sample rate and samples per call are the same number, so the single call covers one second
    // of sound.
    create.sample_rate = blockSamples;
    create.bits = 32;
    create.samples_per_call = blockSamples;
    create.model = modelHandle;
    SedEngine engine;
    if (!engine.create(create))
        return false;

    TLV_SED_KEY_LIST keys{};
    keys.count = 3;
    keys.pairs[0] = {TLV_SED_KEY_AVG_BLOCKS, std::int32_t(recording.values[5])};
    keys.pairs[1] = {TLV_SED_KEY_SCORE_THRESHOLD, std::int32_t(recording.values[6])};
    keys.pairs[2] = {TLV_SED_KEY_DISTANCE, distanceKey(distance)};
    if (TLV_SED_SetConfig(engine.handle(), TLV_SED_CMD_SET_KEY_LIST, &keys, sizeof keys) != TLV_SED_OK)
        return false;

    TLV_SED_PROC_INPUT input{};
    input.samples = samples.base();
    input.count = blockSamples;
    TLV_SED_PROC_OUTPUT output{};
    // An OK status is not enough: the score pointer and count are checked before the first score
    // is read.
    if (TLV_SED_Process(engine.handle(), &input, sizeof input, &output, sizeof output) != TLV_SED_OK
        || !output.scores || output.score_count < 1)
        return false;
    raw = output.scores[0];
    // raw is already written here, so a failed reset returns false with raw filled in.
    return TLV_SED_SetConfig(engine.handle(), TLV_SED_CMD_RESET, &keys, sizeof keys) == TLV_SED_OK;
}

// Each entry's lower limit is the bound before it, so the bounds have to ascend. With (bound 10,
// ratio 2) and (bound 50, ratio 3), raw 10 falls in the second range and gives 30, while raw 80
// lies past both and gives 240 by the last ratio.
bool GasLeakingOperator::applyCalibration(double &out, double raw, const CalibrationTable &table)
{
    if (table.empty())
        return false;
    double lower = 0;
    for (const AudioPicture::CalibrationEntry &entry : table) {
        const double bound = double(entry.bound);
        if (lower <= raw && raw < bound) {
            out = double(entry.ratio) * raw;
            return true;
        }
        lower = bound;
    }
    out = double(table.back().ratio) * raw;
    return true;
}

bool GasLeakingOperator::calc(const AudioPicture &picture, GasLeakModelResult &result)
{
    const std::shared_ptr<GasLeakingPCM> recording = picture.gasLeakingPCM();
    if (!recording)
        return false;
    if (picture.leakModelVersionNewer()) {
        float raw = 0;
        const bool ran = runModel(*recording, picture.distance(), raw);
        // Written even when the run failed, so the result counts only if calc returns true. An
        // empty table leaves modelLeakRate as the caller set it.
        result.first = double(raw);
        applyCalibration(result.modelLeakRate, result.first, picture.calibrationTable());
        return ran;
    }
    LRQOperator quantification(leakRateModelFolder);
    if (!quantification.run(picture))
        return false;
    result.first = double(quantification.averageRate());
    result.modelLeakRate = double(quantification.averageGainedRate());
    result.level = quantification.lastLevel();
    return true;
}

} // namespace Orlune
