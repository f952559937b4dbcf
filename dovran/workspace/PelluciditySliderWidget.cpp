/*
 * Builds a frameless popup with a slider and a label that shows its value as a percentage. Moving
 * the slider runs onSetCurValue, which writes the label and then passes the value on as
 * signalCurValueChanged. A value set from code through setCurValue takes the same path when it
 * moves the slider, so listeners hear about it too.
 */
#include "dovran/workspace/PelluciditySliderWidget.h"

#include "dovran/workspace/FormFrame.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace Orlune {

namespace {
QString percentText(int value)
{
    return QString::number(value) + QLatin1Char('%');
}
} // namespace

PelluciditySliderWidget::PelluciditySliderWidget(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName("PelluciditySliderWidget");
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint);
    resize(520, 71);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Equal minimum and maximum heights fix the height at 71, while 16777215, Qt's largest widget
    // size, leaves the width free.
    setMinimumSize(0, 71);
    setMaximumSize(16777215, 71);
    setWindowTitle(tr("pelluciditySliderWidget"));
    QWidget *widget = addFormFrame(this, "gridLayout", "widget");
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(widget);
    grid->setObjectName("gridLayout_2");
    grid->setSpacing(6);
    // After setSpacing, which sets both directions: the 6 stays for the rows only.
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(11, 11, 11, 11);
    pellucidityCharacLabel = new Zorvik::CLabel(tr("Transparency in ClouName"), widget);
    pellucidityCharacLabel->setObjectName("pellucidityCharacLabel");
    grid->addWidget(pellucidityCharacLabel, 0, 0);
    auto *sliderBox = new QWidget(widget);
    sliderBox->setObjectName("widget1");
    sliderBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    sliderBox->setMinimumWidth(350);
    grid->addWidget(sliderBox, 0, 1);
    auto *row = new QHBoxLayout(sliderBox);
    row->setObjectName("horizontalLayout");
    row->setSpacing(2);
    row->setContentsMargins(row->contentsMargins().left(), 1, row->contentsMargins().right(), 1);
    pSlider = new Zorvik::CSlider(sliderBox);
    pSlider->setObjectName("pSlider");
    pSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pSlider->setMinimumHeight(32);
    pSlider->setRange(0, 100);
    valueLabel = new Zorvik::CLabel(sliderBox);
    valueLabel->setObjectName("valueLabel");
    valueLabel->setFixedSize(40, 32);
    row->addWidget(pSlider, 2);
    row->addWidget(valueLabel);
    connect(pSlider, &QSlider::valueChanged, this, &PelluciditySliderWidget::onSetCurValue);
}

PelluciditySliderWidget::~PelluciditySliderWidget() = default;

// Called directly, it changes the label and notifies listeners but leaves the slider where it is.
void PelluciditySliderWidget::onSetCurValue(int value)
{
    valueLabel->setText(percentText(value));
    emit signalCurValueChanged(value);
}

void PelluciditySliderWidget::setCurValue(int value)
{
    pSlider->setValue(value);
    // QSlider emits valueChanged only for a different value. On a new slider at 0, setCurValue(0)
    // would leave the label blank without this line.
    valueLabel->setText(percentText(value));
}

QString PelluciditySliderWidget::curValueText() const
{
    return valueLabel->text();
}

} // namespace Orlune
