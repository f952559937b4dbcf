/*
 * Lets the user choose the language and five units, and saves the choices that differ from the
 * stored ones. Each combo box row carries its id as item data; filling comes before selecting,
 * because a stored value is shown by finding its row. On confirm one InternationalSetting passes
 * through saveLanguage and saveUnits and is committed at the end, so the change signals go out
 * before the commit. Stored numbers that depend on a changed unit are converted within the same
 * branch, once per change.
 */
#include "dovran/workspace/PreferenceSettingWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/LanguageChangedHintDialog.h"
#include "dovran/workspace/SettingSaveButtonRow.h"
#include "platform/zorvik/Controls.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace Orlune {
using namespace SettingKeys;
namespace {

// Compared with the text of a language row to tell the two Chinese rows apart, so it must equal
// the name TServer lists for Simplified Chinese.
const QString kSimplifiedChinese = QString::fromUtf8("\u7b80\u4f53\u4e2d\u6587");

// Script stored with a language: the Han script for Chinese (told apart by the item's text), else 0.
int scriptOfChoice(int language, const QString &text)
{
    if (language != QLocale::Chinese)
        return QLocale::AnyScript;
    return text == kSimplifiedChinese ? QLocale::SimplifiedHanScript : QLocale::TraditionalHanScript;
}

} // namespace

PreferenceSettingWidget::PreferenceSettingWidget(QWidget *parent)
    : QWidget(parent)
    , m_quit([] { QCoreApplication::quit(); })
{
    setUpForm();
    fillChoices();
    selectStoredValues();
    connect(m_confirm, &QPushButton::clicked, this, &PreferenceSettingWidget::onConfirmButtonClicked);
}

PreferenceSettingWidget::~PreferenceSettingWidget() = default;

void PreferenceSettingWidget::setQuitFunction(std::function<void()> quit) { m_quit = std::move(quit); }

void PreferenceSettingWidget::setUpForm()
{
    setObjectName(QStringLiteral("PreferenceSettingWidget"));
    setWindowTitle(tr("PreferenceSettingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(5);
    column->setContentsMargins(20, 10, 20, 20);
    const auto addRow = [&](const char *name, const QString &title) {
        auto *label = new ElideLabelBasedLabel(this);
        label->setObjectName(QLatin1String(name) + QStringLiteral("TitleLabel"));
        label->setText(title);
        auto *box = new Zorvik::CBaseComboBox(this);
        box->setObjectName(QLatin1String(name) + QStringLiteral("ComboBox"));
        box->setMaxVisibleItems(5);
        column->addWidget(label);
        column->addWidget(box);
        column->addSpacing(10);
        return box;
    };
    m_language = addRow("language", tr("Language"));
    m_currency = addRow("currencyUnit", tr("The currency TypeName"));
    m_distance = addRow("distanceUnit", tr("FromTheUnittJoCGSKnIx"));
    m_pressure = addRow("pressureUnit", tr("PressureUnitName1"));
    m_leaking = addRow("leakingUnit", tr("ExpitVolumeName"));
    m_period = addRow("leakingDurationUnit", tr("UnspireTime-lostUnName"));
    column->addStretch(1);
    column->addLayout(settingSaveButtonRow(this, tr("SaveName"), QStringLiteral("confirmButton"), &m_confirm));
}

void PreferenceSettingWidget::fillChoices()
{
    if (TServer::instance) {
        for (const LanguageItem &item : TServer::instance->languageList())
            m_language->addItem(item.name, item.language);
    }
    const auto addUnits = [](QComboBox *box, const UnitItemList &items) {
        for (const UnitItem &item : items)
            box->addItem(item.name, item.id);
    };
    addUnits(m_currency, InternationalSetting::currencyList());
    // A length unit is offered by the name the units dialog gives it ("Metre (m)"); the bare
    // symbol is what follows a distance.
    for (const UnitItem &item : InternationalSetting::lengthUnitList())
        m_distance->addItem(item.id == InternationalSetting::LengthFoot ? tr("FootChoiceName") : tr("MetreChoiceName"),
                            item.id);
    // QMap iterates in ascending key order, so these rows are sorted by unit id, not by name.
    const auto addMap = [](QComboBox *box, const QMap<int, QString> &names) {
        for (auto it = names.begin(); it != names.end(); ++it)
            box->addItem(it.value(), it.key());
    };
    addMap(m_pressure, UnitsSystem::pressureUnitMap());
    addMap(m_leaking, UnitsSystem::leakingUnitMap());
    addUnits(m_period, InternationalSetting::calcPeriodList());
}

void PreferenceSettingWidget::selectStoredValues()
{
    const InternationalSetting setting;
    const int language = setting.newLanguage();
    // Both Chinese rows hold the same data, so findData would stop at the first one whatever the
    // script. The loop also compares the text: with Traditional stored, simplified is false and
    // the row whose text is kSimplifiedChinese is passed over.
    if (language == QLocale::Chinese) {
        const bool simplified = setting.script() == QLocale::SimplifiedHanScript;
        int row = -1;
        for (int i = 0; i < m_language->count(); ++i) {
            if (m_language->itemData(i).toInt() == QLocale::Chinese
                && (m_language->itemText(i) == kSimplifiedChinese) == simplified)
                row = i;
        }
        m_language->setCurrentIndex(row);
    } else {
        selectData(m_language, language);
    }
    selectData(m_currency, setting.currencyUnit());
    selectData(m_distance, setting.lengthUnit());
    selectData(m_pressure, setting.pressureUnit());
    selectData(m_leaking, setting.leakingUnit());
    selectData(m_period, setting.calcPeriod());
}

// Reads the id of the selected row, not its position; no selection reads as 0.
int PreferenceSettingWidget::chosenData(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

// findData returns -1 for an id that is not listed, which leaves the box without a selection.
void PreferenceSettingWidget::selectData(QComboBox *box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

void PreferenceSettingWidget::onConfirmButtonClicked()
{
    InternationalSetting setting;
    saveLanguage(setting);
    saveUnits(setting);
    // Success is reported only once the store took every change.
    if (setting.commit())
        m_notice.show(m_confirm, true, tr("SaveSuccess"));
    else
        m_notice.show(m_confirm, false, tr("SettingsNotSaved"));
    emit signalCloseDialog();
}

void PreferenceSettingWidget::saveLanguage(InternationalSetting &setting)
{
    const int language = chosenData(m_language);
    const int script = scriptOfChoice(language, m_language->currentText());
    // For Chinese the script counts too: going from Simplified to Traditional keeps the language
    // but is a change. For other languages the language alone decides.
    const bool changed = language == QLocale::Chinese
        ? setting.newLanguage() != QLocale::Chinese || setting.script() != script
        : setting.newLanguage() != language;
    if (!changed)
        return;
    // Written before the prompt, so the new language is kept for the next start even if the user
    // declines to quit now.
    setting.setNewLanguage(language, script);
    LanguageChangedHintDialog prompt(this, language, script);
    prompt.setFocus();
    if (prompt.exec() == QDialog::Accepted) {
        prompt.close();
        // QCoreApplication::quit, the default, returns to its caller, so saveUnits and the commit
        // still run after it.
        m_quit();
    }
}

// Handles each unit in the same way: compare with the stored id, and on a difference write the new
// id, convert dependent values and emit the signal. Writing comes before emitting, since a
// receiver may read the settings again; ParameterSettingWidget reloads the gas price on
// signalLeakingUnitChanged. An unchanged unit skips its block, so saving twice does not convert a
// value twice.
void PreferenceSettingWidget::saveUnits(InternationalSetting &setting)
{
    TServer *server = TServer::instance;
    const int currency = chosenData(m_currency);
    const int oldCurrency = setting.currencyUnit();
    if (currency != oldCurrency) {
        // No amount is converted here: a new currency changes the symbol, while the stored prices
        // keep their numbers.
        setting.setValue(kCurrencyUnit, currency);
        emit server->signalCurrencySymbolChanged(InternationalSetting::CurrencySymbolEnum(oldCurrency),
                                                 InternationalSetting::CurrencySymbolEnum(currency));
    }
    const int distance = chosenData(m_distance);
    const int oldDistance = setting.lengthUnit();
    if (distance != oldDistance) {
        setting.setValue(kLengthUnit, distance);
        emit server->signalDistanceUnitChanged(InternationalSetting::MetricSystemEnum(oldDistance),
                                               InternationalSetting::MetricSystemEnum(distance));
    }
    const int pressure = chosenData(m_pressure);
    const int oldPressure = setting.pressureUnit();
    if (pressure != oldPressure) {
        // The conversion below takes the target unit first and the source unit second; it needs
        // the old id read above, as the stored one is overwritten here.
        setting.setValue(kPressureUnit, pressure);
        // Stored at full precision: one decimal is only how the compressed-air page shows it.
        setting.setValue(kAirCompressorsPressure,
                         UnitsSystem::convertPressure(UnitsSystem::PressureUnit(pressure),
                                                      UnitsSystem::PressureUnit(oldPressure),
                                                      setting.airCompressorsPressure()));
        emit server->signalPressureUnitChanged();
    }
    const auto leaking = UnitsSystem::LeakingUnit(chosenData(m_leaking));
    const auto oldLeaking = UnitsSystem::LeakingUnit(setting.leakingUnit());
    if (leaking != oldLeaking) {
        setting.setValue(kLeakingUnit, int(leaking));
        // A flow follows the unit; a price per volume unit goes the other way.
        setting.setValue(kAirCompressorsDisc,
                         UnitsSystem::convertLeakingFlow(leaking, oldLeaking, setting.airCompressorsDisc()));
        // The swapped units give the inverse factor. If the new unit is a thousand times smaller,
        // a flow of 2 becomes 2000, and a price of 5 becomes 0.005.
        setting.setValue(kGasPrice, UnitsSystem::convertLeakingFlow(oldLeaking, leaking, setting.gasPrice()));
        emit server->signalLeakingUnitChanged(oldLeaking, leaking);
    }
    const auto period = UnitsSystem::TimeUnits(chosenData(m_period));
    const auto oldPeriod = UnitsSystem::TimeUnits(setting.calcPeriod());
    if (period != oldPeriod) {
        setting.setValue(kCalcPeriod, int(period));
        // The running time is stated per period, so it is rescaled with the period, new unit
        // first.
        setting.setValue(kRunningTime, UnitsSystem::convertRatePeriod(period, oldPeriod, setting.runningTime()));
        emit server->signalCalcPeriodChanged(oldPeriod, period);
    }
}

} // namespace Orlune
