#include "dovran/picture/AudioPicture.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/picture/GasLeakingOperator.h"
#include "dovran/picture/GasLossFormula.h"

#include <cmath>

namespace Orlune {

bool AudioPicture::calcLeakRateByModel()
{
    if (!m_offlineCap || !m_offlineCap->has(AudioOfflineCap::LeakModelPcmValid))
        return true;
    GasLeakModelResult result;
    {
        GasLeakingOperator leakModel;
        if (!leakModel.calc(*this, result))
            return false;
    }
    // A rate no 32-bit integer holds is no measurement.
    if (!(std::fabs(result.first) < 2147483648.0) || !std::isfinite(result.modelLeakRate))
        return false;
    AicGasLeakParam &record = gasLeakRecord();
    record.leakRate = std::int32_t(result.first);
    record.modelLeakRate = result.modelLeakRate;
    setGasLeakParam(record);
    return calcLeakLevel();
}

bool AudioPicture::recalcGasLoss()
{
    // A model that cannot run (no model files, a recording it refuses) keeps the rate in force, and
    // the loss still follows that rate: a loss left from before, or none at all, would disagree with
    // the rate that the dock and the report show.
    const bool modelRan = calcLeakRateByModel();
    if (m_customParameters && !m_gasLeakParam)
        return false;
    const InternationalSetting settings;
    if (m_gasMode == GasCompressedAir) {
        if (m_customParameters)
            applyLossParams(m_gasLeakParam->electricPrice, m_gasLeakParam->systemPowerRatio);
        else
            applyLossParams(settings.electricPrice(), settings.systemPowerRatio());
    } else {
        const double price = m_customParameters ? m_gasLeakParam->gasPrice : settings.gasPrice();
        applyGasPrice(GasLossFormula::pricePerLitre(price, settings.leakingUnit()));
    }
    return calcLeakLevel() && modelRan;
}

} // namespace Orlune
