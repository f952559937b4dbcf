/*
 * Lays out page entries in a vertical strip and lets a drag reorder them. The layout is the sole
 * record of order: entryItems reads it afresh, and indexes are positions in that list. Inserting
 * and taking entries both end in updateHeight, whose limits feed the preferred size that
 * updateGeometry gives to the view. A drag moves its entry while the pointer travels, so the drop
 * merely selects it.
 */
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/TakeOutOfLayout.h"

#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>

namespace Orlune {

namespace {
constexpr int kEntrySpacing = 16;
constexpr int kBandHeight = 16;
} // namespace

EntryContainer::EntryContainer(QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_layout(new QGraphicsLinearLayout(Qt::Vertical))
{
    // The 12 above and 12 below are the 24 that updateHeight starts from; change them together.
    m_layout->setContentsMargins(0, 12, 0, 12);
    m_layout->setSpacing(kEntrySpacing);
    m_layout->addStretch(1);
    setLayout(m_layout);
    setAcceptDrops(true);
    updateHeight();
}

EntryContainer::~EntryContainer()
{
    // The entries go after this destructor, and a selected one leaving changes the scene's
    // selection: that must not reach this half-destroyed container.
    disconnect(m_selectionRelay);
    if (m_pageKindMenu)
        m_pageKindMenu->removeEventFilter(this);
}

// Takes ownership: the former menu is deleted, and this one goes with the strip.
void EntryContainer::setEntryMenu(QMenu *menu) { m_entryMenu.reset(menu); }

void EntryContainer::setContentEntryMenu(QMenu *menu) { m_contentEntryMenu.reset(menu); }

void EntryContainer::setPageKindMenu(QMenu *menu)
{
    // The menu belongs to someone else, and the QPointer turns null if it is destroyed, hence the
    // check before removing the filter.
    if (m_pageKindMenu)
        m_pageKindMenu->removeEventFilter(this);
    m_pageKindMenu = menu;
    if (menu)
        menu->installEventFilter(this);
}

bool EntryContainer::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a menu being destroyed still sends events here, and its pointer must not be
    // read as a menu then.
    if (event->type() == QEvent::Show && watched == m_pageKindMenu) {
        for (QAction *action : m_pageKindMenu->actions()) {
            const int kind = action->data().toInt();
            // With a cover entry in the strip, the action carrying CoverEntryItemType is disabled.
            // Actions with other data, or none (read as 0), keep their state.
            if (kind == CoverEntryItemType || kind == SummaryPageEntryItemType || kind == AppendixPageEntryItemType)
                action->setEnabled(!containsEntryType(kind));
        }
    }
    return QGraphicsWidget::eventFilter(watched, event);
}

QList<EntryItem *> EntryContainer::entryItems() const
{
    QList<EntryItem *> entries;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto *entry = graphicsItemCast<EntryItem>(m_layout->itemAt(i)->graphicsItem(), EntryItemType))
            entries << entry;
    return entries;
}

// Compares type() exactly, so an entry class with its own type number is found under that number
// and not under EntryItemType.
QList<EntryItem *> EntryContainer::entryItemsOfType(int type) const
{
    QList<EntryItem *> entries;
    for (EntryItem *entry : entryItems())
        if (entry->type() == type)
            entries << entry;
    return entries;
}

bool EntryContainer::containsEntryType(int type) const { return !entryItemsOfType(type).isEmpty(); }

QList<EntryItem *> EntryContainer::selectedEntryItems() const
{
    QList<EntryItem *> entries;
    if (!scene())
        return entries;
    for (QGraphicsItem *item : scene()->selectedItems())
        if (auto *entry = graphicsItemCast<EntryItem>(item, EntryItemType))
            entries << entry;
    return entries;
}

int EntryContainer::indexOfEntryItem(const EntryItem *entry) const { return entryItems().indexOf(const_cast<EntryItem *>(entry)); }

bool EntryContainer::insertEntryItem(int index, EntryItem *entry)
{
    const int count = entryItems().size();
    // With 3 entries, index 3 appends, 4 is refused and -1 becomes 3. A full strip refuses every
    // index.
    if (!entry || index > count || count >= kMaxEntries)
        return false;
    if (index < 0)
        index = count;
    entry->show();
    m_layout->insertItem(index, entry);
    m_layout->setAlignment(entry, Qt::AlignCenter);
    updateHeight();
    return true;
}

bool EntryContainer::appendEntryItem(EntryItem *entry) { return insertEntryItem(-1, entry); }

EntryItem *EntryContainer::takeEntryItemAt(int index)
{
    const QList<EntryItem *> entries = entryItems();
    if (index < 0 || index >= entries.size())
        return nullptr;
    EntryItem *entry = entries[index];
    takeOutOfLayout(m_layout, entry, entry);
    updateHeight();
    return entry;
}

QList<EntryItem *> EntryContainer::takeAllEntryItems()
{
    // The list is a snapshot, so removing entries does not disturb the loop.
    const QList<EntryItem *> entries = entryItems();
    for (EntryItem *entry : entries)
        takeOutOfLayout(m_layout, entry, entry);
    updateHeight();
    return entries;
}

void EntryContainer::clear()
{
    // Runs while all entries are still in the strip; deleting an entry later also deletes the page
    // it owns.
    for (EntryItem *entry : entryItems())
        entry->detachPage();
    const QList<EntryItem *> taken = takeAllEntryItems();
    for (int i = taken.size() - 1; i >= 0; --i)
        delete taken[i];
}

void EntryContainer::updateHeight()
{
    const QList<EntryItem *> entries = entryItems();
    int height = 8;
    if (!entries.isEmpty()) {
        height = 24;
        // Two entries 100 high give 24 + 116 + 116 - 16 = 240; the subtraction drops the spacing
        // after the last entry.
        for (EntryItem *entry : entries)
            height = int(height + entry->layoutSize().height() + kEntrySpacing);
        height -= kEntrySpacing;
    }
    setMinimumHeight(height);
    setMaximumHeight(height);
}

void EntryContainer::updateGeometry()
{
    // Adjusts the first view's scene rectangle to the preferred size and keeps its top left
    // corner.
    if (scene() && !scene()->views().isEmpty()) {
        QGraphicsView *view = scene()->views().first();
        const QSize size = effectiveSizeHint(Qt::PreferredSize).toSize();
        view->setSceneRect(QRectF(view->sceneRect().topLeft(), size));
    }
    QGraphicsWidget::updateGeometry();
}

QVariant EntryContainer::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemSceneChange:
        // At this point scene() is still the old scene, so its relay is cut here; the new scene is
        // connected once the change is done.
        if (scene()) {
            disconnect(m_selectionRelay);
            m_selectionRelay = QMetaObject::Connection();
        }
        break;
    case ItemSceneHasChanged:
        if (scene())
            m_selectionRelay = connect(scene(), &QGraphicsScene::selectionChanged, this, &EntryContainer::selectionChanged);
        break;
    case ItemChildAddedChange:
        // The child arrives before the layout lists it, hence the 1: a fourth entry joining three
        // reports 4.
        emit signalEntryItemCountChanged(entryItems().size() + 1);
        break;
    case ItemChildRemovedChange:
        // Uses the size as it stands, which relies on the entry having left the layout before it
        // leaves its parent.
        emit signalEntryItemCountChanged(entryItems().size());
        break;
    default:
        break;
    }
    return QGraphicsWidget::itemChange(change, value);
}

EntryItem *EntryContainer::entryNamedBy(const QGraphicsSceneDragDropEvent *event, QPoint *hotSpot) const
{
    GrahphicsItemMimeStruct payload;
    if (!payload.readFrom(event->mimeData()))
        return nullptr;
    auto *entry = graphicsItemCast<EntryItem>(payload.itemIn(scene()), EntryItemType);
    // An item that is not an entry of this strip is turned down, so callers may move the result by
    // its index.
    if (!entry || indexOfEntryItem(entry) < 0)
        return nullptr;
    if (hotSpot)
        *hotSpot = payload.hotSpot;
    return entry;
}

void EntryContainer::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setAccepted(event->mimeData() && event->mimeData()->hasFormat(kGraphicItemMimeType));
}

// The strip is itself a scene item, so a band lying over it finds at least the strip, and anyItem
// turns false past its ends. Null with anyItem true means that something other than an entry is on
// top, such as the strip in a gap.
EntryItem *EntryContainer::topmostEntryIn(const QRectF &containerRect, bool *anyItem) const
{
    const QList<QGraphicsItem *> found =
        scene()->items(mapToScene(containerRect), Qt::IntersectsItemShape, Qt::DescendingOrder);
    *anyItem = !found.isEmpty();
    return found.isEmpty() ? nullptr : graphicsItemCast<EntryItem>(found.first(), EntryItemType);
}

void EntryContainer::moveEntry(EntryItem *entry, int index)
{
    takeEntryItemAt(indexOfEntryItem(entry));
    // The count is read after removal: of 5 entries, a request for index 5 becomes 4, the last
    // place. The entry must be in the strip beforehand.
    insertEntryItem(qMin(index, entryItems().size()), entry);
}

void EntryContainer::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    QPoint hotSpot;
    EntryItem *dragged = entryNamedBy(event, &hotSpot);
    if (!dragged || !scene())
        return;
    // The hot spot is subtracted from the pointer; the result splits band B above from band A
    // below.
    const qreal y0 = mapFromScene(event->scenePos() - QPointF(hotSpot)).y();
    const int width = int(size().width());
    const QRectF bandA(0, y0, width, kBandHeight);
    const QRectF bandB(0, y0 - kBandHeight, width, kBandHeight);
    bool anyInA = false;
    bool anyInB = false;
    EntryItem *r = topmostEntryIn(bandA, &anyInA);
    EntryItem *s = topmostEntryIn(bandB, &anyInB);
    // A y0 of -5 puts band B at -21 to -5, above the strip, so the entry goes first. In a strip
    // 240 high, a y0 of 250 leaves band A empty and the entry goes last.
    if (!anyInB) {
        moveEntry(dragged, 0);
    } else if (!anyInA) {
        moveEntry(dragged, entryItems().size());
    } else if (r && s && r != dragged) {
        // Goes after r when the dragged entry lies in the upper band or the lower band's top has
        // reached r's top; otherwise before r. Dragging the first of three down onto the second
        // takes it out, finds r at 0 and inserts at 1, so the two swap.
        const bool after = s == dragged || mapToScene(bandA).boundingRect().top() >= r->mapToScene(r->rect()).boundingRect().top();
        takeEntryItemAt(indexOfEntryItem(dragged));
        // Looked up after the removal, which may have shifted r by one.
        const int at = indexOfEntryItem(r);
        insertEntryItem(after ? at + 1 : at, dragged);
    }
    event->accept();
}

void EntryContainer::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    EntryItem *entry = entryNamedBy(event);
    if (!entry)
        return;
    scene()->clearSelection();
    entry->setSelected(true);
    QGraphicsWidget::dropEvent(event);
}

} // namespace Orlune
