#pragma once

#include "platform/zorvik/CComplexDelegate.h"

namespace Orlune {

// Draws the rows of the export dialog's logo list (the logo at 128 x 25 on a dark row, blue when
// hovered or selected) with a delete icon on every user logo. A left click on that icon removes
// the row and, when the file lies in the logo folder, its file, then emits signalRemove. The
// built-in logo has no icon. GUI thread only.
class LogoItemDelegate : public Zorvik::CComplexDelegate
{
    Q_OBJECT
public:
    explicit LogoItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The 25 x 25 square of the delete icon in a row's rectangle.
    static QRect deleteIconRect(const QRect &row);
    // Every logo but the built-in one can be removed.
    static bool isRemovable(const QModelIndex &index);

signals:
    void signalRemove();
};

} // namespace Orlune
