#pragma once

#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/CWarningDlg.h"

#include <memory>

namespace Ui {
class DialogUnit;
}

namespace Orlune {

// The modal dialog in which the user chooses the distance unit. It also carries a temperature
// row, filled and hidden. The stored unit is preselected only when the translation of an item
// equals the translation of its selection text (e.g. "meterName" and "M" + " (m)").
class DialogUnit : public Zorvik::CBaseDialogWithBottom, public Zorvik::CWidgetSizeFactory
{
    Q_OBJECT
public:
    explicit DialogUnit(QWidget *parent = nullptr);
    ~DialogUnit() override;

    // What the opener does after the dialog was accepted: when the chosen distance unit (0 metre,
    // 1 foot; no choice counts as metre) differs from "LengthUnit", writes it and emits
    // TServer::signalDistanceUnitChanged(previous, chosen). Nothing else is written.
    void storeChosenDistanceUnit();

private:
    void fillTemperatureUnits();
    void fillDistanceUnits();

    std::unique_ptr<Ui::DialogUnit> m_form;
};

} // namespace Orlune
