#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStyledItemDelegate>

namespace Orlune {

// Paints the file list's cards (thumbnail, name, mode badge, hover outline and delete cross) and
// shows the name and delete tool tips. A card whose file has gone from disk keeps its picture, with
// its unsaved edits, and is marked as missing until the person removes it.
class AudioFileListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit AudioFileListViewDelegate(QObject *parent = nullptr);
    ~AudioFileListViewDelegate() override;

    // Card geometry relative to the card's top-left corner.
    static QRect cardRect() { return QRect(0, 0, 176, 134); }
    static QRect thumbnailRect() { return QRect(9, 9, 160, 96); }
    static QRect nameRect() { return QRect(9, 109, 160, 20); }
    // The dot before the name of a picture with unsaved edits.
    static QRect unsavedMarkRect() { return QRect(9, 115, 8, 8); }
    static QColor unsavedMarkColour() { return QColor(0xff, 0xb7, 0x4d); }
    static QRect deleteRect() { return QRect(145, 9, 24, 24); }
    static QRect badgeRect() { return QRect(13, 11, 26, 22); }
    static QRect badgeTextRect() { return QRect(14, 12, 24, 20); }
    // Whether a point relative to the card lies in the rectangle, edges included.
    static bool hits(const QRect &area, const QPoint &point);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QPoint m_mousePos;
    QPoint m_globalPos;
};

} // namespace Orlune
