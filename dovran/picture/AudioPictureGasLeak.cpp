/*
 * Derives the cost, CO2 and level of a gas leak from the rate in force and writes them into the
 * picture's gas-leak record. The loss and level functions all start from leakRate, so new rates
 * have to be stored before they are called. Prices come from the record when custom parameters are
 * on and a record exists, otherwise from the settings.
 */
#include "dovran/picture/AudioPicture.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/picture/GasLossFormula.h"

#include <cmath>
#include <limits>

namespace Orlune {

namespace {

GasLossSettings currentGasLossSettings()
{
    const InternationalSetting s;
    GasLossSettings g;
    g.formula = s.compressedAirFormula();
    g.runningTime = s.runningTime();
    g.calcPeriod = s.calcPeriod();
    g.co2Factor = s.carbonDioxideDischarge();
    g.electricPrice = s.electricPrice();
    g.powerConsumption = s.powerConsumption();
    g.compressorDelivery = s.airCompressorsDisc();
    g.leakingUnit = s.leakingUnit();
    g.compressorPressure = s.airCompressorsPressure();
    g.pressureUnit = s.pressureUnit();
    g.motorEfficiency = s.airCompressorMotor();
    return g;
}

// Truncation toward zero that stays defined for rates outside the 64-bit range.
qint64 truncatedAmount(double rate)
{
    // NaN would pass both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(rate))
        return 0;
    // The limit lies a little under 2^63, about 9.223e18, so what reaches the cast fits. In range,
    // 3.7 gives 3 and -3.7 gives -3.
    if (rate >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (rate <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(rate);
}

} // namespace

void AudioPicture::setGasPriceControlType(int type)
{
    // The price is copied now; a later change of the setting or of the stored price shows only
    // after another call.
    m_imgCfg.priceTypeChanged = 1;
    m_imgCfg.gasPriceControlType = type;
    m_imgCfg.priceInUseChanged = 1;
    switch (type) {
    case 0:
        m_imgCfg.priceInUse = InternationalSetting().gasPrice();
        break;
    case 1:
        m_imgCfg.priceInUse = m_imgCfg.storedPrice;
        break;
    default:
        m_imgCfg.priceInUse = 0;
        break;
    }
}

// The reference is into the current record. Storing a new one with setGasLeakParam may destroy it,
// so do not use the reference after that.
AicGasLeakParam &AudioPicture::gasLeakRecord()
{
    if (!m_gasLeakParam)
        m_gasLeakParam = std::make_shared<AicGasLeakParam>();
    return *m_gasLeakParam;
}

double AudioPicture::leakRate() const
{
    if (!m_gasLeakParam)
        return 0;
    const bool modelData = m_offlineCap && m_offlineCap->has(AudioOfflineCap::LeakModelPcmValid);
    // With an integer rate of 12 and a model rate of 12.7, the answer is 12.7 only when both
    // conditions hold, else 12.
    return modelData && m_modelRateSwitch ? m_gasLeakParam->modelLeakRate : double(m_gasLeakParam->leakRate);
}

bool AudioPicture::applyGasPrice(double pricePerLitre)
{
    AicGasLeakParam &record = gasLeakRecord();
    // Dividing by 1000 turns cubic centimetres into litres, so the cost is per minute: 500 sccm at
    // 0.02 per litre gives 500 * 0.02 / 1000 = 0.01. The CO2 value stays as it was.
    record.cost = leakRate() * pricePerLitre / 1000;
    setGasLeakParam(record);
    return true;
}

bool AudioPicture::applyLossParams(double electricityPrice, double systemPowerRatio)
{
    AicGasLeakParam &record = gasLeakRecord();
    const double rate = leakRate();
    record.cost = calcMoneyLoss(rate, electricityPrice, systemPowerRatio);
    record.co2 = calcCO2Loss(rate, systemPowerRatio);
    setGasLeakParam(record);
    return true;
}

bool AudioPicture::calcLeakLevel()
{
    // The fraction is cut before the level is looked up, so 12.9 ranks as 12. Without a record the
    // rate is 0, and the update creates a record with the level for 0.
    return updateLeakLevel(truncatedAmount(leakRate()));
}

bool AudioPicture::updateLeakLevel(qint64 amount)
{
    gasLeakRecord().leakLevel = std::uint8_t(leakLevelOf(amount));
    return true;
}

double AudioPicture::gasPrice() const
{
    // Custom parameters without a record fall back to the settings here, whereas recalcGasLoss
    // answers false in that case.
    return m_customParameters && m_gasLeakParam ? m_gasLeakParam->gasPrice : InternationalSetting().gasPrice();
}

double AudioPicture::electricPrice() const
{
    return m_customParameters && m_gasLeakParam ? m_gasLeakParam->electricPrice
                                                : InternationalSetting().electricPrice();
}

double AudioPicture::systemPowerRatio() const
{
    return m_customParameters && m_gasLeakParam ? m_gasLeakParam->systemPowerRatio
                                                : InternationalSetting().systemPowerRatio();
}

double AudioPicture::calcMoneyLoss(double rate, double electricityPrice, double systemPowerRatio)
{
    return GasLossFormula::moneyLoss(currentGasLossSettings(), rate, electricityPrice, systemPowerRatio);
}

double AudioPicture::calcCO2Loss(double rate, double systemPowerRatio)
{
    return GasLossFormula::co2Loss(currentGasLossSettings(), rate, systemPowerRatio);
}

} // namespace Orlune
