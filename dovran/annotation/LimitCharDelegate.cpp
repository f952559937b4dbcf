/*
 * Sorts each call by the kind of item: free-text options go to the base class, while other names
 * get a line edit that is created, filled, placed and committed here. The editing methods must
 * agree on isFreeText, since one creates the editor that the others receive.
 */
#include "dovran/annotation/LimitCharDelegate.h"

#include "dovran/annotation/AnnotationItemRoles.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace Orlune {
namespace {

// Pixels at the left of an item kept for its icon: the name editor starts after them, and a press
// on them counts as an icon press.
constexpr int kIconStrip = 24;

bool isFreeText(const QModelIndex &index)
{
    // Categories use the same role with other meanings, so an item without a parent does not
    // count.
    return index.data(CheckTypeRole).toInt() == FreeTextOption && index.parent().isValid();
}

} // namespace

LimitCharDelegate::LimitCharDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *LimitCharDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    if (isFreeText(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QLineEdit(parent);
    editor->setMaxLength(kMaxNameLength);
    return editor;
}

void LimitCharDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (isFreeText(index) || !line) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    line->setText(index.data(Qt::EditRole).toString());
}

void LimitCharDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (isFreeText(index) || !line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = line->text();
    model->setData(index, text, Qt::EditRole);
    // The signal is not const but this method is, hence the cast. It is sent even when the model
    // refuses the text.
    Q_EMIT const_cast<LimitCharDelegate *>(this)->signalTextChanged(text);
}

void LimitCharDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (isFreeText(index)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // An item at x 10 with width 200 gets an editor at x 34 with width 174.
    editor->setGeometry(option.rect.adjusted(kIconStrip, 4, -2, -4));
}

bool LimitCharDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // The second press of a double click arrives as its own event type, so both types are checked.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && index.data(CheckTypeRole).toInt() == RadioOption && index.parent().isValid()) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        const QRect strip(option.rect.left(), option.rect.top(), kIconStrip, option.rect.height());
        if (strip.contains(pos)) {
            Q_EMIT signalIconChanged(pos);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Orlune
