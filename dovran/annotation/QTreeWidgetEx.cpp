/*
 * While the tree has no top-level item, a 64-pixel picture and a wrapped text are painted on the
 * viewport; the normal painting follows in either case.
 */
#include "dovran/annotation/QTreeWidgetEx.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Orlune {

QTreeWidgetEx::QTreeWidgetEx(QWidget *parent)
    : QTreeWidget(parent)
{
}

void QTreeWidgetEx::paintEvent(QPaintEvent *event)
{
    if (topLevelItemCount() == 0) {
        constexpr int kPictureSize = 64;
        // Lives only in this block: it must end before the base class paints the same viewport.
        QPainter painter(viewport());
        const QRect picture((width() - kPictureSize) / 2, height() / 3, kPictureSize, kPictureSize);
        QSvgRenderer(QStringLiteral(":/Editor/DockWidget/Images/DockWidget/default_no_data_d.svg")).render(&painter, picture);

        const QString text = tr("NoDataForTheRestName");
        const QFontMetrics metrics(font());
        // Width divided rounding up: a text of 450 in a width of 200 gives 3 lines. The inner qMax
        // prevents a division by zero.
        const int lines = qMax(1, (metrics.horizontalAdvance(text) + width() - 1) / qMax(1, width()));
        painter.setPen(Qt::white);
        painter.setOpacity(0.4);
        painter.drawText(QRect(0, picture.bottom() + 1 + 10, width(), lines * metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    QTreeWidget::paintEvent(event);
}

} // namespace Orlune
