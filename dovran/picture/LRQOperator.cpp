/*
 * Runs the leak-rate engine over one older recording and averages its answers. run drives a fixed
 * order: createEngine sizes, allocates and creates the engine, loadModel gives it the model file,
 * configure sets its band and level table, and then the slices are processed one by one. The
 * outcome stays in members, so the getters are meant to be read after run has returned true.
 * Engine calls overwrite m_status as they go.
 */
#include "dovran/picture/LRQOperator.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/GasLeakingPCM.h"
#include "dovran/picture/ModelFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Orlune {

namespace {

constexpr int kMaxLevels = 20;

// The allocation's own address sits in the 8 bytes before the base, and free needs that address,
// not the base. Clearing the base makes a second call do nothing.
void freeBlock(TLV_LRQ_MEM_DESC &desc)
{
    if (!desc.base)
        return;
    void *allocation;
    std::memcpy(&allocation, static_cast<std::uint8_t *>(desc.base) - 8, sizeof allocation);
    std::free(allocation);
    desc.base = nullptr;
}

} // namespace

LRQOperator::LRQOperator(const QString &modelFolder, QObject *parent)
    : QObject(parent)
    , m_modelFolder(modelFolder.isEmpty() ? QCoreApplication::applicationDirPath() : modelFolder)
{
}

LRQOperator::~LRQOperator()
{
    // Descriptors without a block have a null base and are skipped, so this also holds when
    // createEngine was never reached.
    for (TLV_LRQ_MEM_DESC &desc : m_memory.desc)
        freeBlock(desc);
}

QString LRQOperator::modelFileName(std::int32_t leakType)
{
    switch (leakType) {
    case AudioPicture::LeakThreaded:
        return QStringLiteral("./LRQModel/threaded_model_x64.bin");
    case AudioPicture::LeakQc:
        return QStringLiteral("./LRQModel/qc_model_x64.bin");
    default:
        return QStringLiteral("./LRQModel/orifice_model_x64.bin");
    }
}

std::uint8_t LRQOperator::engineLeakType(std::int32_t leakType)
{
    switch (leakType) {
    case AudioPicture::LeakThreaded:
        return 1;
    case AudioPicture::LeakQc:
        return 2;
    default:
        return 0;
    }
}

float LRQOperator::processingDistance(float distance)
{
    if (distance < 0.3f)
        return 0.3f;
    if (distance > 150.0f)
        return 150.0f;
    // For example, 1.26 m becomes 12.6, then 13, then 1.3 m.
    return std::round(distance * 10.0f) / 10.0f;
}

float LRQOperator::processingPressure(double pressure)
{
    if (pressure < 5.0)
        return 5.0f;
    if (pressure > 2000.0)
        return 2000.0f;
    return float(std::round(pressure * 10.0) / 10.0);
}

bool LRQOperator::loadModel(std::int32_t leakType)
{
    QByteArray blob;
    const ModelFile::Outcome read =
        ModelFile::read(m_modelFolder + QLatin1Char('/') + modelFileName(leakType), modelFileLimit, blob);
    // A file that is too large passes this test so that a missing engine is reported first. Other
    // read failures return with m_status unchanged.
    if (read != ModelFile::Read && read != ModelFile::TooLarge)
        return false;
    if (!m_handle) {
        m_status = TLV_LRQ_ERR_NULL;
        return false;
    }
    if (read == ModelFile::TooLarge) {
        m_status = modelTooLarge;
        return false;
    }
    m_status = TLV_LRQ_LoadModel(m_handle, reinterpret_cast<const std::uint8_t *>(blob.constData()),
                                 std::int32_t(blob.size()));
    return m_status == TLV_LRQ_OK;
}

bool LRQOperator::createEngine()
{
    // Sizing and creation take the same length, because the blocks are sized for it.
    const std::int32_t length = frameLength;
    m_status = TLV_LRQ_GetMemSize(&length, &m_memory);
    if (m_status == TLV_LRQ_OK)
        m_status = TLV_LRQ_AllocMem(&m_memory);
    if (m_status == TLV_LRQ_OK)
        m_status = TLV_LRQ_Create(&length, &m_memory, &m_handle);
    return m_status == TLV_LRQ_OK;
}

bool LRQOperator::configure(const AudioPicture &picture)
{
    const GasLeakingPCM &recording = *picture.gasLeakingPCM();
    // The handle is used directly as a pointer to the engine's parameter block, so it must be
    // valid here. The fields get starting values first; the key calls below then pass the
    // recording's own band.
    auto *block = static_cast<TLV_LRQ_PARAM_BLOCK *>(m_handle);
    block->band_limit = 1;
    block->reserved_key = 0;
    block->band_low_khz = 20;
    block->band_high_khz = 60;
    std::fill(std::begin(block->level_gains), std::end(block->level_gains), 1.0f);

    TLV_LRQ_KEY_LIST keys{};
    keys.count = 3;
    keys.pairs[0] = {TLV_LRQ_KEY_RESERVED, 0};
    keys.pairs[1] = {TLV_LRQ_KEY_BAND_LOW, recording.values[0]};
    keys.pairs[2] = {TLV_LRQ_KEY_BAND_HIGH, recording.values[1]};
    m_status = TLV_LRQ_SetParamList(m_handle, &keys);
    if (m_status != TLV_LRQ_OK)
        return false;
    const TLV_LRQ_KEY_VALUE bandLimit{TLV_LRQ_KEY_BAND_LIMIT, recording.flags[1]};
    m_status = TLV_LRQ_SetParam(m_handle, &bandLimit);
    if (m_status != TLV_LRQ_OK)
        return false;

    TLV_LRQ_LEVEL_PARAM levels{};
    m_status = TLV_LRQ_GetDefaultLevelParam(m_handle, &levels);
    if (m_status != TLV_LRQ_OK)
        return false;
    const std::vector<AudioPicture::CalibrationEntry> table = picture.calibrationTable();
    // Zeroes the structure from reserved to its end; whatever lies before that member keeps the
    // engine's defaults.
    std::memset(levels.reserved, 0, sizeof levels - offsetof(TLV_LRQ_LEVEL_PARAM, reserved));
    // A table longer than the engine's 20 levels wraps its count byte or exceeds the count limit:
    // the engine refuses it.
    levels.count = std::uint8_t(table.size() > 255 ? 255 : table.size());
    // A bound is the upper edge of its level, hence the shift by one; edges[0] is not written by
    // this loop. Entries (10, 2) and (50, 3) give edges[1] = 10, gains[0] = 2, edges[2] = 50,
    // gains[1] = 3. The cap keeps the writes within the level arrays.
    for (std::size_t i = 0; i < std::min<std::size_t>(table.size(), kMaxLevels); ++i) {
        levels.edges[i + 1] = table[i].bound;
        levels.gains[i] = table[i].ratio;
    }
    m_status = TLV_LRQ_SetLevelParam(m_handle, &levels);
    return m_status == TLV_LRQ_OK;
}

bool LRQOperator::run(const AudioPicture &picture)
{
    const std::shared_ptr<GasLeakingPCM> recording = picture.gasLeakingPCM();
    // These checks carry the later steps: configure dereferences the recording untested, the copy
    // below reads 23 x 8192 = 188416 bytes, and the slice pointer advances by sliceSamples while
    // the engine is told values[2].
    if (!recording || !recording->pcm || recording->pcm->size() < std::size_t(sliceCount) * sliceBytes
        || recording->values[2] != std::uint32_t(sliceSamples))
        return false;
    // The order matters: loadModel and configure both need the handle that createEngine sets.
    if (!createEngine() || !loadModel(picture.leakType()) || !configure(picture))
        return false;

    // The engine reads 16-bit words: the slices go through an aligned copy of the bytes.
    std::vector<std::int16_t> samples(std::size_t(sliceCount) * sliceSamples);
    std::memcpy(samples.data(), recording->pcm->data(), samples.size() * sizeof(std::int16_t));
    m_param = TLV_LRQ_PROC_PARAM{};
    m_param.leak_type = engineLeakType(picture.leakType());
    m_param.distance = processingDistance(picture.distance());
    m_param.pressure = processingPressure(picture.pressure());

    float rateSum = 0;
    float gainedSum = 0;
    int processed = 0;
    for (int slice = 0; slice < sliceCount; ++slice) {
        m_input = TLV_LRQ_PROC_INPUT{12, std::int32_t(recording->values[2]), std::int32_t(recording->values[3]),
                                     std::int32_t(recording->values[4]), samples.data() + slice * sliceSamples, {}};
        m_status = TLV_LRQ_Process(m_handle, &m_param, &m_input, &m_output, &m_detail, &m_detailSize);
        // A failed slice is left out of both the sums and the divisor: with 20 of 23 processed,
        // the sums are divided by 20. If the last slice fails, status holds its error although run
        // returns true.
        if (m_status != TLV_LRQ_OK)
            continue;
        rateSum += m_output.frame_rate;
        gainedSum += m_output.frame_rate_gain;
        m_lastLevel = m_output.frame_level;
        ++processed;
    }
    if (processed == 0)
        return false;
    // The averages replace the last slice's figures in m_output, which is where the getters read
    // them.
    m_output.frame_rate = rateSum / float(processed);
    m_output.frame_rate_gain = gainedSum / float(processed);
    return true;
}

} // namespace Orlune
