#pragma once

#include "dovran/workspace/SettingSaveNotice.h"

#include <QWidget>

class QButtonGroup;
class QListWidget;
class QPushButton;

namespace Orlune {

class ParamWidgetItem;

// Page 2 of the settings dialog: the formula of the compressed-air loss ("compressedAirFormula",
// 0 to 2) and its parameters, one ParamWidgetItem per parameter; only the rows the chosen
// formula uses are shown. A formula whose divisor is too small (the compressor delivery below
// the leak-rate minimum for formula 1, the motor efficiency below 1 for formula 2) turns that
// row red and disables saving.
//
// Loading the stored values (at construction, after every save and after every currency,
// leak-rate, pressure or period change) emits TServer::signalGlobalParameterChanged, so every
// opening of the dialog emits it once. A save writes only the rows the user changed, at the
// precision typed; a changed row below its minimum is not written and is named in the failure
// notice. GUI thread only; needs TServer::instance for the signals.
class CompressedAirSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CompressedAirSettingWidget(QWidget *parent = nullptr);
    ~CompressedAirSettingWidget() override;

    ParamWidgetItem *row(int index) const;
    const SettingSaveNotice &saveNotice() const { return m_notice; }

signals:
    void signalUnitChanged();

public slots:
    void onSaveButtonClicked();
    void onFormulaChanged(int nID);
    void onValueChanged(double dValue);

private:
    void setUpForm();
    void buildRows();
    void loadStoredValues();
    void showRowsOf(int formula);
    bool checkFormula();

    QButtonGroup *m_formulas = nullptr;
    QListWidget *m_paramsListWidget = nullptr;
    QPushButton *m_saveButton = nullptr;
    SettingSaveNotice m_notice;
};

} // namespace Orlune
