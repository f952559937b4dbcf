#pragma once

#include <Qt>

namespace Zorvik {

// Item data roles that the library's table view and delegates read.
enum CItemDataRole : int {
    // Pixmaps drawn in a cell (first and second) and their tool tips. Clicks on them are reported
    // by the view's signalClickedPixmap with the role of the pixmap.
    FirstPixmapRole = 436,
    SecondPixmapRole = 437,
    FirstPixmapToolTipRole = 466,
    SecondPixmapToolTipRole = 467,
    // Whether the first pixmap sits at the right of the cell (default) or, false, before the text.
    PixmapAtRightRole = 476,
    // The colour a row-painting delegate uses for hover and selection.
    RowColorRole = 1258,
};

} // namespace Zorvik
