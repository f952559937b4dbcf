/*
 * Shows a bubble with the slider's value that follows the handle. Entering, dragging or releasing
 * shows it while tipEnabled is set, and leaving hides it; a value change rewrites and moves it
 * through updateToolTip even while it is hidden.
 */
#include "dovran/workspace/AudioEnergySlider.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioEnergySliderToolTip.h"

namespace Orlune {

AudioEnergySlider::AudioEnergySlider(QWidget *parent) : Zorvik::CSlider(parent)
{
    // The bubble is a top-level tool window; the slider owns it without being its parent.
    m_tip = new AudioEnergySliderToolTip();
    connect(this, &QSlider::valueChanged, this, &AudioEnergySlider::updateToolTip, Qt::DirectConnection);
}

AudioEnergySlider::~AudioEnergySlider()
{
    delete m_tip;
}

void AudioEnergySlider::updateToolTip()
{
    // The slider counts in hundredths of the shown level: position 4550 stands for 45.5.
    m_tip->text = AudioPubicFunc::levelText(sliderPosition() / 100.0);
    m_tip->update();
    const int span = maximum() - minimum();
    const float f = span == 0 ? 0.0f : float(sliderPosition() - minimum()) / float(span);
    // Draws the bubble inward at the ends: 12 px to the right at f = 0, 12 px to the left at f =
    // 1.
    const float correction = f > 0.5f ? -12.0f * f : 12.0f * (1.0f - f);
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const int x = int(float(width()) * f + float(g.x()) - float(m_tip->width() / 2) + correction);
    // Leaves half the slider's height between the bubble and the slider's top edge.
    const int y = g.y() - m_tip->height() - height() / 2;
    m_tip->move(x, y);
}

void AudioEnergySlider::mousePressEvent(QMouseEvent *event)
{
    Zorvik::CSlider::mousePressEvent(event);
}

void AudioEnergySlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (tipEnabled)
        m_tip->show();
    Zorvik::CSlider::mouseReleaseEvent(event);
}

void AudioEnergySlider::mouseMoveEvent(QMouseEvent *event)
{
    if (tipEnabled) {
        updateToolTip();
        m_tip->show();
    }
    QSlider::mouseMoveEvent(event);
}

void AudioEnergySlider::enterEvent(QEvent *event)
{
    if (tipEnabled) {
        updateToolTip();
        m_tip->show();
    }
    Zorvik::CSlider::enterEvent(event);
}

void AudioEnergySlider::leaveEvent(QEvent *event)
{
    // Hidden without testing tipEnabled, so a bubble shown before the flag was cleared still goes.
    m_tip->hide();
    QWidget::leaveEvent(event);
}

} // namespace Orlune
