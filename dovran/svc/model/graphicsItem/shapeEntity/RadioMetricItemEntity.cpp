/*
 * Adds to the cached-pixmap entity what a measurement-picture cell needs: a default picture path,
 * a grey background and an overlay with two independent parts, badge and number. showsBadge reads
 * the cell and its page, while the number depends only on the values set on this entity. The
 * painter's pen, brush and font changes sit between save and restore, so that they do not reach
 * later drawing.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace Orlune {

RadioMetricItemEntity::RadioMetricItemEntity(RadiometricCellItem *cell) : PixmapWithCacheEntity(cell), m_cell(cell) {}

QString RadioMetricItemEntity::defaultPicturePath() const
{
    return QStringLiteral(":/Editor/Default/Images/Default/default_offline_thermal_image2.svg");
}

void RadioMetricItemEntity::paintBackground(QPainter *painter, const QRectF &rect)
{
    painter->save();
    painter->setBrush(QColor("#e6e6e6"));
    painter->drawRect(rect);
    painter->restore();
}

// The page type is tested before the static_cast, which is valid for a content page only. The flag
// alone is not enough: the page must also name this cell as its chief.
bool RadioMetricItemEntity::showsBadge() const
{
    if (!m_cell || !m_cell->chiefMarkFlag() || !m_cell->isSelectedOrChildSelected())
        return false;
    ReportPageItemObj *page = m_cell->pageObj();
    return page && page->type() == ContentPageItemObjType &&
           static_cast<ContentPageItemObj *>(page)->chiefCell() == m_cell;
}

void RadioMetricItemEntity::paintOverlay(QPainter *painter, const QRectF &rect)
{
    const QRect r = rect.toRect();
    if (showsBadge()) {
        QFont font("Segoe UI");
        font.setPointSize(27);
        const QString text = QCoreApplication::translate("Orlune::RadioMetricItemEntity", "TheMainFigureVMFgLwgCSS");
        const QSize textSize = QFontMetrics(font).size(Qt::TextSingleLine, text);
        if (textSize.width() < r.width() && textSize.height() < r.height()) {
            // QRect's right edge is left + width - 1: with r at x 0 and 300 wide, a text 100 wide
            // starts at 299 - 100 - 8 = 191.
            const QRect badge(r.topRight().x() - textSize.width() - 8, r.top() + 12, textSize.width(), textSize.height());
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 180));
            painter->drawRoundedRect(badge, 4, 4);
            painter->setPen(Qt::white);
            painter->setFont(font);
            painter->drawText(badge, Qt::AlignCenter, text);
            painter->restore();
        }
    }
    if (m_showNumber) {
        QFont font("Segoe UI");
        // A third of the height, 90 giving 30 points; qMax covers heights under 3, where the
        // division gives 0, which QFont does not accept.
        font.setPointSize(qMax(1, r.height() / 3));
        painter->save();
        painter->setPen(Qt::white);
        painter->setFont(font);
        painter->drawText(r, Qt::AlignCenter, QString::number(m_number));
        painter->restore();
    }
}

} // namespace Orlune
