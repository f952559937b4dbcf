// The report editor's context menus, opened by right clicks on a shown editor: a custom table gains
// and loses rows and columns while the page below it stays in order, and a page entry of the
// navigator adds, shows and deletes pages.
#include "LanguageLook.h"
#include "ShownEditor.h"

#include "dovran/report/EntryView.h"
#include "dovran/report/ExportReportWidget.h"
#include "dovran/report/ReportEditView.h"
#include "dovran/report/ReportEditorMenus.h"
#include "dovran/svc/model/graphicsItem/ContentPageEntryItem.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportScene.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Picks menu entries by their shown texts as the menus pop up, one text per popup, by mouse
// clicks on the entries; a dialog that opens meanwhile is confirmed. Records whether each picked
// entry was enabled.
class MenuPicks
{
public:
    // Starts polling at once, so an object must exist before the right click that opens the menu.
    // The timer also fires inside the event loop of a menu or dialog, which lets the picks go on
    // while the call that opened it has not returned.
    explicit MenuPicks(QStringList texts) : m_texts(std::move(texts))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Dialogs come before menus: while one is open, no entry is picked.
            if (auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget())) {
                // The dialog may still be open at the next ticks; remembering it keeps accept()
                // from being queued for it twice.
                if (dialog != m_dialog) {
                    m_dialog = dialog;
                    // Accepting is put off until this handler has returned. With the dialog as
                    // context object, the call is dropped if the dialog is destroyed first.
                    QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                }
                return;
            }
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A menu that was already picked from is skipped while it stays open. After "Add page"
            // the submenu becomes the active popup, a different menu, and so receives the next
            // text.
            if (!menu || menu == m_menu || m_next >= m_texts.size() || !menu->isVisible())
                return;
            for (QAction *action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    shown << action->text();
            for (QAction *action : menu->actions()) {
                // A hidden entry is not offered.
                if (action->text() != m_texts.at(m_next) || !action->isVisible())
                    continue;
                // The menu and the index are updated before the click, because the click may run
                // an event loop in which this timer fires again; the same text would then be
                // picked twice.
                m_menu = menu;
                ++m_next;
                enabled << action->isEnabled();
                // A disabled entry counts as picked, with false recorded. Clicking it would leave
                // the menu open, so the popups are closed instead.
                if (!action->isEnabled()) {
                    closeAllMenus();
                    return;
                }
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
            // A menu without the entry is closed, so that the test goes on to fail.
            missing << m_texts.at(m_next++);
            closeAllMenus();
        });
        m_timer.start();
    }
    // Turns true when the last text has been handled, found or not, and that is before the click
    // is sent. Callers therefore process events, or wait for the result itself, before they check
    // what the entry did.
    bool done() const { return m_next == m_texts.size(); }
    // One flag for each entry found, in the order of the picks. A text that was not found goes to
    // missing and adds no flag here, so the two lists together account for the texts handled.
    QList<bool> enabled;
    QStringList missing;
    // The entries of the menus met, as offered.
    QStringList shown;

private:
    static void closeAllMenus()
    {
        // Closing a submenu makes its parent menu the active popup, so the loop works from the
        // innermost popup outwards until none is left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QStringList m_texts;
    int m_next = 0;
    // A QPointer turns null when its object is destroyed, so a later menu or dialog at the same
    // address is not taken for the one already handled.
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_dialog;
    QTimer m_timer;
};

// A right click as the window system gives it: the press (which the scene leaves alone), the
// release and the context-menu request.
void rightClick(QGraphicsView *view, const QPointF &scenePoint)
{
    // The events go to the viewport, whose coordinates mapFromScene returns. The point should lie
    // in the visible part of the view.
    const QPoint at = view->mapFromScene(scenePoint);
    QWidget *viewport = view->viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    // QTest's press and release do not produce a context-menu request, so it is sent by hand.
    // sendEvent delivers it before returning, hence whatever picks from the menu must already be
    // running.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
}

void leftClick(QGraphicsView *view, const QPointF &scenePoint)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(scenePoint));
}

// Shortcuts to the navigator, its entries and the two views, plus the steps the tests share. Menus
// are driven by pairing a MenuPicks with a right click and waiting for done().
class ReportEditorMenusTest : public ShownEditor
{
protected:
    EntryContainer *navigator() const { return editor.navigator(); }
    QList<EntryItem *> entries() const { return navigator()->entryItems(); }
    ReportEditView *pageView() const { return editor.form().pWorkPreview; }
    EntryView *entryView() const { return editor.form().pEntryView; }
    // A content page holding a two-column table on its first line and a text under it, shown.
    CustomTableItem *showTablePage()
    {
        auto *entry = new ContentPageEntryItem(new ContentPageItemObj(true));
        navigator()->appendEntryItem(entry);
        ReportPageItemObj *page = entry->pageItem();
        auto *table = new CustomTableItem(2, 4);
        page->lineAt(0)->appendCell(table);
        below = new TextUnitItem(30, 1, 4);
        below->setText(QStringLiteral("Under the table"));
        page->appendLine()->appendCell(below);
        // With the old selection cleared, the new entry is the only one selected and its page is
        // the one shown.
        navigator()->scene()->clearSelection();
        entry->setSelected(true);
        QApplication::processEvents();
        return table;
    }
    // Picks one entry from the menu of a grid cell. A failed assertion here ends this helper but
    // not the calling test, so the tests check the table's counts after each call.
    void pickFromCellMenu(CustomTableItem *table, int row, int column, const QString &text)
    {
        CustomCellItem *cell = table->grid()->cell(row, column);
        const QPointF middle = cell->mapToScene(cell->boundingRect().center());
        // Two left clicks at the same point bring the selection down to the grid cell inside the
        // table, as the assertion after them requires before the menu is opened.
        leftClick(pageView(), middle);
        leftClick(pageView(), middle);
        ASSERT_TRUE(cell->cellSelected());
        MenuPicks picks({text});
        rightClick(pageView(), middle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); }));
        ASSERT_TRUE(picks.missing.isEmpty()) << picks.missing.join(", ").toStdString();
        QApplication::processEvents();
    }
    // The cell's rectangle on the page, without its handles and frame margin.
    static QRectF placeOf(const ReportCellItem *cell) { return cell->parentItem()->mapRectToScene(cell->rect()); }

    // Set by showTablePage() and null before it. It is the cell whose place shows whether the page
    // followed the table's height.
    TextUnitItem *below = nullptr;
};

} // namespace

TEST_F(ReportEditorMenusTest, TableCellMenuAddsAndRemovesRowsAndColumns)
{
    CustomTableItem *table = showTablePage();
    // The constructor's arguments give two columns, yet the table starts with a single row. From
    // here the rows go 1, 2, 1, 3 and the columns 2, 3, 2.
    ASSERT_EQ(table->rowCount(), 1);
    const double width = table->rect().width();
    const double oneRowHeight = table->rect().height();
    reportModified = false;

    pickFromCellMenu(table, 0, 1, "Add row");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_TRUE(reportModified);
    const double twoRowHeight = table->rect().height();
    EXPECT_GT(twoRowHeight, oneRowHeight);
    pickFromCellMenu(table, 1, 0, "Add column");
    EXPECT_EQ(table->columnCount(), 3);
    // The column was added from the second row's menu; each of the three columns must have a cell
    // in that row, including the new one.
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(table->grid()->cell(1, column)) << column;
    pickFromCellMenu(table, 0, 2, "Remove last column");
    EXPECT_EQ(table->columnCount(), 2);
    // Adding a column and removing it again may leave rounding in the column widths, so up to one
    // page pixel of difference is accepted.
    EXPECT_NEAR(table->rect().width(), width, 1.0) << "the table keeps its width";
    pickFromCellMenu(table, 1, 1, "Remove last row");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_LT(table->rect().height(), twoRowHeight);

    // The page stays in order: the text under the table follows its height, never overlapping it.
    pickFromCellMenu(table, 0, 0, "Add row");
    pickFromCellMenu(table, 1, 0, "Add row");
    EXPECT_EQ(table->rowCount(), 3);
    // Both places are taken without handles and margins, which would otherwise make neighbouring
    // cells seem to overlap. The 1e-6 allows for floating-point error in the mapping.
    const QRectF tableRect = placeOf(table);
    EXPECT_GE(placeOf(below).top() + 1e-6, tableRect.bottom());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            CustomCellItem *cell = table->grid()->cell(row, column);
            EXPECT_LE(cell->sceneBoundingRect().bottom(), tableRect.bottom() + 1e-6) << row << column;
        }
    }
}

TEST_F(ReportEditorMenusTest, TableCellMenuKeepsOneRowAndOneColumn)
{
    CustomTableItem *table = showTablePage();
    pickFromCellMenu(table, 0, 1, "Remove last column");
    ASSERT_EQ(table->columnCount(), 1);
    CustomCellItem *cell = table->grid()->cell(0, 0);
    const QPointF middle = cell->mapToScene(cell->boundingRect().center());
    leftClick(pageView(), middle);
    leftClick(pageView(), middle);
    // The picks are made here rather than through pickFromCellMenu() because the test needs the
    // enabled flags: the entry must still be offered, but greyed out.
    MenuPicks picks({"Remove last column"});
    rightClick(pageView(), middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); }));
    EXPECT_EQ(picks.enabled, QList<bool>{false});
    // The first menu was closed without a change, so the grid cell is still selected and a right
    // click alone opens its menu again.
    MenuPicks rowPicks({"Remove last row"});
    rightClick(pageView(), middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowPicks.done(); }));
    EXPECT_EQ(rowPicks.enabled, QList<bool>{false});
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(ReportEditorMenusTest, PageEntryMenuAddsShowsAndDeletesPages)
{
    editor.onAddBlankPage();
    ASSERT_EQ(entries().size(), 1);
    // Looks the entry up at each call, since adding or deleting pages moves the entries along the
    // strip.
    auto entryMiddle = [this](int index) { return entries().at(index)->sceneBoundingRect().center(); };

    // Each kind is asked for on the last entry. The strip starts with one content page; the cover
    // goes to index 0, the summary after the content page to 2, the appendix to 3 and the new page
    // to 4.
    for (const char *kind : {"Cover", "Summary", "Appendix", "New page"}) {
        MenuPicks picks({"Add page", kind});
        rightClick(entryView(), entryMiddle(entries().size() - 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); })) << kind;
        QApplication::processEvents();
        EXPECT_EQ(picks.enabled, (QList<bool>{true, true})) << kind;
    }
    ASSERT_EQ(entries().size(), 5);
    EXPECT_EQ(entries().at(0)->type(), CoverEntryItemType);
    EXPECT_EQ(entries().at(2)->type(), SummaryPageEntryItemType) << "after the page it was asked on";
    EXPECT_EQ(entries().at(3)->type(), AppendixPageEntryItemType);
    EXPECT_EQ(entries().at(4)->type(), ContentPageEntryItemType) << "after the appendix it was asked on";
    EXPECT_EQ(editor.currentEntry(), entries().at(4));
    EXPECT_EQ(pageView()->reportScene()->currentPage(), entries().at(4)->pageItem());

    // A second cover cannot be asked for.
    MenuPicks second({"Add page", "Cover"});
    rightClick(entryView(), entryMiddle(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.done(); }));
    // "Add page" itself stays enabled and only "Cover" inside it is disabled, so the strip keeps
    // its five entries.
    EXPECT_EQ(second.enabled, (QList<bool>{true, false}));
    EXPECT_EQ(entries().size(), 5);

    MenuPicks remove({"Delete page"});
    rightClick(entryView(), entryMiddle(2));
    // Deleting may ask for confirmation, which MenuPicks accepts on a later tick. Waiting for four
    // entries as well as for done() covers that delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove.done() && entries().size() == 4; }));
    EXPECT_FALSE(navigator()->containsEntryType(SummaryPageEntryItemType));
    // The summary stood at index 2; once it is gone, the appendix moves up to that index and
    // becomes current.
    EXPECT_EQ(editor.currentEntry(), entries().at(2)) << "the page after the deleted one";
}

TEST_F(ReportEditorMenusTest, TheStripsEmptySpaceOffersThePageKinds)
{
    editor.onAddBlankPage();
    QWidget *viewport = entryView()->viewport();
    const QPoint below(viewport->width() / 2, viewport->height() - 20);
    // The point lies 20 pixels above the lower edge. If an entry reached down to it, the menu
    // would be that entry's and the test would check the wrong one.
    ASSERT_EQ(entryView()->itemAt(below), nullptr) << "the strip ends above";
    // The menu of the empty space lists the page kinds directly, so one pick is enough where an
    // entry's menu needs "Add page" first.
    MenuPicks picks({"Summary"});
    rightClick(entryView(), entryView()->mapToScene(below));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); }));
    ASSERT_TRUE(picks.missing.isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(entries().size(), 2);
    EXPECT_EQ(entries().at(1)->type(), SummaryPageEntryItemType);
    EXPECT_EQ(editor.currentEntry(), entries().at(1));
}

TEST_F(ReportEditorMenusTest, SummaryAndAppendixShowThePageTheyAdd)
{
    // Twelve pages make the strip long, so that bringing the appendix at its end into view takes
    // scrolling.
    for (int i = 0; i < 12; ++i)
        editor.onAddBlankPage();
    navigator()->scene()->clearSelection();
    // The summary goes in after the current page: with the first entry selected it must land at
    // index 1, well before the end of the strip.
    entries().first()->setSelected(true);
    editor.onAddSummaryPage();
    ASSERT_EQ(entries().at(1)->type(), SummaryPageEntryItemType);
    EXPECT_EQ(editor.currentEntry(), entries().at(1));
    EXPECT_EQ(pageView()->reportScene()->currentPage(), entries().at(1)->pageItem());
    // The page number shown counts from one, so index 1 reads "2". After the appendix there are 12
    // + 1 + 1 = 14 entries and it reads "14".
    EXPECT_EQ(editor.form().pCurIndex->text(), "2");

    editor.onAddAppendixPage();
    ASSERT_EQ(entries().last()->type(), AppendixPageEntryItemType);
    EXPECT_EQ(editor.currentEntry(), entries().last());
    EXPECT_EQ(pageView()->reportScene()->currentPage(), entries().last()->pageItem());
    EXPECT_EQ(editor.form().pCurIndex->text(), QString::number(entries().size()));
    // The strip scrolled to the appendix at its end.
    const QRectF shown = entryView()->mapToScene(entryView()->viewport()->rect()).boundingRect();
    EXPECT_TRUE(shown.contains(entries().last()->sceneBoundingRect().center()));
}

TEST_F(ReportEditorMenusTest, CellMenuDeletesTheCellItWasOpenedOn)
{
    showTablePage();
    ReportPageItemObj *page = editor.currentEntry()->pageItem();
    // No left click comes first: the right click alone has to decide which cell the menu acts on.
    const QPointF middle = placeOf(below).center();
    reportModified = false;
    MenuPicks picks({"Delete"});
    rightClick(pageView(), middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); }));
    ASSERT_TRUE(picks.missing.isEmpty());
    QApplication::processEvents();
    // Counts the cells left on the page instead of asking the text cell, which was just deleted
    // and must not be used through its pointer any more.
    EXPECT_EQ(page->cellsOfType(TextUnitItemType).size(), 0);
    EXPECT_EQ(page->cellsOfType(CustomTableItemType).size(), 1) << "only the cell under the click";
    EXPECT_TRUE(reportModified);
}

namespace {

class ReportEditorMenusLook : public reporttest::LanguageLook
{
protected:
    // Looks like an id: a run of letters with a capital after a small letter ("AddRow").
    static bool looksLikeId(const QString &text)
    {
        // "AddRow" matches, with "Ad" as the leading run, then "d" and "R". "Add row" does not
        // because of its space, and neither does "OK", which has no small letter before a capital.
        static const QRegularExpression id(QStringLiteral("^[A-Za-z]+[a-z][A-Z][A-Za-z]*$"));
        return id.match(text).hasMatch();
    }
    void saveShot(QWidget *widget, const QString &name) const
    {
        // Pictures are saved only when the variable names a folder; the checks on texts and widths
        // run either way. The language is added to the name, so the two runs do not overwrite each
        // other.
        const QString folder = qEnvironmentVariable("KELDRA_LOOK_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        widget->grab().save(folder + "/" + name + "_" + GetParam() + ".png");
    }
    // Opens the menu by a right click at the point, checks its texts and saves its picture.
    void lookAtMenu(QGraphicsView *view, const QPointF &scenePoint, const QString &shot)
    {
        // Also serves as the sign that the menu has been met: once filled, later ticks do nothing
        // and the wait below ends. It is declared before the timer, so it outlives the timer whose
        // handler writes to it.
        QStringList texts;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible() || !texts.isEmpty())
                return;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                texts << action->text();
                EXPECT_FALSE(looksLikeId(action->text())) << "untranslated: " << action->text().toStdString();
                // A menu entry is drawn in one line, so it must be at least as wide as its text in
                // the menu's font.
                EXPECT_GE(menu->actionGeometry(action).width(), menu->fontMetrics().horizontalAdvance(action->text()))
                    << "clipped: " << action->text().toStdString();
            }
            // The picture has to be taken while the menu is still open. Closing it afterwards lets
            // the right click return if the menu runs its own event loop.
            saveShot(menu, shot);
            menu->close();
        });
        timer.start();
        rightClick(view, scenePoint);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); })) << shot.toStdString();
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, ReportEditorMenusLook, ::testing::Values("en", "zh"));

// The menus and the attribute panel in both languages, on the screen they run on (the Xvfb
// session saves their pictures).
TEST_P(ReportEditorMenusLook, MenusAndAttributePanelAreTranslatedAndWhole)
{
    QTemporaryDir templates;
    // Declared after the temporary folder, so the editor is destroyed first and its template
    // folder exists for as long as it does.
    ExportReportWidget editor;
    editor.init(templates.path() + "/");
    editor.resize(1280, 800);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, 60000));
    editor.onAddCoverPage();
    auto *entry = new ContentPageEntryItem(new ContentPageItemObj(true));
    editor.navigator()->appendEntryItem(entry);
    ReportPageItemObj *page = entry->pageItem();
    auto *table = new CustomTableItem(2, 4);
    page->lineAt(0)->appendCell(table);
    // Cells bound to document properties: the panel offers those properties' fields.
    const QString bound[] = {QStringLiteral("System-Property8"), QStringLiteral("System-Property6")};
    // Binds column 0 to System-Property8 and column 1 to System-Property6, which gives the panel
    // two property fields whose labels the loop further down can check.
    for (int column = 0; column < 2; ++column) {
        table->setCellProperty(0, column, int(DocumentPropertyBinding), CellBindingKindRole);
        table->setCellProperty(0, column, bound[column], CellDocumentPropertyRole);
    }
    auto *text = new TextUnitItem(30, 1, 4);
    text->setText(QStringLiteral("Compressor hall"));
    page->appendLine()->appendCell(text);
    editor.navigator()->scene()->clearSelection();
    entry->setSelected(true);
    QApplication::processEvents();

    QGraphicsView *view = editor.form().pWorkPreview;
    const QPointF textMiddle = text->parentItem()->mapRectToScene(text->rect()).center();
    leftClick(view, textMiddle);
    QApplication::processEvents();
    QWidget *panel = editor.form().paramConfigWidgetContents;
    ASSERT_TRUE(panel->isVisible());
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        // Hidden labels may not have been laid out, so their width would say nothing about
        // clipping; empty ones have nothing to translate.
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_FALSE(looksLikeId(label->text())) << "untranslated: " << label->text().toStdString();
        // Compares the text with the room inside the label's margins, not its outer width, which
        // could hide a cut-off letter.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << "clipped: " << label->text().toStdString();
    }
    saveShot(&editor, QStringLiteral("report_editor_attributes"));

    lookAtMenu(view, textMiddle, QStringLiteral("report_editor_cell_menu"));
    CustomCellItem *cell = table->grid()->cell(0, 1);
    const QPointF cellMiddle = cell->mapToScene(cell->boundingRect().center());
    // As in pickFromCellMenu(), two clicks select the grid cell, so that the next menu is the one
    // for rows and columns and not the cell menu already looked at.
    leftClick(view, cellMiddle);
    leftClick(view, cellMiddle);
    lookAtMenu(view, cellMiddle, QStringLiteral("report_editor_table_menu"));
    lookAtMenu(editor.form().pEntryView, entry->sceneBoundingRect().center(), QStringLiteral("report_editor_page_menu"));
}

// The cell menu offers "Set as main picture" on a measurement picture only: a table or a text has
// no picture to become the main one, and the entry did nothing there.
TEST_F(ReportEditorMenusTest, OnlyAPictureCellIsOfferedAsTheMainPicture)
{
    CustomTableItem *table = showTablePage();
    auto *picture = new RadiometricCellItem;
    editor.currentEntry()->pageItem()->appendLine()->appendCell(picture);
    QApplication::processEvents();
    // Built after showTablePage(), which sets below. The flag says both whether the entry must be
    // offered and where to click.
    const std::pair<const ReportCellItem *, bool> cases[] = {{table, false}, {below, false}, {picture, true}};
    for (const auto &[cell, offered] : cases) {
        SCOPED_TRACE(cell->type());
        // For the table and the text the entry is expected to be missing. MenuPicks then closes
        // the menu and still counts the text as handled, so the wait ends in all three cases.
        MenuPicks picks({"Set as main picture"});
        // Near the corner: the middle of a table is one of its grid cells, which has a menu of its own.
        rightClick(pageView(), offered ? placeOf(cell).center() : placeOf(cell).topLeft() + QPointF(3, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return picks.done(); }));
        // Finding "Delete" proves that a cell menu did open; otherwise the missing entry could
        // come from some other menu. The shown texts are recorded before the search, so they are
        // there even when the entry is not.
        EXPECT_TRUE(picks.shown.contains("Delete")) << "the cell menu: " << picks.shown.join(", ").toStdString();
        EXPECT_EQ(picks.missing.isEmpty(), offered);
        QApplication::processEvents();
    }
}
