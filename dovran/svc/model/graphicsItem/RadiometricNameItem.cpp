/*
 * Shows a picture name as centred text that takes no mouse input or focus, and fits its own height
 * to the text. A new name can therefore change the height of the owning cell, so setName() also
 * makes the line around that cell lay itself out again.
 */
#include "dovran/svc/model/graphicsItem/RadiometricNameItem.h"

#include "dovran/svc/model/graphicsItem/EditTextItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"

#include <QGraphicsLinearLayout>
#include <QTextDocument>

namespace Orlune {

RadiometricNameItem::RadiometricNameItem(const int &nodeSet, QGraphicsItem *owningCell)
    : TextUnitItem(0, 1, nodeSet, owningCell)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(20);
    editor()->setFont(font);
    setAlignment(Qt::AlignHCenter);
    setAcceptedMouseButtons(Qt::NoButton);
}

void RadiometricNameItem::setName(const QString &name)
{
    m_name = name;
    // The width is set before the height is measured below, because wrapping depends on it.
    editor()->setTextWidth(rect().width());
    editor()->setDefaultTextColor(Qt::black);
    editor()->setPlainText(name);
    const QRectF current = rect();
    setRect(QRectF(current.topLeft(), QSizeF(current.width(), editor()->boundingRect().height())), true);
    // Skipped when the cell isn't in a line yet.
    if (auto *cell = graphicsItemCast<ReportCellItem>(parentItem(), ReportCellItemType))
        if (ReportLineItemObj *line = ReportLineItemObj::fromItem(cell->parentItem())) {
            line->lineLayout()->invalidate();
            line->lineLayout()->activate();
        }
    update();
}

} // namespace Orlune
