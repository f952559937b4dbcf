/*
 * Keeps a line's cells in a horizontal layout whose order is the record of where each cell stands;
 * positions, cell lists and unit sums are read from it. An insertion takes the marker out, puts
 * the cells in and moves all from the first item past 64 units into an overflow list, which the
 * next line takes in at its start. canInsertCells replays that cascade on copies, so the insertion
 * rules must change in both places together. The marker sits in the layout only while shown, so
 * counts and positions include it at some times and not at others.
 */
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TakeOutOfLayout.h"

#include "dovran/svc/model/graphicsItem/LineBreakItem.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <map>
#include <vector>

namespace Orlune {

namespace {

constexpr int kLineSpacing = 10;
constexpr qreal kMinimumLineHeight = 38;
constexpr int kMeasurementBarWidth = 78;

// Caret and marker pass this test too, so code that wants the real cells must leave them out by
// type, as cellItems does.
ReportCellItem *asCell(QGraphicsItem *item) { return graphicsItemCast<ReportCellItem>(item, ReportCellItemType); }

} // namespace

ReportLineItemObj::ReportLineItemObj(int index, QGraphicsWidget *page)
    : QGraphicsWidget(page), m_index(index), m_lineBreak(nullptr), m_layout(new QGraphicsLinearLayout(Qt::Horizontal))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kLineSpacing);
    // From here the widget owns the layout and deletes it.
    setLayout(m_layout);
    setMinimumHeight(kMinimumLineHeight);
    setFlag(ItemIsFocusable);
    m_lineBreak = new LineBreakItem(this);
    m_lineBreak->hide();
}

ReportLineItemObj::~ReportLineItemObj() = default;

ReportLineItemObj *ReportLineItemObj::fromItem(QGraphicsItem *item)
{
    // The type number is shared with the summary page, so it only filters; isWidget makes the
    // static_cast valid and the qobject_cast then settles the class.
    if (!item || item->type() != ReportLineItemObjType || !item->isWidget())
        return nullptr;
    return qobject_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(item));
}

ReportPageItemObj *ReportLineItemObj::page() const
{
    QGraphicsItem *parent = parentItem();
    return parent && parent->isWidget() ? qobject_cast<ReportPageItemObj *>(static_cast<QGraphicsWidget *>(parent))
                                        : nullptr;
}

// The stored pointer is compared as an address and not followed, since the item behind it may be
// gone.
QGraphicsItem *ReportLineItemObj::currentItem() const
{
    // A current item that was deleted or left the line is no child any more.
    return m_currentItem && childItems().contains(m_currentItem) ? m_currentItem : nullptr;
}

int ReportLineItemObj::itemCount() const { return m_layout->count(); }

QGraphicsItem *ReportLineItemObj::itemAt(int position) const
{
    // Positions out of range do occur: takeCaretAtEnd asks for count - 1 on an empty line, and
    // placeItem hands its position on unchecked through cellAt. Both count on null.
    if (position < 0 || position >= m_layout->count())
        return nullptr;
    return m_layout->itemAt(position)->graphicsItem();
}

QGraphicsItem *ReportLineItemObj::cellAt(int position) const
{
    QGraphicsItem *item = itemAt(position);
    return asCell(item) ? item : nullptr;
}

int ReportLineItemObj::indexOfCell(const QGraphicsItem *item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < m_layout->count(); ++i)
        if (m_layout->itemAt(i)->graphicsItem() == item)
            return i;
    return -1;
}

QList<ReportCellItem *> ReportLineItemObj::cellItems(int type) const
{
    QList<ReportCellItem *> cells;
    for (int i = 0; i < m_layout->count(); ++i) {
        ReportCellItem *cell = asCell(m_layout->itemAt(i)->graphicsItem());
        if (!cell || cell->type() == PromptItemType || cell->type() == LineBreakItemType)
            continue;
        if (type == -1 || cell->type() == type)
            cells << cell;
    }
    return cells;
}

QGraphicsItem *ReportLineItemObj::cellContaining(QGraphicsItem *item) const
{
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsItem *candidate = m_layout->itemAt(i)->graphicsItem();
        if (candidate && (candidate == item || candidate->isAncestorOf(item)))
            return asCell(candidate) ? candidate : nullptr;
    }
    return nullptr;
}

void ReportLineItemObj::removeCell(ReportCellItem *cell)
{
    if (!cell)
        return;
    takeOutOfLayout(m_layout, cell, cell);
    // The freed units may bring the line below 64, so the marker has to be worked out again.
    updateLineBreak();
}

void ReportLineItemObj::setCellAlignment(Qt::Alignment alignment)
{
    for (int i = 0; i < m_layout->count(); ++i)
        m_layout->setAlignment(m_layout->itemAt(i), alignment);
}

int ReportLineItemObj::unitWidthOf(const QGraphicsItem *item) const
{
    // The cast helper takes a non-const pointer, hence the const_cast; nothing is changed. An item
    // that is no cell counts as 0 units.
    const ReportCellItem *cell = asCell(const_cast<QGraphicsItem *>(item));
    return cell ? cell->unitSize().width() : 0;
}

// Subtracts the widths of the other cells, hidden ones included, from the 1664 pixels of the line.
// At 26 pixels a unit, others of 40 units together take 1040 and leave 624; a measurement cell
// gets 78 less, 546.
QSize ReportLineItemObj::maximumCellSize(ReportCellItem *cell)
{
    int room = kLineWidth;
    for (ReportCellItem *other : cellItems())
        if (other != cell)
            room -= ReportCellItem::kUnitWidth * other->unitSize().width();
    if (room <= 0)
        return QSize(-1, -1);
    if (cell && cell->type() == RadiometricCellItemType)
        room -= kMeasurementBarWidth;
    updateLineBreak();
    return QSize(room, 0);
}

void ReportLineItemObj::updateLineBreak()
{
    int units = 0;
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsItem *item = m_layout->itemAt(i)->graphicsItem();
        // Visibility is asked relative to the line: with isVisible, a hidden page or line would
        // make its cells count as nothing.
        if (item != m_lineBreak && item->isVisibleTo(this))
            units += unitWidthOf(item);
    }
    // A line of exactly 64 units is full: 40 + 24 drops the marker, 40 + 23 keeps it.
    if (units >= kLineUnits) {
        removeLineBreak();
        return;
    }
    // Index -1 appends. A marker already in the layout is taken out by the insertion first, so it
    // moves behind cells added since and never stands there twice.
    m_layout->insertItem(-1, m_lineBreak);
    m_lineBreak->show();
}

void ReportLineItemObj::removeLineBreak()
{
    if (indexOfCell(m_lineBreak) < 0)
        return;
    m_layout->removeItem(m_lineBreak);
    m_lineBreak->hide();
}

void ReportLineItemObj::placeItem(ReportCellItem *item, int position, int side)
{
    if (!item)
        return;
    m_layout->invalidate();
    QGraphicsItem *beside = cellAt(position);
    const qreal height = beside ? qreal(int(asCell(beside)->rect().height())) : qreal(ReportCellItem::kUnitHeight);
    const QRectF current = item->rect();
    item->setRect(QRectF(current.topLeft(), QSizeF(current.width(), height)), true);
    // For position 0 the qMax in the branch for side 0 keeps the index at 0; it would otherwise be
    // -1, which the layout takes as the end.
    if (side == 1)
        m_layout->insertItem(position + 1, item);
    else if (side == 0)
        m_layout->insertItem(qMax(position - 1, 0), item);
    m_layout->activate();
}

bool ReportLineItemObj::insertCells(QList<ReportCellItem *> &overflow, int position,
                                    const QList<ReportCellItem *> &cells)
{
    // The marker goes before the position is worked out, so that a negative position means the end
    // of the cells and not the place behind the marker.
    removeLineBreak();
    if (position < 0)
        position = m_layout->count();
    overflow.clear();
    if (cells.isEmpty() || position > m_layout->count())
        return false;
    m_layout->invalidate();
    for (int k = 0; k < cells.size(); ++k) {
        // A null entry is skipped but still uses up its index; the layout appends when position +
        // k lies past its end.
        if (!cells[k])
            continue;
        m_layout->insertItem(position + k, cells[k]);
        cells[k]->show();
    }
    // Finds the first item with which the visible widths pass 64. With widths 30, 20 and 20 the
    // sums are 30, 50 and 70, so the third item is the cut; a sum of exactly 64 stays.
    int units = 0;
    int first = -1;
    for (int i = 0; i < m_layout->count() && first < 0; ++i) {
        QGraphicsItem *item = m_layout->itemAt(i)->graphicsItem();
        if (item->isVisibleTo(this))
            units += unitWidthOf(item);
        if (units > kLineUnits)
            first = i;
    }
    if (first >= 0) {
        // Each removal moves the rest up, so the index stays at first and the overflow keeps the
        // order of the cells. Hidden items behind the cut leave as well.
        while (m_layout->count() > first) {
            QGraphicsLayoutItem *item = m_layout->itemAt(first);
            overflow << asCell(item->graphicsItem());
            m_layout->removeAt(first);
        }
    }
    m_layout->activate();
    return true;
}

// Relies on m_index being the line's true place in the page, so setIndex has to follow whenever
// lines are added or removed.
ReportLineItemObj *ReportLineItemObj::neighbourLine(int offset) const
{
    ReportPageItemObj *owner = page();
    return owner ? owner->lineAt(m_index + offset) : nullptr;
}

bool ReportLineItemObj::insertCellsCascading(const QList<ReportCellItem *> &cells, int position, bool growPage)
{
    QList<ReportCellItem *> overflow;
    if (!insertCells(overflow, position, cells))
        return false;
    // Each round hands the overflow to the following line until one line holds everything. A cell
    // of 20 units put at the start of a line with 40 and 24 gives 20, 60, 84, so the 24 moves to
    // the start of the next line.
    ReportLineItemObj *line = this;
    while (!overflow.isEmpty()) {
        ReportLineItemObj *next = line->neighbourLine(1);
        if (!next && growPage && line->page())
            next = line->page()->appendLine();
        if (!next)
            return false;
        // insertCells clears its overflow list before it reads the incoming cells, so these must
        // be passed as a separate copy.
        const QList<ReportCellItem *> moving = overflow;
        next->insertCells(overflow, 0, moving);
        line = next;
    }
    return true;
}

bool ReportLineItemObj::appendCell(ReportCellItem *cell, bool growPage)
{
    return insertCellsCascading({cell}, -1, growPage);
}

bool ReportLineItemObj::canInsertCells(const QList<ReportCellItem *> &cells, int position) const
{
    // The cascade of insertCellsCascading run on copies of the layouts: each line drops its marker,
    // an incoming cell leaves the layout it sits in, and the overflow starts at the first item at
    // which the visible widths pass 64 units.
    struct Slot
    {
        const QGraphicsItem *item;
        int width;
        bool visible;
    };
    // Each line's layout is copied when first needed and changed from then on, so a cell taken
    // from a later line has already freed its room when the cascade gets there. References into a
    // std::map stay valid when entries are added, which seats needs while takeOut adds other
    // lines.
    std::map<const ReportLineItemObj *, std::vector<Slot>> layouts;
    auto layoutOf = [&layouts](const ReportLineItemObj *line) -> std::vector<Slot> & {
        auto found = layouts.find(line);
        if (found != layouts.end())
            return found->second;
        std::vector<Slot> &seats = layouts[line];
        for (int i = 0; i < line->m_layout->count(); ++i) {
            const QGraphicsItem *item = line->m_layout->itemAt(i)->graphicsItem();
            seats.push_back({item, line->unitWidthOf(item), item->isVisibleTo(line)});
        }
        return seats;
    };
    auto takeOut = [&](const QGraphicsItem *item) {
        const ReportLineItemObj *owner = fromItem(item->parentItem());
        if (!owner || owner->indexOfCell(item) < 0)
            return;
        std::vector<Slot> &seats = layoutOf(owner);
        for (auto it = seats.begin(); it != seats.end(); ++it)
            if (it->item == item) {
                seats.erase(it);
                return;
            }
    };

    std::vector<Slot> incoming;
    for (ReportCellItem *cell : cells)
        incoming.push_back({cell, cell ? cell->unitSize().width() : 0, true});
    const ReportLineItemObj *line = this;
    while (true) {
        std::vector<Slot> &seats = layoutOf(line);
        for (auto it = seats.begin(); it != seats.end(); ++it)
            if (it->item == line->m_lineBreak) {
                seats.erase(it);
                break;
            }
        if (position < 0)
            position = int(seats.size());
        if (incoming.empty() || position > int(seats.size()))
            return false;
        for (size_t k = 0; k < incoming.size(); ++k) {
            if (!incoming[k].item)
                continue;
            takeOut(incoming[k].item);
            // A cell listed twice may already stand in this copy although its real parent is
            // another line; as in the layout, the later insertion replaces the earlier one.
            for (auto it = seats.begin(); it != seats.end(); ++it)
                if (it->item == incoming[k].item) {
                    seats.erase(it);
                    break;
                }
            // Taking a cell out of this same line may leave the copy shorter than the position
            // asked for: position 3 of three items becomes 2. Like the layout, the copy then
            // appends.
            const size_t at = qMin(size_t(position) + k, seats.size());
            seats.insert(seats.begin() + long(at), incoming[k]);
        }
        int units = 0;
        size_t first = seats.size();
        for (size_t i = 0; i < seats.size(); ++i) {
            if (seats[i].visible)
                units += seats[i].width;
            if (units > kLineUnits) {
                first = i;
                break;
            }
        }
        if (first == seats.size())
            return true;
        incoming.assign(seats.begin() + long(first), seats.end());
        for (Slot &slot : incoming)
            slot.visible = true; // insertCells shows what it inserts
        seats.erase(seats.begin() + long(first), seats.end());
        line = line->neighbourLine(1);
        // Lines that growPage would append are not considered, so the answer holds for a cascade
        // without it.
        if (!line)
            return false;
        position = 0;
    }
}

ReportCellItem *ReportLineItemObj::createCell(int kind)
{
    // Checked before the cell is built, because growing the line's page is part of the append.
    if (!page()) {
        qWarning(" pPageObj is nullptr");
        return nullptr;
    }
    ReportCellItem *cell = ReportCellFactory::create(kind);
    if (!cell)
        return nullptr;
    if (!appendCell(cell, true)) {
        // Only a page at its line limit refuses; the cell must not be left in no layout.
        delete cell;
        return nullptr;
    }
    return cell;
}

void ReportLineItemObj::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsWidget::paint(painter, option, widget);
}

} // namespace Orlune
