/*
 * Fills a unit form from the stored settings and, on a separate call, writes the distance choice
 * back and announces it. Filling only reads the settings, so a dialog that is dismissed without
 * that call changes nothing.
 */
#include "dovran/mainframe/DialogUnit.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "ui_DialogUnit.h"

namespace Orlune {

DialogUnit::DialogUnit(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
    , m_form(new Ui::DialogUnit)
{
    m_form->setupUi(GetSetUpUiWidget());
    setFixedSize(420, 220);
    SetTitle(tr("FromTheUnittJoCGSKnIx"));
    SetConfirmBtnText(tr("ConfirmEBjopEoo"));
    SetCancelBtnText(tr("UndoMerge"));
    fillTemperatureUnits();
    m_form->SetDistanceLabel->hide();
    m_form->SetTempCombo->hide();
    fillDistanceUnits();
}

// Defined here because the unique_ptr needs the complete Ui::DialogUnit, which the header only
// declares.
DialogUnit::~DialogUnit() = default;

void DialogUnit::fillTemperatureUnits()
{
    const QStringList items{tr("CIquFpdCl"), tr("KelvinKIVkWAcJKgFbyePT"), tr("DegreesFahrenheitlIhrczCprZa")};
    m_form->SetTempCombo->addItems(items);
    const int stored = InternationalSetting().tempUnit();
    // Maps the stored value to the item order above; anything but Celsius or Kelvin selects the
    // third item.
    const int index = stored == InternationalSetting::TempCelsius ? 0
        : stored == InternationalSetting::TempKelvin                ? 1
                                                                     : 2;
    m_form->SetTempCombo->setCurrentText(items.at(index));
}

void DialogUnit::fillDistanceUnits()
{
    m_form->SetDistanceCombo->addItems({tr("meterName"), tr("feetName")});
    const bool metre = InternationalSetting().lengthUnit() == InternationalSetting::LengthMetre;
    const QString wanted = metre ? tr("M") + QStringLiteral(" (m)") : tr("Feet") + QStringLiteral(" (ft)");
    m_form->SetDistanceCombo->setCurrentText(wanted);
}

void DialogUnit::storeChosenDistanceUnit()
{
    InternationalSetting setting;
    const int previous = setting.lengthUnit();
    int chosen = m_form->SetDistanceCombo->currentIndex();
    // The item index serves as the setting's value, so the combo's order must match the
    // enumeration. An empty selection is -1 and becomes metre.
    if (chosen != InternationalSetting::LengthMetre && chosen != InternationalSetting::LengthFoot)
        chosen = InternationalSetting::LengthMetre;
    if (chosen == previous)
        return;
    // Written before the signal, so a directly connected receiver that reads the setting finds the
    // new unit.
    setting.setValue(SettingKeys::kLengthUnit, chosen);
    Q_EMIT TServer::instance->signalDistanceUnitChanged(
        static_cast<InternationalSetting::MetricSystemEnum>(previous),
        static_cast<InternationalSetting::MetricSystemEnum>(chosen));
}

} // namespace Orlune
