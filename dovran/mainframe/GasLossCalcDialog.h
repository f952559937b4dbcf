#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/CWarningDlg.h"

#include <memory>

namespace Ui {
class GasLossCalcDialog;
}

namespace Orlune {

// The modal dialog for the three values that turn a leak rate into money: the currency, the gas
// price per litre and the calculation period. Its own confirm button saves the changed values to
// the "international" settings and emits the application object's change signal for each; the
// result of exec() carries nothing.
class GasLossCalcDialog : public Zorvik::CBaseDialogWithBottom, public Zorvik::CWidgetSizeFactory
{
    Q_OBJECT
public:
    explicit GasLossCalcDialog(QWidget *parent = nullptr);
    ~GasLossCalcDialog() override;

    // Prices are money per litre, from 0 to this, with at most four decimals.
    static constexpr double kMaxPrice = 999999999.9999;

Q_SIGNALS:
    // Part of the dialog's published interface; the dialog itself never emits it (saving reports
    // through the application object's change signals instead).
    void signalConfirm();

public Q_SLOTS:
    // Shows or hides the range warning; answers whether the price is within 0 .. kMaxPrice.
    bool onPriceChanged(const QString &price);
    // Shows the chosen currency's symbol per litre beside the price.
    void onCurrencyChanged(int index);
    // Closes the dialog and stores what changed, unless the price is out of range.
    void onSave();
    void onClose();

private:
    void fillCurrencies();
    void setUpPriceField();
    void fillPeriods();
    void showCurrencySymbol(int currency);

    std::unique_ptr<Ui::GasLossCalcDialog> m_form;
};

} // namespace Orlune
