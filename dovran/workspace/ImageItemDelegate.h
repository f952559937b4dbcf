#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace Orlune {

// Paints a batch selection card (242 x 176): the picture's thumbnail, its tick box at the
// thumbnail's top-right corner and its name elided below; the full name shows as a tool tip over
// the name line. Thumbnails are read from the picture files once per dialog. GUI thread only.
class ImageItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 242;
    static constexpr int kCardHeight = 176;

    explicit ImageItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The name line of a card whose rectangle is given.
    static QRect nameRect(const QRect &card);

private:
    QPixmap thumbnail(const QString &path) const;

    mutable QHash<QString, QPixmap> m_thumbnails;
};

} // namespace Orlune
