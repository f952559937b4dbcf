/*
 * Keeps a report cell's unit count, frame, content drawing and attached items in step inside a
 * line's layout. A resize goes through setRect(), which counts the units and activates the layout;
 * the layout reads sizeHint() and places the cell through setGeometry(), where applyGeometry()
 * updates frame and content and then tells observers and subclasses. The unit count must therefore
 * be current before the layout runs. The XML helpers store the unit limits and the rectangle, and
 * read them back through the same setters that other callers use.
 */
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

#include "dovran/svc/model/graphicsItem/GraphicsScene.h"
#include "dovran/svc/model/graphicsItem/LayoutNodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/NodeItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/ReportCellMimeStruct.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectEntity.h"

#include <QGraphicsLayout>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QtMath>
#include <cmath>

namespace Orlune {

namespace {

const QColor kFrameColor("#078DF5");

// qFuzzyCompare is relative and fails when one side is exactly 0, so both sides are shifted by 1:
// 0 against 1e-13 becomes 1 against a value within its tolerance.
bool fuzzyEqual(const QRectF &a, const QRectF &b)
{
    return qFuzzyCompare(a.x() + 1, b.x() + 1) && qFuzzyCompare(a.y() + 1, b.y() + 1) &&
           qFuzzyCompare(a.width() + 1, b.width() + 1) && qFuzzyCompare(a.height() + 1, b.height() + 1);
}

QSizeF unitPixels(const QSize &units)
{
    return QSizeF(qreal(units.width()) * ReportCellItem::kUnitWidth, qreal(units.height()) * ReportCellItem::kUnitHeight);
}

bool validUnits(int width, int height)
{
    return width >= 1 && width <= ReportCellItem::kMaxUnits && height >= 1 && height <= ReportCellItem::kMaxUnits;
}

// Null unless the direct parent is a line. The type and isWidget() checks must come first, since
// the static casts that follow verify nothing.
ReportLineItemObj *lineOf(const QGraphicsItem *cell)
{
    QGraphicsItem *parent = cell->parentItem();
    if (!parent || parent->type() != ReportLineItemObjType || !parent->isWidget())
        return nullptr;
    return static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(parent));
}

} // namespace

// The unit count is set here because the base constructor sizes the frame through
// RectItemWithNodes::setRect(), which knows nothing of units.
ReportCellItem::ReportCellItem(int unitWidth, int unitHeight, int nodeSet, RectAreaEntity *contentEntity,
                               QGraphicsItem *parent)
    : RectItemWithNodesInLayout(QSize(unitWidth * kUnitWidth, unitHeight * kUnitHeight), nodeSet, parent), m_unitSize(unitWidth, unitHeight)
{
    initCell(contentEntity);
}

// With 0 x 0 units the cell asks the layout for no room through sizeHint(), yet its frame stays 24
// x 24, because setGeometry() keeps the frame's own size.
ReportCellItem::ReportCellItem(RectAreaEntity *contentEntity, QGraphicsItem *parent)
    : RectItemWithNodesInLayout(QSize(24, 24), 0, parent), m_unitSize(0, 0)
{
    initCell(contentEntity);
}

// Runs after the base constructor, which has made the handle layout and the frame that are used
// here.
void ReportCellItem::initCell(RectAreaEntity *contentEntity)
{
    layoutNodes()->setMaximumSize(unitPixels(m_maxUnits));
    layoutNodes()->setMinimumSize(unitPixels(m_minUnits));
    setContentEntity(contentEntity);
    setFrameColor(kFrameColor);
    setFlag(ItemIsFocusable);
    ReportCellMimeStruct::registerMetaType();
}

// Defined here, where RectAreaEntity is a complete type, as the unique_ptr needs to delete it.
ReportCellItem::~ReportCellItem() = default;

void ReportCellItem::setContentEntity(RectAreaEntity *contentEntity)
{
    m_contentEntity.reset(contentEntity);
    if (m_contentEntity) {
        m_contentEntity->setRectCorners(entity()->rect());
        m_contentEntity->setOwner(this);
    }
}

// NaN and infinities are replaced before qBound, whose comparisons mean nothing for NaN. The
// position is kept within a million either way, the size within 1664 x 3712 pixels (64 units each
// way), and a negative size, from a right edge left of the left one, becomes 0.
QRectF ReportCellItem::boundedCellRect(const QRectF &rect)
{
    auto finite = [](qreal value) { return std::isfinite(value) ? value : 0.0; };
    const qreal left = qBound(-1e6, finite(rect.x()), 1e6);
    const qreal top = qBound(-1e6, finite(rect.y()), 1e6);
    return QRectF(left, top, qBound(0.0, finite(rect.width()), double(kMaxUnits * kUnitWidth)),
                  qBound(0.0, finite(rect.height()), double(kMaxUnits * kUnitHeight)));
}

bool ReportCellItem::setMaxUnits(int width, int height)
{
    if (!validUnits(width, height))
        return false;
    // The limit is kept twice, in units for the template and in pixels for the handle layout, so
    // both must change together.
    m_maxUnits = QSize(width, height);
    layoutNodes()->setMaximumSize(unitPixels(m_maxUnits));
    return true;
}

bool ReportCellItem::setMinUnits(int width, int height)
{
    if (!validUnits(width, height))
        return false;
    m_minUnits = QSize(width, height);
    layoutNodes()->setMinimumSize(unitPixels(m_minUnits));
    return true;
}

int ReportCellItem::lineIndex() const
{
    ReportLineItemObj *line = lineOf(this);
    // A line that has no parent item counts as lying on no page, so its index is not asked for.
    return line && line->parentItem() ? line->index() : -1;
}

int ReportCellItem::ordinalInLine() const
{
    ReportLineItemObj *line = lineOf(this);
    return line && line->parentItem() ? line->indexOfCell(const_cast<ReportCellItem *>(this)) : -1;
}

ReportPageItemObj *ReportCellItem::pageObj() const
{
    ReportLineItemObj *line = lineOf(this);
    return line ? line->page() : nullptr;
}

// An unchanged rectangle returns early and leaves the layout alone. Lengths are rounded up to
// units, and a new unit count also replaces the pixel size: 60 x 58 asked of a 2 x 1 cell gives 3
// x 1 units and so 78 x 58 pixels.
void ReportCellItem::setRect(const QRectF &rect, bool moveItemTo)
{
    if (fuzzyEqual(rect, this->rect()))
        return;
    auto unitsOf = [](qreal length, int unit) {
        const qreal units = std::ceil(length / unit);
        // The value is checked and bounded before the cast, because converting a double that does
        // not fit an int is undefined.
        return std::isfinite(units) ? int(qBound<qreal>(0, units, kMaxUnits)) : 0;
    };
    const QSize units(unitsOf(rect.width(), kUnitWidth), unitsOf(rect.height(), kUnitHeight));
    QRectF target = rect;
    if (units != m_unitSize) {
        m_unitSize = units;
        target.setSize(unitPixels(units));
    }
    // The qualified call goes past RectItemWithNodesInLayout::setRect() and its forced hint; here
    // the layout learns the size from m_unitSize, which is already up to date.
    RectItemWithNodes::setRect(target, moveItemTo);
    QGraphicsLayoutItem *parent = parentLayoutItem();
    if (parent && parent->isLayout()) {
        updateGeometry();
        auto *layout = static_cast<QGraphicsLayout *>(parent);
        layout->invalidate();
        layout->activate();
    }
}

// Minimum, preferred and maximum are the same, which tells the layout that the cell can neither
// shrink nor stretch.
QSizeF ReportCellItem::sizeHint(Qt::SizeHint, const QSizeF &) const { return unitPixels(m_unitSize); }

// Only the top left corner of geometry counts. The layout item records the size in whole units,
// while the frame keeps the size it has.
void ReportCellItem::setGeometry(const QRectF &geometry)
{
    QGraphicsLayoutItem::setGeometry(QRectF(geometry.topLeft(), unitPixels(m_unitSize)));
    updateGeometry();
    applyGeometry(QRectF(geometry.topLeft(), entity()->rect().size()));
}

// Sizing comes first because setRect() may round the size up to units; the child is then placed
// with the size it really got.
void ReportCellItem::hangChild(ReportCellItem *child, const QPointF &corner, const QSizeF &size)
{
    child->setRect(QRectF(QPointF(0, 0), size), true);
    child->setGeometry(QRectF(corner, child->rect().size()));
}

void ReportCellItem::applyGeometry(const QRectF &rect)
{
    // The old size must be read before the content entity is changed below, or a size change would
    // go unnoticed.
    const QSizeF oldSize = m_contentEntity ? m_contentEntity->rect().size() : QSizeF();
    RectItemWithNodes::setRect(rect, false);
    // Frame and content both hold local corners, so the content gets the same shift by pos().
    // Observers are told after this, when both agree.
    if (m_contentEntity)
        m_contentEntity->setRectCorners(rect.translated(-pos()));
    notify();
    if (m_contentEntity && oldSize != m_contentEntity->rect().size())
        onCellSizeChanged();
    // Runs on every placement, not just after a size change, because attached items must also
    // follow a cell that only moved.
    placeAttachedItems();
}

QVariant ReportCellItem::nodeItemChange(NodeItem *node, GraphicsItemChange change, const QVariant &value,
                                        const QSize &)
{
    // A handle that loses its selection while hoverState() is 0 takes the handles away with it.
    if (change == ItemSelectedHasChanged && hoverState() == 0 && !value.toBool()) {
        setNodesVisible(false);
        update();
    }
    // Only a handle the user drags asks the line for room; the layout's own handle moves must not
    // touch the line while it lays out.
    QSize limit(-1, -1);
    ReportLineItemObj *line = lineOf(this);
    if (line && node && node->isSelected())
        limit = line->maximumCellSize(this);
    return RectItemWithNodesInLayout::nodeItemChange(node, change, value, limit);
}

// Hovering alone shows no handles; they follow the selection of the cell or its children. The
// hover state only makes paint() draw the frame.
void ReportCellItem::onHoverChanged(quint8, bool) { setNodesVisible(isSelectedOrChildSelected()); }

void ReportCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QRectF local = rect().translated(-pos());
    if (dragging()) {
        painter->fillRect(local, QColor("#e6f3fe"));
        return;
    }
    if (m_contentEntity) {
        // Saving the painter keeps pens and transforms set by the content from reaching the frame,
        // which is painted last and so lies on top.
        painter->save();
        m_contentEntity->paint(painter, option, widget);
        painter->restore();
    }
    if (drawsFrame() && (isSelectedOrChildSelected() || hoverState() != 0))
        entity()->paint(painter, option, widget);
}

QVariant ReportCellItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change is also sent when the item leaves a scene, hence the scene() test. The pen width
    // depends on the scene's first view, so it cannot be set in the constructor.
    if (change == ItemSceneHasChanged && scene()) {
        QPen pen = framePen();
        pen.setWidthF(GraphicsScene::viewPixelLength(scene()->views().isEmpty() ? nullptr : scene()->views().first()));
        setFramePen(pen);
        setPlainNodes();
    }
    return RectItemWithNodesInLayout::itemChange(change, value);
}

void ReportCellItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The prompt item is exempt, as it would otherwise be destroyed from within its own press
    // handler.
    if (type() != PromptItemType)
        if (auto *reportScene = qobject_cast<ReportScene *>(scene()))
            reportScene->destroyPromptItem();
    RectItemWithNodesInLayout::mousePressEvent(event);
}

void ReportCellItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && lineOf(this) && dragDistanceReached(event) && startDrag(event))
        return;
    RectItemWithNodesInLayout::mouseMoveEvent(event);
}

void ReportCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    ReportPageItemObj *page = pageObj();
    if (!reportScene || !reportScene->cellMenu() || !page || page->type() != ContentPageItemObjType ||
        cellKind() == LineBreakCellKind || cellKind() == PromptCellKind) {
        event->ignore();
        return;
    }
    // A cell that is already selected keeps the whole selection, so the menu can act on several
    // cells.
    if (!isSelected()) {
        reportScene->clearSelection();
        setSelected(true);
    }
    // exec() blocks until the menu closes, and an action may have removed the cell by then, so no
    // member should be used after it.
    reportScene->cellMenu()->exec(event->screenPos());
}

void ReportCellItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        runHoverSteps(false);
    RectItemWithNodesInLayout::keyPressEvent(event);
}

bool ReportCellItem::writeXml(xmlNodePtr row, ReportTemplatePackage *) { return row != nullptr; }

bool ReportCellItem::readXml(xmlNodePtr, ReportTemplatePackage *) { return true; }

xmlNodePtr ReportCellItem::appendCellElement(xmlNodePtr row)
{
    xmlNodePtr cell = xmlNewChild(row, nullptr, BAD_CAST "Cell", nullptr);
    xmlAppendTextChild(cell, "id", QString());
    xmlAppendTextChild(cell, "serialNum", QString::number(ordinalInLine()));
    xmlAppendTextChild(cell, "type", QString::fromStdString(typeName()));
    fillLinkCell(xmlNewChild(cell, nullptr, BAD_CAST "linkCell", nullptr));
    xmlNodePtr property = xmlNewChild(cell, nullptr, BAD_CAST "property", nullptr);
    // readProperty() looks for these exact spellings, "maxium" and "minium"; changing them on one
    // side alone would lose the limits of stored templates.
    xmlNodePtr maximum = xmlNewChild(property, nullptr, BAD_CAST "maxiumUnit", nullptr);
    xmlAppendTextChild(maximum, "maxiumUnitWidth", QString::number(m_maxUnits.width()));
    xmlAppendTextChild(maximum, "maxiumUnitHeight", QString::number(m_maxUnits.height()));
    xmlNodePtr minimum = xmlNewChild(property, nullptr, BAD_CAST "miniumUnit", nullptr);
    xmlAppendTextChild(minimum, "miniumUnitWidth", QString::number(m_minUnits.width()));
    xmlAppendTextChild(minimum, "miniumUnitHeight", QString::number(m_minUnits.height()));
    xmlNodePtr unitRect = xmlNewChild(property, nullptr, BAD_CAST "unitRect", nullptr);
    const QRectF r = rect();
    xmlAppendTextChild(unitRect, "top", QString::asprintf("%f", r.y()));
    xmlAppendTextChild(unitRect, "left", QString::asprintf("%f", r.x()));
    // Edges are stored, not sizes, so the reader gets the width back as right minus left.
    xmlAppendTextChild(unitRect, "bottom", QString::asprintf("%f", r.y() + r.height()));
    xmlAppendTextChild(unitRect, "right", QString::asprintf("%f", r.x() + r.width()));
    return property;
}

bool ReportCellItem::readProperty(xmlNodePtr property)
{
    // A missing or malformed number becomes -1, which setMaxUnits() and setMinUnits() refuse, so
    // the cell keeps the limits it had.
    auto intOf = [](xmlNodePtr parent, const char *name) {
        xmlNodePtr child = xmlFirstChild(parent, name);
        bool ok = false;
        const int value = xmlText(child).trimmed().toInt(&ok, 10);
        return child && ok ? value : -1;
    };
    auto realOf = [](xmlNodePtr parent, const char *name) {
        bool ok = false;
        const double value = xmlText(xmlFirstChild(parent, name)).trimmed().toDouble(&ok);
        return ok && std::isfinite(value) ? value : 0.0;
    };
    if (xmlNodePtr maximum = xmlFirstChild(property, "maxiumUnit"))
        setMaxUnits(intOf(maximum, "maxiumUnitWidth"), intOf(maximum, "maxiumUnitHeight"));
    if (xmlNodePtr minimum = xmlFirstChild(property, "miniumUnit"))
        setMinUnits(intOf(minimum, "miniumUnitWidth"), intOf(minimum, "miniumUnitHeight"));
    if (xmlNodePtr unitRect = xmlFirstChild(property, "unitRect")) {
        const QRectF r(QPointF(realOf(unitRect, "left"), realOf(unitRect, "top")),
                       QPointF(realOf(unitRect, "right"), realOf(unitRect, "bottom")));
        // The rectangle is bounded before it reaches setRect(), which derives the units: edges 0
        // to 78 and 0 to 58 give 3 x 1. The limits read above do not restrict it; they apply to
        // handle drags.
        setRect(boundedCellRect(r), true);
    }
    return true;
}

} // namespace Orlune
