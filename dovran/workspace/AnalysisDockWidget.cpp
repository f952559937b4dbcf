#include "dovran/workspace/AnalysisDockWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/DetectMode.h"
#include "dovran/workspace/AnalysisUnits.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"
#include "dovran/workspace/KeyColumnAlignment.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/CToolTip.h"
#include "ui_AnalysisDockWidget.h"

#include <QLabel>
#include <QLocale>

namespace Orlune {
namespace {

QString numberText(double value, int decimals)
{
    return AudioPubicFunc::numberText(value, decimals);
}

double readNumber(const QString &text)
{
    return QLocale().toDouble(text);
}

void setIcon(QPushButton *button, const char *file, int size)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/") + QLatin1String(file), QSize(size, size));
    button->setIcon(icon);
    button->setIconSize(QSize(size, size));
}

AudioParameterDoubleValidator *priceValidator(int decimals, QObject *parent)
{
    auto *validator = new AudioParameterDoubleValidator(0, 9999999, decimals, parent);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale());
    return validator;
}

// An explanation shown under the button that asked for it.
void showTip(QWidget *button, const QString &text)
{
    Zorvik::CToolTip::showText(button->mapToGlobal(QPoint(0, button->height())), text, button);
}

bool carriesLeakModelData(const AudioPicture &picture)
{
    const auto blocks = picture.offlineCap();
    return blocks && blocks->has(AudioOfflineCap::LeakModelPcmValid);
}

bool carriesGasLeakPressure(const AudioPicture &picture)
{
    const auto blocks = picture.offlineCap();
    return blocks && blocks->has(AudioOfflineCap::LeakModelPcm);
}

} // namespace

AnalysisDockWidget::AnalysisDockWidget()
    : m_ui(std::make_unique<Ui::AnalysisDockWidget>())
{
    initWorkspaceResources();
    m_ui->setupUi(this);
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.leakingTypeValueComboBox->clear();
    ui.leakingTypeValueComboBox->addItems({QCoreApplication::translate("AnalysisDockWidget", "SnailInterfaceName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "Fast-forwardPortsName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "MetalPipesName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "otherName")});

    connect(ui.closeButton, &QPushButton::clicked, this, &AnalysisDockWidget::signalCloseDock);
    connect(ui.gasLeakingDistanceEditButton, &QPushButton::clicked, this,
            &AnalysisDockWidget::onDistanceEditButtonClicked);
    connect(ui.pressureEditButton, &QPushButton::clicked, this, &AnalysisDockWidget::onPressureEditButtonClicked);
    connect(ui.gasLeakingDistanceLineEdit, &Zorvik::CLineEdit::SignalFousOut, this,
            &AnalysisDockWidget::onDistanceHasBeenEdited);
    connect(ui.pressureLineEdit, &Zorvik::CLineEdit::SignalFousOut, this, &AnalysisDockWidget::onPressureHasBeenEdited);
    // Enter ends the edit as the edit button does: the value is taken and the field closes.
    connect(ui.gasLeakingDistanceLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_distanceEditing)
            onDistanceEditButtonClicked();
    });
    connect(ui.pressureLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_pressureEditing)
            onPressureEditButtonClicked();
    });
    connect(ui.leakingTypeValueComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AnalysisDockWidget::onLeakingTypeComboBoxIndexChanged);
    connect(ui.correctionFactorSwitcher, &QAbstractButton::clicked, this,
            &AnalysisDockWidget::onCorrectionFactorSwitherTriggered);
    connect(ui.globalParameterRadioButton, &QRadioButton::toggled, this, &AnalysisDockWidget::onGlobalParameterChoosed);
    connect(ui.customParameterRadioButton, &QRadioButton::toggled, this,
            &AnalysisDockWidget::onCustomedParameterChoosed);
    connect(ui.cannedGasRadioButton, &QRadioButton::toggled, this, &AnalysisDockWidget::onCannedGasModeChoosed);
    connect(ui.compressedGasRadioButton, &QRadioButton::toggled, this,
            &AnalysisDockWidget::onCompressedAirGasModeChoosed);
    connect(ui.gasPriceValueLineEdit, &QLineEdit::textChanged, this, &AnalysisDockWidget::onCustomGasPriceChanged);
    connect(ui.electricPriceValueLineEdit, &QLineEdit::textChanged, this,
            &AnalysisDockWidget::onCustomElectricPriceChanged);
    connect(ui.systemPowerRatioValueLineEdit, &QLineEdit::textChanged, this,
            &AnalysisDockWidget::onCustomSystemPowerRatioChanged);
    connect(ui.gasPriceValueLineEdit, &Zorvik::CLineEdit::SignalFousOut, this,
            &AnalysisDockWidget::onCustomGasPriceEditingFinished);
    connect(ui.electricPriceValueLineEdit, &Zorvik::CLineEdit::SignalFousOut, this,
            &AnalysisDockWidget::onCustomElectricPriceEditingFinished);
    connect(ui.systemPowerRatioValueLineEdit, &Zorvik::CLineEdit::SignalFousOut, this,
            &AnalysisDockWidget::onCustomSystemPowerRatioEditingFinished);
    connect(ui.leakingStaticsTipButton, &QPushButton::clicked, this,
            &AnalysisDockWidget::onLeakingStaticsTipButtonClicked);
    connect(ui.lossMoneyTipButton, &QPushButton::clicked, this, &AnalysisDockWidget::onLossMoneyTipButtonClicked);
    if (TServer *server = TServer::instance) {
        connect(server, &TServer::signalCurrencySymbolChanged, this, &AnalysisDockWidget::onCurrencyUnitChanged);
        connect(server, &TServer::signalDistanceUnitChanged, this, &AnalysisDockWidget::onDistanceUnitChanged);
        connect(server, &TServer::signalPressureUnitChanged, this, &AnalysisDockWidget::onPressureUnitChanged);
        connect(server, &TServer::signalLeakingUnitChanged, this, &AnalysisDockWidget::onLeakingStasticsUnitChanged);
        connect(server, &TServer::signalCalcPeriodChanged, this, &AnalysisDockWidget::onLeakingDurationUnitChanged);
        connect(server, &TServer::signalGlobalFormulaChanged, this, &AnalysisDockWidget::onGlobalFormulaChanged);
        connect(server, &TServer::signalGlobalParameterChanged, this, &AnalysisDockWidget::onGlobalParameterChanged);
        connect(server, &TServer::signalGlobalLevelDefinitionChanged, this,
                &AnalysisDockWidget::onGlobalLevelDefinitionChanged);
    }

    ui.correctionFactorLabel->hide();
    ui.correctionFactorSwitcher->hide();
    m_modelNote = new QLabel(tr("ModelNotAvailableMsg"), ui.gasLeakingAnalysisResultSubWidget);
    m_modelNote->setObjectName(QStringLiteral("modelNotAvailableLabel"));
    m_modelNote->setWordWrap(true);
    ui.gridLayout_2->addWidget(m_modelNote, 3, 1);
    m_modelNote->hide();
    // The picture file has no place for a picture's own prices nor for the choice to use them.
    auto *ownPricesNote = new QLabel(tr("OwnPricesNotStoredMsg"), ui.customParameterWidget);
    ownPricesNote->setObjectName(QStringLiteral("ownPricesNotStoredLabel"));
    ownPricesNote->setWordWrap(true);
    ui.gridLayout_5->addWidget(ownPricesNote, 3, 0, 1, 2);
    setIcon(ui.closeButton, "window_close.svg", 30);
    setIcon(ui.gasLeakingDistanceEditButton, "common_edit.svg", 30);
    setIcon(ui.pressureEditButton, "common_edit.svg", 30);
    setIcon(ui.leakingStaticsTipButton, "common_info.svg", 20);
    setIcon(ui.lossMoneyTipButton, "common_info.svg", 20);
    ui.correctionFactorSwitcher->setChecked(false);
    ui.gasLeakingDistanceLineEdit->setEnabled(false);
    ui.pressureLineEdit->setEnabled(false);
    ui.gasLeakingDistanceLineEdit->setValidator(new QDoubleValidator(0.3, 150, 1, this));
    ui.pressureLineEdit->setValidator(new QDoubleValidator(5, 2000, 1, this));
    ui.systemPowerRatioValueLineEdit->setValidator(priceValidator(4, this));
    resetPriceValidators();
    setEditLabels();
    // The price choice's own grid lines up with the grid around it.
    ui.gridLayout_6->setContentsMargins(0, 0, 0, 0);
    ui.gridLayout_6->setHorizontalSpacing(ui.gridLayout_4->horizontalSpacing());
    alignKeyColumns({{ui.gridLayout, 0}, {ui.gridLayout_4, 1}, {ui.gridLayout_6, 0}, {ui.gridLayout_2, 0},
                     {ui.gridLayout_3, 0}});
    applyModeVisibility(DetectModePartialDischarge);
}

AnalysisDockWidget::~AnalysisDockWidget() = default;

AudioPicture *AnalysisDockWidget::picture() const
{
    const AudioPictureManager *manager = AudioPictureManager::find();
    return manager && !m_pictureId.isEmpty() ? manager->picture(m_pictureId) : nullptr;
}

void AnalysisDockWidget::updateAnalysisInfo(AudioPicture *picture)
{
    if (!picture)
        return;
    m_pictureId = picture->id();
    const int mode = picture->detectMode();
    const bool gasLeak = mode == DetectModeGasLeak;
    m_distanceEditable = gasLeak && carriesLeakModelData(*picture) && picture->distance() > 0;
    m_pressureEditable = gasLeak && carriesLeakModelData(*picture);
    m_pressureShown = gasLeak && carriesGasLeakPressure(*picture);
    applyModeVisibility(mode);
    fillGeneral(*picture);
    if (mode == DetectModePartialDischarge)
        fillPartialDischarge(*picture);
    else if (gasLeak)
        updateGasLeakInfo(picture);
}

void AnalysisDockWidget::applyModeVisibility(int mode)
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.gasLeakingDistanceEditButton->setVisible(m_distanceEditable);
    ui.gasLeakingDistanceLineEdit->hide();
    ui.uneditableDistanceLabel->show();
    ui.pressureLineEdit->hide();
    ui.pressureEditButton->setVisible(m_pressureEditable);
    for (QWidget *row : {static_cast<QWidget *>(ui.pressureKeyLabel), ui.pressureSubWidget,
                         static_cast<QWidget *>(ui.pressureLabel)})
        row->setVisible(m_pressureShown);
    const bool discharge = mode == DetectModePartialDischarge;
    for (QWidget *row : {static_cast<QWidget *>(ui.electricAnalysisResultSubWidget),
                         static_cast<QWidget *>(ui.pdDistanceKeyLabel), static_cast<QWidget *>(ui.pdDistanceValueLabel),
                         static_cast<QWidget *>(ui.prpdFrequencyKeyLabel),
                         static_cast<QWidget *>(ui.prpdFrequencyValueLabel)})
        row->setVisible(discharge);
    ui.gasLeakingAnalysisResultSubWidget->setVisible(mode == DetectModeGasLeak);
    ui.gasLeakingAnalysisParameterSubWidget->setVisible(mode == DetectModeGasLeak);
    m_distanceEditing = false;
    m_pressureEditing = false;
}

void AnalysisDockWidget::fillGeneral(const AudioPicture &picture)
{
    m_ui->samplingRangeValueLabel->setText(frequencyBandText(picture.frequencyBand()));
    m_ui->samplingRateValueLabel->setText(QStringLiteral("192 ksps"));
    if (const auto prpd = picture.prpdInfo())
        m_ui->prpdFrequencyValueLabel->setText(QString::number(std::uint16_t(prpd->powerFrequency)) + " Hz");
    onDistanceUnitChanged();
}

void AnalysisDockWidget::fillPartialDischarge(const AudioPicture &picture)
{
    m_ui->analysisModeValueLabel->setText(tr("Local dischargeName"));
    const auto result = picture.partialDischargeResult();
    if (!result)
        return;
    const std::pair<int, ElideLabelBasedLabel *> rows[] = {{4, m_ui->floatingDischargeValueLabel},
                                                           {1, m_ui->pointDischargeValueLabel},
                                                           {3, m_ui->creepingDischargeValueLabel},
                                                           {2, m_ui->particleDischargeValueLabel}};
    for (const auto &row : rows) {
        const auto found = result->probabilities.find(row.first);
        const int probability = found == result->probabilities.end() ? 0 : found->second;
        row.second->setText(QString::number(probability) + QLatin1Char('%'));
    }
}

void AnalysisDockWidget::updateGasLeakInfo(AudioPicture *picture)
{
    const auto record = picture->gasLeakParam();
    if (!record)
        return;
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.analysisModeValueLabel->setText(tr("Gas leaksName"));
    // Filling shows the picture; no control may write back into it meanwhile.
    const QSignalBlocker blockType(ui.leakingTypeValueComboBox);
    const QSignalBlocker blockCanned(ui.cannedGasRadioButton);
    const QSignalBlocker blockCompressed(ui.compressedGasRadioButton);
    const QSignalBlocker blockGlobal(ui.globalParameterRadioButton);
    const QSignalBlocker blockCustom(ui.customParameterRadioButton);
    const QSignalBlocker blockGas(ui.gasPriceValueLineEdit);
    const QSignalBlocker blockElectric(ui.electricPriceValueLineEdit);
    const QSignalBlocker blockRatio(ui.systemPowerRatioValueLineEdit);
    const bool model = carriesLeakModelData(*picture);
    ui.leakingTypeValueComboBox->setEnabled(model);
    ui.leakingTypeValueComboBox->setCurrentIndex(model ? qBound(0, int(picture->leakType()), 3)
                                                       : int(AudioPicture::LeakOrifice));
    ui.correctionFactorSwitcher->setChecked(model && picture->modelRateSwitch());
    ui.correctionFactorSwitcher->setEnabled(model);

    m_compressedAir = picture->gasMode() == AudioPicture::GasCompressedAir;
    (m_compressedAir ? ui.compressedGasRadioButton : ui.cannedGasRadioButton)->setChecked(true);
    ui.carbonDioxideDischargeKeyLabel->setVisible(m_compressedAir);
    ui.carbonDioxideDischargeValueLabel->setVisible(m_compressedAir);
    m_customParameters = picture->customParameters();
    (m_customParameters ? ui.customParameterRadioButton : ui.globalParameterRadioButton)->setChecked(true);
    showParameterChoice(*picture);

    ui.electricPriceValueLineEdit->setValue(record->electricPrice);
    ui.systemPowerRatioValueLineEdit->setText(numberText(record->systemPowerRatio, 4));
    ui.gasPriceValueLineEdit->setValue(record->gasPrice);

    recalculateLoss(true);
    onPressureUnitChanged();
    refreshResults();
    const bool newer = picture->leakModelVersionNewer();
    ui.leakingTypeKeyLabel->setVisible(!newer);
    ui.leakingTypeValueWidget->setVisible(!newer);
}

void AnalysisDockWidget::showParameterChoice(const AudioPicture &picture)
{
    const bool formulaOnly = picture.gasMode() == AudioPicture::GasCompressedAir
        && InternationalSetting().compressedAirFormula() != 0;
    m_ui->parameterChooseWidget->setVisible(!formulaOnly);
    if (formulaOnly)
        m_ui->customParameterWidget->hide();
    else
        updateParameterVisibility(m_customParameters);
}

void AnalysisDockWidget::updateParameterVisibility(bool custom)
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.customParameterWidget->setVisible(custom);
    for (QWidget *row : {static_cast<QWidget *>(ui.electricPriceKeyLabel),
                         static_cast<QWidget *>(ui.electricPriceValueLineEdit),
                         static_cast<QWidget *>(ui.systemPowerRatioKeyLabel),
                         static_cast<QWidget *>(ui.systemPowerRatioValueLineEdit)})
        row->setVisible(custom && m_compressedAir);
    ui.gasPriceKeyLabel->setVisible(custom && !m_compressedAir);
    ui.gasPriceValueLineEdit->setVisible(custom && !m_compressedAir);
}

void AnalysisDockWidget::recalculateLoss(bool runModel)
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    if (runModel)
        m_modelNote->setVisible(!p->calcLeakRateByModel());
    // The price source is the picture's own choice, whatever the page shows.
    if (p->gasMode() == AudioPicture::GasCompressedAir) {
        p->applyLossParams(p->electricPrice(), p->systemPowerRatio());
        return;
    }
    p->applyGasPrice(pricePerLitre(p->gasPrice(), UnitsSystem::LeakingUnit(InternationalSetting().leakingUnit())));
}

void AnalysisDockWidget::refreshResults()
{
    updateLeakRateText();
    onGlobalLevelDefinitionChanged();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::updateLeakRateText()
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    const auto unit = UnitsSystem::LeakingUnit(InternationalSetting().leakingUnit());
    m_ui->leakingStasticsValueLabel->setText(leakRateText(p->leakRate(), unit) + QLatin1Char(' ')
                                             + UnitsSystem::leakingUnitName(unit));
}

void AnalysisDockWidget::onGlobalLevelDefinitionChanged()
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    // The level follows the amount as shown, not the unrounded rate.
    const auto unit = UnitsSystem::LeakingUnit(InternationalSetting().leakingUnit());
    const double shown = readNumber(leakRateText(p->leakRate(), unit));
    p->updateLeakLevel(qint64(shown * leakRateToSccm(unit)));
    m_ui->leakingLevelValueLabel->setText(QString::number(p->gasLeakParam()->leakLevel));
}

void AnalysisDockWidget::updateLossMoneyText()
{
    AudioPicture *p = picture();
    if (p && p->gasLeakParam())
        m_ui->lossMoneyValueLabel->setText(costPerPeriodText(p->gasLeakParam()->cost));
}

void AnalysisDockWidget::updateCarbonDioxideText()
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    m_ui->carbonDioxideDischargeValueLabel->setText(numberText(perMinuteToCalcPeriod(p->gasLeakParam()->co2), 1)
                                                    + QLatin1Char(' ') + kilogramsPerPeriodUnitText());
}

void AnalysisDockWidget::setEditLabels()
{
    const InternationalSetting settings;
    const QString currency = InternationalSetting::currencySymbol(settings.currencyUnit());
    m_ui->gasLeakingDistanceLineEdit->SetLabelText(InternationalSetting::lengthUnitText(settings.lengthUnit()),
                                                   Zorvik::CFancyLineEdit::Right);
    const auto pressureUnit = UnitsSystem::PressureUnit(settings.pressureUnit());
    m_ui->pressureLineEdit->SetLabelText(UnitsSystem::pressureUnitName(pressureUnit), Zorvik::CFancyLineEdit::Right);
    m_ui->systemPowerRatioValueLineEdit->SetLabelText(
        UnitsSystem::specificPowerUnitText(UnitsSystem::LeakingCubicMetrePerMinute), Zorvik::CFancyLineEdit::Right);
    m_ui->gasPriceValueLineEdit->SetLabelText(currency + QLatin1Char('/') + leakVolumeUnitText(),
                                              Zorvik::CFancyLineEdit::Right);
    m_ui->electricPriceValueLineEdit->SetLabelText(currency + QStringLiteral("/kWh"), Zorvik::CFancyLineEdit::Right);
}

void AnalysisDockWidget::resetPriceValidators()
{
    for (GroupSeparatorLineEdit *edit : {m_ui->gasPriceValueLineEdit, m_ui->electricPriceValueLineEdit}) {
        edit->setValidator(priceValidator(8, this));
        edit->setGroupSeparatorEnabled(true);
    }
}

void AnalysisDockWidget::onDistanceUnitChanged(InternationalSetting::MetricSystemEnum,
                                               InternationalSetting::MetricSystemEnum)
{
    AudioPicture *p = picture();
    if (!p)
        return;
    const int unit = InternationalSetting().lengthUnit();
    const QString text = AudioPubicFunc::distanceText(p->distance());
    m_ui->uneditableDistanceLabel->setText(text);
    m_ui->gasLeakingDistanceLineEdit->setText(numberText(metresToLength(p->distance(), unit), 1));
    m_ui->gasLeakingDistanceLineEdit->SetLabelText(InternationalSetting::lengthUnitText(unit),
                                                   Zorvik::CFancyLineEdit::Right);
    m_ui->pdDistanceValueLabel->setText(text);
}

void AnalysisDockWidget::onDistanceEditButtonClicked()
{
    m_distanceEditing = !m_distanceEditing;
    m_ui->gasLeakingDistanceLineEdit->setVisible(m_distanceEditing);
    m_ui->gasLeakingDistanceLineEdit->setEnabled(m_distanceEditing);
    m_ui->uneditableDistanceLabel->setVisible(!m_distanceEditing);
    if (!m_distanceEditing)
        onDistanceHasBeenEdited();
}

void AnalysisDockWidget::onDistanceHasBeenEdited()
{
    QLineEdit *edit = m_ui->gasLeakingDistanceLineEdit;
    if (edit->text().isEmpty())
        edit->setText(numberText(0, 1));
    const int unit = InternationalSetting().lengthUnit();
    const InputLimits limits = distanceLimits(unit);
    double value = readNumber(edit->text());
    if (value > limits.upper || value < limits.lower) {
        value = value > limits.upper ? limits.upper : limits.lower;
        edit->setText(numberText(value, 1));
    }
    AudioPicture *p = picture();
    if (!p)
        return;
    const double metres = lengthToMetres(value, unit);
    if (metres == double(p->distance()))
        return;
    p->setDistance(float(metres));
    recalculateLoss(true);
    onDistanceUnitChanged();
    refreshResults();
}

void AnalysisDockWidget::showPressure(double kPa)
{
    const auto unit = UnitsSystem::PressureUnit(InternationalSetting().pressureUnit());
    // The label tells the stored pressure, as a report and the saved file do; only the edit starts
    // from the smallest value it accepts in MPa and psi.
    m_ui->pressureLabel->setText(numberText(kpaToPressure(kPa, unit), 1) + QLatin1Char(' ')
                                 + UnitsSystem::pressureUnitName(unit));
    m_ui->pressureLineEdit->setText(pressureText(kPa, unit));
    m_ui->pressureLineEdit->SetLabelText(UnitsSystem::pressureUnitName(unit), Zorvik::CFancyLineEdit::Right);
}

void AnalysisDockWidget::onPressureUnitChanged()
{
    if (AudioPicture *p = picture())
        showPressure(p->pressure());
}

void AnalysisDockWidget::onPressureEditButtonClicked()
{
    m_pressureEditing = !m_pressureEditing;
    m_ui->pressureLineEdit->setVisible(m_pressureEditing);
    m_ui->pressureLineEdit->setEnabled(m_pressureEditing);
    m_ui->pressureLabel->setVisible(!m_pressureEditing);
    if (!m_pressureEditing)
        onPressureHasBeenEdited();
}

void AnalysisDockWidget::onPressureHasBeenEdited()
{
    AudioPicture *p = picture();
    if (!p)
        return;
    QLineEdit *edit = m_ui->pressureLineEdit;
    if (edit->text().isEmpty())
        edit->setText(numberText(0, 1));
    const auto unit = UnitsSystem::PressureUnit(InternationalSetting().pressureUnit());
    const InputLimits limits = pressureLimits(unit);
    double value = readNumber(edit->text());
    if (value > limits.upper || value < limits.lower) {
        value = value > limits.upper ? limits.upper : limits.lower;
        edit->setText(numberText(value, 1));
    }
    // The typed value at full precision: what the user entered, not its one-decimal display.
    const double kPa = pressureToKpa(value, unit);
    if (kPa == p->pressure())
        return;
    p->setPressure(kPa);
    recalculateLoss(true);
    showPressure(kPa);
    refreshResults();
}

void AnalysisDockWidget::onLeakingTypeComboBoxIndexChanged(int index)
{
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setLeakType(index >= 0 && index <= 2 ? index : int(AudioPicture::LeakNone));
    recalculateLoss(true);
    refreshResults();
}

void AnalysisDockWidget::onCorrectionFactorSwitherTriggered(bool isChecked)
{
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setModelRateSwitch(isChecked);
    recalculateLoss(true);
    refreshResults();
}

void AnalysisDockWidget::onCannedGasModeChoosed(bool isChecked)
{
    if (!isChecked)
        return;
    m_compressedAir = false;
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setGasMode(AudioPicture::GasCanned);
    m_ui->carbonDioxideDischargeKeyLabel->hide();
    m_ui->carbonDioxideDischargeValueLabel->hide();
    updateParameterVisibility(m_customParameters);
    recalculateLoss();
    updateLossMoneyText();
    onGlobalFormulaChanged();
}

void AnalysisDockWidget::onCompressedAirGasModeChoosed(bool isChecked)
{
    if (!isChecked)
        return;
    m_compressedAir = true;
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setGasMode(AudioPicture::GasCompressedAir);
    m_ui->carbonDioxideDischargeKeyLabel->show();
    m_ui->carbonDioxideDischargeValueLabel->show();
    updateParameterVisibility(m_customParameters);
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
    onGlobalFormulaChanged();
}

void AnalysisDockWidget::onGlobalParameterChoosed(bool isChecked)
{
    if (!isChecked)
        return;
    m_customParameters = false;
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setCustomParameters(false);
    updateParameterVisibility(false);
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onCustomedParameterChoosed(bool isChecked)
{
    if (!isChecked)
        return;
    m_customParameters = true;
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setCustomParameters(true);
    updateParameterVisibility(true);
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onGlobalFormulaChanged()
{
    if (AudioPicture *p = picture())
        showParameterChoice(*p);
}

void AnalysisDockWidget::onCustomGasPriceChanged(QString)
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    AicGasLeakParam record = *p->gasLeakParam();
    record.gasPrice = m_ui->gasPriceValueLineEdit->value();
    p->setGasLeakParam(record);
    recalculateLoss();
    updateLossMoneyText();
}

void AnalysisDockWidget::onCustomElectricPriceChanged(QString)
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    AicGasLeakParam record = *p->gasLeakParam();
    record.electricPrice = m_ui->electricPriceValueLineEdit->value();
    p->setGasLeakParam(record);
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onCustomSystemPowerRatioChanged(QString qstrNewValue)
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    AicGasLeakParam record = *p->gasLeakParam();
    record.systemPowerRatio = readNumber(qstrNewValue);
    p->setGasLeakParam(record);
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onCustomGasPriceEditingFinished()
{
    GroupSeparatorLineEdit *edit = m_ui->gasPriceValueLineEdit;
    edit->setValue(edit->value());
}

void AnalysisDockWidget::onCustomElectricPriceEditingFinished()
{
    GroupSeparatorLineEdit *edit = m_ui->electricPriceValueLineEdit;
    edit->setValue(edit->value());
}

void AnalysisDockWidget::onCustomSystemPowerRatioEditingFinished()
{
    QLineEdit *edit = m_ui->systemPowerRatioValueLineEdit;
    edit->setText(numberText(readNumber(edit->text()), 4));
}

void AnalysisDockWidget::onLeakingStasticsUnitChanged(UnitsSystem::LeakingUnit previous,
                                                       UnitsSystem::LeakingUnit current)
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->convertOwnGasPrices(previous, current);
    m_ui->systemPowerRatioValueLineEdit->setValidator(priceValidator(4, this));
    setEditLabels();
    if (AudioPicture *p = picture(); p && p->gasLeakParam()) {
        const QSignalBlocker blocker(m_ui->gasPriceValueLineEdit);
        m_ui->gasPriceValueLineEdit->setValue(p->gasLeakParam()->gasPrice);
    }
    recalculateLoss();
    refreshResults();
}

void AnalysisDockWidget::onCurrencyUnitChanged(InternationalSetting::CurrencySymbolEnum,
                                               InternationalSetting::CurrencySymbolEnum)
{
    setEditLabels();
    resetPriceValidators();
    for (GroupSeparatorLineEdit *edit : {m_ui->gasPriceValueLineEdit, m_ui->electricPriceValueLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->setValue(edit->value());
    }
    updateLossMoneyText();
}

void AnalysisDockWidget::onLeakingDurationUnitChanged(UnitsSystem::TimeUnits, UnitsSystem::TimeUnits)
{
    recalculateLoss();
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onGlobalParameterChanged()
{
    onLeakingDurationUnitChanged();
}

void AnalysisDockWidget::onLeakingStaticsTipButtonClicked()
{
    showTip(m_ui->leakingStaticsTipButton, tr("GasLeaksAreEstimaMsg"));
}

void AnalysisDockWidget::onLossMoneyTipButtonClicked()
{
    showTip(m_ui->lossMoneyTipButton, tr("LeakageLossesAreCMsg"));
}

} // namespace Orlune
