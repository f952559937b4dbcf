/*
 * Loads currency, gas price and calculation period from the international settings into two combo
 * boxes and a text field, and writes back what differs when the user confirms. Until then, editing
 * changes only the range warning and the currency symbol. The dialog keeps no copy of the old
 * values: saving reads them again from the settings, compares them one by one, and reports each
 * difference through the TServer instance, which must therefore exist by then.
 */
#include "dovran/mainframe/GasLossCalcDialog.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/UnitTexts.h"
#include "ui_GasLossCalcDialog.h"

#include <QRegExpValidator>

namespace Orlune {

using namespace SettingKeys;

GasLossCalcDialog::GasLossCalcDialog(QWidget *parent)
    : Zorvik::CBaseDialogWithBottom(parent)
    , m_form(new Ui::GasLossCalcDialog)
{
    m_form->setupUi(GetSetUpUiWidget());
    setFixedSize(520, 320);
    SetTitle(tr("Calculate for loss oName"));
    SetConfirmBtnVisible(false);
    SetCancelBtnVisible(false);
    SetCloseBtnVisible(true);
    HideBottom();

    // The fields are filled before the connections below are made, so loading the stored values
    // does not run the change handlers. That is why setUpPriceField shows the symbol and hides the
    // warning labels itself.
    fillCurrencies();
    setUpPriceField();
    fillPeriods();

    connect(m_form->setPriceEdit, &QLineEdit::textChanged, this, &GasLossCalcDialog::onPriceChanged);
    connect(m_form->SetCurrencyCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &GasLossCalcDialog::onCurrencyChanged);
    connect(m_form->confirmButton, &QPushButton::clicked, this, &GasLossCalcDialog::onSave);
    connect(m_form->cancelButton, &QPushButton::clicked, this, &GasLossCalcDialog::onClose);
}

GasLossCalcDialog::~GasLossCalcDialog() = default;

void GasLossCalcDialog::fillCurrencies()
{
    for (const UnitItem &currency : InternationalSetting::currencyList())
        m_form->SetCurrencyCombo->addItem(currency.name, currency.id);
    const int stored = InternationalSetting().currencyUnit();
    const int index = m_form->SetCurrencyCombo->findData(stored);
    // A stored id that is not in the list gives -1, and the combo box then stays on its first
    // entry.
    if (index >= 0)
        m_form->SetCurrencyCombo->setCurrentIndex(index);
}

void GasLossCalcDialog::setUpPriceField()
{
    auto *price = m_form->setPriceEdit;
    // Accepts one to nine digits, then optionally a point and one to four decimals: 12.3456
    // passes, while a fifth decimal or a minus sign cannot be typed. The edit field owns the
    // validator as its parent.
    price->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d{1,9}(\\.[0-9]{1,4})?"),
                                                     Qt::CaseSensitive, QRegExp::RegExp),
                                             price));
    showCurrencySymbol(InternationalSetting().currencyUnit());
    price->SetHintText(QString::number(0.0, 'f', 0) + QStringLiteral("~") + QString::number(kMaxPrice, 'f', 4));
    price->setText(QString::number(InternationalSetting().gasPrice(), 'f', 4));
    m_form->errorWarningLabel->hide();
    m_form->emptyLabel->hide();
}

void GasLossCalcDialog::fillPeriods()
{
    for (const UnitItem &period : InternationalSetting::calcPeriodList())
        m_form->SetCalcPeriodCombo->addItem(period.name, period.id);
    const int index = m_form->SetCalcPeriodCombo->findData(InternationalSetting().calcPeriod());
    if (index >= 0)
        m_form->SetCalcPeriodCombo->setCurrentIndex(index);
}

void GasLossCalcDialog::showCurrencySymbol(int currency)
{
    // "GasPrice" is a price per volume of the leak-rate unit, so the label names that volume.
    m_form->setPriceEdit->SetLabelText(
        InternationalSetting::currencySymbol(currency) + QLatin1Char('/') + leakVolumeUnitText(),
        Zorvik::CFancyLineEdit::Right);
}

bool GasLossCalcDialog::onPriceChanged(const QString &price)
{
    const double value = price.toDouble();
    const bool valid = !(value > kMaxPrice || value < 0.0);
    m_form->emptyLabel->setVisible(!valid);
    m_form->errorWarningLabel->setVisible(!valid);
    return valid;
}

void GasLossCalcDialog::onCurrencyChanged(int index)
{
    showCurrencySymbol(m_form->SetCurrencyCombo->itemData(index).toInt());
}

void GasLossCalcDialog::onSave()
{
    // The check runs again on the current text and also refreshes the warning; a price out of
    // range leaves the dialog open and nothing stored.
    if (!onPriceChanged(m_form->setPriceEdit->text()))
        return;
    // The fields are still read after this call, so the dialog must not be made to delete itself
    // on closing.
    close();

    TServer *server = TServer::instance;
    InternationalSetting setting;
    const int previousCurrency = setting.currencyUnit();
    const int currency = m_form->SetCurrencyCombo->currentIndex();
    if (currency != previousCurrency) {
        // Here and below the setting is written before its signal goes out, so directly connected
        // slots run after the new value is stored. The signal carries the previous currency first,
        // then the new one.
        setting.setValue(kCurrencyUnit, currency);
        Q_EMIT server->signalCurrencySymbolChanged(
            static_cast<InternationalSetting::CurrencySymbolEnum>(previousCurrency),
            static_cast<InternationalSetting::CurrencySymbolEnum>(currency));
    }

    const double previousPrice = setting.gasPrice();
    // The numbers are compared, not the texts: with 2.5 stored, the field shows 2.5000, which
    // parses back to 2.5 and causes neither a write nor a signal.
    const double price = m_form->setPriceEdit->text().toDouble();
    // A not-a-number on either side counts as a change.
    if (!(price == previousPrice)) {
        setting.setValue(kGasPrice, price);
        Q_EMIT server->signalGlobalGasPriceChanged(price);
    }

    const int previousPeriod = setting.calcPeriod();
    const int period = m_form->SetCalcPeriodCombo->currentIndex();
    if (period != previousPeriod) {
        setting.setValue(kCalcPeriod, period);
        Q_EMIT server->signalCalcPeriodChanged(static_cast<UnitsSystem::TimeUnits>(previousPeriod),
                                               static_cast<UnitsSystem::TimeUnits>(period));
    }
}

void GasLossCalcDialog::onClose()
{
    close();
}

} // namespace Orlune
