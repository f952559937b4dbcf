#pragma once

#include "dovran/picture/AudioPicture.h"
#include "engines/sed/tlv_sed.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <vector>

namespace Orlune {

struct GasLeakingPCM;

// What one leak-model run yields; the caller zeroes it first.
struct GasLeakModelResult
{
    double first = 0;         // sccm: the sound-event raw rate, or the averaged per-frame rate
    double modelLeakRate = 0; // sccm: the calibrated or gained rate
    std::int32_t level = 0;   // 0..4, leak-rate path only
};

// Chooses the leak model of a picture: the sound-event engine for leak-model recordings newer
// than "V1.2.2", the leak-rate engine (LRQOperator) for older ones. Created for one calculation.
// The sound-event model is process-wide: loadModel at start-up, releaseModel at shutdown, both on
// the GUI thread; runs on it may come from any thread.
class GasLeakingOperator : public QObject
{
    Q_OBJECT
public:
    using CalibrationTable = std::vector<AudioPicture::CalibrationEntry>;

    explicit GasLeakingOperator(QObject *parent = nullptr);

    // A sound-event model file must be smaller than this: the token stream of the largest network
    // the engine runs, with room to spare, and far below what a device put in its place yields.
    static constexpr qint64 modelFileLimit = qint64(64) << 20;

    // Loads the sound-event model file at path (whole, into blocks of its own). True at once when
    // a model is loaded already; false when the file cannot be read, is no regular file, is
    // empty or at least modelFileLimit bytes, or the engine refuses it, which leaves no model, so
    // that a later call tries again. On a refusal, cause (when given) says why, for the log.
    static bool loadModel(const QByteArray &path, QByteArray *cause = nullptr);
    static bool modelLoaded();
    // Ends the model's use and frees its blocks; afterwards no model is loaded.
    static void releaseModel();

    // The folder whose "./LRQModel/" holds the leak-rate model files; empty (the default): the
    // executable's folder.
    static void setLeakRateModelFolder(const QString &folder);

    // The leak rate of one picture into result. False when no sound-event model is loaded for a
    // newer recording, when an engine step fails or the recording does not fit the model path.
    bool calc(const AudioPicture &picture, GasLeakModelResult &result);

    // One sound-event run on the leak-model recording at distance metres: raw is the first score.
    // The recording's PCM byte count (its third parameter) must lie within its PCM bytes and the
    // one block of 192,000 32-bit samples; a shorter recording is zero-padded.
    static bool runModel(const GasLeakingPCM &recording, float distance, float &raw);

    // out = ratio x raw of the first entry whose range [previous bound, bound) holds raw, else of
    // the last entry. False, out untouched, for an empty table.
    static bool applyCalibration(double &out, double raw, const CalibrationTable &table);

    // Blocks for every sized descriptor of the table, 128-byte aligned, zeroed. 0, or -1 for a
    // sized descriptor whose attribute is not 15 or whose block cannot be had; then nothing stays
    // allocated. freeEngineMemory frees what it allocated (in descriptor order, stopping at the
    // first sized descriptor whose attribute is not 15).
    static int allocEngineMemory(TLV_SED_MEM_TAB &table);
    static void freeEngineMemory(TLV_SED_MEM_TAB &table);

    // The exact byte count one sound-event run takes.
    static constexpr int blockSamples = kRecordingSampleRate;
    static constexpr int blockBytes = blockSamples * 4;
};

} // namespace Orlune
