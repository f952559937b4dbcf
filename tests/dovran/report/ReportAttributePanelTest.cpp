// The report editor's attribute panel: the current cell's font and size, a text cell's font size
// chosen there, and document property values that fill the table cells bound to them.
#include "ShownEditor.h"

#include "dovran/report/CustomCellPropertyModel.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportAttributePanel.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"
#include "platform/zorvik/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Base fixture supplies the shown editor and the reportModified flag. The tests put cells on a
// page, make one current by a click or by selecting it in the scene, and then read the panel's
// labels and fields.
class ReportAttributePanelTest : public ShownEditor
{
protected:
    // A fatal assertion inside the base SetUp returns from that function alone. The wrapper ends
    // this one as well, so the search for the panel does not run on an editor that was left half
    // set up.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShownEditor::SetUp());
        panel = editor.findChild<ReportAttributePanel *>();
        ASSERT_NE(panel, nullptr);
    }
    ReportPageItemObj *showPage()
    {
        auto *entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        editor.navigator()->appendEntryItem(entry);
        editor.navigator()->scene()->clearSelection();
        entry->setSelected(true);
        return entry->pageItem();
    }
    // The cell must already be on a line: its rect is read in the parent's coordinates, so a cell
    // without a parent cannot be mapped to the scene.
    void click(ReportCellItem *cell)
    {
        QGraphicsView *view = editor.form().pWorkPreview;
        // Pending layout work runs first, since the click point is computed from where the cell
        // lies now.
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(cell->parentItem()->mapToScene(cell->rect().center())));
    }

    ReportAttributePanel *panel = nullptr;
};

} // namespace

TEST_F(ReportAttributePanelTest, ShowsTheCurrentCellAndSetsATextCellsFontSize)
{
    ReportPageItemObj *page = showPage();
    auto *text = new TextUnitItemV2(30, 1, 4);
    text->setText(QStringLiteral("Findings"));
    page->lineAt(0)->appendCell(text);
    auto *picture = new PictureUnitItemV2;
    page->appendLine()->appendCell(picture);
    // 12 × 26 = 312 page pixels wide, which the panel must later show as 3.12 cm.
    picture->setRect(QRectF(0, 0, 12 * 26, 4 * 58), true);

    click(text);
    ASSERT_TRUE(editor.form().paramConfigWidgetContents->isVisible());
    EXPECT_EQ(panel->fontLabel()->text(), "Arial");
    // 30 units of 26 page pixels, 100 page pixels to the centimetre.
    EXPECT_EQ(panel->cellSizeLabel()->text(), QString("7.80 × %1 cm").arg(text->rect().height() / 100, 0, 'f', 2));
    // Up moves a combo box to the previous item, so the order of the list matters to the key press
    // below: from "40 pt" one step up is "24 pt".
    QComboBox *sizes = panel->fontSizeChooser();
    EXPECT_TRUE(sizes->isEnabled());
    EXPECT_EQ(sizes->currentText(), "40 pt") << "a new text cell prints in 40 points";
    QStringList offered;
    for (int i = 0; i < sizes->count(); ++i)
        offered << sizes->itemText(i);
    EXPECT_EQ(offered, QStringList({"9 pt", "10 pt", "24 pt", "40 pt"}));

    // Building the page may have marked the report as modified. With the flag reset here, the
    // check below speaks for the font size change alone.
    reportModified = false;
    sizes->setFocus();
    QTest::keyClick(sizes, Qt::Key_Up);
    EXPECT_EQ(sizes->currentText(), "24 pt");
    EXPECT_EQ(text->fontPixelSize(), 80);
    EXPECT_EQ(text->textPixelSize(), 80) << "what the document's text size comes from";
    EXPECT_TRUE(reportModified);

    // The picture becomes the current cell while the chooser still exists, so a key sent straight
    // to the chooser must not reach the text cell that was current before.
    click(picture);
    EXPECT_FALSE(sizes->isEnabled()) << "a picture has no text";
    EXPECT_EQ(panel->cellSizeLabel()->text(), QString("3.12 × %1 cm").arg(picture->rect().height() / 100, 0, 'f', 2));
    QTest::keyClick(sizes, Qt::Key_Up);
    EXPECT_EQ(text->fontPixelSize(), 80) << "the text cell is no longer current";
}

TEST_F(ReportAttributePanelTest, DocumentPropertiesFillTheTableCellsBoundToThem)
{
    ReportPageItemObj *page = showPage();
    auto *table = new CustomTableItem(2, 4);
    page->lineAt(0)->appendCell(table);
    // A binding takes two values on the same cell: the kind of binding, passed as an int, and the
    // id of the property. Cell (0, 1) gets plain text and no binding, to show that it is left
    // alone.
    table->setCellProperty(0, 0, int(DocumentPropertyBinding), CellBindingKindRole);
    table->setCellProperty(0, 0, QStringLiteral("System-Property1"), CellDocumentPropertyRole);
    table->setCellProperty(0, 1, QStringLiteral("free text"), CellTextRole);
    click(table);
    ASSERT_TRUE(editor.form().paramConfigWidgetContents->isVisible());

    QLineEdit *client = panel->documentPropertyEdit(QStringLiteral("System-Property1"));
    ASSERT_NE(client, nullptr);
    client->setFocus();
    QTest::keyClicks(client, QStringLiteral("Harbour Works"));
    // Typing alone only changes the field's text; Return is what makes a line edit report that
    // editing has finished.
    QTest::keyClick(client, Qt::Key_Return);
    EXPECT_EQ(table->cellProperty(0, 0, CellTextRole).toString(), "Harbour Works");
    EXPECT_EQ(table->cellProperty(0, 1, CellTextRole).toString(), "free text");
    QStandardItem *row = editor.propertyModel()->documentPropertyModel()->item(0);
    EXPECT_EQ(row->text(), "Client");
    // child(1) is the second child row in column 0, not a second column. That one item carries
    // both the value as its text and the property's id under kIdRole.
    EXPECT_EQ(row->child(1)->text(), "Harbour Works");
    EXPECT_EQ(row->child(1)->data(CustomCellPropertyModel::kIdRole).toString(), "System-Property1");
}

// The size shown is the current cell's size now: after its table grows by rows and after the cell
// is resized, not the size it had when it became current.
TEST_F(ReportAttributePanelTest, TheCellSizeFollowsTheCurrentCell)
{
    ReportPageItemObj *page = showPage();
    auto *table = new CustomTableItem(2, 4);
    page->lineAt(0)->appendCell(table);
    click(table);
    // Builds the text the panel should show from the cell's rectangle at the time of the call: 312
    // page pixels become "3.12". Calling it again after a change gives the new expectation.
    const auto sizeOf = [](const ReportCellItem *cell) {
        return QString("%1 × %2 cm").arg(cell->rect().width() / 100, 0, 'f', 2).arg(cell->rect().height() / 100, 0, 'f', 2);
    };
    const QString before = sizeOf(table);
    EXPECT_EQ(panel->cellSizeLabel()->text(), before);

    table->setRowCount(4);
    QApplication::processEvents();
    // Without a real change of size, the comparison below would pass even with a label that is
    // never updated.
    ASSERT_NE(sizeOf(table), before) << "the table grew";
    EXPECT_EQ(panel->cellSizeLabel()->text(), sizeOf(table));

    const QString grown = sizeOf(table);
    // Widens the table by 26 × 3 = 78 page pixels, 0.78 cm, and keeps its height, so this step
    // tests the width where the added rows tested the height.
    table->setRect(QRectF(QPointF(0, 0), table->rect().size() + QSizeF(26 * 3, 0)), true);
    QApplication::processEvents();
    ASSERT_NE(sizeOf(table), grown) << "the cell was resized";
    EXPECT_EQ(panel->cellSizeLabel()->text(), sizeOf(table));
}

// A click beside the sheet lands on a line's end marker, which no person made: the panel shows no
// cell for it (it showed a "0.26 × 6.96 cm" cell).
TEST_F(ReportAttributePanelTest, TheLineEndMarkerIsNoCell)
{
    ReportPageItemObj *page = showPage();
    auto *text = new TextUnitItemV2(10, 1, 4);
    text->setText(QStringLiteral("Short"));
    page->lineAt(0)->appendCell(text);
    click(text);
    // The label must hold a size first, otherwise finding it empty at the end would prove nothing.
    ASSERT_FALSE(panel->cellSizeLabel()->text().isEmpty());

    // What a click beside the sheet selects (the view is narrower than a wide window's here).
    QGraphicsItem *marker = nullptr;
    // The marker is a child item of the line like the cells are, so it is told apart by its item
    // type.
    for (QGraphicsItem *item : page->lineAt(0)->childItems())
        if (item->type() == LineBreakItemType)
            marker = item;
    ASSERT_NE(marker, nullptr);
    editor.form().pWorkPreview->scene()->clearSelection();
    marker->setSelected(true);
    QApplication::processEvents();
    EXPECT_EQ(panel->cellSizeLabel()->text(), "");
    EXPECT_EQ(panel->fontLabel()->text(), "");
}

// The panel offers a document property only when a cell of the report is bound to it: a client or
// an inspector typed for no cell reached neither document.
TEST_F(ReportAttributePanelTest, OnlyPropertiesThatACellShowsCanBeTyped)
{
    ReportPageItemObj *page = showPage();
    auto *text = new TextUnitItemV2(10, 1, 4);
    page->lineAt(0)->appendCell(text);
    click(text);
    QWidget *contents = editor.form().paramConfigWidgetContents;
    // A child of a hidden widget reports itself as not visible, so the fields can be checked for
    // being hidden only while the contents around them are shown.
    ASSERT_TRUE(contents->isVisible());
    const QStringList keys = {"System-Property1", "System-Property2", "System-Property3", "System-Property4"};
    // The panel returns a field for an unbound property too; it is hidden, not null.
    for (const QString &key : keys)
        EXPECT_FALSE(panel->documentPropertyEdit(key)->isVisible()) << key.toStdString() << " goes nowhere";

    auto *table = new CustomTableItem(2, 4);
    page->appendLine()->appendCell(table);
    table->setCellProperty(0, 1, int(DocumentPropertyBinding), CellBindingKindRole);
    table->setCellProperty(0, 1, QStringLiteral("System-Property4"), CellDocumentPropertyRole);
    // The table is bound before it is clicked. Of the four fields, the one for System-Property4
    // must then appear while the other three stay hidden.
    click(table);
    for (const QString &key : keys)
        EXPECT_EQ(panel->documentPropertyEdit(key)->isVisible(), key == "System-Property4") << key.toStdString();
}
