/*
 * Works in two passes over grids handed in by the caller: the first measures each key cell and
 * keeps the largest width, the second writes that one width to the key columns. Widths come from
 * full texts, so a label now shown shortened still counts at full length. No result is stored
 * between calls.
 */
#include "dovran/workspace/KeyColumnAlignment.h"

#include "dovran/shell/ElideLabelBasedLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <algorithm>

namespace Orlune {
namespace {

int textWidth(const QLabel *label)
{
    const auto *eliding = qobject_cast<const ElideLabelBasedLabel *>(label);
    const QString text = eliding ? eliding->fullText() : label->text();
    const QMargins margins = label->contentsMargins();
    return label->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * label->margin() + 1;
}

// A label's whole text; a cell holding a label and buttons, all of them side by side.
int keyWidth(QWidget *cell)
{
    if (const auto *label = qobject_cast<const QLabel *>(cell))
        return textWidth(label);
    QLayout *layout = cell->layout();
    if (!layout)
        return cell->sizeHint().width();
    int width = layout->contentsMargins().left() + layout->contentsMargins().right();
    int shown = 0;
    // Hidden parts add neither width nor a gap. Spacers are no widgets, so they fail the label
    // cast and count with their size hint.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QWidget *part = item->widget();
        if (part && part->isHidden())
            continue;
        const auto *label = qobject_cast<const QLabel *>(part);
        width += label ? textWidth(label) : item->sizeHint().width();
        ++shown;
    }
    // Gaps stand between parts only: parts of 50, 20 and 20 with spacing 6 and no margins give 90
    // + 2 * 6 = 102. Both limits keep an empty cell or a negative spacing from shrinking the
    // width.
    return width + std::max(0, shown - 1) * std::max(0, layout->spacing());
}

} // namespace

void alignKeyColumns(const QList<KeyColumn> &columns)
{
    int widest = 0;
    for (const KeyColumn &key : columns) {
        for (int i = 0; i < key.grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            key.grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // Null for nested layouts and spacers, which are passed over.
            QWidget *cell = key.grid->itemAt(i)->widget();
            if (cell && column == key.column && columnSpan == 1)
                widest = std::max(widest, keyWidth(cell));
        }
    }
    for (const KeyColumn &key : columns) {
        key.grid->setColumnMinimumWidth(key.column, widest);
        key.grid->setColumnStretch(key.column, 0);
        // Spare width goes to the value column, so the key columns stay equally wide in grids of
        // different widths.
        key.grid->setColumnStretch(key.column + 1, 1);
    }
}

} // namespace Orlune
