/*
 * Builds a column of upper value, colour strip and lower value, and refreshes its parts
 * separately. A palette change replaces only the strip's pixmap; a range change rewrites both
 * value texts and then refits the widget's width to them. An invalid range puts a placeholder in
 * both labels and leaves the strip as it is.
 */
#include "dovran/workspace/AudioPseudoColorBarWidget.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "platform/zorvik/Controls.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Orlune {

namespace {

Zorvik::CLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new Zorvik::CLabel(QStringLiteral("TextLabel"), parent);
    label->setObjectName(name);
    label->setMaximumHeight(32);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AudioPseudoColorBarWidget::AudioPseudoColorBarWidget(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName("AudioPseudoColorBarWidget");
    resize(106, 603);
    setWindowTitle(QStringLiteral("AudioPseudoColorBarWidget"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_2");
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *widget = new QWidget(this);
    widget->setObjectName("widget");
    outer->addWidget(widget);
    auto *column = new QVBoxLayout(widget);
    column->setObjectName("verticalLayout");
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    maxValueLabel = valueLabel(widget, "maxValueLabel");
    auto *strip = new QWidget(widget);
    strip->setObjectName("widget_2");
    auto *row = new QHBoxLayout(strip);
    row->setObjectName("horizontalLayout");
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    pseudoColorLabel = new QLabel(QStringLiteral("TextLabel"), strip);
    pseudoColorLabel->setObjectName("pseudoColorLabel");
    // The strip is stretched to the label, so its pixmap's height must not hold the picture page up.
    pseudoColorLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // Equal expanding spacers on both sides keep the strip centred as the widget widens.
    row->addItem(new QSpacerItem(17, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(pseudoColorLabel);
    row->addItem(new QSpacerItem(17, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    minValueLabel = valueLabel(widget, "minValueLabel");
    // The height is shared 1 : 8 : 2, but the value labels stop at 32 pixels, so in a tall widget
    // the strip takes the rest.
    column->addWidget(maxValueLabel, 1);
    column->addWidget(strip, 8);
    column->addWidget(minValueLabel, 2);
}

AudioPseudoColorBarWidget::~AudioPseudoColorBarWidget() = default;

void AudioPseudoColorBarWidget::setPseudoColor(int paletteId)
{
    pseudoColorLabel->setScaledContents(true);
    // Fast scaling picks existing pixels instead of blending them, so this pixmap holds just the
    // palette's own colours; the label then stretches it from 18 x 418 to its real size.
    const QPixmap strip = AudioPubicFunc::colorCodePixmap(paletteId)
                              .scaled(18, 418, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    pseudoColorLabel->setPixmap(strip);
}

void AudioPseudoColorBarWidget::setEnergyRange(float maxDb, float minDb)
{
    maxValueLabel->setText(AudioPubicFunc::levelText(maxDb));
    minValueLabel->setText(AudioPubicFunc::levelText(minDb));
    fitValues();
}

void AudioPseudoColorBarWidget::setInvalidRange()
{
    maxValueLabel->setText(QStringLiteral("~"));
    minValueLabel->setText(QStringLiteral("~"));
    fitValues();
}

// Takes the wider text plus 4 pixels of padding on each side, but at least kMinimumWidth: a
// 50-pixel text gives 58, a 30-pixel one 38 and so 46. It measures what the labels hold, so it
// must run after both texts are set.
void AudioPseudoColorBarWidget::fitValues()
{
    constexpr int kPadding = 4;
    int widest = 0;
    for (const QLabel *label : {static_cast<QLabel *>(maxValueLabel), static_cast<QLabel *>(minValueLabel)})
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()) + 2 * kPadding);
    setFixedWidth(std::max(kMinimumWidth, widest));
}

} // namespace Orlune
