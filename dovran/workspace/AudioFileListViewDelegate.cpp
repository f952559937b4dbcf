/*
 * Draws each card by hand from the item's roles and from what the picture manager knows about that
 * id, and answers tool tip requests for two areas of the card. Both jobs use the fixed
 * card-relative rectangles of the class, moved by or compared against the top-left corner of the
 * item's rectangle. The tool tips depend on an order of calls: editorEvent keeps the last mouse
 * position, and helpEvent reads it later. Painting changes no state of the delegate, and no item
 * gets an editor.
 */
#include "dovran/workspace/AudioFileListViewDelegate.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "platform/zorvik/CToolTip.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace Orlune {

AudioFileListViewDelegate::AudioFileListViewDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

AudioFileListViewDelegate::~AudioFileListViewDelegate() = default;

// The right and bottom limits are left + width and top + height, one pixel beyond QRect::right()
// and bottom(). For deleteRect() that accepts x from 145 to 169 and y from 9 to 33.
bool AudioFileListViewDelegate::hits(const QRect &area, const QPoint &point)
{
    return point.x() >= area.left() && point.x() <= area.left() + area.width() && point.y() >= area.top()
        && point.y() <= area.top() + area.height();
}

void AudioFileListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const QString path = index.data(PicturePathRole).toString();
    const QString id = index.data(PictureIdRole).toString();
    // The disk is asked at each paint, so a card turns to its missing look, or back, the next time
    // it is drawn.
    const bool fileMissing = !QFileInfo::exists(path);
    const QPoint origin = option.rect.topLeft();
    auto at = [&origin](const QRect &r) { return r.translated(origin); };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QColor("#666666"));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(at(cardRect()), 4, 4);
    }
    // Without a manager the card is still drawn, only without the current highlight, the unsaved
    // mark or a picture from memory. The highlight is filled after the hover outline and over the
    // same rectangle, so it covers that outline on the current card.
    AudioPictureManager *manager = AudioPictureManager::find();
    if (manager && id == manager->currentPictureId()) {
        painter->setPen(QColor("#078df5"));
        painter->setBrush(QColor("#0c3266"));
        painter->drawRoundedRect(at(cardRect()), 4, 4);
    }
    const AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    // A file that exists is read from disk here. For a missing one the picture's own image in
    // memory stands in, and if the manager does not know the id either, a null image leaves the
    // thumbnail area empty under the shade.
    const QImage source = fileMissing ? (picture ? picture->acousticImage() : QImage()) : QImage(path);
    const QImage thumbnail = source.scaled(160, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawImage(at(thumbnailRect()), thumbnail);
    if (fileMissing) {
        painter->fillRect(at(thumbnailRect()), QColor(0, 0, 0, 150));
        painter->setPen(QColor("#ffb74d"));
        painter->drawText(at(thumbnailRect()), Qt::AlignCenter | Qt::TextWordWrap, tr("FileMissingName"));
    }
    painter->restore();

    if (option.state & QStyle::State_MouseOver) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 50));
        painter->drawRect(at(deleteRect()));
        const QImage cross = QImage(QStringLiteral(":/Editor/Button/Images/Button/icon_delete_corss_nor.svg"))
                                 .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(at(deleteRect()), cross);
        painter->restore();
    }

    painter->save();
    QColor nameColour(Qt::white);
    nameColour.setAlphaF(0.7);
    painter->setPen(nameColour);
    QRect nameArea = at(nameRect());
    // The dot covers x 9 to 16, so the name then starts at 21 instead of 9. setLeft keeps the
    // right edge, which cuts the width from 160 to 148, and the elision below must use this
    // narrowed width.
    if (picture && picture->hasUnsavedEdits()) {
        const QRect mark = at(unsavedMarkRect());
        painter->setPen(Qt::NoPen);
        painter->setBrush(unsavedMarkColour());
        painter->drawEllipse(mark);
        painter->setPen(nameColour);
        nameArea.setLeft(mark.right() + 5);
    }
    const QString name =
        painter->fontMetrics().elidedText(index.data(PictureNameRole).toString(), Qt::ElideRight, nameArea.width());
    painter->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, name);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 128));
    painter->drawRect(at(badgeRect()));
    painter->setPen(QColor("#FFFFFF"));
    QFont badgeFont(QStringLiteral("Microsoft YaHei UI"));
    badgeFont.setPointSize(12);
    // The badge font is set only after the name has been measured and drawn with the view's font;
    // the restore takes it off again.
    painter->setFont(badgeFont);
    painter->drawText(at(badgeTextRect()), Qt::AlignCenter, index.data(DetectModeTextRole).toString());
    painter->restore();
}

QSize AudioFileListViewDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(176, 134);
}

// With no editor widget there is nothing to fill, read back or place, so the three overrides below
// stay empty.
QWidget *AudioFileListViewDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr;
}

void AudioFileListViewDelegate::setEditorData(QWidget *, const QModelIndex &) const {}

void AudioFileListViewDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const {}

void AudioFileListViewDelegate::updateEditorGeometry(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const {}

bool AudioFileListViewDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &,
                                            const QModelIndex &)
{
    // Cleared at each event, so a position survives only if the latest event was a mouse move. A
    // null point tells helpEvent that no position is known.
    m_mousePos = QPoint();
    if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_mousePos = mouse->pos();
        m_globalPos = mouse->globalPos();
        return true;
    }
    return false;
}

bool AudioFileListViewDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (!event || !index.isValid())
        return false;
    // The stored position is in the view's coordinates, the rectangles in the card's. For a card
    // at (0, 134), a mouse at (20, 250) becomes (20, 116), which lies in the name area.
    const QPoint local = m_mousePos - option.rect.topLeft();
    if (!m_mousePos.isNull() && hits(nameRect(), local)) {
        Zorvik::CToolTip::showText(event->globalPos(), index.data(PictureNameRole).toString(), view);
        return true;
    }
    if (!m_mousePos.isNull() && hits(deleteRect(), local)) {
        Zorvik::CToolTip::showText(event->globalPos(), tr("DeleteButton"), view);
        return true;
    }
    return false;
}

} // namespace Orlune
