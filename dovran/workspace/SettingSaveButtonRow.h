#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace Orlune {

// The bottom row of a settings page: a stretch, then the page's save button (a child of page,
// fixed size policy, at least 100 x 30, with the given object name and translated text), which
// is handed back in *button. The caller adds the returned layout to the page's layout.
QHBoxLayout *settingSaveButtonRow(QWidget *page, const QString &text, const QString &objectName, QPushButton **button);

} // namespace Orlune
