#pragma once

#include <QGraphicsTextItem>

namespace Orlune {

class CustomCellItem;

// The in-place editor of a custom table cell. Its document's size changes set the cell's row
// height; a mouse focus loss, Return or Enter end editing, Alt+Return inserts a line break and
// Ctrl+V pastes plain text. A changed text marks the report modified. GUI thread only.
class CustomTextItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    // An editor in cell (null: a free editor), in the table cell font, black.
    explicit CustomTextItem(CustomCellItem *cell);

    // 1 left, 2 right, 4 centred, anything else left.
    void setAlignment(int code);
    void setMargins(double left, double top, double right, double bottom);
    double leftMargin() const { return m_left; }
    double rightMargin() const { return m_right; }
    double topMargin() const { return m_top; }
    double bottomMargin() const { return m_bottom; }

    bool isEditing() const { return textInteractionFlags() != Qt::NoTextInteraction; }
    // Editable, the cursor at the end, the focus taken.
    void startEditing();
    void endEditing() { setTextInteractionFlags(Qt::NoTextInteraction); }

    // In a cell: the cell's rectangle less the margins.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void onSizeChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    CustomCellItem *m_cell;
    double m_left = 0;
    double m_top = 0;
    double m_right = 0;
    double m_bottom = 0;
    QString m_textAtFocusIn;
};

} // namespace Orlune
