#pragma once

#include <QGraphicsTextItem>

namespace Orlune {

// The editor of a text cell: shows the cell's text and edits it after a double click. Every end of
// editing (Return or Enter, Tab, a focus loss for any reason) hands the typed text to the cell; Alt+Return
// (or Alt+Keypad Enter) inserts a line break and Ctrl+V pastes plain text. GUI thread only.
class EditTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    explicit EditTextItem(QGraphicsItem *cell);

    bool isEditing() const { return textInteractionFlags() != Qt::NoTextInteraction; }
    // Gives the typed text to the cell and stops editing; nothing while not editing.
    void endEditing();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    void fitCell();
};

} // namespace Orlune
