#pragma once

#include <QRect>

class QWidget;

namespace Orlune {

// window made no larger than area and moved, as little as it takes, to lie inside it. An empty
// area leaves the window as it is.
QRect fittedToArea(const QRect &window, const QRect &area);

// Fits a top-level window's normal (not maximised) geometry to the available area of the screen
// under its centre, or of the primary screen when none is: a geometry stored on a larger screen
// would otherwise open with its title bar buttons off-screen. A maximised or full-screen window
// keeps its state; its normal geometry is fitted for when it is restored.
void fitWindowToItsScreen(QWidget *window);

} // namespace Orlune
