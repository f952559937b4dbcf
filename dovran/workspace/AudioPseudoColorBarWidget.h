#pragma once

#include <QWidget>

class QLabel;

namespace Zorvik {
class CLabel;
}

namespace Orlune {

// The vertical colour scale beside the centre picture: the palette's strip between the upper and
// the lower dB value. The analysis window wires the palette choice and the range slider to it.
class AudioPseudoColorBarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AudioPseudoColorBarWidget(QWidget *parent = nullptr);
    ~AudioPseudoColorBarWidget() override;

    // The bar is at least kMinimumWidth pixels wide and widens so that both values show whole.
    static constexpr int kMinimumWidth = 46;

    void setPseudoColor(int paletteId);
    void setEnergyRange(float maxDb, float minDb);
    void setInvalidRange();

    Zorvik::CLabel *maxValueLabel = nullptr;
    QLabel *pseudoColorLabel = nullptr;
    Zorvik::CLabel *minValueLabel = nullptr;

private:
    void fitValues();
};

} // namespace Orlune
