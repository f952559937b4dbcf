#pragma once

#include "dovran/workspace/SettingSaveNotice.h"

#include <QWidget>

class QPushButton;

namespace Orlune {

class GroupSeparatorLineEdit;

// Page 1 of the settings dialog: the gas unit price ("GasPrice", currency per volume unit of the
// leak-rate unit), up to 8 decimals, below 9999999. The unit label follows the currency and the
// leak-rate unit; a currency change reloads the stored value. GUI thread only; needs
// TServer::instance for the save.
class ParameterSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ParameterSettingWidget(QWidget *parent = nullptr);
    ~ParameterSettingWidget() override;

    const SettingSaveNotice &saveNotice() const { return m_notice; }

public slots:
    void onCurrencryUnitChanged();
    void onSaveButtonClicked();

private:
    void setUpForm();
    void installValidator();
    void updateUnitLabel();
    void loadValue();

    GroupSeparatorLineEdit *m_price = nullptr;
    QPushButton *m_save = nullptr;
    SettingSaveNotice m_notice;
};

} // namespace Orlune
