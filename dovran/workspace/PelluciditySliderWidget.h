#pragma once

#include <QWidget>

namespace Zorvik {
class CLabel;
class CSlider;
} // namespace Zorvik

namespace Orlune {

// The transparency popup of the tool bar: a 0..100 slider with its value in percent.
class PelluciditySliderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PelluciditySliderWidget(QWidget *parent = nullptr);
    ~PelluciditySliderWidget() override;

    void setCurValue(int value);
    QString curValueText() const;

    Zorvik::CLabel *pellucidityCharacLabel = nullptr;
    Zorvik::CSlider *pSlider = nullptr;
    Zorvik::CLabel *valueLabel = nullptr;

signals:
    void signalCurValueChanged(int value);

public slots:
    void onSetCurValue(int value);
};

} // namespace Orlune
