#pragma once

#include <QString>

class QWidget;

namespace Orlune {

// The text cut at the right end with an ellipsis to the widget's whole width (nothing taken off
// for margins or indicators), in the widget's font; mnemonics count as shown.
QString elideToWidgetWidth(const QWidget *widget, const QString &text);

} // namespace Orlune
