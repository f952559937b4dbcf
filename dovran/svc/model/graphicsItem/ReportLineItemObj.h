#pragma once

#include "dovran/svc/model/graphicsItem/ReportItemType.h"

#include <QDataStream>
#include <QGraphicsWidget>
#include <QList>
#include <libxml/tree.h>
#include <vector>

class QGraphicsLinearLayout;

namespace Orlune {

class LineBreakItem;
class ReportCellItem;
class ReportPageItemObj;
class ReportTemplatePackage;

// One line of a report page: a horizontal run of cells holding at most 64 cell width units (1664
// pixels of cells; the spacing does not count). Inserting into a full line pushes the cells that no
// longer fit to the start of the next line, and so on down the page. While the line has room it
// shows its end-of-line marker after its last cell. The line also hosts the editing caret, builds
// cells from their stored kinds and frames its cells in the template forms. GUI thread only.
class ReportLineItemObj : public QGraphicsWidget
{
    Q_OBJECT
public:
    static constexpr int kLineUnits = 64;
    static constexpr int kLineWidth = 1664;
    // A template line never holds more cells than this; a larger count marks a damaged file.
    static constexpr int kMaxCellsPerLine = 256;
    // Stream markers.
    static constexpr qint32 kEndOfCells = qint32(0x80000000);
    static constexpr qint32 kStartOfLine = qint32(0x80000001);

    ReportLineItemObj(int index, QGraphicsWidget *page);
    ~ReportLineItemObj() override;

    int type() const override { return ReportLineItemObjType; }
    // item as a line when it is one (type 66081 and this class), else null.
    static ReportLineItemObj *fromItem(QGraphicsItem *item);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    ReportPageItemObj *page() const;
    QGraphicsLinearLayout *lineLayout() const { return m_layout; }
    LineBreakItem *lineBreak() const { return m_lineBreak; }
    // The cell or caret the user is on; null when none (or when it has left the line).
    QGraphicsItem *currentItem() const;
    void setCurrentItem(QGraphicsItem *item) { m_currentItem = item; }

    int itemCount() const;
    // The graphics item of layout position position, or null.
    QGraphicsItem *itemAt(int position) const;
    // The item at position when it is a report cell (caret and marker included), else null.
    QGraphicsItem *cellAt(int position) const;
    int indexOfCell(const QGraphicsItem *item) const;
    // The cells in layout order without caret and marker; with type not -1 only those whose type()
    // equals it exactly.
    QList<ReportCellItem *> cellItems(int type = -1) const;
    // The first layout item that is item or an ancestor of it, when it is a report cell.
    QGraphicsItem *cellContaining(QGraphicsItem *item) const;
    // Hides the cell and takes it out of the layout and the scene; the caller owns it afterwards.
    void removeCell(ReportCellItem *cell);
    void setCellAlignment(Qt::Alignment alignment);
    // The room cell may grow to while resized: (room, 0), or (-1, -1) when nothing is left.
    QSize maximumCellSize(ReportCellItem *cell);

    // Shows the marker after the last cell while the visible cells fill fewer than 64 units.
    void updateLineBreak();
    void removeLineBreak();

    // Puts item beside the cell at position: side 1 after it, side 0 before it (any other side:
    // nothing), with the height of that cell (58 without one).
    void placeItem(ReportCellItem *item, int position, int side);
    // One line's insertion: cells go in at position (negative: the end); what then exceeds 64 units
    // leaves the layout into overflow (still children of the line). False for no cells or a
    // position past the end.
    bool insertCells(QList<ReportCellItem *> &overflow, int position, const QList<ReportCellItem *> &cells);
    // Inserts and pushes the overflow down the page. With growPage, lines are appended to the page
    // for an overflow that reaches its last line; otherwise that overflow is left outside every
    // layout and the answer is false.
    bool insertCellsCascading(const QList<ReportCellItem *> &cells, int position, bool growPage = false);
    bool appendCell(ReportCellItem *cell, bool growPage = false);
    // Whether insertCellsCascading would place every cell, computed without changing anything.
    bool canInsertCells(const QList<ReportCellItem *> &cells, int position) const;
    // The cell factory: builds a cell of kind (ReportCellFactory) and appends it, growing the page
    // when it does not fit. Null for an unknown kind or a line without page.
    ReportCellItem *createCell(int kind);

    // Template persistence (stream version 0, set by the page).
    virtual QDataStream &writeContents(QDataStream &stream);
    virtual QDataStream &readContents(QDataStream &stream);
    QDataStream &writeCellKinds(QDataStream &stream);
    QDataStream &readCellKinds(QDataStream &stream);
    bool writeXml(xmlNodePtr pageElement, ReportTemplatePackage *package);
    bool createCellsFromXml(xmlNodePtr row, ReportTemplatePackage *package);
    static int cellKindOfXml(xmlNodePtr cell);
    bool readCellsXml(xmlNodePtr row, ReportTemplatePackage *package);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Caret rules of the editing keys.
    void moveCaretBeside(bool after);
    void moveCaret(int step);
    void splitAtCaret();
    void backspaceAtCaret();
    // Puts the scene's caret at the end of this line's cells (before a shown marker) and makes it the
    // current item of this line and this line the page's current line. Nothing for an empty layout.
    void takeCaretAtEnd();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int unitWidthOf(const QGraphicsItem *item) const;
    ReportLineItemObj *neighbourLine(int offset) const;
    void makeCaretCurrent();

    int m_index;
    QGraphicsItem *m_currentItem = nullptr;
    LineBreakItem *m_lineBreak;
    QGraphicsLinearLayout *m_layout;
};

} // namespace Orlune
