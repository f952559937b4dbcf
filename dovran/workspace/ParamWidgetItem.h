#pragma once

#include <QString>
#include <QWidget>

namespace Orlune {

class ElideLabelBasedLabel;
class GroupSeparatorLineEdit;

// One parameter row of the compressed-air settings page: its title with the symbol, a number
// field with the unit label, and the accepted input of the current units. Rows are numbered as
// compressedAirFormulaRows numbers them; row 1 stands for the measured leak rate and is a
// disabled field without a stored value. Ranges and labels follow the "international" settings
// each time onUnitChanged runs. GUI thread only.
class ParamWidgetItem : public QWidget
{
    Q_OBJECT
public:
    enum Row : int {
        RunningTime = 0,
        LeakRate = 1,
        ElectricPrice = 2,
        SystemPowerRatio = 3,
        PowerConsumption = 4,
        CompressorDelivery = 5,
        CompressorPressure = 6,
        MotorEfficiency = 7,
        CarbonDioxideFactor = 8,
    };
    static constexpr int kRowCount = 9;

    // row: 0 to 8.
    ParamWidgetItem(int row, QWidget *parent);
    ~ParamWidgetItem() override;

    int row() const { return m_row; }
    // The translated title with its symbol, as shown.
    QString title() const;
    // Settings key of the row ("international"); empty for the leak-rate row.
    QString key() const;
    // The value the row stores when absent, read through InternationalSetting.
    double storedValue() const;
    // The smallest value a save writes: the leak-rate minimum of the current unit for the
    // compressor delivery, 1 for the motor efficiency, 0 for the others.
    double saveMinimum() const;

    // The number in the field: the kept number for group-separator rows, else the text read as a
    // plain number (0 when it does not read).
    double value() const;
    bool isEmpty() const;
    // True when the field no longer shows what showStoredValue put there.
    bool isEdited() const;
    // Shows the stored value with the row's decimals and remembers it as unedited.
    void showStoredValue();
    // Frame of the field in the normal colour, or red.
    void setValidState(bool valid);

signals:
    void signalValueChanged(double dValue);

public slots:
    void onUnitChanged();

private:
    void setUpForm();
    void setInputRange(double min, double max, int decimals);

    const int m_row;
    int m_decimals = 0;
    bool m_groupSeparator = false;
    QString m_shownText;
    ElideLabelBasedLabel *m_paramTitleLabel = nullptr;
    GroupSeparatorLineEdit *m_inputLineEdit = nullptr;
};

} // namespace Orlune
