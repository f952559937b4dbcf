#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/RectItemWithNodesInLayout.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/report/writer/DocContentGenerator.h"
#include "dovran/report/writer/DocContentSource.h"

#include <QDataStream>
#include <QSize>
#include <libxml/tree.h>
#include <string>

namespace Orlune {

class RectAreaEntity;
class ReportPageItemObj;
class ReportTemplatePackage;

// Base of every report cell. A cell is sized in units of kUnitWidth x kUnitHeight scene pixels
// (1 to 64 each way while resized) and lives in a line's layout. Cells persist themselves into a
// template's "Cell" element and into the legacy stream; the line frames them. Each kind answers its
// content generator's questions (DocContentSource) when the page writes itself into a document.
// GUI thread only.
class ReportCellItem : public RectItemWithNodesInLayout, public ISubject<ReportCellItem>, public DocContentSource
{
public:
    static constexpr int kUnitWidth = 26;
    static constexpr int kUnitHeight = 58;
    static constexpr int kMaxUnits = 64;

    // A cell of unitWidth x unitHeight units with the handles of nodeSet (1 left and right, 2 top and
    // bottom, 4 corners); takes ownership of contentEntity, which draws inside the frame.
    ReportCellItem(int unitWidth, int unitHeight, int nodeSet, RectAreaEntity *contentEntity,
                   QGraphicsItem *parent = nullptr);
    // The end-of-line marker's form: 24 x 24 pixels, no handles, 0 x 0 units.
    ReportCellItem(RectAreaEntity *contentEntity, QGraphicsItem *parent);
    ~ReportCellItem() override;

    bool isTypeOf(int type) const override { return type == ReportCellItemType || RectItemWithNodesInLayout::isTypeOf(type); }
    int type() const override { return ReportCellItemType; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Snaps the rectangle to whole units and lets the layout place the cell.
    void setRect(const QRectF &rect, bool moveItemTo) override;
    // Bounds a handle drag by the room left in the cell's line.
    QVariant nodeItemChange(NodeItem *node, GraphicsItemChange change, const QVariant &value,
                            const QSize &maximumSize) override;
    void onHoverChanged(quint8 oldState, bool hovered) override;

    // Appends this cell's "Cell" element to row; the base writes nothing. True unless row is null.
    virtual bool writeXml(xmlNodePtr row, ReportTemplatePackage *package);
    virtual bool readXml(xmlNodePtr cell, ReportTemplatePackage *package);
    // The cell's stream record (stream version 0, set by the page). Readers read the whole record
    // and change nothing when the stream is not Ok afterwards.
    virtual QDataStream &writeStream(QDataStream &stream) = 0;
    virtual QDataStream &readStream(QDataStream &stream) = 0;
    virtual int cellKind() const { return 0; }
    // The kind templates record for the cell, which the line's cell factory builds back.
    virtual int storedKind() const { return cellKind(); }
    virtual std::string typeName() const { return "baseCell"; }
    QSize unitSize() const override { return m_unitSize; }
    // The cell converts what it shows; nothing in the base. Pages and the editor call them on every
    // cell when the user changes the unit.
    virtual void tempUnitChanged(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum) {}
    virtual void distanceUnitChanged(InternationalSetting::MetricSystemEnum, InternationalSetting::MetricSystemEnum) {}

    // The generator that writes this cell into a document; null for the caret and the marker.
    DocContentGenerator *contentGenerator() const { return m_contentGenerator.get(); }
    int itemType() const override { return type(); }
    QSizeF rectSize() const override { return rect().size(); }
    bool isOnPage() const override { return pageObj() != nullptr; }

    // The limits of a handle drag in units; false (nothing changes) outside 1 .. 64 each way, which
    // templates may carry.
    bool setMaxUnits(int width, int height);
    bool setMinUnits(int width, int height);
    QSize maxUnits() const { return m_maxUnits; }
    QSize minUnits() const { return m_minUnits; }
    RectAreaEntity *contentEntity() const { return m_contentEntity.get(); }

    // The index of the cell's line, -1 when it lies in no line of a page.
    int lineIndex() const;
    // The position among its line's layout items (caret and marker count), -1 outside a line.
    int ordinalInLine() const;
    ReportPageItemObj *pageObj() const;

    void setGeometry(const QRectF &geometry) override;

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    // A left-button move past the drag distance starts the in-process drag of a cell that lies in a
    // line; otherwise (or when no drag can start) the default handling.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Opens the report scene's cell menu for a cell of a content page, after making the cell the
    // only selected item unless it is selected already. Nothing without that menu, elsewhere, or for
    // the caret and the marker.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    // Frame drawn when selected or hovered; the caret and the marker never draw one.
    virtual bool drawsFrame() const { return true; }
    // After every layout placement: child items that hang on the cell (editor, name item) follow.
    virtual void placeAttachedItems() {}
    // Sizes a child cell (colour bar, name item) and places it at corner of this cell's content.
    static void hangChild(ReportCellItem *child, const QPointF &corner, const QSizeF &size);
    // After a placement changed the cell's content size.
    virtual void onCellSizeChanged() {}
    // Fills the "linkCell" element of the cell's XML; empty in the base.
    virtual void fillLinkCell(xmlNodePtr) {}
    // Writes the common children of "Cell" (id, serialNum, type, linkCell, property with the unit
    // limits and rectangle) into a new element appended to row; returns its "property" element.
    xmlNodePtr appendCellElement(xmlNodePtr row);
    // Reads "maxiumUnit", "miniumUnit" and "unitRect" of a "property" element.
    bool readProperty(xmlNodePtr property);
    void setUnitSize(const QSize &units) { m_unitSize = units; }
    // Takes ownership; the entity gets the frame's rectangle and this cell as owner.
    void setContentEntity(RectAreaEntity *entity);
    // Takes ownership of the cell kind's generator.
    void setContentGenerator(DocContentGenerator *generator) { m_contentGenerator.reset(generator); }
    // A rectangle read from a template made safe: non-finite values become 0, the size is kept
    // within 0 .. 64 units each way.
    static QRectF boundedCellRect(const QRectF &rect);

private:
    void initCell(RectAreaEntity *contentEntity);
    void applyGeometry(const QRectF &rect);

    QSize m_unitSize;
    QSize m_maxUnits{kMaxUnits, kMaxUnits};
    QSize m_minUnits{1, 1};
    std::unique_ptr<RectAreaEntity> m_contentEntity;
    std::unique_ptr<DocContentGenerator> m_contentGenerator;
};

} // namespace Orlune
