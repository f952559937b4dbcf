#pragma once

#include "dovran/picture/PictureLoadFailure.h"

#include "dovran/base/text/FrequencyBandText.h"

#include "dovran/picture/AicAlgorithmCalcInfo.h"
#include "dovran/picture/AicGasLeakParam.h"
#include "dovran/picture/AicPartialDischargeResult.h"
#include "dovran/picture/AicPcmInfo.h"
#include "dovran/picture/AudioImgCfg.h"
#include "dovran/picture/AudioOfflineCap.h"
#include "dovran/picture/AudioRemarkInfo.h"
#include "dovran/picture/EnergyMapRequest.h"
#include "dovran/picture/GasLeakingPCM.h"
#include "dovran/picture/PRPDInfo.h"
#include "dovran/picture/PictureComposition.h"
#include "dovran/picture/TextRemarkInfo.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Orlune {

class PictureFileBlocks;

// One acoustic picture file in memory. The larger blocks are shared records: a reader that needs a
// consistent block takes a copy of the pointer; every setter stores a new shared copy, so such a
// copy keeps what it had. Nothing here is locked but the display image made on first use: a picture
// is built on the import thread and used on the GUI thread after it has been handed to the manager.
class AudioPicture : public QObject
{
    Q_OBJECT
public:
    // The display settings that the camera stored.
    struct FileDisplayConfig
    {
        std::uint8_t gray = 0;
        std::int32_t palette = 0; // a PaletteId
        std::uint8_t opacity = 0; // percent
        std::uint8_t cutFlag = 0;
        float cutScale = 1.0f;
        std::int32_t displayWidth = 664;
        std::int32_t displayHeight = 480;
        std::uint8_t regionMode = 0; // 0 the whole image, 1 the imaging region
        // The imaging region in per mille of the display size.
        std::int32_t regionLeft = 0;
        std::int32_t regionTop = 0;
        std::int32_t regionWidth = 0;
        std::int32_t regionHeight = 0;
    };

    struct AcousticModeSettings
    {
        bool fullBand = false;
        std::int32_t frequencyClass = 0;
        std::int32_t upperFrequency = 0; // Hz, the band of the picture's detection mode
        std::int32_t lowerFrequency = 0;
    };

    struct CalibrationEntry
    {
        std::int32_t bound = 0;
        float ratio = 0;
        bool operator==(const CalibrationEntry &other) const { return bound == other.bound && ratio == other.ratio; }
    };

    // Kinds of leak for the leak-rate models, and gas modes.
    enum LeakType { LeakThreaded = 0, LeakQc = 1, LeakOrifice = 2, LeakNone = 3 };
    enum GasMode { GasCanned = 0, GasCompressedAir = 1, GasNone = 2 };

    // Capture time of a picture without a readable EXIF date.
    static constexpr std::uint64_t noCaptureTime = 4294967295u;

    explicit AudioPicture(QObject *parent = nullptr);
    ~AudioPicture() override;

    // Files above this size are refused.
    static constexpr std::int64_t maxFileSize = std::int64_t(1) << 30;

    // Reads the picture's file (filePath), splits it and converts every block. False leaves the
    // picture partly filled: the caller destroys it.
    bool load();
    // The same from the file's bytes (length of them at data, which need not outlive the call):
    // Damaged when the blocks do not split, CannotImage when the recording does not image.
    PictureLoadFailure loadFrom(const char *data, std::int64_t length);

    QString id() const { return m_id; }
    // A fresh id: the text form of a new UUID, braces kept and dashes removed (34 characters).
    void assignNewId();
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    QString name() const { return m_name; }
    std::int32_t fileSize() const { return m_fileSize; }
    std::uint64_t captureTime() const { return m_captureTime; }
    std::uint64_t modificationTime() const { return m_modificationTime; }
    std::int32_t acousticImageWidth() const { return m_acousticWidth; }
    std::int32_t acousticImageHeight() const { return m_acousticHeight; }

    // The file's own composed image, decoded from its JPEG at each call (about a millisecond, any
    // thread): the picture keeps the compressed bytes, a small part of the decoded image's memory.
    QImage acousticImage() const;
    // The file's acoustic JPEG as read; empty when the file had none.
    QByteArray acousticJpeg() const { return m_acousticJpeg; }
    // The size of the file's visible JPEG decoded; the decoded image itself is not kept (only the
    // display image made from it is read afterwards).
    QSize originalVisibleSize() const;
    // The visible image cut and scaled to the display size. Both are made from the kept visible
    // JPEG at the first call of either (a few milliseconds, any thread), not by the load: an
    // import of hundreds of pictures, of which a few are looked at, would spend most of its time
    // and memory on them.
    QImage visibleImage() const;
    // What the two visible images are made of, and, after makeVisibleImages, the images themselves.
    struct VisibleImages
    {
        std::shared_ptr<const PictureFileBlocks> blocks;
        FileDisplayConfig config;
        QSize size;
        QImage display;
    };
    // The inputs of the visible images while they are not made yet (blocks null otherwise), so that
    // another thread can make them and the picture adopt them: a batch of pictures looked at for the
    // first time decodes and scales on every core instead of the GUI thread.
    VisibleImages visibleImagesToMake() const;
    // Makes both images from their inputs; any thread.
    static void makeVisibleImages(VisibleImages &images);
    // Keeps images made from this picture's current file while the picture has none of its own;
    // images of another file (the picture loaded again since) are ignored.
    void adoptVisibleImages(const VisibleImages &images);

    std::int32_t detectMode() const { return m_detectMode; }
    std::int8_t sensitivityLevel() const { return m_sensitivityLevel; }
    std::map<int, int> sensitivityMap() const { return m_sensitivityMap; }
    float distance() const { return m_distance; }
    double pressure() const { return m_pressure; }
    // Gas-leak inputs that the analysis dock edits: metres, kPa, a LeakType, the model-rate switch.
    void setDistance(float metres) { m_distance = metres; }
    void setPressure(double kPa) { m_pressure = kPa; }
    void setLeakType(std::int32_t type) { m_leakType = type; }
    void setModelRateSwitch(bool on) { m_modelRateSwitch = on; }
    QString serialNumber() const { return m_serialNumber; }
    QString deviceName() const { return m_deviceName; }
    QString algorithmVersion() const { return m_algorithmVersion; }
    std::uint8_t resultValid() const { return m_resultValid; }
    float fileMaxLevel() const { return m_fileMaxLevel; }
    float fileLowerLimit() const { return m_fileLowerLimit; }
    FileDisplayConfig fileDisplayConfig() const { return m_fileDisplayConfig; }
    QString versionText() const { return m_versionText; }
    std::int32_t versionValue(int index) const { return m_versionValues[index]; }

    // Whether what a save writes (remarks, annotation, display and analysis inputs, the picture's
    // own prices) differs from what the last load or successful save of this picture held.
    bool hasUnsavedEdits() const;
    void markEditsSaved();
    bool reloadPending() const { return m_reloadPending; }
    void setReloadPending(bool pending) { m_reloadPending = pending; }
    std::int32_t leakType() const { return m_leakType; }
    std::int32_t gasMode() const { return m_gasMode; }
    void setGasMode(std::int32_t mode) { m_gasMode = mode; }
    QString annotationTemplateJson() const { return m_annotationJson; }
    void setAnnotationTemplateJson(const QString &json) { m_annotationJson = json; }
    std::vector<double> leakLevelTable() const { return m_leakLevelTable; }
    bool modelRateSwitch() const { return m_modelRateSwitch; }
    std::vector<CalibrationEntry> calibrationTable() const { return m_calibrationTable; }
    bool customParameters() const { return m_customParameters; }
    void setCustomParameters(bool on) { m_customParameters = on; }
    AcousticModeSettings acousticModeSettings() const { return m_acousticMode; }
    // The band of the acoustic mode settings: first the upper, second the lower bound (Hz).
    FrequencyBandRecord frequencyBand() const;
    bool leakModelVersionNewer() const { return m_leakModelVersionNewer; }
    // What the camera file says; pictures built in memory set them here.
    void setCalibrationTable(const std::vector<CalibrationEntry> &table) { m_calibrationTable = table; }
    void setLeakModelVersionNewer(bool newer) { m_leakModelVersionNewer = newer; }

    std::shared_ptr<AicPcmInfo> pcmInfo() const { return m_pcmInfo; }
    std::shared_ptr<TextRemarkInfo> textRemarkInfo() const { return m_textRemark; }
    std::shared_ptr<AudioRemarkInfo> audioRemarkInfo() const { return m_audioRemark; }
    std::shared_ptr<PRPDInfo> prpdInfo() const { return m_prpdInfo; }
    std::shared_ptr<AicAlgorithmCalcInfo> algorithmCalcInfo() const { return m_calcInfo; }
    AudioImgCfg curImgCfg() const { return m_imgCfg; }
    // Stores display edits without announcing them (the note dock's remark text goes this way).
    void setCurImgCfg(const AudioImgCfg &cfg) { m_imgCfg = cfg; }
    std::shared_ptr<AicPartialDischargeResult> partialDischargeResult() const { return m_dischargeResult; }
    std::shared_ptr<AicGasLeakParam> gasLeakParam() const { return m_gasLeakParam; }
    std::shared_ptr<AudioOfflineCap> offlineCap() const { return m_offlineCap; }
    std::shared_ptr<GasLeakingPCM> gasLeakingPCM() const { return m_gasLeakingPcm; }
    // What a save copies from the file the picture was loaded from; null for a picture built in
    // memory, whose save reads its file.
    std::shared_ptr<const PictureFileBlocks> fileBlocks() const { return m_fileBlocks; }
    // The last composition of the picture for a save (AudioImageCreator::composeImage keeps it).
    const PictureComposition &composition() const { return m_composition; }
    void setComposition(PictureComposition composition) { m_composition = std::move(composition); }

    void setPcmInfo(const AicPcmInfo &info);
    void setTextRemarkInfo(const TextRemarkInfo &info);
    void setAudioRemarkInfo(const AudioRemarkInfo &info);
    void setPrpdInfo(const PRPDInfo &info);
    void setAlgorithmCalcInfo(const AicAlgorithmCalcInfo &info);
    // Keeps the imaging request that made the current energy map (AudioPubicFunc::applyEnergyMap).
    void keepEnergyMapRequest(const EnergyMapRequest &request);
    // True while the current energy map is the one the kept request made and the request is equal
    // to it: the imaging asked again would make the same map, which therefore serves.
    bool energyMapAnswers(const EnergyMapRequest &request) const;
    void setPartialDischargeResult(const AicPartialDischargeResult &result);
    void setGasLeakParam(const AicGasLeakParam &param);
    void setOfflineCap(const AudioOfflineCap &cap);
    void setGasLeakingPCM(const GasLeakingPCM &pcm);
    void setLeakLevelTable(const std::vector<double> &table);

    // Chooses the price in use of the display configuration: type 0 the settings' "GasPrice",
    // type 1 the price stored in the file, any other type 0.
    void setGasPriceControlType(int type);

    // R, the leak rate of every formula and of every display (sccm): the model leak rate when the
    // picture carries leak-model data and its model-rate switch is set, else the integer leak
    // rate; 0 without a gas-leak record.
    double leakRate() const;
    // Gas-leak quantities from R. Each result is written into the
    // gas-leak record, which is then stored again as a fresh copy. All answer true.
    bool applyGasPrice(double pricePerLitre);
    bool applyLossParams(double electricityPrice, double systemPowerRatio);
    bool calcLeakLevel();
    bool updateLeakLevel(qint64 amount);

    // The leak models on the picture's leak-model recording (GUI thread). Without leak-model PCM
    // with a valid result it answers true and changes nothing. Otherwise a successful model run
    // stores the truncated raw rate as the integer leak rate and the model leak rate, then the
    // level, and answers true; a failed run (no sound-event model for a newer recording, missing
    // model file, unusable recording, no slice processed) answers false and changes nothing.
    bool calcLeakRateByModel();
    // calcLeakRateByModel, then money, CO2 and level from the rate in force with the picture's own
    // prices (custom parameters) or the settings. A failed model run leaves the rates as they were,
    // the loss still follows them, and the answer is false; custom parameters without a gas-leak
    // record answer false and change nothing.
    bool recalcGasLoss();

    // One leak-model run apart from the picture, so that the models of many pictures can run on
    // the worker pool while the GUI thread stays free: leakModelRun copies what the models read
    // (GUI thread), runLeakModel runs them on that copy (any thread), and recalcGasLoss(run) then
    // does what recalcGasLoss() does with that outcome (GUI thread); when the picture's model
    // inputs changed since the copy, it runs the models again itself.
    struct LeakModelRun
    {
        std::shared_ptr<const AudioPicture> inputs; // null: the picture has no usable recording
        bool ran = false;
        double first = 0;         // sccm, as GasLeakModelResult
        double modelLeakRate = 0; // sccm
    };
    LeakModelRun leakModelRun() const;
    static void runLeakModel(LeakModelRun &run);
    bool recalcGasLoss(const LeakModelRun &run);

    // The picture's own prices when it uses custom parameters and has a gas-leak record, else the
    // "international" settings.
    double gasPrice() const;
    double electricPrice() const;
    double systemPowerRatio() const;

    // The loss formula of the "compressedAirFormula" setting, reading the settings at every call.
    static double calcMoneyLoss(double rate, double electricityPrice, double systemPowerRatio);
    static double calcCO2Loss(double rate, double systemPowerRatio);

private:
    // The gas-leak record, created when the picture has none yet.
    AicGasLeakParam &gasLeakRecord();
    // Stores the rates of a run that ran, then the level; false for a run that did not.
    bool applyLeakModel(const LeakModelRun &run);
    bool sameLeakModelInputs(const AudioPicture &other) const;

    friend class AudioPictureManager;
    friend class AudioPictureLoader;
    friend class AudioPubicFunc;

    QByteArray editsKey() const;

    QString m_id;
    QString m_filePath;
    QByteArray m_savedEdits;
    QString m_name;
    std::int32_t m_fileSize = 0;
    std::uint64_t m_captureTime = noCaptureTime;
    std::int32_t m_acousticWidth = 0;
    std::int32_t m_acousticHeight = 0;
    std::uint64_t m_modificationTime = 0;
    QByteArray m_acousticJpeg;
    // Made from m_fileBlocks when first asked for; m_visibleMade tells, all three under the mutex.
    void makeVisibleImages() const;
    mutable std::mutex m_visibleMutex;
    mutable bool m_visibleMade = false;
    mutable QSize m_visibleSize;
    mutable QImage m_displayVisibleImage;
    PictureComposition m_composition;
    EnergyMapRequest m_mapRequest;
    std::shared_ptr<const std::vector<std::uint8_t>> m_requestedMap; // the map m_mapRequest made
    std::int32_t m_detectMode = 0;
    std::int8_t m_sensitivityLevel = 0;
    std::map<int, int> m_sensitivityMap;
    float m_distance = 1.0f;
    double m_pressure = 100.0;
    QString m_serialNumber;
    QString m_deviceName;
    QString m_algorithmVersion;
    std::uint8_t m_resultValid = 0;
    float m_fileMaxLevel = 0;
    float m_fileLowerLimit = 0;
    std::shared_ptr<AicPcmInfo> m_pcmInfo;
    std::shared_ptr<TextRemarkInfo> m_textRemark;
    std::shared_ptr<AudioRemarkInfo> m_audioRemark;
    FileDisplayConfig m_fileDisplayConfig;
    QString m_versionText;
    std::int32_t m_versionValues[2] = {0, 0};
    std::shared_ptr<PRPDInfo> m_prpdInfo;
    std::shared_ptr<AicAlgorithmCalcInfo> m_calcInfo;
    AudioImgCfg m_imgCfg;
    std::shared_ptr<AicPartialDischargeResult> m_dischargeResult;
    std::shared_ptr<AicGasLeakParam> m_gasLeakParam;
    std::shared_ptr<AudioOfflineCap> m_offlineCap;
    bool m_reloadPending = false;
    std::int32_t m_leakType = LeakNone;
    std::int32_t m_gasMode = GasNone;
    QString m_annotationJson;
    std::vector<double> m_leakLevelTable;
    bool m_modelRateSwitch = false;
    std::vector<CalibrationEntry> m_calibrationTable;
    std::shared_ptr<GasLeakingPCM> m_gasLeakingPcm;
    std::shared_ptr<const PictureFileBlocks> m_fileBlocks;
    bool m_customParameters = false;
    AcousticModeSettings m_acousticMode;
    bool m_leakModelVersionNewer = true;
};

} // namespace Orlune
