/*
 * Lets the current style paint the widget's background before the normal paint handling runs.
 */
#include "dovran/shell/BaseWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Orlune {

BaseWidget::BaseWidget(QWidget *parent)
    : QWidget(parent)
{
}

BaseWidget::~BaseWidget() = default;

void BaseWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option(1, QStyleOption::SO_Default);
    option.initFrom(this);
    QPainter painter(this);
    // PE_Widget is the primitive through which a style sheet draws a QWidget subclass's
    // background.
    if (QStyle *widgetStyle = style())
        widgetStyle->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

} // namespace Orlune
