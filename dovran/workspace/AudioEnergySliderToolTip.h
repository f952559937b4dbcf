#pragma once

#include <QString>
#include <QWidget>

namespace Orlune {

// The bubble above the energy slider's handle: a rounded box with a pointer below it and the
// slider's value in dB.
class AudioEnergySliderToolTip : public QWidget
{
    Q_OBJECT
public:
    explicit AudioEnergySliderToolTip(QWidget *parent = nullptr);
    ~AudioEnergySliderToolTip() override;

    QString text;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Orlune
