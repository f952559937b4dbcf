/*
 * Draws the batch selection's cards from their ImageSelectRoles data and answers the tool tip over
 * a card's name. Painting and hit testing share one set of card-relative rectangles, moved to
 * where the view places the card. A picture file is read when its card is first painted; later
 * paints take the scaled pixmap from a cache that lives as long as the delegate.
 */
#include "dovran/workspace/ImageItemDelegate.h"

#include "dovran/workspace/ImageSelectRoles.h"
#include "platform/zorvik/CToolTip.h"

#include <QHelpEvent>
#include <QPainter>

namespace Orlune {

namespace {

// Relative to the card's top-left corner. The thumbnail leaves 8 pixels on both sides of the card
// (8 + 226 + 8 = 242), the tick box ends at the thumbnail's right edge (210 + 24 = 8 + 226) and
// the name starts right below it (8 + 132 = 140).
const QRect thumbnailArea(8, 8, 226, 132);
const QRect tickArea(210, 8, 24, 24);
const QRect nameArea(8, 140, 210, 28);

QRect within(const QRect &card, const QRect &area)
{
    return area.translated(card.topLeft());
}

} // namespace

ImageItemDelegate::ImageItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QRect ImageItemDelegate::nameRect(const QRect &card)
{
    return within(card, nameArea);
}

QPixmap ImageItemDelegate::thumbnail(const QString &path) const
{
    auto found = m_thumbnails.constFind(path);
    if (found != m_thumbnails.constEnd())
        return *found;
    QPixmap picture(path);
    if (!picture.isNull())
        picture = picture.scaled(thumbnailArea.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // An unreadable picture is kept as a null pixmap too, so its file is tried once and not again
    // at every repaint.
    m_thumbnails.insert(path, picture);
    return picture;
}

void ImageItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect card = option.rect;
    // The view paints its cards with one painter, so the pen and hint set here must not reach the
    // next card.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap picture = thumbnail(index.data(ImageSelectRoles::FilePath).toString());
    if (!picture.isNull())
        painter->drawPixmap(within(card, thumbnailArea), picture);
    const bool ticked = index.data(ImageSelectRoles::Ticked).toBool();
    const QPixmap tick =
        QPixmap(ticked ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg")
                       : QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg"))
            .scaled(tickArea.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawPixmap(within(card, tickArea), tick);
    const QRect name = within(card, nameArea);
    painter->setPen(QColor(QStringLiteral("#c1c3c6")));
    painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(ImageSelectRoles::Name).toString(),
                                                        Qt::ElideRight, name.width()));
    painter->restore();
}

QSize ImageItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(kCardWidth, kCardHeight);
}

bool ImageItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (!event || !nameRect(option.rect).contains(event->pos()))
        return false;
    Zorvik::CToolTip::showText(event->globalPos(), index.data(ImageSelectRoles::Name).toString());
    return true;
}

} // namespace Orlune
