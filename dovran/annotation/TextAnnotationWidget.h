#pragma once

#include "dovran/annotation/AnnotationTemplateData.h"

#include <QFrame>
#include <QIcon>
#include <memory>

class QButtonGroup;
class QTreeWidgetItem;

namespace Zorvik {
class CFieldTextEdit;
}

namespace Ui {
class TextAnnotationWidget;
}

namespace Orlune {

class LimitCharDelegate;

// Editor of one annotation (a template, or a picture's values) as a two-level tree: categories
// and their options. The tool bar (shown in edit mode) adds, renames, moves, deletes and retypes
// items; options are marked by radio icon, check box or a free-text box. Every change that alters
// the annotation is published with signalTextAnnotationChanged. GUI thread only.
class TextAnnotationWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxCategories = 8;
    static constexpr int kMaxOptions = 32;
    static constexpr int kMaxFreeTextOptions = 1;
    static constexpr int kFreeTextLength = 128;

    explicit TextAnnotationWidget(QWidget *parent = nullptr);
    ~TextAnnotationWidget() override;

    // The annotation the tree shows.
    AnnotationTemplateData toTemplateData() const;
    // Replaces the last published annotation (the tree is untouched): later changes are measured
    // against it.
    void setTemplateData(const AnnotationTemplateData &data);
    // Rebuilds the tree, read-only, from the last published annotation; publishes nothing.
    void fromTemplateData();
    // Edit mode shows the tool bar and lets the user rename the categories and options that are
    // not built in; read-only mode still takes marks and check boxes.
    void setEditable(bool on);

Q_SIGNALS:
    void signalTextAnnotationChanged();
    // The tree's minimum height plus 80, whenever items are added, deleted, cleared or rebuilt.
    void signalViewSizeChanged(int nHeight);

public Q_SLOTS:
    // Asks, then removes every category.
    void onClear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onAddBuiltInItem();
    void onAddRootItem();
    void onAddChildItem();
    void onCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void onOpenEdit();
    void onMoveUp();
    void onMoveDown();
    void onDeleteItem();
    void onSwitchCheckType();
    void onTextChanged(QString qstr);
    void onIconChanged(QPoint pos);

private:
    QTreeWidgetItem *addCategoryItem(int checkType, int filedType);
    QTreeWidgetItem *addOptionItem(QTreeWidgetItem *category);
    // An option of the check type, not yet in the tree and without its text.
    QTreeWidgetItem *newOptionItem(int checkType) const;
    // The free-text box of an option in the tree.
    Zorvik::CFieldTextEdit *attachFreeTextBox(QTreeWidgetItem *option);
    void addSeverityCategory();
    QString defaultItemName(const QTreeWidgetItem *category) const;
    void setOptionChecked(QTreeWidgetItem *option, bool on);
    void moveOption(QTreeWidgetItem *option, int step);
    void moveCategory(QTreeWidgetItem *category, int step);
    void updateToolState(QTreeWidgetItem *current);
    void updateViewSize();
    void publishIfChanged();
    int checkedButtonType() const;
    bool containsItem(const QTreeWidgetItem *item) const;
    void refuseDuplicateName(QTreeWidgetItem *item);

    std::unique_ptr<Ui::TextAnnotationWidget> m_ui;
    QButtonGroup *m_checkTypeButtons;
    LimitCharDelegate *m_delegate;
    AnnotationTemplateData m_templateData;
    // Shared by every unchecked radio option.
    QIcon m_radioIcon;
};

} // namespace Orlune
