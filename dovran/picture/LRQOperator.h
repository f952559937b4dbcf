#pragma once

#include "engines/leakrate/tlv_lrq.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace Orlune {

class AudioPicture;

// The leak-rate quantification engine on an older leak-model recording: 23 slices of 4,096 16-bit
// samples (the first 188,416 PCM bytes) through an engine of frame length 8,192 with the model
// file of the picture's leak type, averaged. Created for one calculation on one thread; it owns
// its engine and frees it when destroyed.
class LRQOperator : public QObject
{
    Q_OBJECT
public:
    static constexpr int frameLength = 8192;
    static constexpr int sliceCount = 23;
    static constexpr int sliceSamples = 4096;
    static constexpr int sliceBytes = 2 * sliceSamples;
    // A model file must be smaller than this.
    static constexpr qint64 modelFileLimit = 40001;
    // The status of a model file at or above the limit.
    static constexpr std::int32_t modelTooLarge = -702;

    // Model files are read from modelFolder + "/" + "./LRQModel/<name>"; the default is the
    // executable's folder.
    explicit LRQOperator(const QString &modelFolder = QString(), QObject *parent = nullptr);
    ~LRQOperator() override;

    // The model file of a picture leak type: threaded (0), qc (1), orifice (2 and any other).
    static QString modelFileName(std::int32_t leakType);
    // Engine leak type of a picture leak type: threaded 1, qc 2, anything else 0.
    static std::uint8_t engineLeakType(std::int32_t leakType);
    // The distance (metres) and pressure the engine is given: clamped to 0.3..150 and 5..2000,
    // else rounded to one decimal (distance half away from zero in single precision).
    static float processingDistance(float distance);
    static float processingPressure(double pressure);

    // Loads the leak type's model file into the engine. False when the file cannot be read, is no
    // regular file, is empty or at least modelFileLimit bytes (of which none is read), there is
    // no engine, or the engine refuses it.
    bool loadModel(std::int32_t leakType);
    // The whole run. False at the first failing engine step or model load, when the recording is
    // shorter than 23 slices or its slice sample count is not 4,096, when the calibration table
    // is empty or longer than 20, and when no slice is processed.
    bool run(const AudioPicture &picture);

    // After a successful run: the averages of the per-frame rate and gained rate (sccm) of the
    // processed slices, and the level of the last processed one.
    float averageRate() const { return m_output.frame_rate; }
    float averageGainedRate() const { return m_output.frame_rate_gain; }
    std::int32_t lastLevel() const { return m_lastLevel; }
    // Status of the last engine call or model load (TLV_LRQ_OK, an engine code, modelTooLarge).
    std::int32_t status() const { return m_status; }

private:
    bool createEngine();
    bool configure(const AudioPicture &picture);

    QString m_modelFolder;
    TLV_LRQ_MEM_TAB m_memory{};
    void *m_handle = nullptr;
    std::int32_t m_status = TLV_LRQ_OK;
    TLV_LRQ_PROC_INPUT m_input{};
    TLV_LRQ_PROC_PARAM m_param{};
    TLV_LRQ_OUTPUT m_output{};
    const TLV_LRQ_RESULT *m_detail = nullptr;
    std::int32_t m_detailSize = 0;
    std::int32_t m_lastLevel = 0;
};

} // namespace Orlune
