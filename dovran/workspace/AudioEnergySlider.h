#pragma once

#include "platform/zorvik/WorkspaceControls.h"

namespace Orlune {

class AudioEnergySliderToolTip;

// The lower-limit slider of the range strip; while tipEnabled it shows its value in a bubble above
// the handle.
class AudioEnergySlider : public Zorvik::CSlider
{
    Q_OBJECT
public:
    explicit AudioEnergySlider(QWidget *parent = nullptr);
    ~AudioEnergySlider() override;

    void updateToolTip();
    AudioEnergySliderToolTip *toolTipWidget() const { return m_tip; }

    bool tipEnabled = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    AudioEnergySliderToolTip *m_tip = nullptr;
};

} // namespace Orlune
