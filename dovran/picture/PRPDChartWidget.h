#pragma once

#include "dovran/picture/PRPDInfo.h"
#include "dovran/picture/ScatterChartWidget.h"

namespace Ui {
class PRPDChartWidget;
}

namespace Orlune {

// The phase-resolved partial-discharge chart of a picture; it keeps itself twice as wide as high.
class PRPDChartWidget : public ScatterChartWidget
{
    Q_OBJECT
public:
    explicit PRPDChartWidget(QWidget *parent = nullptr);
    ~PRPDChartWidget() override;

    // Keeps a copy; every frame with points becomes one series pair: x = extent x phase / 360 +
    // extent minimum, y = amplitude. Then filters to the x range.
    void setPRPDInfo(const PRPDInfo &info);
    const PRPDInfo &prpdInfo() const { return m_info; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::PRPDChartWidget> m_prpdUi;
    PRPDInfo m_info;
};

} // namespace Orlune
