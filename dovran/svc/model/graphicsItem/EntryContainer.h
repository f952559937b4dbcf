#pragma once

#include "dovran/svc/model/graphicsItem/ReportItemType.h"

#include <QGraphicsWidget>
#include <QMetaObject>
#include <QPointer>
#include <memory>

class QGraphicsLinearLayout;
class QMenu;

namespace Orlune {

class EntryItem;

// The page navigator: a vertical strip of page entries in report order, alone in the navigator
// view's scene. Entries are reordered by dragging them along the strip. The strip's height follows
// its entries so the view's scene rectangle fits it exactly. GUI thread only.
class EntryContainer : public QGraphicsWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 515;

    explicit EntryContainer(QGraphicsItem *parent = nullptr);
    ~EntryContainer() override;

    int type() const override { return EntryContainerType; }

    // False for a null entry, an index past the end or a full strip; a negative index appends.
    bool insertEntryItem(int index, EntryItem *entry);
    bool appendEntryItem(EntryItem *entry);
    int indexOfEntryItem(const EntryItem *entry) const;
    // Takes the entry out of the strip and its scene; the caller owns it. Null out of range.
    EntryItem *takeEntryItemAt(int index);
    // Takes every entry out, first to last, and sizes the strip once: a batch's hundreds of entries
    // go in one turn of the GUI thread, not one strip resize each.
    QList<EntryItem *> takeAllEntryItems();
    // detachPage on every entry, then deletes them from the last to the first.
    void clear();
    QList<EntryItem *> entryItems() const;
    QList<EntryItem *> entryItemsOfType(int type) const;
    bool containsEntryType(int type) const;
    QList<EntryItem *> selectedEntryItems() const;
    // Height 24 + sum(entry height + 16) - 16 (8 without entries), as minimum and maximum.
    void updateHeight();
    void updateGeometry() override;

    QMenu *entryMenu() const { return m_entryMenu.get(); }
    void setEntryMenu(QMenu *menu);
    QMenu *contentEntryMenu() const { return m_contentEntryMenu.get(); }
    void setContentEntryMenu(QMenu *menu);
    // Actions whose data is 65825, 65826 or 65828 are enabled only while no entry of that type is
    // present, checked each time the menu is about to show. Not owned.
    void setPageKindMenu(QMenu *menu);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void selectionChanged();
    void signalEntryItemCountChanged(int count);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    EntryItem *entryNamedBy(const QGraphicsSceneDragDropEvent *event, QPoint *hotSpot = nullptr) const;
    EntryItem *topmostEntryIn(const QRectF &containerRect, bool *anyItem) const;
    void moveEntry(EntryItem *entry, int index);

    std::unique_ptr<QMenu> m_entryMenu;
    std::unique_ptr<QMenu> m_contentEntryMenu;
    QPointer<QMenu> m_pageKindMenu;
    QGraphicsLinearLayout *m_layout;
    QMetaObject::Connection m_selectionRelay;
};

} // namespace Orlune
