#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/TableCellItem.h"

namespace Orlune {

class CustomTableItemPrivate;
class CustomTextItem;
class RadiometricCellItem;

// How a custom table cell gets its text.
enum CellBindingKind : int { FreeTextBinding = 0, DocumentPropertyBinding = 1, PicturePropertyBinding = 2 };

// An editable cell of a custom table: its text lives in an embedded editor placed 10 pixels in
// from the left; it may instead be bound to a document property or to a property of a
// measurement cell, which it then observes. A press selects it while its table is active (so the
// table's cell menu applies to it); a double click opens its editor whatever the binding. GUI
// thread only.
class CustomCellItem : public TableCellItem, public IObserver<RadiometricCellItem>
{
public:
    static constexpr double kTextInset = 10.0;

    CustomCellItem(int row, int column, CustomTableItemPrivate *grid, QGraphicsItem *table);
    ~CustomCellItem() override;
    using QGraphicsItem::update;

    // The editor's text width follows.
    void setWidth(double width) override;
    // The larger of height and the minimum; the grid then gives the row that height.
    void setHeight(double height) override;
    void setHAlignment(int alignment) override;
    void setVAlignment(int alignment) override { m_vAlignment = alignment; }
    QRectF contentRect() const override { return boundingRect(); }

    QString text() const;
    void setText(const QString &text);
    // Only a free-text cell starts editing this way.
    void startEditing();
    // 0 free text, 1 document property, 2 measurement-cell property; the tooltip says which.
    void setBindingKind(int kind);
    int bindingKind() const { return m_bindingKind; }
    // Bold, 12 points: the title's look.
    void setTitleFont();

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour) { m_colour = colour; }
    int radioPropertyIndex() const { return m_radioPropertyIndex; }
    void setRadioPropertyIndex(int index) { m_radioPropertyIndex = index; }
    QString documentProperty() const { return m_documentProperty; }
    void setDocumentProperty(const QString &id) { m_documentProperty = id; }
    // The observed measurement cell; setSubject moves the observation (null: none).
    RadiometricCellItem *subject() const { return m_subject; }
    void setSubject(RadiometricCellItem *cell);

    void update(RadiometricCellItem *) override {}
    // Forgets the cell; a cell bound to a picture property loses its text.
    void subjectDestroyed(RadiometricCellItem *cell) override;

    CustomTextItem *editor() const { return m_editor; }
    CustomTableItemPrivate *grid() const { return m_grid; }

protected:
    QRectF selectionFrameRect() const override { return boundingRect(); }
    void onActivePress() override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    CustomTableItemPrivate *m_grid;
    QColor m_colour;
    CustomTextItem *m_editor;
    int m_bindingKind = FreeTextBinding;
    RadiometricCellItem *m_subject = nullptr;
    int m_radioPropertyIndex = -1;
    QString m_documentProperty;
};

} // namespace Orlune
