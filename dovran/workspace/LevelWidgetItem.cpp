/*
 * Converts a level's whole-number sccm bounds into the current leak-rate unit for display, and a
 * typed upper bound back into sccm. The stored bounds are the truth and the texts are derived from
 * them, so switching units back and forth adds no rounding error. Only typing turns text into a
 * bound; it then emits signalMaxValueChanged. A unit change replaces the validator first and then
 * rewrites the texts from the stored bounds.
 */
#include "dovran/workspace/LevelWidgetItem.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"
#include "platform/zorvik/CLineEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <cmath>

namespace Orlune {
namespace {

int currentLeakingUnit() { return InternationalSetting().leakingUnit(); }

QString unitName(int leakingUnit) { return UnitsSystem::leakingUnitName(UnitsSystem::LeakingUnit(leakingUnit)); }

} // namespace

// The top is rounded to the decimals the field accepts: 353.11135254816446 with 3 decimals becomes
// 353111 / 1000 = 353.111, and 9.998999999999999 with 4 becomes 9.999.
LevelWidgetItem::Unit LevelWidgetItem::unit(int leakingUnit)
{
    // The largest typed value is 9999 L/min in each unit, rounded to the unit's decimals.
    const auto top = [](int decimals, double value) {
        const double scale = std::pow(10.0, decimals);
        return std::round(scale * value) / scale;
    };
    const double fromSccm = UnitsSystem::flowUnitsPerMillilitre(leakingUnit);
    const double toSccm = UnitsSystem::millilitresPerFlowUnit(leakingUnit);
    switch (leakingUnit) {
    case UnitsSystem::LeakingCFM: return {3, fromSccm, toSccm, top(3, 353.11135254816446)};
    case UnitsSystem::LeakingCubicMetrePerMinute: return {4, fromSccm, toSccm, top(4, 9.998999999999999)};
    case UnitsSystem::LeakingMillilitrePerMinute: return {1, fromSccm, toSccm, 9999000};
    default: return {1, fromSccm, toSccm, 9999};
    }
}

LevelWidgetItem::LevelWidgetItem()
{
    setObjectName(QStringLiteral("LevelWidgetItem"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, -1, 16, -1);
    m_levelLabel = new ElideLabelBasedLabel(this);
    m_levelLabel->setObjectName(QStringLiteral("levelLabel"));
    m_levelLabel->setMinimumWidth(90);
    m_levelLabel->setAlignment(Qt::AlignCenter);
    m_displayLabel = new ElideLabelBasedLabel(this);
    m_displayLabel->setObjectName(QStringLiteral("displayLabel"));
    m_displayLabel->setMinimumWidth(100);
    m_displayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inputEdit = new Zorvik::CFixedContentLineEdit(this);
    m_inputEdit->setObjectName(QStringLiteral("inputEdit"));
    m_inputEdit->setFixedHeight(32);
    row->addWidget(m_levelLabel);
    row->addWidget(m_displayLabel);
    row->addWidget(m_inputEdit);
    grid->addLayout(row, 0, 0);
    installValidator();
    // textEdited fires for the user's typing but not for setText, so the rounded text that setMax
    // writes is never read back into m_max and sends no signal.
    connect(m_inputEdit, &QLineEdit::textEdited, this, &LevelWidgetItem::onTextEdited);
    if (TServer::instance) {
        connect(TServer::instance, &TServer::signalLeakingUnitChanged, this,
                [this](UnitsSystem::LeakingUnit, UnitsSystem::LeakingUnit current) { onLeakingUnitChanged(current); });
    }
}

LevelWidgetItem::~LevelWidgetItem() = default;

void LevelWidgetItem::installValidator()
{
    const Unit u = unit(currentLeakingUnit());
    auto *validator = new AudioParameterDoubleValidator(0, u.top, u.decimals, m_inputEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // QLineEdit does not delete a validator it is given up for another, so without the delete each
    // unit change would leave one more child on the edit. The old one goes only after the new one
    // is in place.
    const QValidator *old = m_inputEdit->validator();
    m_inputEdit->setValidator(validator);
    delete old;
}

// Fills the row as one with an editable upper bound. For the last row makeLast has to come
// afterwards, because setMax writes the same text and unit label that makeLast replaces.
void LevelWidgetItem::setData(qint64 level, qint64 min, qint64 max)
{
    m_level = level;
    m_min = min;
    m_max = max;
    showLevel();
    showMin();
    setMax(max);
}

void LevelWidgetItem::setLevel(qint64 level)
{
    m_level = level;
    showLevel();
}

void LevelWidgetItem::setMin(qint64 min)
{
    m_min = min;
    showMin();
    // The last row shows its lower bound inside the edit, so that text is built again; makeLast
    // also clears the display label that showMin has just filled.
    if (m_last)
        makeLast();
}

void LevelWidgetItem::setMax(qint64 max)
{
    m_max = max;
    const int leaking = currentLeakingUnit();
    const Unit u = unit(leaking);
    m_inputEdit->setText(AudioPubicFunc::numberText(double(max) * u.fromSccm, u.decimals));
    m_inputEdit->SetLabelText(unitName(leaking), Zorvik::CFancyLineEdit::Right);
}

// Turns the row into the open-ended one for good: nothing here resets m_last or enables the edit
// again. m_max keeps its value but is no longer shown.
void LevelWidgetItem::makeLast()
{
    m_last = true;
    const int leaking = currentLeakingUnit();
    const Unit u = unit(leaking);
    m_inputEdit->setEnabled(false);
    m_inputEdit->SetLabelText(QString(), Zorvik::CFancyLineEdit::Right);
    m_inputEdit->setText(QStringLiteral(" > ") + AudioPubicFunc::numberText(double(m_min) * u.fromSccm, u.decimals)
                         + QLatin1Char(' ') + unitName(leaking));
    m_displayLabel->setText(QString());
}

void LevelWidgetItem::setValidState(bool valid)
{
    m_inputEdit->setModelColor(Zorvik::CLineEdit::ModelColorFrame, valid ? QColor() : QColor(Qt::red));
}

void LevelWidgetItem::showLevel() { m_levelLabel->setText(tr("ScaleName").arg(m_level)); }

void LevelWidgetItem::showMin()
{
    const Unit u = unit(currentLeakingUnit());
    m_displayLabel->setText(AudioPubicFunc::numberText(double(m_min) * u.fromSccm, u.decimals) + QStringLiteral(" ~ "));
}

// Text that does not read as a number, an empty field included, gives 0. The cast drops fractions
// of an sccm: with a factor of 1, a typed 12.7 is held as 12. m_max is set before the signal goes
// out, so a receiver that calls max() gets the new bound.
void LevelWidgetItem::onTextEdited(const QString &text)
{
    const double typed = QLocale().toDouble(text.trimmed());
    m_max = qint64(typed * unit(currentLeakingUnit()).toSccm);
    emit signalMaxValueChanged(unsigned(m_level));
}

// Expects the setting to hold the new unit already: installValidator and setData read the unit
// from there, not from the argument.
void LevelWidgetItem::onLeakingUnitChanged(int current)
{
    installValidator();
    // The last row must not reach setData, whose setMax would put the upper bound in place of the
    // " > " text.
    if (m_last) {
        const Unit u = unit(current);
        m_inputEdit->SetLabelText(QString(), Zorvik::CFancyLineEdit::Right);
        m_inputEdit->setText(QStringLiteral(" > ") + QString::number(double(m_min) * u.fromSccm, 'f', u.decimals)
                             + QLatin1Char(' ') + unitName(current));
        return;
    }
    m_inputEdit->SetLabelText(unitName(current), Zorvik::CFancyLineEdit::Right);
    setData(m_level, m_min, m_max);
}

} // namespace Orlune
