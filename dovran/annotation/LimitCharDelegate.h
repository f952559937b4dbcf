#pragma once

#include <QStyledItemDelegate>

namespace Orlune {

// In-place editor of the annotation tree's names: at most 128 characters, room for the item's
// icon, and a click on a radio option's icon reported instead of starting an edit. Free-text
// options keep the base behaviour (their text box is an item widget).
class LimitCharDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 128;

    explicit LimitCharDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    // A name was committed (after the model has it).
    void signalTextChanged(QString text);
    // A radio option's icon was pressed at this viewport position.
    void signalIconChanged(QPoint pos);
};

} // namespace Orlune
