/*
 * Fills the report editor's tool-bar strip with buttons and a template chooser and turns their
 * clicks into changes of the report. The page, alignment and deletion buttons are wired straight
 * to the editor's own slots. A page from a template, a text paragraph and the export need checks
 * or a dialog first, so they pass through slots here, which work on the editor's current entry or
 * its navigator. Widgets are found again by object name, so the names given while building are
 * part of the interface.
 */
#include "dovran/report/ReportEditorToolBar.h"

#include "dovran/report/ExportDocumentDialog.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditorMessages.h"
#include "dovran/report/ReportTemplateMgr.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"
#include "platform/zorvik/Controls.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace Orlune {

namespace {
// A text paragraph spans the whole line; it starts one row high and grows with its text.
constexpr int kTextCellUnits = 64;
constexpr int kTextCellNodes = 4;
} // namespace

// The editor is also the QObject parent, so this object goes when the editor goes. The order of
// the calls below is the left-to-right order on the strip, since each widget is appended to the
// same layout.
ReportEditorToolBar::ReportEditorToolBar(ExportReportWidget *editor) : QObject(editor), m_editor(editor)
{
    QWidget *strip = editor->form().m_pToolBarWidget;
    // The buttons never widen the window beyond what its pages need; a narrow window cuts the strip.
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Constructing the layout on the strip also installs it there. addButton reaches it through
    // strip->layout(), so it has to exist before the first button is added.
    auto *layout = new QHBoxLayout(strip);
    // Twelve buttons fit the smallest main window (998 pixels) in English: narrow gaps, compact padding.
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    connect(addButton("pNewPageBtn", tr("NewPage")), &QPushButton::clicked, editor, &ExportReportWidget::onAddBlankPage);
    connect(addButton("pCoverPageBtn", tr("CoverPage")), &QPushButton::clicked, editor,
            &ExportReportWidget::onAddCoverPage);
    connect(addButton("pSummaryPageBtn", tr("SummaryPage")), &QPushButton::clicked, editor,
            &ExportReportWidget::onAddSummaryPage);
    connect(addButton("pAppendixPageBtn", tr("AppendixPage")), &QPushButton::clicked, editor,
            &ExportReportWidget::onAddAppendixPage);

    m_templates = new Zorvik::CBaseComboBox(strip);
    m_templates->setObjectName(QStringLiteral("pTemplateComboBox"));
    m_templates->setMinimumWidth(120);
    // Without a template manager or a model the chooser stays empty, and the button behind it is
    // disabled further down.
    if (QStandardItemModel *model = editor->templateManager() ? editor->templateManager()->templateModel() : nullptr) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString name = model->item(row)->data(ReportTemplateMgr::templateNameRole).toString();
            // The title is what the person reads; the template's own name travels as item data,
            // and onAddTemplatePage reads it back with currentData.
            m_templates->addItem(ReportTemplateMgr::templateTitle(name), name);
        }
    }
    layout->addWidget(m_templates);
    QPushButton *fromTemplate = addButton("pTemplatePageBtn", tr("PageFromTemplate"));
    // The count is taken once, after the chooser has been filled, so this line has to stay below
    // the loop.
    fromTemplate->setEnabled(m_templates->count() > 0);
    connect(fromTemplate, &QPushButton::clicked, this, &ReportEditorToolBar::onAddTemplatePage);

    layout->addSpacing(8);
    connect(addButton("pTextCellBtn", tr("AddText")), &QPushButton::clicked, this, &ReportEditorToolBar::onAddTextCell);
    connect(addButton("pAlignLeftBtn", tr("AlignLeft")), &QPushButton::clicked, editor, &ExportReportWidget::onLeftAlignment);
    connect(addButton("pAlignCenterBtn", tr("AlignCenter")), &QPushButton::clicked, editor,
            &ExportReportWidget::onCenterAlignment);
    connect(addButton("pAlignRightBtn", tr("AlignRight")), &QPushButton::clicked, editor,
            &ExportReportWidget::onRightAlignment);
    layout->addSpacing(8);
    connect(addButton("pDeletePageBtn", tr("DeletePage")), &QPushButton::clicked, editor,
            &ExportReportWidget::onDeleteSelectedEntryItem);
    // The stretch takes the spare width, which pushes the export button to the right end of the
    // strip.
    layout->addStretch(1);
    connect(addButton("pExportBtn", tr("ExportReport")), &QPushButton::clicked, this, &ReportEditorToolBar::onExport);
}

// The strip is the button's parent as well as its layout's owner, and that parentage is what lets
// button() find it by objectName later.
QPushButton *ReportEditorToolBar::addButton(const char *objectName, const QString &text)
{
    QWidget *strip = m_editor->form().m_pToolBarWidget;
    auto *button = new Zorvik::CPushButton(text, strip);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumHeight(30);
    strip->layout()->addWidget(button);
    return button;
}

// Looks among the strip's children for a push button of that name and returns null when there is
// none. The chooser is no push button, so "pTemplateComboBox" gives null here; templateChooser()
// returns it.
QPushButton *ReportEditorToolBar::button(const char *objectName) const
{
    return m_editor->form().m_pToolBarWidget->findChild<QPushButton *>(QString::fromLatin1(objectName));
}

void ReportEditorToolBar::onAddTemplatePage()
{
    const QString name = m_templates->currentData().toString();
    ContentPageEntryItem *entry = m_editor->addContentPageFromTemplate(name);
    // No entry came back. With an empty chooser the name is empty and nothing is said; a template
    // that was really chosen gets an error message with its name.
    if (!entry) {
        if (!name.isEmpty())
            showReportError(m_editor, tr("TemplateUnreadable").arg(name), QString(), Zorvik::ModalTipSmall);
        return;
    }
    // The entry is captioned as the person chose it, not by the template's file name.
    entry->setTitle(m_templates->currentText());
    m_editor->form().stackedWidget->setCurrentIndex(0);
    // setSelected adds to a selection, so the old one is cleared first to leave the new entry
    // selected alone.
    m_editor->navigator()->scene()->clearSelection();
    entry->setSelected(true);
}

void ReportEditorToolBar::onAddTextCell()
{
    EntryItem *entry = m_editor->currentEntry();
    ReportPageItemObj *page = entry ? entry->pageItem() : nullptr;
    if (!page || page->lines().isEmpty())
        return;
    // Starts from the last line. If it holds cells and the page is below its line limit, a fresh
    // line replaces it; on a full page it stays the filled line, which the check further down
    // refuses.
    ReportLineItemObj *line = page->lines().last();
    if (!line->cellItems().isEmpty() && page->lines().size() < ReportPageItemObj::kMaxLinesPerPage)
        line = page->appendLine();
    auto *cell = new TextUnitItemV2(kTextCellUnits, 1, kTextCellNodes);
    const bool growPage = true;
    // A line that still has cells here means the page was full, and appendCell is then not even
    // tried. In both refusals no line has taken the cell, so it is deleted here.
    if (!line->cellItems().isEmpty() || !line->appendCell(cell, growPage)) {
        delete cell;
        return;
    }
    // Set only once the cell is in place, so a refused paragraph does not mark the report as
    // changed.
    reportModified = true;
    if (QGraphicsScene *scene = cell->scene())
        scene->clearSelection();
    cell->setSelected(true);
}

void ReportEditorToolBar::onExport()
{
    if (m_editor->navigator()->entryItems().isEmpty())
        return;
    // The dialog lives on the stack and exec blocks until it closes, so the chosen path is read
    // while the dialog still exists.
    ExportDocumentDialog dialog(m_editor, m_editor->navigator());
    dialog.setTitleAndDefaultName(tr("ReportTitle"));
    if (dialog.exec() == QDialog::Accepted)
        m_editor->onExportDocument(dialog.documentPath());
}

} // namespace Orlune
