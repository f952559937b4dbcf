/*
 * Fills the editor's attribute column and links it to the current cell and to the document
 * properties. The panel observes one cell at a time through m_cell: a change of the current cell
 * moves the observation, and each notice from the cell redraws its font and size through showCell.
 * Property values take another path: a field writes to the model, and the model's signal then
 * sends the values to the bound table cells. Widgets belong to the editor's contents widget, so
 * the panel must not use them while the editor is closing.
 */
#include "dovran/report/ReportAttributePanel.h"

#include "dovran/report/CustomCellPropertyModel.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/Controls.h"

#include <QSet>
#include <QVBoxLayout>

namespace Orlune {

namespace {

// The text sizes a document prints (pixels on the page, points in the document).
struct FontSize
{
    int pixels;
    int points;
};
constexpr FontSize kFontSizes[] = {{36, 9}, {38, 10}, {80, 24}, {120, 40}};

// Dynamic property that carries the document property's key on both its name label and its value
// field, so one pass over the widgets can find, show or hide the pair.
const char *const kPropertyKeyProperty = "documentPropertyKey";

QLabel *addHeading(QVBoxLayout *layout, const QString &text)
{
    auto *heading = new Zorvik::CLabel(text);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    return heading;
}

// The line-end marker and the prompt are the editor's own helpers, never a cell a person made: a
// click beside the page that lands on one shows no cell.
ReportCellItem *personsCell(ReportCellItem *cell)
{
    return cell && !cell->isTypeOf(LineBreakItemType) && !cell->isTypeOf(PromptItemType) ? cell : nullptr;
}

TextUnitItem *textCellOf(ReportCellItem *cell)
{
    return cell && cell->isTypeOf(TextUnitItemType) ? static_cast<TextUnitItem *>(cell) : nullptr;
}

} // namespace

ReportAttributePanel::ReportAttributePanel(ExportReportWidget *editor) : QObject(editor), m_editor(editor)
{
    QWidget *contents = editor->form().paramConfigWidgetContents;
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    addHeading(layout, tr("CellProperties"));
    layout->addWidget(new Zorvik::CLabel(tr("FontName")));
    m_font = new Zorvik::CLabel(contents);
    m_font->setObjectName(QStringLiteral("pCellFontLabel"));
    layout->addWidget(m_font);
    layout->addWidget(new Zorvik::CLabel(tr("FontSize")));
    m_fontSize = new Zorvik::CBaseComboBox(contents);
    m_fontSize->setObjectName(QStringLiteral("pCellFontSizeComboBox"));
    // The item shows points and carries pixels as its data: the entry reading 10 holds 38, the
    // value that the text cell works with.
    for (const FontSize &size : kFontSizes)
        m_fontSize->addItem(QString::number(size.points) + QLatin1Char(' ') + tr("PointUnit"), size.pixels);
    layout->addWidget(m_fontSize);
    layout->addWidget(new Zorvik::CLabel(tr("CellSize")));
    m_cellSize = new Zorvik::CLabel(contents);
    m_cellSize->setObjectName(QStringLiteral("pCellSizeLabel"));
    layout->addWidget(m_cellSize);

    layout->addSpacing(12);
    m_propertiesHeading = addHeading(layout, tr("DocumentProperties"));
    CustomCellPropertyModel *model = editor->propertyModel();
    for (const CustomCellPropertyModel::DocumentProperty &property : model->documentProperties()) {
        auto *name = new Zorvik::CLabel(property.name);
        name->setProperty(kPropertyKeyProperty, property.key);
        layout->addWidget(name);
        auto *edit = new Zorvik::CLineEdit(contents);
        edit->setProperty(kPropertyKeyProperty, property.key);
        edit->setText(property.value);
        layout->addWidget(edit);
        // editingFinished comes on Enter or when the field loses focus, not on every keystroke, so
        // the model receives finished values. With the model as context, the connection ends with
        // either the field or the model.
        connect(edit, &QLineEdit::editingFinished, model, [model, edit] {
            model->setDocumentPropertyValue(edit->property(kPropertyKeyProperty).toString(), edit->text());
        });
    }
    layout->addStretch(1);

    connect(model, &CustomCellPropertyModel::signalUpdateDocumentProperty, this,
            &ReportAttributePanel::onUpdateDocumentProperties);
    connect(editor->form().pWorkPreview, &ReportEditView::currentCellChanged, this,
            &ReportAttributePanel::onCurrentCellChanged);
    // activated is emitted only for a choice by the user. With currentIndexChanged, the
    // setCurrentIndex call in showCell would come back as a font change and mark the report as
    // modified.
    connect(m_fontSize, QOverload<int>::of(&QComboBox::activated), this, &ReportAttributePanel::onFontSizeChosen);
    showCell();
    offerBoundProperties();
}

ReportAttributePanel::~ReportAttributePanel()
{
    // A cell that outlives the panel must not keep a destroyed observer.
    if (m_cell)
        m_cell->detach(this);
}

QLineEdit *ReportAttributePanel::documentPropertyEdit(const QString &key) const
{
    for (QLineEdit *edit : m_editor->form().paramConfigWidgetContents->findChildren<QLineEdit *>()) {
        if (edit->property(kPropertyKeyProperty).toString() == key)
            return edit;
    }
    return nullptr;
}

// The old cell is detached before m_cell is overwritten, because afterwards nothing here could
// reach it. Null, a line-end marker or a prompt leaves the panel without a cell. The offered
// properties are recomputed here and in the constructor only, so a binding made in between shows
// at the next change of the current cell.
void ReportAttributePanel::onCurrentCellChanged(ReportCellItem *pCurrentCell, ReportCellItem *)
{
    if (m_cell)
        m_cell->detach(this);
    m_cell = personsCell(pCurrentCell);
    if (m_cell)
        m_cell->attach(this);
    showCell();
    offerBoundProperties();
}

void ReportAttributePanel::update(ReportCellItem *) { showCell(); }

// The panel's widgets may be gone already (the editor closing): the next current cell shows.
void ReportAttributePanel::subjectDestroyed(ReportCellItem *) { m_cell = nullptr; }

// Without a cell the labels are empty and the chooser is disabled; a cell that is not a text cell
// still shows its font and size. A cell of 1050 by 525 units reads 10.50 by 5.25.
void ReportAttributePanel::showCell()
{
    TextUnitItem *text = textCellOf(m_cell);
    m_font->setText(m_cell ? reportDefaultFont().family() : QString());
    m_fontSize->setEnabled(text != nullptr);
    // findData searches by pixels: 80 selects the third entry. A size outside kFontSizes gives -1,
    // which leaves the chooser blank and the cell unchanged.
    m_fontSize->setCurrentIndex(text ? m_fontSize->findData(text->fontPixelSize()) : -1);
    // Page units: 100 to the centimetre.
    m_cellSize->setText(m_cell ? tr("CellSizeValue")
                                     .arg(m_cell->rect().width() / 100.0, 0, 'f', 2)
                                     .arg(m_cell->rect().height() / 100.0, 0, 'f', 2)
                               : QString());
}

void ReportAttributePanel::onFontSizeChosen(int index)
{
    // The cell may have left the shown page since it became current.
    ReportPageItemObj *page = m_editor->form().pWorkPreview->reportScene()->currentPage();
    TextUnitItem *text = textCellOf(m_cell);
    if (!text || !page || !page->cellsOfType(-1).contains(m_cell) || index < 0)
        return;
    text->setFontPixelSize(m_fontSize->itemData(index).toInt());
    reportModified = true;
    showCell();
}

// Calls call for each table cell bound to a document property, going from navigator entry to page
// to custom table to grid position. It runs in the middle of the walk, so call must not add or
// remove pages, tables, rows or columns.
template <class Call>
void ReportAttributePanel::forEachBoundCell(Call call) const
{
    for (EntryItem *entry : m_editor->navigator()->entryItems()) {
        ReportPageItemObj *page = entry->pageItem();
        if (!page)
            continue;
        for (ReportCellItem *cell : page->cellsOfType(CustomTableItemType)) {
            CustomTableItemPrivate *grid = static_cast<CustomTableItem *>(cell)->grid();
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    CustomCellItem *tableCell = grid->cell(row, column);
                    if (tableCell->bindingKind() == DocumentPropertyBinding)
                        call(tableCell);
                }
            }
        }
    }
}

void ReportAttributePanel::offerBoundProperties()
{
    QSet<QString> bound;
    forEachBoundCell([&bound](CustomCellItem *cell) { bound.insert(cell->documentProperty()); });
    // Widgets without the key, such as the headings and the cell's own labels, are left alone. If
    // two cells are bound to one property, the set holds its key once and its label and field
    // show.
    for (QWidget *widget : m_editor->form().paramConfigWidgetContents->findChildren<QWidget *>()) {
        const QVariant key = widget->property(kPropertyKeyProperty);
        if (key.isValid())
            widget->setVisible(bound.contains(key.toString()));
    }
    m_propertiesHeading->setVisible(!bound.isEmpty());
}

void ReportAttributePanel::onUpdateDocumentProperties()
{
    QHash<QString, QString> values;
    for (const CustomCellPropertyModel::DocumentProperty &property : m_editor->propertyModel()->documentProperties())
        values.insert(property.key, property.value);
    forEachBoundCell([&values](CustomCellItem *cell) {
        // A cell bound to a key that the model does not list keeps its text, whereas a listed
        // property with an empty value clears it.
        if (values.contains(cell->documentProperty()))
            cell->setText(values.value(cell->documentProperty()));
    });
    reportModified = true;
}

} // namespace Orlune
