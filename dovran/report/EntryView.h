#pragma once

#include <QGraphicsView>

class QMenu;

namespace Orlune {

class AutoScroller;
class EntryContainer;

// Shows the page navigator (the strip of page thumbnails) in a scene of its own, scrolls while a
// drag hovers near its top or bottom edge, and moves the selection with Page Down and Page Up.
// Delete asks its owner to delete the selected pages. GUI thread only.
class EntryView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit EntryView(QWidget *parent = nullptr);
    ~EntryView() override;

    EntryContainer *entryContainer() const { return m_container; }
    AutoScroller *autoScroller() const { return m_scroller; }
    // Opened on a right click where no item lies; null (no menu) at first. Not owned.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalDeleteSelectPage();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void selectOnly(int index);

    QGraphicsScene *m_scene;
    EntryContainer *m_container;
    AutoScroller *m_scroller;
    QMenu *m_contextMenu = nullptr;
};

} // namespace Orlune
