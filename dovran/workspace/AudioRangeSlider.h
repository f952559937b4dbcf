#pragma once

#include <QString>
#include <QWidget>

namespace Zorvik {
class CLabel;
}

namespace Orlune {

class AudioEnergySlider;
class ElideLabel;

// The strip under the centre picture that sets the lower dB limit of the current picture's cloud
// within the 20 dB below its maximum. Values are hundredths of a dB.
class AudioRangeSlider : public QWidget
{
    Q_OBJECT
public:
    explicit AudioRangeSlider(QWidget *parent = nullptr);
    ~AudioRangeSlider() override;

    void applySliderRange();
    void updateRangeLabels();

    ElideLabel *textLabel = nullptr;
    Zorvik::CLabel *minValueLabel = nullptr;
    AudioEnergySlider *horizontalSlider = nullptr;
    Zorvik::CLabel *maxValueLabel = nullptr;
    int rangeMin = 0;
    int rangeMax = 1000;
    int value = 0;

signals:
    void signalEnergyChanged(float fMax, float fMin);
    void signalSetUnvalidEnergyRange();

public slots:
    void onCurrentPicChanged(QString picId);
    void onModeEnergyDB(int iValue);

private:
    void connectSlider();
    void disconnectSlider();
};

} // namespace Orlune
