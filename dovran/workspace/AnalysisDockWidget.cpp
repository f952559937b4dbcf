/*
 * Shows the analysis of one picture in a side panel and writes the user's changes back into that
 * picture. updateAnalysisInfo keeps the picture's id and fills the rows for its detection mode;
 * the slots later look the picture up again through picture(). For a gas leak an edit goes into
 * the picture, GasLeakInputs recalculates, and the update methods rewrite the result labels from
 * it. Changed units, prices and formulas arrive as TServer signals and end in the same methods.
 * Signals of the gas leak controls are blocked during a fill, so that showing a picture does not
 * count as editing it.
 */
#include "dovran/workspace/AnalysisDockWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/base/text/GasKindTexts.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/DetectMode.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"
#include "dovran/workspace/GasLeakInputs.h"
#include "dovran/workspace/KeyColumnAlignment.h"
#include "dovran/workspace/WorkspaceResources.h"
#include "platform/zorvik/CToolTip.h"
#include "ui_AnalysisDockWidget.h"

#include <QLabel>
#include <QLocale>

namespace Orlune {
namespace {

// Parses in the default locale, the same one priceValidator sets; text that is not a number, an
// empty field included, gives 0.
double readNumber(const QString &text) { return QLocale().toDouble(text); }

void setIcon(QPushButton *button, const char *file, int size)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/") + QLatin1String(file), QSize(size, size));
    button->setIcon(icon);
    button->setIconSize(QSize(size, size));
}

// Takes 0 to 9999999 with at most the given number of decimals. Standard notation keeps exponents
// such as 1e5 out. The parent owns the validator, since a line edit does not take ownership of the
// one it is given.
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
    // The point (0, height) is the first one below the button at its left edge; the tip wants it
    // in global coordinates.
    Zorvik::CToolTip::showText(button->mapToGlobal(QPoint(0, button->height())), text, button);
}

// The label starts hidden, because it has no text until a result turns out to lack a price or
// time. Word wrap lets a long note grow downwards instead of widening the panel.
QLabel *unsetNoteLabel(const QString &name, QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->hide();
    return note;
}

// Decides whether distance, pressure and leak type can be changed for this picture. A picture
// without offline blocks counts as carrying no model data.
bool carriesLeakModelData(const AudioPicture &picture)
{
    const auto blocks = picture.offlineCap();
    return blocks && blocks->has(AudioOfflineCap::LeakModelPcmValid);
}

// Tests another flag than carriesLeakModelData does, so a picture can show its pressure without
// offering to edit it.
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
    // The order of the entries matters: indexes 0 to 2 are stored in the picture as its leak type,
    // and the fourth entry is stored as LeakNone. The box is filled before connectControls, so
    // filling it calls no slot.
    ui.leakingTypeValueComboBox->clear();
    ui.leakingTypeValueComboBox->addItems({QCoreApplication::translate("AnalysisDockWidget", "SnailInterfaceName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "Fast-forwardPortsName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "MetalPipesName"),
                                           QCoreApplication::translate("AnalysisDockWidget", "otherName")});
    // The reports name the gas modes from the same place.
    ui.cannedGasRadioButton->setText(gasKindText(AudioPicture::GasCanned));
    ui.compressedGasRadioButton->setText(gasKindText(AudioPicture::GasCompressedAir));
    connectControls();
    connectSettingsSignals();
    addNotes();

    ui.correctionFactorLabel->hide();
    ui.correctionFactorSwitcher->hide();
    setIcon(ui.closeButton, "window_close.svg", 30);
    setIcon(ui.gasLeakingDistanceEditButton, "common_edit.svg", 30);
    setIcon(ui.pressureEditButton, "common_edit.svg", 30);
    setIcon(ui.leakingStaticsTipButton, "common_info.svg", 20);
    setIcon(ui.lossMoneyTipButton, "common_info.svg", 20);
    ui.correctionFactorSwitcher->setChecked(false);
    ui.gasLeakingDistanceLineEdit->setEnabled(false);
    ui.pressureLineEdit->setEnabled(false);
    // The range of 0 to 0 only holds the place. setEditUnits below sets the upper limit and the
    // decimals for the current unit, so both validators must exist before it runs.
    m_distanceValidator = new AudioParameterDoubleValidator(0, 0, 1, this);
    m_pressureValidator = new AudioParameterDoubleValidator(0, 0, 1, this);
    ui.gasLeakingDistanceLineEdit->setValidator(m_distanceValidator);
    ui.pressureLineEdit->setValidator(m_pressureValidator);
    ui.systemPowerRatioValueLineEdit->setValidator(priceValidator(4, this));
    resetPriceValidators();
    setEditUnits();
    // The price choice's own grid lines up with the grid around it.
    ui.gridLayout_6->setContentsMargins(0, 0, 0, 0);
    ui.gridLayout_6->setHorizontalSpacing(ui.gridLayout_4->horizontalSpacing());
    alignKeyColumns(
        {{ui.gridLayout, 0}, {ui.gridLayout_4, 1}, {ui.gridLayout_6, 0}, {ui.gridLayout_2, 0}, {ui.gridLayout_3, 0}});
    // Until a picture arrives the panel has the partial discharge rows, and the gas leak widgets
    // stay hidden.
    applyModeVisibility(DetectModePartialDischarge);
}

// Distance and pressure are taken when their field loses focus, as a change of either can rerun
// the model. Prices and the power ratio are taken at each textChanged; losing focus only rewrites
// their text in the field's own format.
void AnalysisDockWidget::connectControls()
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    connect(ui.closeButton, &QPushButton::clicked, this, &AnalysisDockWidget::signalCloseDock);
    connect(ui.gasLeakingDistanceEditButton, &QPushButton::clicked, this,
            &AnalysisDockWidget::onDistanceEditButtonClicked);
    connect(ui.pressureEditButton, &QPushButton::clicked, this, &AnalysisDockWidget::onPressureEditButtonClicked);
    connect(ui.gasLeakingDistanceLineEdit, &Zorvik::CLineEdit::SignalFousOut, this,
            &AnalysisDockWidget::onDistanceHasBeenEdited);
    connect(ui.pressureLineEdit, &Zorvik::CLineEdit::SignalFousOut, this, &AnalysisDockWidget::onPressureHasBeenEdited);
    // Enter ends the edit as the edit button does: the value is taken and the field closes.
    connect(ui.gasLeakingDistanceLineEdit, &QLineEdit::returnPressed, this, [this] {
        // The slot toggles, so without this check Enter in a field that is not being edited would
        // open the edit instead of ending it.
        if (m_distanceEditing)
            onDistanceEditButtonClicked();
    });
    connect(ui.pressureLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_pressureEditing)
            onPressureEditButtonClicked();
    });
    connect(ui.leakingTypeValueComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AnalysisDockWidget::onLeakingTypeComboBoxIndexChanged);
    // clicked comes from the user's action and not from setChecked(), so updateGasLeakInfo can set
    // this switch without a signal blocker. The radio buttons below use toggled, which
    // setChecked() does emit, and therefore need one.
    connect(ui.correctionFactorSwitcher, &QAbstractButton::clicked, this,
            &AnalysisDockWidget::onCorrectionFactorSwitherTriggered);
    // When one button of a pair is chosen, toggled fires for both: true for the new one and false
    // for the one switched off. The slots return on false, so each choice is handled once.
    connect(ui.globalParameterRadioButton, &QRadioButton::toggled, this, &AnalysisDockWidget::onGlobalParameterChoosed);
    connect(ui.customParameterRadioButton, &QRadioButton::toggled, this, &AnalysisDockWidget::onCustomedParameterChoosed);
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
}

void AnalysisDockWidget::connectSettingsSignals()
{
    TServer *server = TServer::instance;
    // Without a server the panel still works on its picture, but it is not told when a setting
    // changes.
    if (!server)
        return;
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

// The result notes take rows 3, 5 and 7 in column 1 of gridLayout_2, so the form must leave these
// cells free; a grid layout would otherwise put two widgets on top of each other.
void AnalysisDockWidget::addNotes()
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    m_modelNote = new QLabel(tr("ModelNotAvailableMsg"), ui.gasLeakingAnalysisResultSubWidget);
    m_modelNote->setObjectName(QStringLiteral("modelNotAvailableLabel"));
    m_modelNote->setWordWrap(true);
    ui.gridLayout_2->addWidget(m_modelNote, 3, 1);
    m_modelNote->hide();
    // The picture file has no place for a picture's own prices nor for the choice to use them.
    auto *ownPricesNote = new QLabel(tr("OwnPricesNotStoredMsg"), ui.customParameterWidget);
    ownPricesNote->setObjectName(QStringLiteral("ownPricesNotStoredLabel"));
    ownPricesNote->setWordWrap(true);
    // This note is not hidden by itself: as a child of customParameterWidget it comes and goes
    // with the fields for the picture's own prices.
    ui.gridLayout_5->addWidget(ownPricesNote, 3, 0, 1, 2);
    // A zero loss that comes from an unset price or time says so under its value.
    m_costNote = unsetNoteLabel(QStringLiteral("lossMoneyNotSetLabel"), ui.gasLeakingAnalysisResultSubWidget);
    ui.gridLayout_2->addWidget(m_costNote, 5, 1);
    m_carbonDioxideNote = unsetNoteLabel(QStringLiteral("carbonDioxideNotSetLabel"),
                                         ui.gasLeakingAnalysisResultSubWidget);
    ui.gridLayout_2->addWidget(m_carbonDioxideNote, 7, 1);
}

// Defined here, where Ui::AnalysisDockWidget is a complete type, because destroying m_ui has to
// delete it.
AnalysisDockWidget::~AnalysisDockWidget() = default;

// The panel keeps an id and no pointer, so each use asks the manager again. The result is null
// without a manager and before the first updateAnalysisInfo; callers must test it.
AudioPicture *AnalysisDockWidget::picture() const
{
    const AudioPictureManager *manager = AudioPictureManager::find();
    return manager && !m_pictureId.isEmpty() ? manager->picture(m_pictureId) : nullptr;
}

// A null picture leaves the panel as it is. The order counts: the id comes first because
// fillGeneral reaches the picture through picture(), and the three flags come before
// applyModeVisibility, which reads them.
void AnalysisDockWidget::updateAnalysisInfo(AudioPicture *picture)
{
    if (!picture)
        return;
    m_pictureId = picture->id();
    const int mode = picture->detectMode();
    const bool gasLeak = mode == DetectModeGasLeak;
    // Model data alone is not enough here: a picture with a distance of 0 gets no edit button for
    // it, while its pressure stays editable.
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

// A mode that is neither partial discharge nor gas leak hides the result blocks of both and leaves
// the general rows.
void AnalysisDockWidget::applyModeVisibility(int mode)
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.gasLeakingDistanceEditButton->setVisible(m_distanceEditable);
    ui.gasLeakingDistanceLineEdit->hide();
    ui.uneditableDistanceLabel->show();
    ui.pressureLineEdit->hide();
    ui.pressureEditButton->setVisible(m_pressureEditable);
    for (QWidget *row :
         {static_cast<QWidget *>(ui.pressureKeyLabel), ui.pressureSubWidget, static_cast<QWidget *>(ui.pressureLabel)})
        row->setVisible(m_pressureShown);
    const bool discharge = mode == DetectModePartialDischarge;
    for (QWidget *row :
         {static_cast<QWidget *>(ui.electricAnalysisResultSubWidget), static_cast<QWidget *>(ui.pdDistanceKeyLabel),
          static_cast<QWidget *>(ui.pdDistanceValueLabel), static_cast<QWidget *>(ui.prpdFrequencyKeyLabel),
          static_cast<QWidget *>(ui.prpdFrequencyValueLabel)})
        row->setVisible(discharge);
    ui.gasLeakingAnalysisResultSubWidget->setVisible(mode == DetectModeGasLeak);
    ui.gasLeakingAnalysisParameterSubWidget->setVisible(mode == DetectModeGasLeak);
    // Both fields have just been replaced by their labels, so the flags must say the same. If one
    // stayed true, the next click on its edit button would close an edit that is not open.
    m_distanceEditing = false;
    m_pressureEditing = false;
}

void AnalysisDockWidget::fillGeneral(const AudioPicture &picture)
{
    m_ui->samplingRangeValueLabel->setText(frequencyBandText(picture.frequencyBand()));
    m_ui->samplingRateValueLabel->setText(QStringLiteral("192 ksps"));
    if (const auto prpd = picture.prpdInfo())
        m_ui->prpdFrequencyValueLabel->setText(QString::number(std::uint16_t(prpd->powerFrequency)) + " Hz");
    // No unit has changed here; the slot is used to write the distance texts in the current unit.
    // It finds this picture because updateAnalysisInfo has already stored its id.
    onDistanceUnitChanged();
}

void AnalysisDockWidget::fillPartialDischarge(const AudioPicture &picture)
{
    m_ui->analysisModeValueLabel->setText(tr("Local dischargeName"));
    const auto result = picture.partialDischargeResult();
    if (!result)
        return;
    // Each number is a key of result->probabilities, paired with the label that shows it. A key
    // missing from the map reads as 0, so without key 3 creepingDischargeValueLabel shows "0%".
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

// Loads the controls from the picture, runs the model and then writes the results; without a gas
// leak record nothing is touched. m_compressedAir and m_customParameters must be set before
// showParameterChoice, which picks the visible fields by them.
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
    // The bound keeps the index on one of the four entries: a stored type of 7 selects entry 3.
    // Without model data the box shows LeakOrifice and is disabled; as its signals are blocked,
    // the picture keeps its own type.
    ui.leakingTypeValueComboBox->setCurrentIndex(model ? qBound(0, int(picture->leakType()), 3)
                                                       : int(AudioPicture::LeakOrifice));
    ui.correctionFactorSwitcher->setChecked(model && picture->modelRateSwitch());
    ui.correctionFactorSwitcher->setEnabled(model);

    m_compressedAir = picture->gasMode() == AudioPicture::GasCompressedAir;
    (m_compressedAir ? ui.compressedGasRadioButton : ui.cannedGasRadioButton)->setChecked(true);
    showCarbonDioxideRow(m_compressedAir);
    m_customParameters = picture->customParameters();
    (m_customParameters ? ui.customParameterRadioButton : ui.globalParameterRadioButton)->setChecked(true);
    showParameterChoice(*picture);

    // Kept as the record held them, apart from the text the fields make of them. The price slots
    // pass the matching one to GasLeakInputs along with each new field value, so it must be
    // renewed whenever a field is refilled.
    m_filledPrices = {record->gasPrice, record->electricPrice, record->systemPowerRatio};
    ui.electricPriceValueLineEdit->setValue(record->electricPrice);
    ui.systemPowerRatioValueLineEdit->setText(GasLeakInputs::powerRatioField().text(record->systemPowerRatio));
    ui.gasPriceValueLineEdit->setValue(record->gasPrice);

    // Recalculation comes before refreshResults, which only reads what the picture holds by then;
    // the other way round the labels would show the results from before.
    recalculateLoss(true);
    onPressureUnitChanged();
    refreshResults();
    const bool newer = picture->leakModelVersionNewer();
    // Set in both directions on each fill, so the row comes back when a picture whose model
    // version is not newer follows one whose version is.
    ui.leakingTypeKeyLabel->setVisible(!newer);
    ui.leakingTypeValueWidget->setVisible(!newer);
}

// For compressed air with a formula setting other than 0 there is no choice between global and own
// parameters, so the choice and the own fields are both hidden. Canned gas keeps the choice
// whatever that setting is. m_customParameters is left alone, so the earlier choice is back when
// the rows return.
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

// With own parameters, compressed air shows the electric price and the power ratio, and canned gas
// shows the gas price; with global ones none of the three is shown. m_compressedAir must therefore
// be current before this is called.
void AnalysisDockWidget::updateParameterVisibility(bool custom)
{
    Ui::AnalysisDockWidget &ui = *m_ui;
    ui.customParameterWidget->setVisible(custom);
    for (QWidget *row :
         {static_cast<QWidget *>(ui.electricPriceKeyLabel), static_cast<QWidget *>(ui.electricPriceValueLineEdit),
          static_cast<QWidget *>(ui.systemPowerRatioKeyLabel), static_cast<QWidget *>(ui.systemPowerRatioValueLineEdit)})
        row->setVisible(custom && m_compressedAir);
    ui.gasPriceKeyLabel->setVisible(custom && !m_compressedAir);
    ui.gasPriceValueLineEdit->setVisible(custom && !m_compressedAir);
}

// The model note follows the outcome only when the model was asked to run. Callers that change
// just the gas mode, the parameter choice, a unit or the period leave the note as the last model
// run set it.
void AnalysisDockWidget::recalculateLoss(bool runModel)
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    const bool modelRan = GasLeakInputs(*p).recalculate(runModel);
    if (runModel)
        m_modelNote->setVisible(!modelRan);
}

// Expects the picture to be recalculated already, by recalculateLoss or by the take method that
// stored an edit.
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
    if (p && p->gasLeakParam())
        m_ui->leakingStasticsValueLabel->setText(GasLeakInputs(*p).leakRateText());
}

// Both the slot for a changed level definition and a step of refreshResults: the level is asked
// from updateLevel() each time and not kept in the panel.
void AnalysisDockWidget::onGlobalLevelDefinitionChanged()
{
    AudioPicture *p = picture();
    if (p && p->gasLeakParam())
        m_ui->leakingLevelValueLabel->setText(QString::number(GasLeakInputs(*p).updateLevel()));
}

void AnalysisDockWidget::updateLossMoneyText()
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    const GasLeakInputs inputs(*p);
    m_ui->lossMoneyValueLabel->setText(inputs.costText());
    m_costNote->setText(inputs.unsetNote(GasLeakInputs::Cost));
    // An empty note means that nothing is unset; hiding the label then keeps its row from taking
    // up space.
    m_costNote->setVisible(!m_costNote->text().isEmpty());
}

void AnalysisDockWidget::updateCarbonDioxideText()
{
    AudioPicture *p = picture();
    if (!p || !p->gasLeakParam())
        return;
    const GasLeakInputs inputs(*p);
    m_ui->carbonDioxideDischargeValueLabel->setText(inputs.carbonDioxideText());
    m_carbonDioxideNote->setText(inputs.unsetNote(GasLeakInputs::CarbonDioxide));
    // isHidden() tells whether this label itself was hidden. isVisible() would also be false while
    // the panel or a parent is off screen, and the row of a compressed-air picture would then be
    // switched off by a mere text update.
    showCarbonDioxideRow(!m_ui->carbonDioxideDischargeValueLabel->isHidden());
}

// The note needs both a shown row and a text. updateCarbonDioxideText calls this again after
// setting the text, because a note that has just gained or lost its text must change its
// visibility too.
void AnalysisDockWidget::showCarbonDioxideRow(bool shown)
{
    m_ui->carbonDioxideDischargeKeyLabel->setVisible(shown);
    m_ui->carbonDioxideDischargeValueLabel->setVisible(shown);
    m_carbonDioxideNote->setVisible(shown && !m_carbonDioxideNote->text().isEmpty());
}

// Reads the settings afresh and brings the unit labels of the five edit fields and the ranges of
// the distance and pressure validators in line with them. It changes no value and can be called at
// any time once the validators exist.
void AnalysisDockWidget::setEditUnits()
{
    const InternationalSetting settings;
    const QString currency = InternationalSetting::currencySymbol(settings.currencyUnit());
    m_ui->gasLeakingDistanceLineEdit->SetLabelText(InternationalSetting::lengthUnitText(settings.lengthUnit()),
                                                   Zorvik::CFancyLineEdit::Right);
    const auto pressureUnit = UnitsSystem::PressureUnit(settings.pressureUnit());
    m_ui->pressureLineEdit->SetLabelText(UnitsSystem::pressureUnitName(pressureUnit), Zorvik::CFancyLineEdit::Right);
    // The fields refuse while typing what lies above their unit's limit (1000 mm is a distance, not
    // too many digits); a number under the lower limit is taken and raised to it, so Enter and the
    // edit button always take what was typed.
    for (const auto &[validator, field] : {std::pair{m_distanceValidator, GasLeakInputs::distanceField()},
                                           std::pair{m_pressureValidator, GasLeakInputs::pressureField()}})
        validator->setRange(0, field.limits().upper, field.decimals());
    // The power ratio stays per cubic metre per minute whatever leak rate unit is set, unlike the
    // gas price below, whose label takes its volume unit from leakVolumeUnitText().
    m_ui->systemPowerRatioValueLineEdit->SetLabelText(
        UnitsSystem::specificPowerUnitText(UnitsSystem::LeakingCubicMetrePerMinute), Zorvik::CFancyLineEdit::Right);
    m_ui->gasPriceValueLineEdit->SetLabelText(currency + QLatin1Char('/') + leakVolumeUnitText(),
                                              Zorvik::CFancyLineEdit::Right);
    m_ui->electricPriceValueLineEdit->SetLabelText(currency + QStringLiteral("/kWh"), Zorvik::CFancyLineEdit::Right);
}

// The two prices take eight decimals, so a price as small as 0.00000001 can be typed; the power
// ratio takes four.
void AnalysisDockWidget::resetPriceValidators()
{
    for (GroupSeparatorLineEdit *edit : {m_ui->gasPriceValueLineEdit, m_ui->electricPriceValueLineEdit}) {
        edit->setValidator(priceValidator(8, this));
        edit->setGroupSeparatorEnabled(true);
    }
}

// Swaps the shown value and its field, and returns true when the edit has just ended, which tells
// the caller to take the value. With editing false, the first click opens the field and returns
// false; the second closes it and returns true.
bool AnalysisDockWidget::toggleEditing(bool &editing, QLineEdit *edit, QWidget *shownValue)
{
    editing = !editing;
    edit->setVisible(editing);
    edit->setEnabled(editing);
    shownValue->setVisible(!editing);
    return !editing;
}

// The arguments go unused, as the unit is read from the settings; this lets fillGeneral and
// onDistanceHasBeenEdited call the slot as a plain refresh. The picture's distance stays as stored
// and only its texts change.
void AnalysisDockWidget::onDistanceUnitChanged(InternationalSetting::MetricSystemEnum,
                                               InternationalSetting::MetricSystemEnum)
{
    setEditUnits();
    AudioPicture *p = picture();
    if (!p)
        return;
    const QString text = AudioPubicFunc::distanceText(p->distance());
    m_ui->uneditableDistanceLabel->setText(text);
    m_ui->gasLeakingDistanceLineEdit->setText(GasLeakInputs::distanceField().text(p->distance()));
    m_ui->pdDistanceValueLabel->setText(text);
}

void AnalysisDockWidget::onDistanceEditButtonClicked()
{
    if (toggleEditing(m_distanceEditing, m_ui->gasLeakingDistanceLineEdit, m_ui->uneditableDistanceLabel))
        onDistanceHasBeenEdited();
}

void AnalysisDockWidget::onDistanceHasBeenEdited()
{
    QLineEdit *edit = m_ui->gasLeakingDistanceLineEdit;
    AudioPicture *p = picture();
    if (!p) {
        // With no picture there is nothing to store, so the typed text is only brought into the
        // field's form.
        edit->setText(GasLeakInputs::distanceField().take(edit->text(), 0).text);
        return;
    }
    const float before = p->distance();
    GasLeakInputs inputs(*p);
    // takeDistance puts the accepted value into the picture and returns the text to show, which
    // can differ from what was typed. Whether anything changed is seen only by comparing the
    // picture with the value from before.
    edit->setText(inputs.takeDistance(edit->text()));
    // One edit can arrive here twice, first when the field loses focus and again from the edit
    // button. The second time the distance is unchanged, and the results are not written again.
    if (p->distance() == before)
        return;
    m_modelNote->setVisible(!inputs.modelRan());
    onDistanceUnitChanged();
    refreshResults();
}

// Also used as a plain refresh after a fill or an edit: the unit comes from the settings, and the
// stored pressure is not altered.
void AnalysisDockWidget::onPressureUnitChanged()
{
    setEditUnits();
    AudioPicture *p = picture();
    if (!p)
        return;
    // The label tells the stored pressure, as a report and the saved file do; only the edit starts
    // from the smallest value it accepts in MPa and psi.
    const auto unit = UnitsSystem::PressureUnit(InternationalSetting().pressureUnit());
    m_ui->pressureLabel->setText(formatNumber(ShownNumber::pressure(unit).toShown(p->pressure()), 1) + QLatin1Char(' ')
                                 + UnitsSystem::pressureUnitName(unit));
    m_ui->pressureLineEdit->setText(GasLeakInputs::pressureField().text(p->pressure()));
}

void AnalysisDockWidget::onPressureEditButtonClicked()
{
    if (toggleEditing(m_pressureEditing, m_ui->pressureLineEdit, m_ui->pressureLabel))
        onPressureHasBeenEdited();
}

// Works like onDistanceHasBeenEdited, except that without a picture the text stays as typed.
void AnalysisDockWidget::onPressureHasBeenEdited()
{
    AudioPicture *p = picture();
    if (!p)
        return;
    QLineEdit *edit = m_ui->pressureLineEdit;
    const double before = p->pressure();
    GasLeakInputs inputs(*p);
    edit->setText(inputs.takePressure(edit->text()));
    if (p->pressure() == before)
        return;
    m_modelNote->setVisible(!inputs.modelRan());
    onPressureUnitChanged();
    refreshResults();
}

void AnalysisDockWidget::onLeakingTypeComboBoxIndexChanged(int index)
{
    AudioPicture *p = picture();
    if (!p)
        return;
    // Index 3 and the -1 of a box with no selection both become LeakNone. The type goes into the
    // picture first, because recalculateLoss works on nothing but the picture.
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
    // Set before the picture is looked up, so the flag follows the radio button even when there is
    // no picture to write to.
    m_compressedAir = false;
    AudioPicture *p = picture();
    if (!p)
        return;
    p->setGasMode(AudioPicture::GasCanned);
    showCarbonDioxideRow(false);
    updateParameterVisibility(m_customParameters);
    recalculateLoss();
    updateLossMoneyText();
    // Compressed air with a formula setting other than 0 may have hidden the parameter choice;
    // this brings it back for canned gas. It reads the mode from the picture, so setGasMode must
    // have run.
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
    showCarbonDioxideRow(true);
    updateParameterVisibility(m_customParameters);
    recalculateLoss();
    updateLossMoneyText();
    // The switch to canned gas hides this row without rewriting its text, so the text is renewed
    // when the row returns.
    updateCarbonDioxideText();
    // Must come after updateParameterVisibility, which shows the own fields whenever
    // m_customParameters is set; with a formula setting other than 0 this call hides them again.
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
    // The picture must carry the choice before recalculateLoss, which passes the picture on and
    // not the panel's flag.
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

// Changes only what is visible; the picture and its loss stay as they are.
void AnalysisDockWidget::onGlobalFormulaChanged()
{
    if (AudioPicture *p = picture())
        showParameterChoice(*p);
}

// The signal's text is ignored in favour of the field's own value(). A gas price refreshes the
// money text alone, while the electric price and the power ratio go through refreshLoss and renew
// the carbon dioxide text as well.
void AnalysisDockWidget::onCustomGasPriceChanged(QString)
{
    AudioPicture *p = picture();
    if (p && GasLeakInputs(*p).takeGasPrice(m_ui->gasPriceValueLineEdit->value(), m_filledPrices.gasPrice))
        updateLossMoneyText();
}

void AnalysisDockWidget::onCustomElectricPriceChanged(QString)
{
    AudioPicture *p = picture();
    if (p && GasLeakInputs(*p).takeElectricPrice(m_ui->electricPriceValueLineEdit->value(), m_filledPrices.electricPrice))
        refreshLoss();
}

void AnalysisDockWidget::onCustomSystemPowerRatioChanged(QString qstrNewValue)
{
    AudioPicture *p = picture();
    if (p && GasLeakInputs(*p).takePowerRatio(readNumber(qstrNewValue), m_filledPrices.systemPowerRatio))
        refreshLoss();
}

void AnalysisDockWidget::onCustomGasPriceEditingFinished()
{
    GroupSeparatorLineEdit *edit = m_ui->gasPriceValueLineEdit;
    // Not a no-op: setting the value again replaces the text as the user typed it with the field's
    // own formatting of the number.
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
    // This field has no value() in use here, so the text is parsed and written back through
    // powerRatioField(); an emptied field is read as 0.
    edit->setText(GasLeakInputs::powerRatioField().text(readNumber(edit->text())));
}

// A gas price is money per volume, and that volume follows the leak unit. The pictures' own prices
// are therefore converted first and the field is refilled from the converted price; in the
// opposite order it would show the old number under the new unit.
void AnalysisDockWidget::onLeakingStasticsUnitChanged(UnitsSystem::LeakingUnit previous, UnitsSystem::LeakingUnit current)
{
    if (AudioPictureManager *manager = AudioPictureManager::find())
        manager->convertOwnGasPrices(previous, current);
    m_ui->systemPowerRatioValueLineEdit->setValidator(priceValidator(4, this));
    setEditUnits();
    if (AudioPicture *p = picture(); p && p->gasLeakParam()) {
        // Without the blocker, setValue would emit textChanged and the converted price would come
        // back through onCustomGasPriceChanged as if the user had typed it.
        const QSignalBlocker blocker(m_ui->gasPriceValueLineEdit);
        m_filledPrices.gasPrice = p->gasLeakParam()->gasPrice;
        m_ui->gasPriceValueLineEdit->setValue(m_filledPrices.gasPrice);
    }
    recalculateLoss();
    refreshResults();
}

// No amount is converted between currencies here: a price of 12.5 stays 12.5 and only its symbol
// changes. The blocked setValue reformats the text without reporting a new price.
void AnalysisDockWidget::onCurrencyUnitChanged(InternationalSetting::CurrencySymbolEnum,
                                               InternationalSetting::CurrencySymbolEnum)
{
    setEditUnits();
    resetPriceValidators();
    for (GroupSeparatorLineEdit *edit : {m_ui->gasPriceValueLineEdit, m_ui->electricPriceValueLineEdit}) {
        const QSignalBlocker blocker(edit);
        edit->setValue(edit->value());
    }
    updateLossMoneyText();
}

// Also the path for changed global parameters. Only cost and carbon dioxide are rewritten; the
// leak rate and the level keep their texts.
void AnalysisDockWidget::onLeakingDurationUnitChanged(UnitsSystem::TimeUnits, UnitsSystem::TimeUnits)
{
    recalculateLoss();
    refreshLoss();
}

// For changes that touch the loss but not the leak rate or its level; refreshResults rewrites all
// four.
void AnalysisDockWidget::refreshLoss()
{
    updateLossMoneyText();
    updateCarbonDioxideText();
}

void AnalysisDockWidget::onGlobalParameterChanged() { onLeakingDurationUnitChanged(); }

void AnalysisDockWidget::onLeakingStaticsTipButtonClicked()
{
    showTip(m_ui->leakingStaticsTipButton, tr("GasLeaksAreEstimaMsg"));
}

void AnalysisDockWidget::onLossMoneyTipButtonClicked()
{
    showTip(m_ui->lossMoneyTipButton, tr("LeakageLossesAreCMsg"));
}

} // namespace Orlune
