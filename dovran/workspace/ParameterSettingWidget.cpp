/*
 * Shows the stored gas price in an edit field and writes it back on request. The stored setting is
 * the reference: the field is filled from it at start, after a currency or leak-rate unit signal
 * from TServer, and after each save. The constructor builds the form first, since the connections
 * and the validator use the controls it creates. A save goes from the field to
 * InternationalSetting, then out as TServer signals and a notice at the save button.
 */
#include "dovran/workspace/ParameterSettingWidget.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"
#include "dovran/workspace/SettingSaveButtonRow.h"
#include "platform/zorvik/Controls.h"

#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace Orlune {

ParameterSettingWidget::ParameterSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setUpForm();
    connect(m_save, &QPushButton::clicked, this, &ParameterSettingWidget::onSaveButtonClicked);
    if (TServer::instance) {
        connect(TServer::instance, &TServer::signalCurrencySymbolChanged, this,
                &ParameterSettingWidget::onCurrencryUnitChanged);
        // The preference page converted the stored price with the unit: show the new number.
        connect(TServer::instance, &TServer::signalLeakingUnitChanged, this, [this] {
            updateUnitLabel();
            loadValue();
        });
    }
    installValidator();
    updateUnitLabel();
    loadValue();
}

ParameterSettingWidget::~ParameterSettingWidget() = default;

void ParameterSettingWidget::setUpForm()
{
    setObjectName(QStringLiteral("ParameterSettingWidget"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(5);
    column->setContentsMargins(20, 10, 20, 20);
    auto *title = new ElideLabelBasedLabel(this);
    title->setObjectName(QStringLiteral("gasPriceTitleLabel"));
    title->setText(tr("Gas unit priceName"));
    m_price = new GroupSeparatorLineEdit(this);
    m_price->setObjectName(QStringLiteral("gasPriceLineEdit"));
    column->addWidget(title);
    column->addWidget(m_price);
    column->addStretch(1);
    column->addLayout(settingSaveButtonRow(this, tr("SaveName"), QStringLiteral("saveButton"), &m_save));
}

// Gives the field a validator for 0 to 9999999 with 8 decimals, in the default locale of the
// moment. It runs again on a currency change, so the locale is taken afresh.
void ParameterSettingWidget::installValidator()
{
    auto *validator = new AudioParameterDoubleValidator(0, 9999999, 8, m_price);
    validator->setLocale(QLocale());
    validator->setNotation(QDoubleValidator::StandardNotation);
    // Setting a validator does not delete the previous one, so that is done here; otherwise one
    // more child would stay on m_price after each currency change.
    const QValidator *old = m_price->validator();
    m_price->setValidator(validator);
    delete old;
    m_price->setGroupSeparatorEnabled(true);
}

void ParameterSettingWidget::updateUnitLabel()
{
    // With the symbol "$" and the volume text "L" the label reads "$/L".
    const QString currency = InternationalSetting::currencySymbol(InternationalSetting().currencyUnit());
    m_price->SetLabelText(currency + QLatin1Char('/') + leakVolumeUnitText(), Zorvik::CFancyLineEdit::Right);
}

void ParameterSettingWidget::loadValue() { m_price->setValue(InternationalSetting().gasPrice()); }

void ParameterSettingWidget::onCurrencryUnitChanged()
{
    installValidator();
    updateUnitLabel();
    loadValue();
}

void ParameterSettingWidget::onSaveButtonClicked()
{
    // An empty field is not a price: the stored one is put back and read in its place.
    if (m_price->text().isEmpty())
        loadValue();
    const double price = m_price->value();
    InternationalSetting setting;
    const double stored = setting.gasPrice();
    if (price != stored || std::isnan(price) || std::isnan(stored)) {
        setting.setValue(SettingKeys::kGasPrice, price);
        if (TServer::instance)
            emit TServer::instance->signalGlobalParameterChanged();
    }
    const bool accepted = setting.commit();
    // Reloaded even if the commit failed, so the field shows what the settings return and not what
    // was typed.
    loadValue();
    if (TServer::instance)
        emit TServer::instance->signalGlobalLevelDefinitionChanged();
    m_notice.show(m_save, accepted, accepted ? tr("SaveSuccess") : tr("SettingsNotSaved"));
}

} // namespace Orlune
