/*
 * Shows the compressed-air formula and its parameters and writes changes back through
 * InternationalSetting. The constructor lays out the form, connects the signals, then builds the
 * rows and fills them. After that, a click on a formula or a changed value ends in checkFormula,
 * which decides whether Save is enabled, while a save or a unit change ends in loadStoredValues,
 * which refreshes buttons and rows from the settings. One number ties the parts together: the
 * formula is the button id, the index into the formula texts, the argument of
 * compressedAirFormulaRows and the stored value.
 */
#include "dovran/workspace/CompressedAirSettingWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/ParamWidgetItem.h"
#include "dovran/workspace/SettingSaveButtonRow.h"
#include "platform/zorvik/Controls.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace Orlune {
namespace {

constexpr int kFormulaCount = 3;

struct FormulaTexts
{
    const char *money;
    const char *carbonDioxide;
};

// Indexed by formula id, so the order must match the radio buttons. The macro only marks a text
// for translation; its context has to be this class, because setUpForm looks the text up later
// with the class's own tr().
const FormulaTexts kFormulaTexts[kFormulaCount] = {
    {QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*A*Y"),
     QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*B*Y")},
    {QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*A*P/Q"),
     QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*B*P/Q")},
    {QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*A*p/(\xce\xb7*60)"),
     QT_TRANSLATE_NOOP("Orlune::CompressedAirSettingWidget", "=T*X*B*p/(\xce\xb7*60)")},
};

} // namespace

// setUpForm has to run first, since it creates the Save button and the list that the lines after
// it use. buildRows comes last because it ends by loading values into finished rows.
CompressedAirSettingWidget::CompressedAirSettingWidget(QWidget *parent)
    : QWidget(parent)
    , m_formulas(new QButtonGroup(this))
{
    setUpForm();
    connect(m_saveButton, &QPushButton::clicked, this, &CompressedAirSettingWidget::onSaveButtonClicked);
    connect(m_formulas, &QButtonGroup::idClicked, this, &CompressedAirSettingWidget::onFormulaChanged);
    if (TServer::instance) {
        const TServer *server = TServer::instance;
        // Ranges and labels first, then the values the preference page converted.
        connect(server, &TServer::signalCurrencySymbolChanged, this, &CompressedAirSettingWidget::signalUnitChanged);
        connect(server, &TServer::signalLeakingUnitChanged, this, &CompressedAirSettingWidget::signalUnitChanged);
        connect(server, &TServer::signalPressureUnitChanged, this, &CompressedAirSettingWidget::signalUnitChanged);
        connect(server, &TServer::signalCalcPeriodChanged, this, &CompressedAirSettingWidget::signalUnitChanged);
        // Qt calls slots in the order they were connected, so these stay below the
        // signalUnitChanged connections. Moved above them, a unit change would fill the rows
        // before they had switched to the new unit.
        connect(server, &TServer::signalCurrencySymbolChanged, this, &CompressedAirSettingWidget::loadStoredValues);
        connect(server, &TServer::signalLeakingUnitChanged, this, &CompressedAirSettingWidget::loadStoredValues);
        connect(server, &TServer::signalPressureUnitChanged, this, &CompressedAirSettingWidget::loadStoredValues);
        connect(server, &TServer::signalCalcPeriodChanged, this, &CompressedAirSettingWidget::loadStoredValues);
    }
    buildRows();
}

CompressedAirSettingWidget::~CompressedAirSettingWidget() = default;

void CompressedAirSettingWidget::setUpForm()
{
    setObjectName(QStringLiteral("CompressedAirSettingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(12, 10, 12, 20);
    auto *formulaTitle = new ElideLabelBasedLabel(this);
    formulaTitle->setObjectName(QStringLiteral("label_4"));
    formulaTitle->setText(tr("CalculationFormulaName"));
    column->addWidget(formulaTitle);
    column->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    // The formulas are short: each label is as wide as its text, so that none is ever elided.
    const auto wholeLabel = [this](const QString &text) {
        auto *label = new ElideLabelBasedLabel(this);
        label->setText(text);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 2);
        return label;
    };
    // The formula arrives untranslated from the table and is translated here. The stretch keeps
    // title and formula together at the left of their cell.
    const auto formulaBox = [&wholeLabel](const QString &title, const char *formula) {
        auto *box = new QHBoxLayout;
        box->setSpacing(4);
        box->addWidget(wholeLabel(title));
        box->addWidget(wholeLabel(tr(formula)));
        box->addStretch(1);
        return box;
    };
    for (int formula = 0; formula < kFormulaCount; ++formula) {
        auto *radio = new Zorvik::CRadioButton(this);
        radio->setObjectName(QStringLiteral("formula%1RadioButton").arg(formula + 1));
        radio->setText(tr("FormulaName") + QString::number(formula + 1));
        // The explicit id makes checkedId() return the formula number that is stored; without it
        // Qt would hand out negative ids.
        m_formulas->addButton(radio, formula);
        grid->addWidget(radio, formula, 0);
        grid->addLayout(formulaBox(tr("The amount of money Name"), kFormulaTexts[formula].money), formula, 1);
        grid->addLayout(formulaBox(tr("CarbonDioxideEmissName"), kFormulaTexts[formula].carbonDioxide), formula, 3);
    }
    grid->setHorizontalSpacing(4);
    // Column 2 holds nothing: it is the gap between the money formula in column 1 and the carbon
    // dioxide formula in column 3.
    grid->setColumnMinimumWidth(2, 12);
    column->addLayout(grid);

    column->addSpacerItem(new QSpacerItem(20, 15, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("formulaParamLline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addSpacerItem(new QSpacerItem(20, 15, QSizePolicy::Fixed, QSizePolicy::Fixed));

    m_paramsListWidget = new QListWidget(this);
    m_paramsListWidget->setObjectName(QStringLiteral("paramsListWidget"));
    // The dialog is a fixed 800 x 600 and the longest formula's rows fit it: a list that reserved room
    // for a scroll bar ended every field short of the page's line and Save button.
    m_paramsListWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_paramsListWidget);

    // Fills m_saveButton, which the constructor connects right after this function.
    column->addLayout(settingSaveButtonRow(this, tr("SaveName"), QStringLiteral("saveButton"), &m_saveButton));
}

// Creates every parameter row once, whatever the formula. A row's position in the list equals its
// parameter index, and row() and showRowsOf rely on that, so rows are hidden but not removed or
// reordered.
void CompressedAirSettingWidget::buildRows()
{
    for (int index = 0; index < ParamWidgetItem::kRowCount; ++index) {
        auto *item = new ParamWidgetItem(index, this);
        connect(this, &CompressedAirSettingWidget::signalUnitChanged, item, &ParamWidgetItem::onUnitChanged);
        connect(item, &ParamWidgetItem::signalValueChanged, this, &CompressedAirSettingWidget::onValueChanged);
        auto *listItem = new QListWidgetItem(m_paramsListWidget);
        // Taller than a text line, so that no field is cut by the list.
        listItem->setSizeHint(QSize(item->sizeHint().width(), 42));
        m_paramsListWidget->setItemWidget(listItem, item);
    }
    // setChecked does not emit idClicked, so onFormulaChanged does not run and the rows have to be
    // shown by hand. Formula 0 is only the starting state; loadStoredValues then selects the
    // stored one.
    m_formulas->button(0)->setChecked(true);
    showRowsOf(0);
    loadStoredValues();
}

// The cast holds because buildRows puts a ParamWidgetItem into each list item. The index must lie
// in 0 to kRowCount - 1.
ParamWidgetItem *CompressedAirSettingWidget::row(int index) const
{
    return static_cast<ParamWidgetItem *>(m_paramsListWidget->itemWidget(m_paramsListWidget->item(index)));
}

void CompressedAirSettingWidget::showRowsOf(int formula)
{
    for (int index = 0; index < m_paramsListWidget->count(); ++index)
        m_paramsListWidget->item(index)->setHidden(true);
    for (int index : compressedAirFormulaRows(formula))
        m_paramsListWidget->item(index)->setHidden(false);
}

// Discards what is on the page in favour of the settings, hidden rows included, so it must run
// after a save has written its values and not before.
void CompressedAirSettingWidget::loadStoredValues()
{
    // A stored formula without a button (outside 0..2) is shown as the default one; a save then
    // stores that.
    int formula = InternationalSetting().compressedAirFormula();
    if (!m_formulas->button(formula))
        formula = 0;
    m_formulas->button(formula)->setChecked(true);
    showRowsOf(formula);
    for (int index = 0; index < ParamWidgetItem::kRowCount; ++index)
        row(index)->showStoredValue();
    // Sent last, when all rows already show the new values.
    if (TServer::instance)
        emit TServer::instance->signalGlobalParameterChanged();
}

// Only formulas 1 and 2 divide by a parameter, so formula 0 passes at once. The minimum itself is
// accepted: with a motor efficiency minimum of 1, the value 1 is valid and 0.5 marks the row and
// returns false.
bool CompressedAirSettingWidget::checkFormula()
{
    ParamWidgetItem *divisor = nullptr;
    switch (m_formulas->checkedId()) {
    case 1: divisor = row(ParamWidgetItem::CompressorDelivery); break;
    case 2: divisor = row(ParamWidgetItem::MotorEfficiency); break;
    default: return true;
    }
    const bool valid = divisor->value() >= divisor->saveMinimum();
    divisor->setValidState(valid);
    return valid;
}

// The new formula may have another divisor, or none, so the Save button is judged again after the
// rows change.
void CompressedAirSettingWidget::onFormulaChanged(int nID)
{
    showRowsOf(nID);
    m_saveButton->setEnabled(checkFormula());
}

// The value passed in is ignored, because the changed row need not be the divisor; checkFormula
// reads the divisor's own row.
void CompressedAirSettingWidget::onValueChanged(double)
{
    m_saveButton->setEnabled(checkFormula());
}

// Writes the formula, then the changed rows, then commits and reloads the page, and reports last.
// The loop goes through all rows, so a field edited under one formula is still saved after
// switching to another that hides it.
void CompressedAirSettingWidget::onSaveButtonClicked()
{
    InternationalSetting setting;
    const int formula = m_formulas->checkedId();
    // Compared with the stored number and not with the one shown at loading: a stored 7 is shown
    // as formula 0, 0 differs from 7, and 0 is written.
    if (formula != setting.compressedAirFormula()) {
        setting.setValue(SettingKeys::kCompressedAirFormula, formula);
        if (TServer::instance)
            emit TServer::instance->signalGlobalFormulaChanged();
    }
    QStringList refused;
    for (int index = 0; index < ParamWidgetItem::kRowCount; ++index) {
        ParamWidgetItem *item = row(index);
        if (item->key().isEmpty())
            continue;
        // An emptied field is no input: it gets its stored value back and is not reported as
        // refused.
        if (item->isEmpty()) {
            item->showStoredValue();
            continue;
        }
        // An untouched field shows the stored value rounded to its decimals: writing it back
        // would lose the digits the unit conversions kept.
        if (!item->isEdited())
            continue;
        if (item->value() >= item->saveMinimum())
            setting.setValue(item->key(), item->value());
        else
            refused << item->title().trimmed();
    }
    // The outcome is kept until the page is reloaded, so refused fields already show their stored
    // values when the notice appears. A failed commit is reported before refused rows, since then
    // the accepted values were not saved either.
    const bool accepted = setting.commit();
    loadStoredValues();
    if (!accepted)
        m_notice.show(m_saveButton, false, tr("SettingsNotSaved"));
    else if (!refused.isEmpty())
        m_notice.show(m_saveButton, false, tr("ParamBelowMinimum %1").arg(refused.join(QStringLiteral(", "))));
    else
        m_notice.show(m_saveButton, true, tr("SaveSuccess"));
}

} // namespace Orlune
