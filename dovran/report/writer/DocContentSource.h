#pragma once

#include "dovran/report/writer/DocContentKinds.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace Orlune {

// What a report cell tells its content generator: the report cells implement it, so the
// generators (and the document writer under them) need nothing of the report scene's items. A cell
// answers the questions of its own kind; the defaults describe a cell without text, table or
// picture. Lengths are scene pixels (100 per centimetre). GUI thread.
class DocContentSource
{
public:
    virtual ~DocContentSource();

    // The cell's graphics item type and its own-item type test (an ancestor's type included).
    virtual int itemType() const = 0;
    virtual bool isTypeOf(int type) const = 0;
    // The cell's rectangle size and its size in layout units (26 x 58 scene pixels each).
    virtual QSizeF rectSize() const = 0;
    virtual QSize unitSize() const;
    // False once the cell has been taken off its page.
    virtual bool isOnPage() const;

    // Text cells: the text, its horizontal alignment (1 left, 2 right, 4 centred, else 0) and the
    // pixel size of its font.
    virtual QString text() const;
    virtual int textAlignment() const;
    virtual int textPixelSize() const;

    // Tables: the title, the title's alignment flags (1 for a table without title item), whether
    // the title is shown within the table, whether grid lines are drawn, the grid's size and the
    // properties of a grid cell by role (0 text, 1 colour, 4 alignment flags, 7 the whole text of a
    // table that shows cut texts; invalid outside).
    virtual QString title() const;
    virtual int titleAlignment() const;
    virtual bool isTitleVisible() const;
    virtual bool drawsGrid() const;
    virtual int rowCount() const;
    virtual int columnCount() const;
    virtual QVariant cellProperty(int row, int column, int role) const;
    // The height of a grid row on the page (-1: the title's row); 0 when the table does not say.
    virtual double rowHeight(int row) const;
    // The width of a grid column on the page; 0 when the table does not say (its columns then
    // share its width equally).
    virtual double columnWidth(int column) const;

    // Pictures: the picture to export (the painter's default when the cell has none), the shown
    // picture name (empty when the name is hidden) and the width of an attached colour bar.
    virtual QImage exportPicture() const;
    virtual QString visiblePictureName() const;
    virtual double colourBarWidth() const;
};

} // namespace Orlune
