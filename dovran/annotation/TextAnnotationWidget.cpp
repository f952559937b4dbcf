/*
 * Edits one annotation template as a tree of two levels, categories and their options, and
 * converts between that tree and AnnotationTemplateData. setTemplateData stores the data and
 * fromTemplateData then builds the tree; toTemplateData reads it back, taking types, keys and
 * marks from item roles and free text from boxes set into the tree. A user's change alters the
 * tree first; publishIfChanged then compares it with m_templateData and announces a difference,
 * while clearing and deleting announce directly. Where code blocks the tree's signals to change
 * items, the buttons and the announcement have to be seen to separately.
 */
#include "dovran/annotation/TextAnnotationWidget.h"

#include "dovran/annotation/AnnotationItemRoles.h"
#include "dovran/annotation/AnnotationNotice.h"
#include "dovran/annotation/LimitCharDelegate.h"
#include "dovran/base/text/SeverityTexts.h"
#include "platform/zorvik/CTextEdit.h"
#include "dovran/annotation/AnnotationResources.h"
#include "ui_TextAnnotationWidget.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace Orlune {
namespace {

const QString kButtonImages = QStringLiteral(":/Editor/Button/Images/Button/");
const QString kTreeImages = QStringLiteral(":/Editor/TreeWidget/Images/TreeWidget/");
constexpr int kFreeTextHeight = 100;
constexpr int kBoldWeight = 75;

QIcon treeIcon(const char *file)
{
    return QIcon(kTreeImages + QLatin1String(file));
}

// A tool button's icon: normal image of the unchecked state, of the checked state, disabled image.
QIcon buttonIcon(const char *normal, const char *checked, const char *disabled)
{
    QIcon icon;
    const QSize size(24, 24);
    icon.addFile(kButtonImages + QLatin1String(normal), size, QIcon::Normal, QIcon::Off);
    // Buttons without a checked state pass null; without this test the bare folder path would be
    // added as an image.
    if (checked)
        icon.addFile(kButtonImages + QLatin1String(checked), size, QIcon::Normal, QIcon::On);
    icon.addFile(kButtonImages + QLatin1String(disabled), size, QIcon::Disabled, QIcon::Off);
    return icon;
}

// Changing the flags of an item in the tree makes the tree emit itemChanged, so the callers block
// its signals.
void setEditableFlag(QTreeWidgetItem *item, bool on)
{
    item->setFlags(on ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

void setTextAndTip(QTreeWidgetItem *item, const QString &text)
{
    item->setText(0, text);
    item->setToolTip(0, text);
}

bool isCategory(const QTreeWidgetItem *item)
{
    return item && !item->parent();
}

// An option gives its parent, a category gives itself, and null stays null, so callers can test
// the result instead of the argument.
QTreeWidgetItem *categoryOf(QTreeWidgetItem *item)
{
    return item && item->parent() ? item->parent() : item;
}

bool isBuiltin(const QTreeWidgetItem *category)
{
    return category->data(0, FiledTypeRole).toInt() == Fields::FiledBuiltin;
}

// Pass a category: on options the same role marks the kind of option (RadioOption,
// FreeTextOption), which is another set of values.
int checkTypeOf(const QTreeWidgetItem *category)
{
    return category->data(0, CheckTypeRole).toInt();
}

// Empty for a user's own category, which carries no built-in key.
QString severityRoleKey(const QTreeWidgetItem *category)
{
    return category->data(0, BuiltinKeyRole).toString().toLower();
}

void showNotice(QWidget *parent, const QString &title, const QString &text)
{
    showAnnotationNotice(parent, title, text, QCoreApplication::translate("TextAnnotationWidget", "Close"));
}

} // namespace

TextAnnotationWidget::TextAnnotationWidget(QWidget *parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui::TextAnnotationWidget>())
    , m_checkTypeButtons(new QButtonGroup(this))
    , m_delegate(new LimitCharDelegate(this))
{
    // Registers the image resources before the first icon is loaded from them.
    initAnnotationResources();
    // Loaded once and shared by new radio options, so a long list does not load the file again for
    // each of them.
    m_radioIcon = treeIcon("radio_nor.svg");
    m_ui->setupUi(this);
    m_ui->pushButton_fix->setToolTip(severityCaptionText(SeverityNormal));

    m_ui->pushButton_addParent->setIcon(buttonIcon("add_category_nor.svg", nullptr, "add_category_dis.svg"));
    m_ui->pushButton_single->setIcon(
        buttonIcon("single_choice_nor.svg", "single_choice_sel.svg", "single_choice_dis.svg"));
    m_ui->pushButton_mul->setIcon(
        buttonIcon("multiple_choice_nor.svg", "multiple_choice_sel.svg", "multiple_choice_dis.svg"));
    m_ui->pushButton_cus->setIcon(buttonIcon("free_text_nor.svg", "free_text_sel.svg", "free_text_dis.svg"));
    m_ui->pushButton_addChild->setIcon(buttonIcon("add_options_nor.svg", nullptr, "add_options_dis.svg"));
    m_ui->pushButton_fix->setIcon(buttonIcon("delta_options_nor.svg", nullptr, "delta_options_dis.svg"));
    m_ui->pushButton_edit->setIcon(buttonIcon("rename_nor.svg", nullptr, "rename_dis.svg"));
    m_ui->pushButton_delete->setIcon(buttonIcon("delete.svg", nullptr, "delete_dis.svg"));
    m_ui->pushButton_up->setIcon(buttonIcon("moveup_nor.svg", nullptr, "moveup_dis.svg"));
    m_ui->pushButton_down->setIcon(buttonIcon("movedown_nor.svg", nullptr, "movedown_dis.svg"));
    // These ids are what checkedButtonType translates into check types, and updateToolState lists
    // the buttons in the same order.
    m_checkTypeButtons->addButton(m_ui->pushButton_single, 0);
    m_checkTypeButtons->addButton(m_ui->pushButton_mul, 1);
    m_checkTypeButtons->addButton(m_ui->pushButton_cus, 2);
    m_checkTypeButtons->setExclusive(true);
    m_ui->pushButton_single->setChecked(true);

    QTreeWidget *tree = m_ui->treeWidget;
    // The user cannot open or close categories, so code that adds items calls expandAll to make
    // them visible.
    tree->setItemsExpandable(false);
    tree->setRootIsDecorated(false);
    tree->expandAll();
    tree->setIconSize(QSize(18, 18));
    tree->verticalScrollBar()->setObjectName(QStringLiteral("verticalScrollBar"));
    tree->setItemDelegate(m_delegate);
    m_ui->toolBar->hide();
    m_ui->pushButton_up->setEnabled(false);
    m_ui->pushButton_down->setEnabled(false);
    tree->installEventFilter(this);
    installEventFilter(this);

    connect(m_ui->pushButton_addParent, &QPushButton::clicked, this, &TextAnnotationWidget::onAddRootItem);
    connect(m_ui->pushButton_single, &QPushButton::clicked, this, &TextAnnotationWidget::onSwitchCheckType);
    connect(m_ui->pushButton_mul, &QPushButton::clicked, this, &TextAnnotationWidget::onSwitchCheckType);
    connect(m_ui->pushButton_cus, &QPushButton::clicked, this, &TextAnnotationWidget::onSwitchCheckType);
    connect(m_ui->pushButton_addChild, &QPushButton::clicked, this, &TextAnnotationWidget::onAddChildItem);
    connect(m_ui->pushButton_fix, &QPushButton::clicked, this, &TextAnnotationWidget::onAddBuiltInItem);
    connect(m_ui->pushButton_edit, &QPushButton::clicked, this, &TextAnnotationWidget::onOpenEdit);
    connect(m_ui->pushButton_delete, &QPushButton::clicked, this, &TextAnnotationWidget::onDeleteItem);
    connect(m_ui->pushButton_up, &QPushButton::clicked, this, &TextAnnotationWidget::onMoveUp);
    connect(m_ui->pushButton_down, &QPushButton::clicked, this, &TextAnnotationWidget::onMoveDown);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TextAnnotationWidget::onCurrentItemChanged);
    connect(tree, &QTreeWidget::itemChanged, this, &TextAnnotationWidget::onItemChanged);
    connect(m_delegate, &LimitCharDelegate::signalTextChanged, this, &TextAnnotationWidget::onTextChanged);
    connect(m_delegate, &LimitCharDelegate::signalIconChanged, this, &TextAnnotationWidget::onIconChanged);
    // No one outside can be connected during construction, so here just the tree's minimum height
    // takes effect.
    updateViewSize();
}

TextAnnotationWidget::~TextAnnotationWidget()
{
    // QWidget's destructor hides the children after this object's members are gone; a free-text box
    // that has the focus then loses it, and its handler must not reach this editor any more.
    for (Zorvik::CTextEdit *box : findChildren<Zorvik::CTextEdit *>())
        box->disconnect(this);
}

AnnotationTemplateData TextAnnotationWidget::toTemplateData() const
{
    AnnotationTemplateData data;
    const QTreeWidget *tree = m_ui->treeWidget;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        const QTreeWidgetItem *category = tree->topLevelItem(c);
        Fields field;
        field.Key = category->text(0).toStdString();
        field.CheckType = checkTypeOf(category);
        field.FiledType = category->data(0, FiledTypeRole).toInt();
        // A built-in category shows a translated caption, so its key is taken from BuiltinKeyRole
        // and does not depend on the language.
        if (field.FiledType == Fields::FiledBuiltin)
            field.Key = category->data(0, BuiltinKeyRole).toString().toStdString();
        for (int o = 0; o < category->childCount(); ++o) {
            QTreeWidgetItem *option = category->child(o);
            if (field.CheckType == Fields::CheckCustom) {
                if (auto *box = qobject_cast<Zorvik::CFieldTextEdit *>(tree->itemWidget(option, 0))) {
                    field.Values.push_back(box->toPlainText().toStdString());
                    // Puts back the texts that fromTemplateData did not show in the box, so a file
                    // with three free texts keeps three when it is saved.
                    for (const QString &hidden : option->data(0, HiddenFreeTextsRole).toStringList())
                        field.Values.push_back(hidden.toStdString());
                }
            } else if (field.FiledType == Fields::FiledBuiltin) {
                // The shown text is translated; the role holds the name that goes into the file.
                field.Values.push_back(option->data(0, SeverityKeyRole).toString().toStdString());
            } else {
                field.Values.push_back(option->text(0).toStdString());
            }
            // Radio options keep their mark in CheckedRole, checkbox options in Qt's check state,
            // so both are asked. Positions count from 1: a mark on the third option is stored as
            // 3.
            if (option->data(0, CheckedRole).toBool() || option->checkState(0) == Qt::Checked)
                field.IndexesOfChecked.push_back(o + 1);
        }
        data.Fields.push_back(std::move(field));
    }
    return data;
}

// Sets the reference for publishIfChanged and leaves the tree alone until fromTemplateData is
// called.
void TextAnnotationWidget::setTemplateData(const AnnotationTemplateData &data)
{
    m_templateData = data;
}

void TextAnnotationWidget::fromTemplateData()
{
    QTreeWidget *tree = m_ui->treeWidget;
    // With the signals blocked, rebuilding publishes nothing and does not reach
    // onCurrentItemChanged; that is why the tool state is updated by hand at the end.
    const QSignalBlocker blocker(tree);
    tree->clear();
    for (const Fields &field : m_templateData.Fields) {
        QTreeWidgetItem *category = addCategoryItem(field.CheckType, field.FiledType);
        setTextAndTip(category, QString::fromStdString(field.Key));
        const bool builtin = field.FiledType == Fields::FiledBuiltin;
        if (builtin) {
            // The key is compared in lower case, so the letter case in the file does not matter.
            const bool severity = category->text(0).toLower() == severityKey(SeverityNormal);
            setTextAndTip(category, severity ? severityCaptionText(SeverityNormal) : QString());
            category->setData(0, BuiltinKeyRole, severity ? severityKey(SeverityNormal) : QString());
            category->setIcon(0, treeIcon("preset_category.svg"));
        }
        // A template is loaded for viewing; setEditable(true) later sets the flag on the user's
        // own items.
        setEditableFlag(category, false);
        // Every option is made whole and the lot added at once: an option added to the tree one by
        // one is laid out again with all before it.
        const int checkType = checkTypeOf(category);
        // A custom category holds one free text: a file with more gets one box, for the first, as a
        // box per entry would hold the window for minutes on a long list.
        const std::size_t shownCount =
            checkType == Fields::CheckCustom ? std::min<std::size_t>(field.Values.size(), 1) : field.Values.size();
        QList<QTreeWidgetItem *> options;
        options.reserve(int(shownCount));
        for (std::size_t v = 0; v < shownCount; ++v) {
            const std::string &value = field.Values[v];
            QTreeWidgetItem *option = newOptionItem(checkType);
            const QString text = QString::fromStdString(value);
            if (checkType == Fields::CheckCustom) {
                // Its text goes into its box, which the tree takes once the option is in it.
            } else if (builtin) {
                QString levelText;
                QColor color;
                // The name from the file is turned into a level, which gives the translated text
                // and its colour. The name itself is kept in SeverityKeyRole for toTemplateData.
                severityTextAndColor(severityFromName(text), levelText, color);
                setTextAndTip(option, levelText);
                option->setForeground(0, color);
                option->setData(0, SeverityKeyRole, text);
            } else {
                setTextAndTip(option, text);
            }
            setEditableFlag(option, false);
            options << option;
        }
        category->addChildren(options);
        if (checkType == Fields::CheckCustom && !options.isEmpty()) {
            // Comes after addChildren, since a widget can be set on an item once the tree holds
            // it, not before.
            Zorvik::CFieldTextEdit *box = attachFreeTextBox(options.front());
            const QString text = QString::fromStdString(field.Values.front());
            box->setPlainText(text);
            box->setToolTip(text);
            box->setEnabled(false);
            // Values A, B and C give a box with A and a role holding B and C; toTemplateData joins
            // them again in that order.
            QStringList hidden;
            hidden.reserve(int(field.Values.size() - 1));
            for (std::size_t v = 1; v < field.Values.size(); ++v)
                hidden << QString::fromStdString(field.Values[v]);
            if (!hidden.isEmpty())
                options.front()->setData(0, HiddenFreeTextsRole, hidden);
        }
        // Each radio mark takes the others away, so of a single choice only the last mark stays:
        // marking just that one spares a long list a scan of all its options per mark.
        int lastRadio = 0;
        // Positions count from 1 and may not fit the options: with four options, 0 and 5 are
        // skipped. For a single choice with 1 and 3 stored, lastRadio ends as 3.
        for (int32_t position : field.IndexesOfChecked) {
            if (position < 1 || position > category->childCount())
                continue;
            if (field.CheckType == Fields::CheckSingle)
                lastRadio = position;
            else if (field.CheckType == Fields::CheckMultiple)
                category->child(position - 1)->setCheckState(0, Qt::Checked);
        }
        if (lastRadio > 0)
            setOptionChecked(category->child(lastRadio - 1), true);
    }
    tree->expandAll();
    // Null for an empty template, which updateToolState accepts.
    QTreeWidgetItem *first = tree->topLevelItem(0);
    if (first)
        tree->setCurrentItem(first);
    updateToolState(first);
    updateViewSize();
}

void TextAnnotationWidget::setEditable(bool on)
{
    QTreeWidget *tree = m_ui->treeWidget;
    const QSignalBlocker blocker(tree);
    m_ui->toolBar->setVisible(on);
    // Taking options out below can move the current item elsewhere, so it is remembered here and
    // set again at the end.
    QTreeWidgetItem *current = tree->currentItem();
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem *category = tree->topLevelItem(c);
        // Built-in categories and their options stay read-only in both modes.
        if (isBuiltin(category))
            continue;
        setEditableFlag(category, on);
        // Free-text options are changed in place: a box set into the tree is lost when its item is
        // taken out.
        if (checkTypeOf(category) == Fields::CheckCustom) {
            for (int o = 0; o < category->childCount(); ++o) {
                QTreeWidgetItem *option = category->child(o);
                setEditableFlag(option, on);
                if (QWidget *box = tree->itemWidget(option, 0))
                    box->setEnabled(on);
            }
            continue;
        }
        // Out of the tree and back: the tree finds a changed item's row by searching its siblings,
        // which for every option of a long list would cost the square of its length.
        const QList<QTreeWidgetItem *> options = category->takeChildren();
        for (QTreeWidgetItem *option : options)
            setEditableFlag(option, on);
        category->addChildren(options);
    }
    if (current && tree->currentItem() != current)
        tree->setCurrentItem(current);
}

// An empty tree needs no question. The announcement is made directly, without the comparison in
// publishIfChanged.
void TextAnnotationWidget::onClear()
{
    QTreeWidget *tree = m_ui->treeWidget;
    if (tree->topLevelItemCount() == 0)
        return;
    if (!askAnnotationQuestion(this, QString(),
                               QCoreApplication::translate("TextAnnotationWidget", "AreYouSureClearMsg"),
                               QCoreApplication::translate("TextAnnotationWidget", "Confirm"),
                               QCoreApplication::translate("TextAnnotationWidget", "CancelButton")))
        return;
    tree->clear();
    updateViewSize();
    Q_EMIT signalTextAnnotationChanged();
}

bool TextAnnotationWidget::eventFilter(QObject *watched, QEvent *event)
{
    QTreeWidget *tree = m_ui->treeWidget;
    if (watched == tree && event->type() == QEvent::KeyPress && tree->currentItem()) {
        // When the current item holds a free-text box that has no focus, key presses are held back
        // from the tree, so its own key handling cannot run on that item.
        QWidget *box = tree->itemWidget(tree->currentItem(), 0);
        if (box && !box->hasFocus())
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TextAnnotationWidget::onAddBuiltInItem()
{
    if (m_ui->treeWidget->topLevelItemCount() >= kMaxCategories) {
        showNotice(this, QCoreApplication::translate("TextAnnotationWidget", "AddingFailed"),
                   QCoreApplication::translate("TextAnnotationWidget", "TheCurrentCategoryMsg"));
        return;
    }
    // The limit on categories is tested above; whether the severity category exists already is
    // tested inside this call.
    addSeverityCategory();
    updateViewSize();
}

void TextAnnotationWidget::onAddRootItem()
{
    QTreeWidget *tree = m_ui->treeWidget;
    if (tree->topLevelItemCount() >= kMaxCategories) {
        showNotice(this, QCoreApplication::translate("TextAnnotationWidget", "AddingFailed"),
                   QCoreApplication::translate("TextAnnotationWidget", "TheCurrentCategoryMsg"));
        return;
    }
    QTreeWidgetItem *category = addCategoryItem(checkedButtonType(), Fields::FiledCustom);
    // Making the category current before editing lets updateToolState record the default name as
    // accepted, which onItemChanged puts back if the user empties the field. onTextChanged also
    // works on the current item.
    tree->setCurrentItem(category);
    tree->editItem(category);
    updateViewSize();
}

void TextAnnotationWidget::onAddChildItem()
{
    QTreeWidget *tree = m_ui->treeWidget;
    // The new option goes to the current category, or to the category of the current option.
    QTreeWidgetItem *category = categoryOf(tree->currentItem());
    if (!category)
        return;
    const bool custom = checkTypeOf(category) == Fields::CheckCustom;
    if (category->childCount() >= (custom ? kMaxFreeTextOptions : kMaxOptions)) {
        showNotice(this, QCoreApplication::translate("TextAnnotationWidget", "AddingFailed"),
                   QCoreApplication::translate("TextAnnotationWidget", "TheNumberOfCurrenMsg"));
        return;
    }
    QTreeWidgetItem *option = addOptionItem(category);
    tree->setCurrentItem(option);
    // Free text is typed into the box, so there is no item text to edit.
    if (!custom)
        tree->editItem(option);
    updateViewSize();
}

void TextAnnotationWidget::onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    updateToolState(current);
    publishIfChanged();
}

void TextAnnotationWidget::onItemChanged(QTreeWidgetItem *item, int)
{
    // An emptied name is replaced by the last accepted one. Free-text options are left out, as
    // their text lives in the box and not in the item. Without the blocker the replacement would
    // call this slot again.
    if (item->text(0).isEmpty() && item->data(0, CheckTypeRole).toInt() != FreeTextOption) {
        const QSignalBlocker blocker(m_ui->treeWidget);
        setTextAndTip(item, item->data(0, AcceptedTextRole).toString());
    }
    publishIfChanged();
}

void TextAnnotationWidget::onOpenEdit()
{
    if (QTreeWidgetItem *current = m_ui->treeWidget->currentItem())
        m_ui->treeWidget->editItem(current);
}

void TextAnnotationWidget::onMoveUp()
{
    QTreeWidgetItem *current = m_ui->treeWidget->currentItem();
    // isCategory is false for null, so the second test also covers a missing current item.
    if (isCategory(current))
        moveCategory(current, -1);
    else if (current)
        moveOption(current, -1);
}

void TextAnnotationWidget::onMoveDown()
{
    QTreeWidgetItem *current = m_ui->treeWidget->currentItem();
    if (isCategory(current))
        moveCategory(current, 1);
    else if (current)
        moveOption(current, 1);
}

void TextAnnotationWidget::onDeleteItem()
{
    QTreeWidget *tree = m_ui->treeWidget;
    QTreeWidgetItem *current = tree->currentItem();
    if (!current)
        return;
    {
        // One announcement for the whole deletion, not one per current-item change on the way.
        const QSignalBlocker blocker(tree);
        // The item's destructor takes it out of the tree, together with its options when it is a
        // category.
        delete current;
    }
    // With the signals blocked, the item that became current was not reported, so the buttons are
    // set here. The reference is replaced before the signal, so a following publishIfChanged finds
    // no difference.
    updateToolState(tree->currentItem());
    m_templateData = toTemplateData();
    Q_EMIT signalTextAnnotationChanged();
    updateViewSize();
}

void TextAnnotationWidget::onSwitchCheckType()
{
    QTreeWidget *tree = m_ui->treeWidget;
    QTreeWidgetItem *category = tree->currentItem();
    if (!isCategory(category))
        return;
    const int checkType = checkedButtonType();
    {
        const QSignalBlocker blocker(tree);
        category->setData(0, CheckTypeRole, checkType);
        // Switching to free text needs no conversion: for a current category, updateToolState
        // enables that button when it is empty or already free text.
        if (checkType != Fields::CheckCustom) {
            const int count = category->childCount();
            for (int o = 0; o < count; ++o) {
                // The first option is removed and its successor appended, count times, so the
                // order survives: A, B becomes B, A' and then A', B'. The text is read before the
                // old option is deleted. Marks are not carried over, as a new option starts
                // unmarked.
                const QTreeWidgetItem *old = category->child(0);
                const QString text = old->text(0);
                const QString tip = old->toolTip(0);
                delete category->takeChild(0);
                QTreeWidgetItem *option = addOptionItem(category);
                option->setText(0, text);
                option->setToolTip(0, tip);
            }
        }
    }
    updateToolState(category);
    publishIfChanged();
}

// Compares the new name with the item's siblings, so two categories may have options of the same
// name.
void TextAnnotationWidget::onTextChanged(QString qstr)
{
    QTreeWidgetItem *item = m_ui->treeWidget->currentItem();
    if (!item)
        return;
    item->setToolTip(0, qstr);
    const QTreeWidgetItem *category = categoryOf(item);
    const QTreeWidget *tree = m_ui->treeWidget;
    const int siblings = item->parent() ? category->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < siblings && !qstr.isEmpty(); ++i) {
        const QTreeWidgetItem *sibling = item->parent() ? category->child(i) : tree->topLevelItem(i);
        if (sibling != item && sibling->text(0) == qstr) {
            // The in-place editor is still closing: ask once it has gone, or its focus loss
            // under the notice would commit (and ask) again.
            QTimer::singleShot(0, this, [this, item] { refuseDuplicateName(item); });
            return;
        }
    }
    // Reached when no sibling has the name. After a duplicate the role keeps the previous name:
    // renaming B to A next to an existing A leaves B accepted, which refuseDuplicateName restores.
    item->setData(0, AcceptedTextRole, item->text(0));
}

void TextAnnotationWidget::onIconChanged(QPoint pos)
{
    QTreeWidgetItem *option = m_ui->treeWidget->itemAt(pos);
    if (!option || !option->parent())
        return;
    // Toggles: a second click on a marked option leaves the category without a mark.
    setOptionChecked(option, !option->data(0, CheckedRole).toBool());
    publishIfChanged();
}

QTreeWidgetItem *TextAnnotationWidget::addCategoryItem(int checkType, int filedType)
{
    QTreeWidget *tree = m_ui->treeWidget;
    auto *category = new QTreeWidgetItem;
    category->setFlags(category->flags() | Qt::ItemIsEditable);
    category->setIcon(0, treeIcon("category.svg"));
    QFont bold = category->font(0);
    bold.setWeight(kBoldWeight);
    category->setFont(0, bold);
    // An unknown check type is treated as single choice, so the role holds one of three known
    // values afterwards.
    const bool known = checkType == Fields::CheckMultiple || checkType == Fields::CheckCustom;
    category->setData(0, CheckTypeRole, known ? checkType : int(Fields::CheckSingle));
    category->setData(0, FiledTypeRole, filedType);
    category->setForeground(0, Qt::white);
    {
        const QSignalBlocker blocker(tree);
        tree->addTopLevelItem(category);
        // The new item is already in the tree when the name is chosen, but its text is still empty
        // and matches no default name.
        setTextAndTip(category, defaultItemName(nullptr));
    }
    tree->expandAll();
    return category;
}

// Returns an option that belongs to no category yet; the caller has to add it. A free-text option
// needs its box attached after that.
QTreeWidgetItem *TextAnnotationWidget::newOptionItem(int checkType) const
{
    auto *option = new QTreeWidgetItem;
    option->setForeground(0, Qt::white);
    if (checkType == Fields::CheckCustom) {
        option->setFlags(option->flags() & ~Qt::ItemIsEditable);
        option->setData(0, CheckTypeRole, FreeTextOption);
        option->setSizeHint(0, QSize(-1, kFreeTextHeight + 4));
        return option;
    }
    // A radio mark is an icon plus CheckedRole, kept unique by setOptionChecked. Checkbox options
    // use Qt's check state, which the view toggles by itself.
    if (checkType == Fields::CheckSingle) {
        option->setIcon(0, m_radioIcon);
        option->setData(0, CheckTypeRole, RadioOption);
        option->setData(0, CheckedRole, false);
    } else {
        option->setFlags(option->flags() | Qt::ItemIsUserCheckable);
        option->setCheckState(0, Qt::Unchecked);
    }
    option->setFlags(option->flags() | Qt::ItemIsEditable | Qt::ItemIsSelectable);
    return option;
}

// The option must be in the tree already. setItemWidget hands the box over to the tree, which then
// owns it.
Zorvik::CFieldTextEdit *TextAnnotationWidget::attachFreeTextBox(QTreeWidgetItem *option)
{
    auto *box = new Zorvik::CFieldTextEdit;
    box->setTextEditType(1);
    box->setMaxNum(kFreeTextLength);
    box->setFixedHeight(kFreeTextHeight);
    if (auto *counter = box->findChild<QLabel *>(QStringLiteral("m_draglabel")))
        counter->hide();
    m_ui->treeWidget->setItemWidget(option, 0, box);
    // Focus in the box does not make its item current, yet the tool buttons act on the current
    // item. The owner is searched for at that moment instead of being remembered, so the handler
    // holds no pointer to an item that may be gone.
    connect(box, &Zorvik::CTextEdit::SignalFocusIn, this, [this, box] {
        QTreeWidgetItem *owner = nullptr;
        for (QTreeWidgetItemIterator it(m_ui->treeWidget); *it && !owner; ++it) {
            if (m_ui->treeWidget->itemWidget(*it, 0) == box)
                owner = *it;
        }
        if (owner && m_ui->treeWidget->currentItem() != owner)
            m_ui->treeWidget->setCurrentItem(owner);
    });
    // Typing in the box changes no item data, so the tree does not report it; the text is
    // published when the focus leaves.
    connect(box, &Zorvik::CTextEdit::SignalFousOut, this, [this, box] {
        publishIfChanged();
        box->setToolTip(box->toPlainText());
    });
    return box;
}

QTreeWidgetItem *TextAnnotationWidget::addOptionItem(QTreeWidgetItem *category)
{
    QTreeWidget *tree = m_ui->treeWidget;
    const int checkType = checkTypeOf(category);
    QTreeWidgetItem *option = newOptionItem(checkType);
    const QSignalBlocker blocker(tree);
    // The option is added first, because the box needs an item that is in the tree. Nothing is
    // published here; in onAddChildItem that follows from setCurrentItem.
    category->addChild(option);
    if (checkType == Fields::CheckCustom)
        attachFreeTextBox(option);
    else
        setTextAndTip(option, defaultItemName(category));
    tree->expandAll();
    return option;
}

void TextAnnotationWidget::addSeverityCategory()
{
    QTreeWidget *tree = m_ui->treeWidget;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        // Compares stored keys and not captions, so a second severity category is refused whatever
        // the language.
        if (severityRoleKey(tree->topLevelItem(c)) == severityKey(SeverityNormal)) {
            showNotice(this, QCoreApplication::translate("TextAnnotationWidget", "AddingFailed"),
                   QCoreApplication::translate("TextAnnotationWidget", "TheCurrentCategoryMsg"));
            return;
        }
    }
    QTreeWidgetItem *category = addCategoryItem(Fields::CheckSingle, Fields::FiledBuiltin);
    {
        const QSignalBlocker blocker(tree);
        setEditableFlag(category, false);
        setTextAndTip(category, severityCaptionText(SeverityNormal));
        category->setData(0, BuiltinKeyRole, severityKey(SeverityNormal));
        category->setIcon(0, treeIcon("preset_category.svg"));
        // severityName stores the name that toTemplateData writes later. The blocker inside
        // addOptionItem restores the state it found, so the signals stay blocked through the loop.
        for (int level = SeverityNormal; level <= SeverityRepairImmediately; ++level) {
            QTreeWidgetItem *option = addOptionItem(category);
            QString text;
            QColor color;
            severityTextAndColor(level, text, color);
            setEditableFlag(option, false);
            setTextAndTip(option, text);
            option->setForeground(0, color);
            option->setData(0, SeverityKeyRole, severityName(level));
        }
    }
    // The blocker has ended, so this reaches onCurrentItemChanged, which sets the buttons and
    // publishes the new category.
    tree->setCurrentItem(category);
}

// Takes the lowest free number: with Option1 and Option3 present, 1 is taken and Option2 is
// returned. With count names to compare, at most count + 1 rounds are needed.
QString TextAnnotationWidget::defaultItemName(const QTreeWidgetItem *category) const
{
    const QString base = category ? tr("Option") : tr("CategoryName");
    const QTreeWidget *tree = m_ui->treeWidget;
    const int count = category ? category->childCount() : tree->topLevelItemCount();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        bool taken = false;
        for (int i = 0; i < count && !taken; ++i)
            taken = (category ? category->child(i) : tree->topLevelItem(i))->text(0) == name;
        if (!taken)
            return name;
    }
}

// Clears the marks of the siblings before setting this one, so at most one stays. Publishes
// nothing, since the signals are blocked; onIconChanged does that after the call.
void TextAnnotationWidget::setOptionChecked(QTreeWidgetItem *option, bool on)
{
    QTreeWidgetItem *category = option->parent();
    if (!category)
        return;
    const QSignalBlocker blocker(m_ui->treeWidget);
    for (int o = 0; o < category->childCount(); ++o) {
        QTreeWidgetItem *other = category->child(o);
        if (other != option && other->data(0, CheckedRole).toBool()) {
            other->setIcon(0, treeIcon("radio_nor.svg"));
            other->setData(0, CheckedRole, false);
        }
    }
    option->setData(0, CheckedRole, on);
    option->setIcon(0, treeIcon(on ? "radio_sel.svg" : "radio_nor.svg"));
    m_ui->treeWidget->viewport()->update();
}

void TextAnnotationWidget::moveOption(QTreeWidgetItem *option, int step)
{
    QTreeWidgetItem *category = option->parent();
    const int target = category->indexOfChild(option) + step;
    if (target < 0 || target >= category->childCount())
        return;
    QTreeWidgetItem *other = category->child(target);
    {
        // The whole option travels, its mark included, so the picture's answer stays the same.
        const QSignalBlocker blocker(m_ui->treeWidget);
        // Items keep their places and swap contents: moving B up in A, B, C exchanges the data of
        // places 1 and 0, and the item at place 0, now B, becomes current. AcceptedTextRole is
        // left out because updateToolState writes it for the item that becomes current.
        const int roles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::ForegroundRole, Qt::DecorationRole,
                             Qt::CheckStateRole, SeverityKeyRole, CheckedRole};
        for (int role : roles) {
            const QVariant mine = option->data(0, role);
            option->setData(0, role, other->data(0, role));
            other->setData(0, role, mine);
        }
    }
    m_ui->treeWidget->setCurrentItem(other);
}

void TextAnnotationWidget::moveCategory(QTreeWidgetItem *category, int step)
{
    QTreeWidget *tree = m_ui->treeWidget;
    const int index = tree->indexOfTopLevelItem(category);
    const int target = index + step;
    if (target < 0 || target >= tree->topLevelItemCount())
        return;
    // Item widgets do not survive a move: keep the free text and give the moved category a new box.
    QString freeText;
    QVariant hiddenFreeTexts;
    bool hasBox = false;
    if (checkTypeOf(category) == Fields::CheckCustom && category->childCount() > 0) {
        // Read before the category leaves the tree, because the box goes with it.
        if (auto *box = qobject_cast<Zorvik::CFieldTextEdit *>(tree->itemWidget(category->child(0), 0))) {
            freeText = box->toPlainText();
            hiddenFreeTexts = category->child(0)->data(0, HiddenFreeTextsRole);
            hasBox = true;
        }
    }
    {
        const QSignalBlocker blocker(tree);
        // The target index still fits after the removal: moving the first of three down takes
        // place 0 out and inserts at 1, behind the former second.
        tree->takeTopLevelItem(index);
        tree->insertTopLevelItem(target, category);
        if (hasBox) {
            // The old option has lost its box, so it is replaced. addOptionItem attaches a box
            // because the category is free text, which makes the cast below succeed.
            delete category->takeChild(0);
            QTreeWidgetItem *option = addOptionItem(category);
            auto *box = qobject_cast<Zorvik::CFieldTextEdit *>(tree->itemWidget(option, 0));
            box->setPlainText(freeText);
            box->setToolTip(freeText);
            option->setData(0, HiddenFreeTextsRole, hiddenFreeTexts);
        }
    }
    // A category that was taken out comes back closed, and the user cannot open it. Setting it
    // current then updates the buttons and publishes the new order.
    tree->expandAll();
    tree->setCurrentItem(category);
}

void TextAnnotationWidget::updateToolState(QTreeWidgetItem *current)
{
    Ui::TextAnnotationWidget &ui = *m_ui;
    const QTreeWidget *tree = ui.treeWidget;
    QPushButton *const itemButtons[] = {ui.pushButton_addChild, ui.pushButton_edit, ui.pushButton_delete,
                                        ui.pushButton_up, ui.pushButton_down};
    QPushButton *const typeButtons[] = {ui.pushButton_single, ui.pushButton_mul, ui.pushButton_cus};
    QColor textColor = Qt::white;
    bool freeTextOption = false;
    // Without a current item the type buttons stay usable, as they choose the type of the next
    // category.
    if (!current) {
        for (QPushButton *button : itemButtons)
            button->setEnabled(false);
        for (QPushButton *button : typeButtons)
            button->setEnabled(true);
    } else {
        QTreeWidgetItem *category = categoryOf(current);
        const int checkType = checkTypeOf(category);
        // The type belongs to the whole category, so it cannot be switched from an option.
        if (current->parent()) {
            for (QPushButton *button : typeButtons)
                button->setEnabled(false);
            const int position = category->indexOfChild(current);
            ui.pushButton_up->setEnabled(position > 0);
            ui.pushButton_down->setEnabled(position + 1 < category->childCount());
            freeTextOption = current->data(0, CheckTypeRole).toInt() == FreeTextOption;
        } else {
            // An empty category can take any of the three types. With options in it, single and
            // multiple choice can be exchanged, but free text cannot be entered or left, as
            // onSwitchCheckType moves no text between items and boxes.
            const bool empty = category->childCount() == 0;
            const bool custom = checkType == Fields::CheckCustom;
            ui.pushButton_single->setEnabled(empty || !custom);
            ui.pushButton_mul->setEnabled(empty || !custom);
            ui.pushButton_cus->setEnabled(empty || custom);
            const int position = tree->indexOfTopLevelItem(category);
            ui.pushButton_up->setEnabled(position > 0);
            ui.pushButton_down->setEnabled(position + 1 < tree->topLevelItemCount());
        }
        // Relies on the three check types being 1, 2 and 3 in the order of the buttons; the range
        // test keeps the index inside the array.
        if (checkType >= Fields::CheckSingle && checkType <= Fields::CheckCustom)
            typeButtons[checkType - 1]->setChecked(true);
        ui.pushButton_edit->setEnabled(true);
        ui.pushButton_delete->setEnabled(true);
        ui.pushButton_addChild->setEnabled(true);
        {
            // Remembers the name before the user edits it. Without the blocker this would run
            // onItemChanged.
            const QSignalBlocker blocker(ui.treeWidget);
            current->setData(0, AcceptedTextRole, current->text(0));
        }
        // Has to follow the general enabling above, as it takes part of it back: a built-in
        // category can be deleted as a whole, but nothing in it can be added, renamed or deleted
        // singly.
        if (isBuiltin(category)) {
            for (QPushButton *button : {ui.pushButton_addChild, ui.pushButton_edit, ui.pushButton_delete})
                button->setEnabled(false);
            for (QPushButton *button : typeButtons)
                button->setEnabled(false);
            ui.pushButton_delete->setEnabled(current == category);
        }
        // The selected text keeps the item's own colour, so a severity level stays recognisable.
        // For a free-text option both alpha values below are 0, and no selection is painted around
        // the box; otherwise the background has 102 of 255, which is 40 percent.
        textColor = current->foreground(0).color();
    }
    ui.treeWidget->setStyleSheet(
        QStringLiteral("QTreeWidget{selection-color:rgb(%1,%2,%3);\n selection-background-color:white}"
                       "QTreeWidget::item:selected{background: rgba(45,122,255,%4);border: 1px solid transparent;"
                       "border-left: 2px solid rgba(46,118,244,%5);}")
            .arg(textColor.red())
            .arg(textColor.green())
            .arg(textColor.blue())
            .arg(freeTextOption ? QStringLiteral("0") : QStringLiteral("102"))
            .arg(freeTextOption ? QStringLiteral("0") : QStringLiteral("255")));
}

// Counts 132 for a free-text category and 32 per row otherwise: one with three options (128) and
// one free text (132) give 260, and 340 is signalled. An empty tree gives 200 and 280. Above 400
// the minimum height grows no further.
void TextAnnotationWidget::updateViewSize()
{
    constexpr int kMinimum = 200;
    constexpr int kMaximum = 400;
    const QTreeWidget *tree = m_ui->treeWidget;
    int height = 0;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        const QTreeWidgetItem *category = tree->topLevelItem(c);
        height += checkTypeOf(category) == Fields::CheckCustom ? 132 : 32 + 32 * category->childCount();
    }
    height = qBound(kMinimum, height, kMaximum);
    m_ui->treeWidget->setMinimumHeight(height);
    Q_EMIT signalViewSizeChanged(height + 80);
}

void TextAnnotationWidget::publishIfChanged()
{
    AnnotationTemplateData shown = toTemplateData();
    if (shown.toJsonText() == m_templateData.toJsonText())
        return;
    // The reference is replaced before the signal, so a slot that leads back here finds no
    // difference and does not cause a second signal.
    m_templateData = std::move(shown);
    Q_EMIT signalTextAnnotationChanged();
}

int TextAnnotationWidget::checkedButtonType() const
{
    switch (m_checkTypeButtons->checkedId()) {
    case 0: return Fields::CheckSingle;
    case 1: return Fields::CheckMultiple;
    default: return Fields::CheckCustom;
    }
}

// Compares addresses without reading the item, so it can be asked about one that has been deleted.
bool TextAnnotationWidget::containsItem(const QTreeWidgetItem *item) const
{
    for (QTreeWidgetItemIterator it(m_ui->treeWidget); *it; ++it) {
        if (*it == item)
            return true;
    }
    return false;
}

void TextAnnotationWidget::refuseDuplicateName(QTreeWidgetItem *item)
{
    // This runs later from a timer, so the item may have been deleted meanwhile; the same is
    // tested again after the notice.
    if (!containsItem(item))
        return;
    showNotice(this, QCoreApplication::translate("TextAnnotationWidget", "ImportFailsMsg"),
               item->parent() ? QCoreApplication::translate("TextAnnotationWidget", "ThereIsAnOptionOMsg")
                              : QCoreApplication::translate("TextAnnotationWidget", "TheCategoryOfTheMsg"));
    if (!containsItem(item))
        return;
    // Signals are not blocked here: itemChanged leads to publishIfChanged, which compares the
    // restored name with the reference. The item is then opened for editing again.
    setTextAndTip(item, item->data(0, AcceptedTextRole).toString());
    m_ui->treeWidget->setCurrentItem(item);
    m_ui->treeWidget->editItem(item);
}

} // namespace Orlune
