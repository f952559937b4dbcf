/*
 * Drives the annotation editor as a person would, through its buttons, in-place editors and mouse
 * clicks on the tree, and checks the data it gives back. Data goes in by setTemplateData() and
 * fromTemplateData(), which builds the tree, and comes out by toTemplateData(), so a test can
 * compare both ends. The fixture shows an active, editable editor and has helpers that wait for
 * Qt's queued work. Marks are numbers counted from 1 in the data, while tree items count from 0.
 * The last tests load very large fields.
 */
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/annotation/AnnotationItemRoles.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CTextEdit.h"
#include "support/QtPrinters.h"
#include "support/WarningLog.h"
#include "AnnotationTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using Orlune::AnnotationTemplateData;
using Orlune::Fields;
using Orlune::TextAnnotationWidget;
using annotationtest::ModalRecorder;

namespace {

// Owns one editor for each test; tree points to a widget inside it and is not owned. The helpers
// act on the current item, as the editor's buttons do.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.resize(435, 535);
        // Editing is switched on before any item exists, as the add buttons are of use only in
        // that mode.
        editor.setEditable(true);
        editor.show();
        // Key presses and focus need an active window, so the test goes on only once the window
        // has become active.
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        tree = editor.findChild<QTreeWidget *>("treeWidget");
        ASSERT_NE(tree, nullptr);
    }

    QPushButton *button(const char *name) { return editor.findChild<QPushButton *>(name); }
    void click(const char *name)
    {
        QPushButton *b = button(name);
        ASSERT_NE(b, nullptr) << name;
        // click() does nothing on a disabled button, so without this check a step could be skipped
        // unnoticed.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
        // An editor left open would take part in the next step, for instance as the line found by
        // openEditor().
        closeOpenEditor();
    }
    QLineEdit *openEditor() const
    {
        // The tree puts its in-place editors into its viewport. Hidden ones are passed over
        // because a closed editor can linger until Qt deletes it. Null means that no item is being
        // edited.
        for (QLineEdit *line : tree->viewport()->findChildren<QLineEdit *>()) {
            if (line->isVisible())
                return line;
        }
        return nullptr;
    }
    // The add buttons open an in-place editor on the new item; leave it as it is.
    void closeOpenEditor()
    {
        if (QLineEdit *line = openEditor()) {
            // Escape drops the edit, so the item keeps its default name.
            QTest::keyClick(line, Qt::Key_Escape);
            QApplication::processEvents();
        }
    }
    void addCategory(const char *typeButton = "pushButton_single")
    {
        // The type is checked first, because the new category takes the type chosen at that
        // moment. It becomes the current item, so options added next go into it.
        button(typeButton)->setChecked(true);
        click("pushButton_addParent");
    }
    void addOptions(int count)
    {
        for (int i = 0; i < count; ++i)
            click("pushButton_addChild");
    }
    // Renames an item through its in-place editor, as a person types and presses Return.
    void rename(QTreeWidgetItem *item, const QString &text)
    {
        // The item must be editable, or no editor opens and the assertion below fails.
        tree->setCurrentItem(item);
        tree->editItem(item);
        QApplication::processEvents();
        QLineEdit *line = openEditor();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // Sets the whole text at once; Return then hands it to the tree through the item's
        // delegate.
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        // The delegate queues its commit after Return, so the new name is not there until events
        // have run. The second call serves whatever the first one queued in turn.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Without a category it lists the categories themselves, otherwise the options of the one
    // given; both in the order of the tree.
    QStringList texts(const QTreeWidgetItem *category = nullptr) const
    {
        QStringList result;
        const int count = category ? category->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            result << (category ? category->child(i) : tree->topLevelItem(i))->text(0);
        return result;
    }
    void clickRadio(QTreeWidgetItem *option)
    {
        const QRect rect = tree->visualItemRect(option);
        // Eight pixels from the row's left edge hits the radio mark, while 60 pixels would hit the
        // name. The row has to be on screen, as the rectangle of a hidden item is empty.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
        QApplication::processEvents();
    }
    Zorvik::CFieldTextEdit *freeTextBox(QTreeWidgetItem *category) const
    {
        // The category needs at least one child. The result is null if that child carries no
        // free-text box.
        return qobject_cast<Zorvik::CFieldTextEdit *>(tree->itemWidget(category->child(0), 0));
    }
    void load(const AnnotationTemplateData &data)
    {
        // fromTemplateData() takes no argument and works on the data handed over here, so the
        // order of the two calls matters.
        editor.setTemplateData(data);
        editor.fromTemplateData();
        editor.setEditable(true);
    }

    TextAnnotationWidget editor;
    QTreeWidget *tree = nullptr;
};

// Builds a category of the custom kind. Entries of checked count from 1, so {2} with the values
// Valve and Flange marks Flange.
Fields field(const std::string &key, int32_t checkType, std::vector<std::string> values, std::vector<int32_t> checked = {})
{
    Fields f;
    f.Key = key;
    f.FiledType = Fields::FiledCustom;
    f.CheckType = checkType;
    f.Values = std::move(values);
    f.IndexesOfChecked = std::move(checked);
    return f;
}

} // namespace

// The limit of eight counts every category, the built-in one too: seven plain ones and the
// severity category fill it, and then both buttons are refused with the same message.
TEST_F(EditorTest, EightCategoriesAreAcceptedAndANinthIsRefusedByEitherButton)
{
    ModalRecorder modal;
    for (int i = 0; i < 7; ++i)
        addCategory();
    click("pushButton_fix");
    EXPECT_EQ(tree->topLevelItemCount(), 8);
    // Checked before the refused clicks, so that a message at the eighth category would be
    // noticed.
    EXPECT_TRUE(modal.texts.isEmpty());
    click("pushButton_addParent");
    click("pushButton_fix");
    EXPECT_EQ(tree->topLevelItemCount(), 8);
    EXPECT_EQ(modal.texts, QStringList({"AddingFailed|TheCurrentCategoryMsg", "AddingFailed|TheCurrentCategoryMsg"}));
}

// A choice category takes 32 options and a free-text category just one. Both limits give the same
// message and leave the tree as it was.
TEST_F(EditorTest, OptionLimitsAre32ChoicesAndOneFreeText)
{
    ModalRecorder modal;
    addCategory("pushButton_single");
    addOptions(32);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 32);
    click("pushButton_addChild");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 32);

    addCategory("pushButton_cus");
    addOptions(1);
    click("pushButton_addChild");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(modal.texts, QStringList({"AddingFailed|TheNumberOfCurrenMsg", "AddingFailed|TheNumberOfCurrenMsg"}));
    // The one child of a free-text category carries an edit box instead of a name.
    EXPECT_NE(qobject_cast<Zorvik::CFieldTextEdit *>(tree->itemWidget(tree->topLevelItem(1)->child(0), 0)), nullptr);
}

TEST_F(EditorTest, DefaultNamesTakeTheLowestFreeNumber)
{
    addCategory();
    addCategory();
    addCategory();
    EXPECT_EQ(texts(), QStringList({"CategoryName1", "CategoryName2", "CategoryName3"}));
    // Delete works on the current item, which after the additions is not the first category.
    tree->setCurrentItem(tree->topLevelItem(0));
    click("pushButton_delete");
    addCategory();
    // With 2 and 3 in use the lowest free number is 1, not 4. The name fills the gap but the
    // category is still put at the end.
    EXPECT_EQ(texts(), QStringList({"CategoryName2", "CategoryName3", "CategoryName1"}));
    addOptions(2);
    // Option numbers start afresh in each category.
    EXPECT_EQ(texts(tree->topLevelItem(2)), QStringList({"Option1", "Option2"}));
}

// Names must be unique among siblings only: the options of one category, or the categories
// themselves. A refused or empty name puts the old one back.
TEST_F(EditorTest, DuplicateSiblingNamesAreRefusedAndEmptyNamesRestored)
{
    ModalRecorder modal;
    addCategory();
    addOptions(2);
    addCategory();
    addOptions(1);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    QTreeWidgetItem *second = tree->topLevelItem(1);

    // This is Option2, so the new name meets its sibling Option1; the message is answered by the
    // recorder and both names stay.
    rename(first->child(1), "Option1");
    EXPECT_EQ(modal.texts, QStringList({"ImportFailsMsg|ThereIsAnOptionOMsg"}));
    EXPECT_EQ(texts(first), QStringList({"Option1", "Option2"}));
    // Closes an editor that may still be open after the refusal; with none open it does nothing.
    closeOpenEditor();

    rename(second->child(0), "Option2");
    EXPECT_EQ(texts(second), QStringList({"Option2"})) << "a name used in another category is fine";
    rename(second, "CategoryName1");
    EXPECT_EQ(modal.texts.last(), QString("ImportFailsMsg|TheCategoryOfTheMsg"));
    EXPECT_EQ(second->text(0), QString("CategoryName2"));
    closeOpenEditor();

    rename(first, "");
    EXPECT_EQ(first->text(0), QString("CategoryName1"));
    // A valid name has to reach the item's text, its tooltip and the data that is saved.
    rename(first, "Valves");
    EXPECT_EQ(first->text(0), QString("Valves"));
    EXPECT_EQ(first->toolTip(0), QString("Valves"));
    EXPECT_EQ(editor.toTemplateData().Fields[0].Key, "Valves");
}

TEST_F(EditorTest, RadioMarksToggleAndMoveBetweenOptions)
{
    addCategory();
    addOptions(3);
    QTreeWidgetItem *category = tree->topLevelItem(0);
    // The spy starts after the category is built, so it counts the clicks alone.
    QSignalSpy changed(&editor, &TextAnnotationWidget::signalTextAnnotationChanged);
    clickRadio(category->child(0));
    EXPECT_EQ(editor.toTemplateData().Fields[0].IndexesOfChecked, std::vector<int32_t>({1}));
    // Marking the third option takes the mark from the first: {1} becomes {3}, never {1, 3}.
    clickRadio(category->child(2));
    EXPECT_EQ(editor.toTemplateData().Fields[0].IndexesOfChecked, std::vector<int32_t>({3}));
    // A second click on the marked option clears it, so a single choice can go back to none.
    clickRadio(category->child(2));
    EXPECT_TRUE(editor.toTemplateData().Fields[0].IndexesOfChecked.empty());
    EXPECT_EQ(changed.count(), 3) << "each click changes the annotation once";

    // Clicking the name rather than the radio marks nothing.
    const QRect rect = tree->visualItemRect(category->child(1));
    // Same row height as in clickRadio() but 60 pixels in, on the name.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 60, rect.center().y()));
    EXPECT_TRUE(editor.toTemplateData().Fields[0].IndexesOfChecked.empty());
}

TEST_F(EditorTest, PublishesOnlyWhenThePrintedAnnotationChanges)
{
    addCategory();
    addOptions(2);
    // Additions are over by now, so a signal counted below comes from selecting or renaming.
    QSignalSpy changed(&editor, &TextAnnotationWidget::signalTextAnnotationChanged);
    // Moving the current item changes what the buttons offer but not the annotation, so nothing is
    // published.
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(changed.count(), 0);
    rename(tree->topLevelItem(0)->child(1), "Option2");
    EXPECT_EQ(changed.count(), 0) << "the same name again is no change";
    rename(tree->topLevelItem(0)->child(1), "Flange");
    // Three steps out of four changed nothing in the data, so the total is one.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(EditorTest, SwitchingTypeKeepsNamesAndDropsMarks)
{
    AnnotationTemplateData data;
    // The mark 2 stands for Flange; it has to be gone after the switch although its option stays.
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve", "Flange"}, {2}));
    load(data);
    // The type buttons act on the category of the current item, so it is chosen first.
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(button("pushButton_cus")->isEnabled()) << "a category with options cannot become free text";
    click("pushButton_mul");
    const Fields switched = editor.toTemplateData().Fields[0];
    EXPECT_EQ(switched.CheckType, Fields::CheckMultiple);
    EXPECT_EQ(switched.Values, std::vector<std::string>({"Valve", "Flange"}));
    EXPECT_TRUE(switched.IndexesOfChecked.empty());
    // Options of a multiple choice have a check box, which must start empty.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
}

// A custom category holds one free text: of a file with more, the first is shown in one box and
// the others are written back as they came.
TEST_F(EditorTest, LoadingSkipsMarksOutsideTheOptionsAndShowsEveryFreeText)
{
    // With two values just 1 and 2 are valid marks. Of {0, 3, -1} none is left, and of {2, 9} the
    // 2 stays.
    AnnotationTemplateData data;
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve", "Flange"}, {0, 3, -1}));
    data.Fields.push_back(field("Actions", Fields::CheckMultiple, {"Tag", "Fix"}, {2, 9}));
    data.Fields.push_back(field("Where", Fields::CheckCustom, {u8"东侧", "second"}));
    load(data);
    const AnnotationTemplateData shown = editor.toTemplateData();
    EXPECT_TRUE(shown.Fields[0].IndexesOfChecked.empty());
    EXPECT_EQ(shown.Fields[1].IndexesOfChecked, std::vector<int32_t>({2}));
    // Both texts are given back although the tree has one box, so saving does not lose the second.
    EXPECT_EQ(shown.Fields[2].Values, std::vector<std::string>({u8"东侧", "second"}));
    ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
    EXPECT_EQ(freeTextBox(tree->topLevelItem(2))->toPlainText(), QString(u8"东侧"));
}

// A mark is saved as a position, so moving an option has to change the number for the mark to stay
// with its name. Single and multiple choices are both tried, as they show their marks differently.
TEST_F(EditorTest, MovingAnOptionTakesItsMarkAlong)
{
    AnnotationTemplateData data;
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve", "Flange", "Hose"}, {1}));
    data.Fields.push_back(field("Actions", Fields::CheckMultiple, {"Tag", "Fix"}, {1}));
    load(data);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    click("pushButton_down");
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    click("pushButton_down");
    const AnnotationTemplateData moved = editor.toTemplateData();
    EXPECT_EQ(moved.Fields[0].Values, std::vector<std::string>({"Flange", "Valve", "Hose"}));
    // Valve went from place 1 to place 2, and its mark from {1} to {2}.
    EXPECT_EQ(moved.Fields[0].IndexesOfChecked, std::vector<int32_t>({2})) << "Valve stays chosen";
    EXPECT_EQ(moved.Fields[1].Values, std::vector<std::string>({"Fix", "Tag"}));
    EXPECT_EQ(moved.Fields[1].IndexesOfChecked, std::vector<int32_t>({2})) << "Tag stays ticked";
    // The moved option stays current, so the button can be pressed again; as the last of its
    // category it cannot go further down.
    EXPECT_EQ(tree->currentItem()->text(0), QString("Tag"));
    EXPECT_FALSE(button("pushButton_down")->isEnabled());
}

// Qt drops the widget of an item that is taken out of a tree, so in a move the text in a box is
// easier to lose than the names and marks kept by items.
TEST_F(EditorTest, MovingACategoryKeepsItsFreeText)
{
    AnnotationTemplateData data;
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve"}, {1}));
    data.Fields.push_back(field("Where", Fields::CheckCustom, {u8"north wall 北"}));
    load(data);
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_FALSE(button("pushButton_down")->isEnabled());
    click("pushButton_up");
    const AnnotationTemplateData moved = editor.toTemplateData();
    ASSERT_EQ(moved.Fields.size(), 2u);
    EXPECT_EQ(moved.Fields[0].Key, "Where");
    EXPECT_EQ(moved.Fields[0].Values, std::vector<std::string>({u8"north wall 北"}));
    // The category that was passed keeps its mark as well.
    EXPECT_EQ(moved.Fields[1].IndexesOfChecked, std::vector<int32_t>({1}));
}

// The tree's minimum height follows its content between 200 and 400, and the signal reports that
// height plus 80: 280 for the empty tree, 480 at the upper bound.
TEST_F(EditorTest, ViewSizeFollowsTheCategoriesWithinItsBounds)
{
    QSignalSpy size(&editor, &TextAnnotationWidget::signalViewSizeChanged);
    AnnotationTemplateData data;
    load(data);
    EXPECT_EQ(tree->minimumHeight(), 200);
    EXPECT_EQ(size.last().at(0).toInt(), 280);
    // The three categories make (1 + 4) + (1 + 5) + (1 + 6) = 18 rows of 32, which is 576, so the
    // height stops at 400.
    data.Fields.push_back(field("a", Fields::CheckSingle, std::vector<std::string>(4, "x")));
    data.Fields.push_back(field("b", Fields::CheckSingle, std::vector<std::string>(5, "y")));
    data.Fields.push_back(field("c", Fields::CheckSingle, std::vector<std::string>(6, "z")));
    load(data);
    EXPECT_EQ(tree->minimumHeight(), 400);
    EXPECT_EQ(size.last().at(0).toInt(), 480);
    // Keeps category a with its four options; the free-text one added next brings the height
    // between the bounds.
    data.Fields.resize(1);
    data.Fields.push_back(field("d", Fields::CheckCustom, {"t"}));
    load(data);
    // 32 for category a, 128 for its options and 132 for the free-text category make 292.
    EXPECT_EQ(tree->minimumHeight(), 32 + 4 * 32 + 132);
}

TEST_F(EditorTest, SeverityCategoryIsBuiltInAndOnlyOnce)
{
    ModalRecorder modal;
    click("pushButton_fix");
    QTreeWidgetItem *severity = tree->topLevelItem(0);
    EXPECT_EQ(severity->childCount(), 5);
    EXPECT_FALSE(severity->flags() & Qt::ItemIsEditable);
    // The category can be deleted as a whole, but no level can be added, and none removed on its
    // own as checked below.
    EXPECT_TRUE(button("pushButton_delete")->isEnabled());
    EXPECT_FALSE(button("pushButton_addChild")->isEnabled());
    tree->setCurrentItem(severity->child(2));
    EXPECT_FALSE(button("pushButton_delete")->isEnabled());
    // With one category in the tree the limit of eight is far off, yet a second severity category
    // gets the same message.
    click("pushButton_fix");
    EXPECT_EQ(modal.texts, QStringList({"AddingFailed|TheCurrentCategoryMsg"}));

    // The third level is item 2 in the tree and mark 3 in the data.
    clickRadio(severity->child(2));
    const Fields saved = editor.toTemplateData().Fields[0];
    EXPECT_EQ(saved.Key, "severity");
    EXPECT_EQ(saved.FiledType, Fields::FiledBuiltin);
    EXPECT_EQ(saved.Values[2], "repair required");
    EXPECT_EQ(saved.IndexesOfChecked, std::vector<int32_t>({3}));

    // Read back, the built-in category keeps its keys and shows the levels' texts.
    load(editor.toTemplateData());
    // Comparing the JSON of the reloaded category with that of the saved one covers key, kind,
    // values and mark together.
    EXPECT_EQ(editor.toTemplateData().toJsonText(), [&] {
        AnnotationTemplateData d;
        d.Fields.push_back(saved);
        return d.toJsonText();
    }());
}

// A template's severity levels are shown in their colours (normal green, potential problem blue,
// repair required orange, review at the next scan teal, repair immediately red), in the item and
// on the screen, as when the category is added by its button.
TEST_F(EditorTest, SeverityLevelsKeepTheirColoursWhenATemplateIsLoaded)
{
    ModalRecorder modal;
    click("pushButton_fix");
    // Takes the category the button made and builds it again from its data, which is the path a
    // template file goes.
    load(editor.toTemplateData());
    QTreeWidgetItem *severity = tree->topLevelItem(0);
    ASSERT_NE(severity, nullptr);
    ASSERT_EQ(severity->childCount(), 5);
    // The levels must be laid out and on screen to have rectangles in the picture.
    severity->setExpanded(true);
    // A selected or current row is drawn in the selection's style, which could hide the colour
    // under test.
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
    QApplication::processEvents();
    const QImage shot = tree->viewport()->grab().toImage();
    // In the order of the five levels. QColor takes no alpha from a QRgb, so six digits are
    // enough.
    const QRgb levels[] = {0x02BF0F, 0x2196F3, 0xFF952C, 0x1AA074, 0xFA3239};
    for (int level = 0; level < 5; ++level) {
        const QColor wanted(levels[level]);
        QTreeWidgetItem *option = severity->child(level);
        // The item's colour alone proves little, as a style sheet can paint over it; the pixels
        // are searched next.
        EXPECT_EQ(option->foreground(0).color(), wanted) << "level " << level;
        // The text's darkest stroke on the dark tree is drawn in the level's colour.
        const QRect row = tree->visualItemRect(option) & shot.rect();
        ASSERT_FALSE(row.isEmpty()) << "level " << level;
        // The largest possible difference, 255 in each of three channels, so the first pixel
        // already lowers it.
        int nearest = 3 * 255;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Adds up the differences of the channels. For the first level, (2, 191, 15), a
                // pixel of (10, 185, 20) is 8 + 6 + 5 = 19 away.
                nearest = std::min(nearest, std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                                                std::abs(c.blue() - wanted.blue()));
            }
        // Smoothed text may hold no pixel of the exact colour, so a total of 24 over the three
        // channels is allowed.
        EXPECT_LE(nearest, 24) << "level " << level << " is not drawn in " << qPrintable(wanted.name());
    }
}

TEST_F(EditorTest, ClearAsksFirst)
{
    addCategory();
    // Runs through both answers: the single signal at the end must come from the confirmed
    // clearing, and the refused one adds none.
    QSignalSpy changed(&editor, &TextAnnotationWidget::signalTextAnnotationChanged);
    {
        ModalRecorder refuse(QDialog::Rejected);
        editor.onClear();
        EXPECT_EQ(refuse.texts, QStringList({"|AreYouSureClearMsg"}));
    }
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    {
        ModalRecorder confirm(QDialog::Accepted);
        editor.onClear();
    }
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(changed.count(), 1);
}

// Read-only protects the template, meaning names, categories and free text, but not the marks a
// person sets in it.
TEST_F(EditorTest, ReadOnlyModeHidesTheToolBarButStillTakesMarks)
{
    AnnotationTemplateData data;
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve", "Flange"}));
    data.Fields.push_back(field("Where", Fields::CheckCustom, {"here"}));
    // Set before loading, so items built in this mode must come out read-only.
    editor.setEditable(false);
    editor.setTemplateData(data);
    editor.fromTemplateData();
    EXPECT_FALSE(editor.findChild<QWidget *>("toolBar")->isVisible());
    EXPECT_FALSE(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(tree->itemWidget(tree->topLevelItem(1)->child(0), 0)->isEnabled());
    clickRadio(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(editor.toTemplateData().Fields[0].IndexesOfChecked, std::vector<int32_t>({2}));

    // Switching the mode changes the items already in the tree; nothing is loaded again.
    editor.setEditable(true);
    EXPECT_TRUE(editor.findChild<QWidget *>("toolBar")->isVisible());
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(tree->itemWidget(tree->topLevelItem(1)->child(0), 0)->isEnabled());
}

TEST_F(EditorTest, EmptyTreeShowsItsEmptyStatePicture)
{
    // Taken before anything is added, as the picture to which the emptied tree must return pixel
    // for pixel.
    const QImage empty = tree->grab().toImage();
    addCategory();
    // Leaves no current item behind that could change how the emptied tree is drawn.
    tree->setCurrentItem(nullptr);
    editor.setTemplateData({});
    editor.fromTemplateData();
    EXPECT_EQ(tree->grab().toImage(), empty);
    // The picture sits in the middle column a third of the way down; the corners stay background.
    const QColor corner = empty.pixelColor(2, 2);
    bool drawn = false;
    // Searches the middle column over 64 rows from a third of the height and stops at the first
    // pixel that differs from the corner.
    for (int y = tree->height() / 3; y < tree->height() / 3 + 64 && !drawn; ++y)
        drawn = empty.pixelColor(tree->width() / 2, y) != corner;
    EXPECT_TRUE(drawn);
}

// The selection style that follows the current item is valid style sheet: otherwise Qt logs a
// parse warning at every change of the current item, on a category, an option and a free text.
TEST_F(EditorTest, SelectionStyleParsesWithoutAWarning)
{
    AnnotationTemplateData data;
    data.Fields = {field("Part", 1, {"Valve", "Flange"}), field("Where", 3, {"North wall"})};
    load(data);
    // Started after loading, so only what the selection changes log is collected.
    keldratest::WarningLog log;
    for (QTreeWidgetItem *item : {tree->topLevelItem(0), tree->topLevelItem(0)->child(1), tree->topLevelItem(1)->child(0)}) {
        tree->setCurrentItem(item);
        // Drawing the editor makes Qt apply the style while the log is still listening.
        editor.grab();
    }
    EXPECT_EQ(log.lines(), QStringList());
}

// Closing an editor while one of its free-text boxes has the focus: the box loses the focus while
// the editor is being destroyed, which must not run the editor's handlers any more (it crashed).
TEST_F(EditorTest, ClosingWhileAFreeTextBoxHasTheFocusIsSafe)
{
    // Made on the heap, because the test itself has to destroy it at a chosen moment.
    auto *closing = new TextAnnotationWidget;
    closing->show();
    // Focus is given only in an active window, and the fixture's editor holds that place until
    // now.
    QApplication::setActiveWindow(closing);
    ASSERT_TRUE(QTest::qWaitForWindowActive(closing));
    AnnotationTemplateData data;
    data.Fields = {field("Where", 3, {"North wall"})};
    closing->setTemplateData(data);
    closing->fromTemplateData();
    closing->setEditable(true);
    auto *closingTree = closing->findChild<QTreeWidget *>("treeWidget");
    QWidget *box = closingTree->itemWidget(closingTree->topLevelItem(0)->child(0), 0);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    // The case depends on this: without the focus, deleting the editor would take none away and
    // the test would prove nothing.
    ASSERT_TRUE(box->hasFocus());
    delete closing;
    // Lets events still queued from the deletion run within this test.
    QApplication::processEvents();
}

// A picture's annotation may hold a field of any size: loading it costs its values once each (at
// the quadratic cost of adding them one by one, 100,000 values held the window for minutes).
TEST_F(EditorTest, AFieldOf100000ValuesLoadsWhole)
{
    // Both fields share the values. The marks lie at the far end: 100000 is the last valid one,
    // since marks count from 1.
    std::vector<std::string> values;
    for (int k = 0; k < 100000; ++k)
        values.push_back("value " + std::to_string(k));
    AnnotationTemplateData data;
    data.Fields.push_back(field("Many", Fields::CheckSingle, values, {99999}));
    data.Fields.push_back(field("Marks", Fields::CheckMultiple, values, {1, 100000}));
    load(data);
    const AnnotationTemplateData shown = editor.toTemplateData();
    ASSERT_EQ(shown.Fields.size(), 2u);
    EXPECT_EQ(shown.Fields[0].Values, values);
    EXPECT_EQ(shown.Fields[0].IndexesOfChecked, std::vector<int32_t>({99999}));
    EXPECT_EQ(shown.Fields[1].IndexesOfChecked, std::vector<int32_t>({1, 100000}));
    // Large categories are opened like small ones.
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(1, 0)));
}

// A hostile file's single choice of 100,000 values that marks every one of them loads at the cost
// of its values once each (each mark takes the others away in turn): the last mark stays.
TEST_F(EditorTest, ASingleChoiceOf100000ValuesMarkedEveryOneKeepsTheLastMark)
{
    std::vector<std::string> values;
    std::vector<int32_t> everyOne;
    for (int k = 0; k < 100000; ++k) {
        values.push_back("value " + std::to_string(k));
        // Marks run from 1 to 100000, one for each value.
        everyOne.push_back(k + 1);
    }
    // 0 and 100001 come last in the list but are outside the options, so they must neither win nor
    // clear the mark before them.
    everyOne.push_back(0);
    everyOne.push_back(100001);
    AnnotationTemplateData data;
    data.Fields.push_back(field("Every mark", Fields::CheckSingle, values, everyOne));
    load(data);
    const AnnotationTemplateData shown = editor.toTemplateData();
    ASSERT_EQ(shown.Fields.size(), 1u);
    EXPECT_EQ(shown.Fields[0].Values.size(), 100000u);
    EXPECT_EQ(shown.Fields[0].IndexesOfChecked, std::vector<int32_t>({100000}));
}

// A hostile file's custom category of 100,000 entries loads as the one box the format allows, with
// the first entry (a box per entry held the window for minutes); moving the category loses none.
TEST_F(EditorTest, ACustomCategoryOf100000ValuesLoadsAsOneBoxWithTheFirst)
{
    // The free-text counterpart of the large choices above: 100,000 entries, of which the tree
    // shows the first and the data keeps them all.
    std::vector<std::string> values;
    for (int k = 0; k < 100000; ++k)
        values.push_back("note " + std::to_string(k));
    AnnotationTemplateData data;
    data.Fields.push_back(field("Parts", Fields::CheckSingle, {"Valve"}));
    data.Fields.push_back(field("Notes", Fields::CheckCustom, values));
    load(data);
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(freeTextBox(tree->topLevelItem(1))->toPlainText(), QString("note 0"));
    // Moving rebuilds the category at another place, where the 99,999 entries without a box could
    // get lost.
    tree->setCurrentItem(tree->topLevelItem(1));
    click("pushButton_up");
    const AnnotationTemplateData moved = editor.toTemplateData();
    ASSERT_EQ(moved.Fields.size(), 2u);
    EXPECT_EQ(moved.Fields[0].Key, "Notes");
    EXPECT_EQ(moved.Fields[0].Values, values);
    // The category is now at the top, so its box is looked up there.
    EXPECT_EQ(freeTextBox(tree->topLevelItem(0))->toPlainText(), QString("note 0"));
}
