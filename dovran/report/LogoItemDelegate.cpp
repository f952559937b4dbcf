/*
 * Paints the rows of a logo list and handles clicks on their delete icons. The model supplies
 * both: the logo's path under Qt::UserRole and its pixmap under Qt::UserRole + 1. paint and
 * editorEvent share isRemovable and deleteIconRect, so an icon reacts exactly where it is drawn;
 * keep the two methods on these helpers.
 */
#include "dovran/report/LogoItemDelegate.h"

#include "dovran/report/ReportLogoFolder.h"
#include "dovran/report/writer/ReportResources.h"
#include "platform/zorvik/SvgImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace Orlune {

namespace {

const char *const kDeleteIcon = ":/Editor/Button/Images/Button/common_delete.svg";

int centredTop(const QRect &row) { return row.top() + (row.height() - 24) / 2; }

} // namespace

LogoItemDelegate::LogoItemDelegate(QObject *parent) : Zorvik::CComplexDelegate(parent) {}

// QRect::right() is the last pixel inside the rectangle. In a row that starts at x = 0 and is 200
// wide it is 199, so the icon covers x 164 to 188 and 11 pixels stay free beside it.
QRect LogoItemDelegate::deleteIconRect(const QRect &row) { return QRect(row.right() - 35, centredTop(row), 25, 25); }

bool LogoItemDelegate::isRemovable(const QModelIndex &index)
{
    const QString path = index.data(Qt::UserRole).toString();
    return !path.isEmpty() && path != QLatin1String(kDefaultReportLogo);
}

void LogoItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool lit = option.state & (QStyle::State_MouseOver | QStyle::State_Selected);
    painter->fillRect(option.rect, lit ? QColor(0x07, 0x8D, 0xF5) : QColor(0x31, 0x37, 0x42));
    const QPixmap logo = index.data(Qt::UserRole + 1).value<QPixmap>();
    painter->drawPixmap(QRect(option.rect.left() + 10, centredTop(option.rect), 128, 25), logo);
    if (isRemovable(index)) {
        const QRect square = deleteIconRect(option.rect);
        painter->drawPixmap(square, Zorvik::GetSvgImageByDPR(QString::fromLatin1(kDeleteIcon), square.size(),
                                                             painter->device()->devicePixelRatioF()));
    }
}

bool LogoItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress && isRemovable(index)) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && deleteIconRect(option.rect).contains(press->pos())) {
            // The path is read before removeRow, which leaves the index stale. signalRemove comes
            // last, so its receivers find the row already gone, and returning true keeps the press
            // from the base class.
            ReportLogoFolder::removeLogoFile(index.data(Qt::UserRole).toString());
            model->removeRow(index.row(), index.parent());
            emit signalRemove();
            return true;
        }
    }
    return Zorvik::CComplexDelegate::editorEvent(event, model, option, index);
}

} // namespace Orlune
