/*
 * Runs the leak models on a copy of a picture's inputs and brings the outcome into its gas-leak
 * record. The copy is taken first, the models then read only that copy, and the rates and level
 * are stored last. This lets the middle step run on another thread; recalcGasLoss afterwards
 * checks that the picture still has the inputs of the copy.
 */
#include "dovran/picture/AudioPicture.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/picture/GasLeakingOperator.h"
#include "dovran/picture/GasLossFormula.h"

#include <cmath>

namespace Orlune {

bool AudioPicture::calcLeakRateByModel()
{
    LeakModelRun run = leakModelRun();
    runLeakModel(run);
    return applyLeakModel(run);
}

AudioPicture::LeakModelRun AudioPicture::leakModelRun() const
{
    LeakModelRun run;
    if (!m_offlineCap || !m_offlineCap->has(AudioOfflineCap::LeakModelPcmValid))
        return run;
    // These fields and those in sameLeakModelInputs must stay the same set: an input missing there
    // would let an outdated result be applied.
    auto inputs = std::make_shared<AudioPicture>();
    inputs->m_offlineCap = m_offlineCap;
    inputs->m_gasLeakingPcm = m_gasLeakingPcm;
    inputs->m_leakModelVersionNewer = m_leakModelVersionNewer;
    inputs->m_calibrationTable = m_calibrationTable;
    inputs->m_leakType = m_leakType;
    inputs->m_distance = m_distance;
    inputs->m_pressure = m_pressure;
    run.inputs = std::move(inputs);
    return run;
}

void AudioPicture::runLeakModel(LeakModelRun &run)
{
    if (!run.inputs)
        return;
    GasLeakModelResult result;
    {
        GasLeakingOperator leakModel;
        run.ran = leakModel.calc(*run.inputs, result);
    }
    run.first = result.first;
    run.modelLeakRate = result.modelLeakRate;
}

bool AudioPicture::sameLeakModelInputs(const AudioPicture &other) const
{
    // The shared records are compared by pointer, the calibration table by content. An equal
    // record stored again thus counts as a change, which costs one more model run.
    return m_offlineCap == other.m_offlineCap && m_gasLeakingPcm == other.m_gasLeakingPcm
        && m_leakModelVersionNewer == other.m_leakModelVersionNewer && m_calibrationTable == other.m_calibrationTable
        && m_leakType == other.m_leakType && m_distance == other.m_distance && m_pressure == other.m_pressure;
}

bool AudioPicture::applyLeakModel(const LeakModelRun &run)
{
    if (!run.inputs)
        return true;
    // A rate no 32-bit integer holds is no measurement.
    if (!run.ran || !(std::fabs(run.first) < 2147483648.0) || !std::isfinite(run.modelLeakRate))
        return false;
    AicGasLeakParam &record = gasLeakRecord();
    record.leakRate = std::int32_t(run.first);
    record.modelLeakRate = run.modelLeakRate;
    setGasLeakParam(record);
    // The level is read from the stored rates, so it comes after them.
    return calcLeakLevel();
}

bool AudioPicture::recalcGasLoss()
{
    LeakModelRun run = leakModelRun();
    runLeakModel(run);
    return recalcGasLoss(run);
}

bool AudioPicture::recalcGasLoss(const LeakModelRun &run)
{
    const LeakModelRun now = leakModelRun();
    // Two missing recordings also match; if only one side has inputs, the run is outdated and the
    // models run again here.
    const bool current = !now.inputs ? !run.inputs : run.inputs && now.inputs->sameLeakModelInputs(*run.inputs);
    // A model that cannot run (no model files, a recording it refuses) keeps the rate in force, and
    // the loss still follows that rate: a loss left from before, or none at all, would disagree with
    // the rate that the dock and the report show.
    const bool modelRan = current ? applyLeakModel(run) : calcLeakRateByModel();
    // Checked after the model step because a successful run creates the record.
    if (m_customParameters && !m_gasLeakParam)
        return false;
    const InternationalSetting settings;
    // Compressed air sets both cost and CO2 from the electricity price; every other mode sets the
    // cost alone from the gas price.
    if (m_gasMode == GasCompressedAir) {
        if (m_customParameters)
            applyLossParams(m_gasLeakParam->electricPrice, m_gasLeakParam->systemPowerRatio);
        else
            applyLossParams(settings.electricPrice(), settings.systemPowerRatio());
    } else {
        const double price = m_customParameters ? m_gasLeakParam->gasPrice : settings.gasPrice();
        applyGasPrice(GasLossFormula::pricePerLitre(price, settings.leakingUnit()));
    }
    // The level comes first in the condition so that it is updated even when the model failed.
    return calcLeakLevel() && modelRan;
}

} // namespace Orlune
