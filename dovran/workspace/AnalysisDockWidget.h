#pragma once

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/units/UnitsSystem.h"

#include <QString>
#include <QWidget>

#include <memory>

class AudioParameterDoubleValidator;
class QLabel;
class QLineEdit;

namespace Ui {
class AnalysisDockWidget;
}

namespace Orlune {

class AudioPicture;

// The analysis page of the analysis window's dock: how the current picture was taken, then its
// partial-discharge results or its gas-leak inputs and results. The user's gas-leak edits are
// written into the picture (found by id in the picture manager at every use) and its loss is
// recomputed at once; GasLeakInputs computes, this page shows. Showing a gas-leak picture runs its
// leak-rate model and recomputes its loss, as a batch report does, so both show the same figures;
// the inputs are rounded for display only and stored only when the user changes them. GUI thread
// only.
class AnalysisDockWidget : public QWidget
{
    Q_OBJECT
public:
    AnalysisDockWidget();
    ~AnalysisDockWidget() override;

    // Shows a picture; null is ignored.
    void updateAnalysisInfo(AudioPicture *picture);

Q_SIGNALS:
    void signalCloseDock();

public Q_SLOTS:
    void onDistanceUnitChanged(InternationalSetting::MetricSystemEnum previous = {},
                               InternationalSetting::MetricSystemEnum current = {});
    void onPressureUnitChanged();
    void onLeakingStasticsUnitChanged(UnitsSystem::LeakingUnit previous = {}, UnitsSystem::LeakingUnit current = {});
    void onCurrencyUnitChanged(InternationalSetting::CurrencySymbolEnum previous = {},
                               InternationalSetting::CurrencySymbolEnum current = {});
    void onLeakingDurationUnitChanged(UnitsSystem::TimeUnits previous = {}, UnitsSystem::TimeUnits current = {});
    void onGlobalFormulaChanged();
    void onGlobalParameterChanged();
    void onGlobalLevelDefinitionChanged();
    void onDistanceEditButtonClicked();
    void onDistanceHasBeenEdited();
    void onPressureEditButtonClicked();
    void onPressureHasBeenEdited();
    void onLeakingTypeComboBoxIndexChanged(int index);
    void onCorrectionFactorSwitherTriggered(bool isChecked);
    void onCannedGasModeChoosed(bool isChecked);
    void onCompressedAirGasModeChoosed(bool isChecked);
    void onGlobalParameterChoosed(bool isChecked);
    void onCustomedParameterChoosed(bool isChecked);
    void onCustomGasPriceChanged(QString qstrNewValue);
    void onCustomElectricPriceChanged(QString qstrNewValue);
    void onCustomSystemPowerRatioChanged(QString qstrNewValue);
    void onLeakingStaticsTipButtonClicked();
    void onLossMoneyTipButtonClicked();
    void onCustomGasPriceEditingFinished();
    void onCustomElectricPriceEditingFinished();
    void onCustomSystemPowerRatioEditingFinished();

private:
    void connectControls();
    void connectSettingsSignals();
    void addNotes();
    AudioPicture *picture() const;
    void applyModeVisibility(int mode);
    void fillGeneral(const AudioPicture &picture);
    void fillPartialDischarge(const AudioPicture &picture);
    void updateGasLeakInfo(AudioPicture *picture);
    // Recomputes cost and CO2 from the picture's own inputs and price source; with runModel the
    // leak-rate model runs first on the edited inputs, and the panel's note says when it could not
    // run (the stored rate is then the one shown).
    void recalculateLoss(bool runModel = false);
    void refreshResults();
    void refreshLoss();
    void updateLeakRateText();
    void updateLossMoneyText();
    void updateCarbonDioxideText();
    void showCarbonDioxideRow(bool shown);
    void updateParameterVisibility(bool custom);
    void showParameterChoice(const AudioPicture &picture);
    // The unit labels and the accepted ranges of the edits, by the units of the settings.
    void setEditUnits();
    // Opens or closes a distance or pressure edit in place of its value; true when it closed.
    static bool toggleEditing(bool &editing, QLineEdit *edit, QWidget *shownValue);
    void resetPriceValidators();

    std::unique_ptr<Ui::AnalysisDockWidget> m_ui;
    QLabel *m_modelNote = nullptr;
    QLabel *m_costNote = nullptr;
    QLabel *m_carbonDioxideNote = nullptr;
    AudioParameterDoubleValidator *m_distanceValidator = nullptr;
    AudioParameterDoubleValidator *m_pressureValidator = nullptr;
    QString m_pictureId;
    // The exact prices the page put into the price edits: typed back as shown, they are kept exact.
    struct
    {
        double gasPrice = 0;
        double electricPrice = 0;
        double systemPowerRatio = 0;
    } m_filledPrices;
    bool m_distanceEditable = false;
    bool m_distanceEditing = false;
    bool m_pressureEditable = false;
    bool m_pressureEditing = false;
    bool m_pressureShown = false;
    bool m_compressedAir = false;
    bool m_customParameters = false;
};

} // namespace Orlune
