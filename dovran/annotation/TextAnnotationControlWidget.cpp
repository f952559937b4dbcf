/*
 * Lists the template files in a table and reports which one is chosen, renamed or deleted. Rows
 * live in m_source, while the view and the selection work on m_proxy, so indexes are mapped
 * whenever they cross between the two. The file name kept in column 0 identifies a row;
 * m_currentTemplateName remembers the last one opened. initView must run before initConnections
 * and reloadTemplateList, because it creates the view. Each reload drops the selection, so
 * creating, renaming and deleting select again by name afterwards.
 */
#include "dovran/annotation/TextAnnotationControlWidget.h"

#include "dovran/annotation/AnnotationNotice.h"
#include "dovran/annotation/AnnotationResources.h"
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationControlDelegate.h"
#include "dovran/annotation/TextAnnotationTemplateModel.h"
#include "dovran/shell/dialogs/CheckBoxDialogWithButton.h"
#include "dovran/shell/dialogs/RenameTemplateDialog.h"
#include "platform/zorvik/CTableView.h"
#include "platform/zorvik/SvgImage.h"
#include "ui_TextAnnotationControlWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Orlune {
namespace {

// Stored in every cell for the delegate, which uses it under the pointer. It equals the delegate's
// selection colour, so both states look the same.
const QColor kRowColor(42, 76, 134);

} // namespace

TextAnnotationControlWidget::TextAnnotationControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TextAnnotationControlWidget>())
    , m_source(new QStandardItemModel(this))
    , m_proxy(new TextAnnotationTemplateModel(this))
{
    initAnnotationResources();
    m_ui->setupUi(this);
}

TextAnnotationControlWidget::~TextAnnotationControlWidget() = default;

QString TextAnnotationControlWidget::pathOf(const QString &fileName) const
{
    return templateFolderPath() + fileName;
}

int TextAnnotationControlWidget::rowCount() const
{
    return m_source->rowCount();
}

// Takes a row of m_source, not of the view. A row out of range gives an empty string, which
// callers treat as no template.
QString TextAnnotationControlWidget::fileNameOfRow(int row) const
{
    return m_source->index(row, 0).data(Qt::UserRole).toString();
}

void TextAnnotationControlWidget::initView()
{
    // Built on the proxy because the view shows the proxy; a selection model for m_source would
    // not fit the view.
    if (!m_selection)
        m_selection = new QItemSelectionModel(m_proxy, this);
    m_proxy->setSourceModel(m_source);
    m_view = new Zorvik::CTableView(m_ui->pNotationListWidget);
    m_view->setObjectName(QStringLiteral("pNotationTableView"));
    m_view->setDefaultPic(QStringLiteral(":/Editor/DockWidget/Images/DockWidget/default_no_data_d.svg"));
    // The size is read once, so the widget should have its final size before this call.
    m_view->setFixedSize(size());
    m_view->setModel(m_proxy);
    m_delegate = new TextAnnotationControlDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setStyleSheet(QStringLiteral("QTreeView::item:hover{background-color: transparent; }"
                                         "QTreeView::item:selected{background-color: transparent; }"));
    m_view->setAlternatingRowColors(false);
    m_view->showGridLine(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->IsDoubleClickToResize(false);
    m_view->setMouseTracking(true);
    connect(m_view, &QAbstractItemView::entered, this, &TextAnnotationControlWidget::onShowNotationsTooltip);
    m_ui->pNotationListWidget->tabBar()->hide();
    m_ui->tab->setLayout(new QVBoxLayout);
    m_ui->tab->layout()->setContentsMargins(0, 0, 0, 0);
    m_ui->tab->layout()->addWidget(m_view);
}

void TextAnnotationControlWidget::initConnections()
{
    connect(m_view, &Zorvik::CAbstractItemView::signalClickedPixmap, this,
            &TextAnnotationControlWidget::onClickBtnOnNotationItem);
    connect(m_view, &Zorvik::CAbstractItemView::signalClicked, this,
            &TextAnnotationControlWidget::onTemplateListClicked);
}

void TextAnnotationControlWidget::reloadTemplateList()
{
    if (!m_view)
        return;
    // Clearing also removes the columns and header labels and resets the selection, so the columns
    // and headers are set up anew each time.
    m_source->clear();
    m_source->insertColumns(0, 3);
    m_source->setHorizontalHeaderLabels({tr("Thename"), tr("ModerndateName"), QString()});
    m_view->header()->setFixedHeight(56);
    m_view->header()->setStyleSheet(QStringLiteral("background-color: #292e36;"));
    m_view->setColumnWidth(0, 200);
    m_view->setColumnWidth(1, 150);

    const auto templates = loadNotationTemplates();
    const QPixmap icon = Zorvik::GetSvgImageByDPR(QStringLiteral(":/Editor/Label/Images/label/notations.svg"),
                                                  QSize(32, 32), devicePixelRatioF());
    const QPixmap rename(QStringLiteral(":/Editor/Button/Images/Button/rename_template.svg"));
    const QPixmap remove(QStringLiteral(":/Editor/Button/Images/Button/common_delete.svg"));
    // Walks backwards, so the last template loaded comes first: A, B, C are listed as C, B, A. An
    // empty list skips the loop.
    for (auto it = templates.cend(); it != templates.cbegin();) {
        --it;
        // A person names a template, not a file: the extension is not shown.
        const QString shownName = QFileInfo(it->name).completeBaseName();
        auto *name = new QStandardItem(shownName);
        // The full file name with its extension; paths and lookups use this, not the shown text.
        name->setData(it->name, Qt::UserRole);
        name->setToolTip(shownName);
        name->setData(icon, Zorvik::FirstPixmapRole);
        name->setData(false, Zorvik::PixmapAtRightRole);
        auto *time = new QStandardItem(formatNotationTemplateTime(it->lastModified));
        auto *actions = new QStandardItem;
        actions->setData(rename, Zorvik::FirstPixmapRole);
        actions->setData(tr("Rename"), Zorvik::FirstPixmapToolTipRole);
        actions->setData(remove, Zorvik::SecondPixmapRole);
        actions->setData(tr("Delete"), Zorvik::SecondPixmapToolTipRole);
        for (QStandardItem *item : {name, time, actions}) {
            item->setData(kRowColor, Zorvik::RowColorRole);
            item->setEditable(false);
        }
        m_source->appendRow({name, time, actions});
    }
    Q_EMIT signalUpdateNotationTempNums(m_source->rowCount());
    // setModel gave the view a selection model of its own. This one has to replace it, or what
    // selectTemplateRow selects would not show.
    m_view->setSelectionModel(m_selection);
}

void TextAnnotationControlWidget::selectTemplateRow(int row)
{
    if (row < 0 || row >= m_source->rowCount())
        return;
    // Selects cell by cell, since the flag used does not extend to the whole row.
    for (int column = 0; column < m_source->columnCount(); ++column)
        m_selection->select(m_proxy->mapFromSource(m_source->index(row, column)), QItemSelectionModel::Select);
    // Selecting from code sends no click, so the click handler is called directly; it accepts an
    // index of m_source as well.
    onTemplateListClicked(m_source->index(row, 0));
}

void TextAnnotationControlWidget::selectTemplateByName(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    for (int row = 0; row < m_source->rowCount(); ++row) {
        if (fileNameOfRow(row) == fileName) {
            selectTemplateRow(row);
            return;
        }
    }
}

// Expects the file name with its extension. A name that is not in the reloaded list selects
// nothing.
void TextAnnotationControlWidget::onCreateNewTemplate(QString qstrName)
{
    reloadTemplateList();
    selectTemplateByName(qstrName);
}

// Nothing to do: the name items carry their own tooltips, set in reloadTemplateList.
void TextAnnotationControlWidget::onShowNotationsTooltip(QModelIndex)
{
}

void TextAnnotationControlWidget::onTemplateListClicked(QModelIndex iIndex)
{
    // Clicks bring proxy indexes, calls from this class bring source indexes. An invalid index
    // passes through with row -1 and ends at the empty name below.
    const QModelIndex source = iIndex.model() == m_proxy ? m_proxy->mapToSource(iIndex) : iIndex;
    const QString fileName = fileNameOfRow(source.row());
    if (fileName.isEmpty())
        return;
    // Read only to test that the file can be loaded; the result is thrown away. On failure no
    // signal is sent and the current template stays the same.
    NotationTemplateInfo scratch;
    if (!scratch.readFromFile(pathOf(fileName))) {
        showAnnotationNotice(this, QString(), tr("TheGoalTemplateDoMsg"), tr("Confirm"), Zorvik::ModalTipCaution);
        return;
    }
    const QString oldPath = m_currentTemplateName.isEmpty() ? QString() : pathOf(m_currentTemplateName);
    // Sent before m_currentTemplateName changes, so the signal carries both the template being
    // left and the new one. The old path is empty when none was open.
    Q_EMIT signalCheckNotationTemplate(oldPath, pathOf(fileName));
    m_currentTemplateName = fileName;
}

void TextAnnotationControlWidget::onClickBtnOnNotationItem(QModelIndex index, Zorvik::CItemDataRole enumTypeRole)
{
    // The buttons are in column 2; the pixmap in the name column must not start a rename.
    if (!index.isValid() || index.column() != 2)
        return;
    const int row = (index.model() == m_proxy ? m_proxy->mapToSource(index) : index).row();
    if (enumTypeRole == Zorvik::FirstPixmapRole)
        renameRow(row);
    else if (enumTypeRole == Zorvik::SecondPixmapRole)
        deleteRowAfterQuestion(row);
}

void TextAnnotationControlWidget::renameRow(int row)
{
    const QString fileName = fileNameOfRow(row);
    const QString oldBase = QFileInfo(fileName).completeBaseName();
    QStringList others;
    for (int other = 0; other < m_source->rowCount(); ++other) {
        // The row's own name is left out, so the dialog does not receive it among the names
        // already taken.
        if (other != row)
            others << QFileInfo(fileNameOfRow(other)).completeBaseName();
    }
    // The rename reloads the list without the unsaved-changes question: ask it now.
    Q_EMIT signalLeaveCurrentTemplate();
    RenameTemplateDialog dialog(this, oldBase, others);
    if (dialog.exec() != QDialog::Accepted || dialog.templateName() == oldBase)
        return;
    const QString folder = QDir::toNativeSeparators(templateFolderPath());
    QFile file(folder + fileName);
    // QFile::rename does not overwrite: if the target exists it returns false, the file keeps its
    // name and the row is opened again below.
    if (file.exists() && file.rename(folder + dialog.templateName() + QStringLiteral(".json"))) {
        // Cleared so that the selection below reports an empty old path instead of a file that may
        // no longer exist under that name.
        m_currentTemplateName.clear();
        reloadTemplateList();
        selectTemplateByName(dialog.templateName() + QStringLiteral(".json"));
    } else {
        onTemplateListClicked(m_source->index(row, 0));
    }
}

void TextAnnotationControlWidget::deleteRowAfterQuestion(int row)
{
    CheckBoxDialogWithButton question;
    question.setParent(this, question.windowFlags());
    question.setMessageType(CheckBoxDialogWithButton::Question);
    question.SetConfirmBtnVisible(true);
    question.SetCancelBtnVisible(true);
    question.SetConfirmBtnText(tr("Confirm"));
    question.SetCancelBtnText(tr("CancelButton"));
    question.hasCheckBox = false;
    question.checkBoxState()->setChecked(false);
    question.checkBoxMsg()->clear();
    question.checkboxWidget()->hide();
    question.SetTitle(tr("AreYouSureIt'sGoMsg"));
    question.setMessageText(tr("DeleteTheDataWillMsg"));
    if (question.exec() != QDialog::Accepted)
        return;
    // Sent only after the person agreed, and before the file is removed.
    Q_EMIT signalLeaveCurrentTemplate();
    if (deleteTemplateRow(row)) {
        reloadTemplateList();
        // If another template was deleted, the current one is selected again and
        // signalCheckNotationTemplate carries the same path twice. If the current one was deleted,
        // the name is empty and nothing is selected.
        selectTemplateByName(m_currentTemplateName);
    }
}

bool TextAnnotationControlWidget::deleteTemplateRow(int row)
{
    const QString fileName = fileNameOfRow(row);
    const QFileInfo info(pathOf(fileName));
    // A file that is already gone counts as deleted, so its row can still be removed. A file that
    // is not writable or cannot be removed leaves the list and the current template unchanged.
    if (info.exists() && !(info.isFile() && info.isWritable() && QFile::remove(info.filePath())))
        return false;
    // Another template stays loaded when it was not the one deleted.
    if (fileName == m_currentTemplateName)
        m_currentTemplateName.clear();
    // Carries the bare file name, not the path, and is sent while the row is still in the list.
    Q_EMIT signalDeleteTargetNotationTemplate(fileName);
    return m_proxy->removeRow(m_proxy->mapFromSource(m_source->index(row, 0)).row());
}

} // namespace Orlune
