#pragma once

#include "dovran/picture/AudioDiagramData.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class AudioDiagramWidget;
}

namespace Orlune {

class FFTChartWidget;
class PRPDChartWidget;
class TimeChartWidget;

// The charts of the current picture in tabs: waveform ("time"), spectrum ("FFT") and, for
// partial-discharge pictures only, the discharge pattern ("PRPD"). GUI thread only.
class AudioDiagramWidget : public QWidget
{
    Q_OBJECT
public:
    // Finds a picture's chart data by picture id; false when no picture has the id.
    using DataSource = std::function<bool(const QString &pictureId, AudioDiagramData &data)>;

    explicit AudioDiagramWidget(QWidget *parent = nullptr);
    ~AudioDiagramWidget() override;

    // The picture manager's pictures unless replaced.
    void setDataSource(DataSource source);

    // Shows one picture's data; a waveform or spectrum the picture lacks leaves that chart as it
    // was, while a partial-discharge picture without pattern frames empties the pattern chart and
    // says that it has none.
    void showDiagramData(const AudioDiagramData &data);

    TimeChartWidget *timeChart() const { return m_pTimeDiagram; }
    FFTChartWidget *fftChart() const { return m_pFFTDiagram; }
    PRPDChartWidget *prpdChart() const { return m_pPRPDDiagram; }

public slots:
    // Looks the picture up through the data source and shows it; an unknown id changes nothing.
    void onCurrentPicChanged(const QString &pictureId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::AudioDiagramWidget> ui;
    QMap<QString, QString> m_tabTitles;
    TimeChartWidget *m_pTimeDiagram = nullptr;
    FFTChartWidget *m_pFFTDiagram = nullptr;
    PRPDChartWidget *m_pPRPDDiagram = nullptr;
    QLabel *m_noPatternNote = nullptr; // over the pattern chart
    DataSource m_source;
};

} // namespace Orlune
