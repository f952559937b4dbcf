/*
 * Drives nine kinds of parameter row from one table and one switch: kRows supplies title, symbol,
 * settings key and getter, and onUnitChanged supplies range, decimals and unit label. The
 * constructor sets up the field but leaves a stored value out; showStoredValue fills it in and
 * notes the resulting text, against which isEdited compares. Settings are only read here; key(),
 * value() and saveMinimum() give a caller what it needs to write them.
 */
#include "dovran/workspace/ParamWidgetItem.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLocale>
#include <cmath>

namespace Orlune {
namespace {

// The key is held by address, so the table does not depend on when the key strings themselves are
// constructed. Key and getter are both null for a row that has nothing stored.
struct RowSpec
{
    const char *titleId;
    const char *symbol;
    const QString *key;
    double (InternationalSetting::*stored)() const;
};

// m_row indexes this table without a check, so the entries must stay in the order of
// ParamWidgetItem::Row. QT_TRANSLATE_NOOP only marks the title ids for translation; title() looks
// them up when it is called, which needs the context given here to match the class.
const RowSpec kRows[ParamWidgetItem::kRowCount] = {
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "RunTime"), "T", &SettingKeys::kRunningTime,
     &InternationalSetting::runningTime},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "leakAmountName"), "X", nullptr, nullptr},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "GymIsThePriceOfName"), "A", &SettingKeys::kElectricPrice,
     &InternationalSetting::electricPrice},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "SystemaVersusPowerName"), "Y", &SettingKeys::kSystemPowerRatio,
     &InternationalSetting::systemPowerRatio},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "PowerConsumptionOfName"), "P", &SettingKeys::kPowerConsumption,
     &InternationalSetting::powerConsumption},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "AirCompressorsDiscName"), "Q", &SettingKeys::kAirCompressorsDisc,
     &InternationalSetting::airCompressorsDisc},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "AirCompressorsPressureName"), "p",
     &SettingKeys::kAirCompressorsPressure, &InternationalSetting::airCompressorsPressure},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "AirCompressorMotorName"), "\xce\xb7", &SettingKeys::kAirCompressorMotor,
     &InternationalSetting::airCompressorMotor},
    {QT_TRANSLATE_NOOP("Orlune::ParamWidgetItem", "UnitKWhCO2Name"), "B", &SettingKeys::kCarbonDioxideDischarge,
     &InternationalSetting::carbonDioxideDischarge},
};

UnitsSystem::LeakingUnit currentLeakingUnit() { return UnitsSystem::LeakingUnit(InternationalSetting().leakingUnit()); }

// The leak-rate range starts one step of the unit's last decimal above zero.
int leakRateDecimals(const UnitsSystem::InputRange &range)
{
    // A range that starts at 0.001 has the logarithm -3 and gives 3 decimals; one that starts at 1
    // gives 0. Rounding is needed because the logarithm may come out just beside the whole number,
    // and a plain cast would then lose a decimal. The start must be above zero.
    return int(std::lround(-std::log10(range.first)));
}

} // namespace

ParamWidgetItem::ParamWidgetItem(int row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    setUpForm();
    // textChanged also fires when code changes the text, so signalValueChanged is not limited to
    // the user's typing: showStoredValue can cause it too.
    connect(m_inputLineEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { emit signalValueChanged(text.toDouble()); });
    m_paramTitleLabel->setText(title());
    if (m_row == LeakRate) {
        m_inputLineEdit->setEnabled(false);
        m_inputLineEdit->setText(tr("ThroughMeasurementMsg"));
    } else if (m_row != RunningTime) {
        // Mirrors the mode of the field. value() and showStoredValue() pick their way of reading
        // and writing by this flag, so the two must be set together. The running time stays a
        // plain whole number.
        m_groupSeparator = true;
        m_inputLineEdit->setGroupSeparatorEnabled(true);
    }
    if (m_row == CarbonDioxideFactor)
        m_inputLineEdit->setToolTip(tr("PleaseQueryStandardTheMsg"));
    // Needs the field from setUpForm, and sets m_decimals, which showStoredValue uses for the
    // running time.
    onUnitChanged();
}

ParamWidgetItem::~ParamWidgetItem() = default;

void ParamWidgetItem::setUpForm()
{
    setObjectName(QStringLiteral("ParamWidgetItem"));
    resize(595, 34);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_paramTitleLabel = new ElideLabelBasedLabel(this);
    m_paramTitleLabel->setObjectName(QStringLiteral("paramTitleLabel"));
    m_paramTitleLabel->setMinimumWidth(200);
    m_inputLineEdit = new GroupSeparatorLineEdit(this);
    m_inputLineEdit->setObjectName(QStringLiteral("inputLineEdit"));
    m_inputLineEdit->setFixedSize(240, 32);
    row->addWidget(m_paramTitleLabel);
    row->addWidget(m_inputLineEdit);
    grid->addLayout(row, 0, 0);
}

QString ParamWidgetItem::title() const
{
    const RowSpec &spec = kRows[m_row];
    const QString symbol = QString::fromUtf8(spec.symbol);
    const QString suffix = m_row == RunningTime ? QStringLiteral(" (%1) ").arg(symbol)
                                                : QString::fromUtf8("\xef\xbc\x88%1\xef\xbc\x89").arg(symbol);
    return tr(spec.titleId) + suffix;
}

QString ParamWidgetItem::key() const
{
    const QString *key = kRows[m_row].key;
    return key ? *key : QString();
}

double ParamWidgetItem::storedValue() const
{
    const auto stored = kRows[m_row].stored;
    // Calls the getter on a fresh InternationalSetting, so nothing is cached in the row; the
    // leak-rate row has no getter and gives 0.
    return stored ? (InternationalSetting().*stored)() : 0.0;
}

// The first two cases repeat the lower ends that onUnitChanged gives the validators of these rows,
// so a change to one place belongs in the other as well.
double ParamWidgetItem::saveMinimum() const
{
    switch (m_row) {
    case CompressorDelivery: return UnitsSystem::leakRateInputRange(currentLeakingUnit()).first;
    case MotorEfficiency: return 1;
    default: return 0;
    }
}

double ParamWidgetItem::value() const
{
    return m_groupSeparator ? m_inputLineEdit->value() : m_inputLineEdit->text().toDouble();
}

bool ParamWidgetItem::isEmpty() const { return m_inputLineEdit->text().isEmpty(); }

// Compares texts, not numbers: typing something and then restoring the same text counts as
// unedited. Before the first showStoredValue m_shownText is empty, so any text counts as edited.
// This holds for the leak-rate row throughout, as it shows a message and showStoredValue skips it;
// its empty key() tells it apart.
bool ParamWidgetItem::isEdited() const { return m_inputLineEdit->text() != m_shownText; }

void ParamWidgetItem::showStoredValue()
{
    if (m_row == LeakRate)
        return;
    const double stored = storedValue();
    if (m_groupSeparator)
        m_inputLineEdit->setValue(stored);
    else
        m_inputLineEdit->setText(QString::number(stored, 'f', m_decimals));
    // Read back from the field rather than built from the number, so that whatever form the field
    // gives the text, an untouched row compares equal.
    m_shownText = m_inputLineEdit->text();
}

void ParamWidgetItem::setValidState(bool valid)
{
    m_inputLineEdit->setModelColor(Zorvik::CLineEdit::ModelColorFrame, valid ? QColor() : QColor(Qt::red));
}

// Sets what may be typed and the decimals for later display. The number already in the field is
// not rewritten here; showStoredValue does that.
void ParamWidgetItem::setInputRange(double min, double max, int decimals)
{
    m_decimals = decimals;
    QValidator *validator = nullptr;
    // Without decimals an integer validator is used, which accepts no decimal separator at all.
    // The limits are cut to int, so they should be whole numbers within its range.
    if (decimals == 0) {
        validator = new QIntValidator(int(min), int(max), this);
    } else {
        auto *number = new AudioParameterDoubleValidator(min, max, decimals, this);
        number->setLocale(QLocale());
        number->setNotation(QDoubleValidator::StandardNotation);
        validator = number;
    }
    const QValidator *old = m_inputLineEdit->validator();
    m_inputLineEdit->setValidator(validator);
    // The line edit does not own its validator; it is a child of this row and would otherwise stay
    // until the row is destroyed, one more for each unit change.
    delete old;
}

void ParamWidgetItem::onUnitChanged()
{
    const InternationalSetting setting;
    const auto rightLabel = [this](const QString &text) {
        m_inputLineEdit->SetLabelText(text, Zorvik::CFancyLineEdit::Right);
    };
    switch (m_row) {
    case RunningTime: {
        const int period = setting.calcPeriod();
        // The accepted hours depend on the period chosen in the settings, so a change of period
        // has to come through here too, not only a change of unit.
        const UnitsSystem::InputRange range = UnitsSystem::runningTimeInputRange(UnitsSystem::TimeUnits(period));
        setInputRange(range.first, range.second, 0);
        rightLabel(hoursPerPeriodUnitText());
        break;
    }
    case ElectricPrice:
        setInputRange(0, 9999999, 8);
        rightLabel(InternationalSetting::currencySymbol(setting.currencyUnit()) + QStringLiteral("/kWh"));
        break;
    case SystemPowerRatio:
        // Stored per m³/min whatever the leak-rate unit: the loss formula scales it by 0.001 to a
        // power per L/min.
        setInputRange(0, 9999999, 4);
        rightLabel(UnitsSystem::specificPowerUnitText(UnitsSystem::LeakingCubicMetrePerMinute));
        break;
    case PowerConsumption:
        setInputRange(0, 99999, 1);
        rightLabel(QStringLiteral("kW"));
        break;
    case CompressorDelivery: {
        const UnitsSystem::LeakingUnit unit = UnitsSystem::LeakingUnit(setting.leakingUnit());
        const UnitsSystem::InputRange range = UnitsSystem::leakRateInputRange(unit);
        // The decimals are derived from the start of the range, so the smallest accepted value can
        // be typed exactly in each unit.
        setInputRange(range.first, range.second, leakRateDecimals(range));
        rightLabel(UnitsSystem::leakingUnitName(unit));
        break;
    }
    case CompressorPressure: {
        const UnitsSystem::PressureUnit unit = UnitsSystem::PressureUnit(setting.pressureUnit());
        const UnitsSystem::InputRange range = UnitsSystem::pressureInputRange(unit);
        setInputRange(range.first, range.second, 1);
        rightLabel(UnitsSystem::pressureUnitName(unit));
        break;
    }
    case MotorEfficiency:
        setInputRange(1, 100, 0);
        rightLabel(QStringLiteral("%"));
        break;
    case CarbonDioxideFactor:
        setInputRange(0, 5, 2);
        rightLabel(QStringLiteral("kg/kWh"));
        break;
    // The leak-rate row ends here: its field is disabled and shows a message, so it gets neither a
    // validator nor a unit label.
    default:
        break;
    }
}

} // namespace Orlune
