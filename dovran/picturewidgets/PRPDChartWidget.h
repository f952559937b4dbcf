#pragma once

#include "dovran/picture/chart/PRPDChartRenderer.h"
#include "dovran/picturewidgets/ScatterChartWidget.h"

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

    // Keeps a copy and makes the series of PRPDChartRenderer::series: one series pair per frame
    // with points.
    void setPRPDInfo(const PRPDInfo &info);
    const PRPDInfo &prpdInfo() const { return m_data.info; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::PRPDChartWidget> m_prpdUi;
    PRPDChartData m_data;
};

} // namespace Orlune
