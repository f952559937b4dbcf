#pragma once

#include <QList>

class QGridLayout;

namespace Orlune {

// One column of key texts in a grid of key / value rows; its values stand in the next column.
struct KeyColumn
{
    QGridLayout *grid = nullptr;
    int column = 0;
};

// Gives every key column the width of the widest key among them all (its whole text, with the
// buttons beside it), so that no key is cut and the values of all the grids begin in one line.
// Cells that span columns (section titles) do not count. Call it again when the key texts change.
void alignKeyColumns(const QList<KeyColumn> &columns);

} // namespace Orlune
