// The annotation editor as a person sees it: inside the started workstation, with its style sheets
// and the English catalogue. Set $KELDRA_SHOT_DIR to keep the pictures.
#include "dovran/annotation/NewNotationTemplateDialog.h"
#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/annotation/TextAnnotationToolBar.h"
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/annotation/textAnnotationWidgetBar.h"
#include "platform/zorvik/CTableDelegate.h"
#include "support/QtPrinters.h"
#include "support/ScreenContrast.h"
#include "support/TestWorld.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

using keldratest::contrast;
using Orlune::AnnotationTemplateData;

namespace {

// Shows the window, waits until it is exposed, and gives pending layout and painting 50 ms more
// before grabbing it. The image is returned whether or not a folder is set for keeping it. The
// window stays open, so callers can go on to ask its widgets for positions that match the image.
QImage shot(QWidget *window, const QString &name)
{
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    const QImage image = window->grab().toImage();
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

} // namespace

TEST(AnnotationLook, EditorShowsTranslatedTextsReadablyOnTheDarkTheme)
{
    AnnotationTemplateData data;
    // Covers free text, single choice, multiple choice and a built-in field. IndexesOfChecked
    // counts from 1, so [2] marks "Flange" and [3] marks "repair required".
    data.fromJsonText(R"({"Fields":[
        {"Key":"Location","CheckType":"custom","Values":["Compressor room, north wall"]},
        {"Key":"Component","CheckType":"single","Values":["Valve","Flange","Hose"],"IndexesOfChecked":[2]},
        {"Key":"Action","CheckType":"multiple","Values":["Leak tagged","Repair scheduled"],"IndexesOfChecked":[1]},
        {"Key":"severity","FiledType":"builtin","CheckType":"single",
         "Values":["normal","potential problem","repair required","review next scan","repair immediately"],
         "IndexesOfChecked":[3]}]})");
    QWidget window;
    window.resize(435, 720);
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new Orlune::TextAnnotationWidget;
    auto *bar = new Orlune::textAnnotationWidgetBar;
    layout->addWidget(editor);
    layout->addWidget(bar);
    editor->setTemplateData(data);
    editor->fromTemplateData();
    editor->setEditable(true);
    bar->setEditEnabled(true);
    const QImage image = shot(&window, "annotation_editor");

    auto *tree = editor->findChild<QTreeWidget *>("treeWidget");
    // The built-in field is stored under fixed English keys but shown through the catalogue:
    // "severity" appears as "Repair grade", and its third value, "repair required", as "Repair
    // needed".
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QString("Repair grade"));
    EXPECT_EQ(tree->topLevelItem(3)->child(2)->text(0), QString("Repair needed"));
    EXPECT_EQ(editor->findChild<QPushButton *>("pushButton_addParent")->toolTip(), QString("New category"));
    EXPECT_EQ(bar->findChild<QPushButton *>("pEditBtn")->text(), QString("Edit"));

    // The tree's text stands out from its background: white names on the dark tree.
    const QRect row = tree->visualItemRect(tree->topLevelItem(1)->child(0));
    // The row's rectangle is in viewport coordinates while the image covers the whole window, so
    // its corner is mapped before any pixel is read.
    const QPoint origin = tree->viewport()->mapTo(&window, row.topLeft());
    // Taken near the right end of the row and just under its top, beyond the short name "Valve",
    // so that it is plain background.
    const QColor background = image.pixelColor(origin.x() + row.width() - 4, origin.y() + 2);
    QColor brightest = background;
    // Starts 24 pixels in, to leave out what is drawn ahead of the name. Smoothed letter edges
    // blend into the background, so the pixel with the strongest contrast is the one that stands
    // for the text colour.
    for (int x = origin.x() + 24; x < origin.x() + row.width(); ++x) {
        for (int y = origin.y(); y < origin.y() + row.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (contrast(c.rgb(), background.rgb()) > contrast(brightest.rgb(), background.rgb()))
                brightest = c;
        }
    }
    EXPECT_GE(contrast(brightest.rgb(), background.rgb()), 4.5) << background.name().toStdString();
}

TEST(AnnotationLook, NewTemplateDialogProposesATranslatedName)
{
    Orlune::NewNotationTemplateDialog dialog;
    dialog.setFixedSize(432, 176);
    shot(&dialog, "new_template_dialog");
    // With the English catalogue loaded the proposal reads "Template", where the dialog's own
    // tests expect "TemplateFiles".
    EXPECT_EQ(dialog.templateName(), QString("Template"));
}

TEST(AnnotationLook, TemplateManagerListsAndShowsTemplates)
{
    const QString folder = Orlune::templateFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The templates are put in place before the manager is built, so that they are there for it to
    // list. QFile::copy refuses to overwrite, so a file left under the same name fails the
    // assertion; that is why the test removes both at its end.
    for (const char *name : {"Gas leak inspection", "Quick note"}) {
        QFile source(QString::fromStdString(keldratest::sourceDir()) + "/resources/DefaultNotationTemplate/"
                     + name + ".json");
        ASSERT_TRUE(source.copy(folder + name + ".json"));
    }
    Orlune::TextAnnotationTempWidget manager;
    shot(&manager, "template_manager");
    EXPECT_EQ(manager.title(), QString("Annotation templates"));
    EXPECT_EQ(manager.findChild<QPushButton *>("pNewBtn")->text(), QString("New"));
    // The form keeps the dialog's margin on both sides: its right-hand column is not cut at the edge.
    const QRect form = manager.GetSetUpUiWidget()->geometry();
    EXPECT_GT(form.left(), 0);
    // QRect::right() is left + width - 1, hence the extra 1. For a manager 400 wide and a form
    // from 10 with width 380, right() is 389 and 400 - 1 - 389 gives 10, equal to the left margin.
    EXPECT_EQ(manager.width() - 1 - form.right(), form.left());
    for (const char *name : {"Gas leak inspection", "Quick note"})
        QFile::remove(folder + name + ".json");
}

// A name's characters begin right of the icon before it, narrow Chinese spaces or not: the row drawn
// with and without its name differs only right of the icon.
TEST(AnnotationLook, TemplateNamesBeginRightOfTheirIcon)
{
    const QString folder = Orlune::templateFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chinese = QString::fromUtf8("气体泄漏巡检");
    QFile source(QString::fromStdString(keldratest::sourceDir()) + "/resources/DefaultNotationTemplate/zh/" + chinese
                 + ".json");
    ASSERT_TRUE(source.copy(folder + chinese + ".json"));
    Orlune::TextAnnotationTempWidget manager;
    shot(&manager, "template_manager_chinese_name");
    auto *view = manager.findChild<QAbstractItemView *>("pNotationTableView");
    ASSERT_NE(view, nullptr);
    auto *delegate = qobject_cast<Zorvik::CTableDelegate *>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex name = view->model()->index(0, 0);
    // Makes sure that row 0 is the template copied above, since the pixels compared below belong
    // to that row.
    ASSERT_EQ(name.data().toString(), chinese);
    const QRect cell = view->visualRect(name);
    const QImage withName = view->viewport()->grab(cell).toImage();
    // Emptying the name in the model and grabbing the same cell again leaves the icon and
    // background as they were, so the pixels that differ are those of the name.
    view->model()->setData(name, QString());
    const QImage without = view->viewport()->grab(cell).toImage();
    // pixmapRect answers in the coordinates of the cell it was given, but the grabbed image starts
    // at the cell's own corner, so the offset is taken off.
    const QRect icon = delegate->pixmapRect(cell, name, Zorvik::FirstPixmapRole).translated(-cell.topLeft());
    ASSERT_TRUE(icon.isValid());
    // The image width stands for "no differing pixel found". The loops lower it to the leftmost
    // column that differs.
    int firstInk = withName.width();
    for (int y = 0; y < withName.height(); ++y)
        for (int x = 0; x < withName.width(); ++x)
            if (withName.pixel(x, y) != without.pixel(x, y))
                firstInk = std::min(firstInk, x);
    // Has to be checked too: if no name were drawn, firstInk would still be the full width and
    // would pass the comparison with the icon.
    EXPECT_LT(firstInk, withName.width()) << "the name is drawn";
    EXPECT_GT(firstInk, icon.right());
    QFile::remove(folder + chinese + ".json");
}

TEST(AnnotationLook, InformationPageBeforeAnyPicture)
{
    PictureInfoDockWidget dock;
    dock.resize(430, 423);
    shot(&dock, "information_dock");
    // No picture has been given to the page, so its title must come from the page itself.
    EXPECT_EQ(dock.findChild<QLabel *>("titleLabel")->text(), QString("Picture information"));
}

TEST(AnnotationLook, NotePageWithoutAPicture)
{
    PictureNoteDockWidget dock;
    dock.resize(442, 722);
    shot(&dock, "note_dock");
    EXPECT_EQ(dock.findChild<QLabel *>("tagLabel")->text(), QString("Picture note"));
}

// The note page's title row in edit mode: Clear, Cancel and Save (the primary button) each show
// their whole text, readable on their own face, on the dark theme.
TEST(AnnotationLook, NotePageEditButtonsShowTheirWholeTextReadably)
{
    PictureNoteDockWidget dock;
    dock.resize(442, 722);
    // The page has to be on screen and laid out before the click, which is aimed at the middle of
    // the Edit button. The second shot is the one measured, as it shows the buttons of edit mode.
    shot(&dock, "note_dock");
    QTest::mouseClick(dock.findChild<QPushButton *>("pushButtonEdit"), Qt::LeftButton);
    const QImage image = shot(&dock, "note_dock_edit");
    for (const char *name : {"pushButtonClear", "pushButtonCancel", "pushButtonSave"}) {
        SCOPED_TRACE(name);
        auto *button = dock.findChild<QPushButton *>(name);
        ASSERT_TRUE(button->isVisible());
        QStyleOptionButton option;
        // initFrom fills in the size, state and palette that any widget has; the text belongs to
        // the button and is set by hand. The style then answers with the area left for the label
        // inside border and padding, which the text's width must not exceed.
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contents.width())
            << "clipped: " << button->text().toStdString();
        const QRect face(button->mapTo(&dock, QPoint(0, 0)), button->size());
        // Contrast alone would also accept dark text on a bright face, so the face is required to
        // be dark as well.
        EXPECT_LT(keldratest::luminance(keldratest::dominantColour(image, face)), 0.25) << "a glaring face";
        EXPECT_GE(keldratest::textContrast(image, face), 4.5);
    }
    // The editor's tool bar shows the chosen check type on a dark face, not a light square.
    auto *single = dock.findChild<QPushButton *>("pushButton_single");
    // Without this check an unchecked or hidden button would be measured, and the result would say
    // nothing about the look of the chosen type.
    ASSERT_TRUE(single->isVisible() && single->isChecked());
    const QRect chosen(single->mapTo(&dock, QPoint(0, 0)), single->size());
    EXPECT_LT(keldratest::luminance(keldratest::dominantColour(image, chosen)), 0.25) << "a glaring check type";
}

// A free-text option made current (its box has the focus) leaves the row's indentation dark: the
// selection colour of the tree must not paint a white block beside the box.
TEST(AnnotationLook, CurrentFreeTextOptionKeepsItsIndentationDark)
{
    AnnotationTemplateData data;
    data.fromJsonText(R"({"Fields":[{"Key":"Location","CheckType":"custom","Values":["North wall"]}]})");
    Orlune::TextAnnotationWidget editor;
    editor.resize(435, 535);
    editor.setTemplateData(data);
    editor.fromTemplateData();
    editor.setEditable(true);
    auto *tree = editor.findChild<QTreeWidget *>("treeWidget");
    QTreeWidgetItem *option = tree->topLevelItem(0)->child(0);
    // Done before the shot, because the selection colour is painted only for a current or selected
    // row.
    tree->setCurrentItem(option);
    const QImage image = shot(&editor, "annotation_free_text_current");
    const QRect row = tree->visualItemRect(option);
    // The item's rectangle begins after the indentation, so half of its left edge falls in the
    // middle of that strip: a row starting at 40 is probed at x = 20. The point is then mapped to
    // the editor, which the image covers.
    const QPoint indentation = tree->viewport()->mapTo(&editor, QPoint(row.left() / 2, row.center().y()));
    // A row starting at the viewport's edge would have no strip to probe, and the pixel read would
    // belong to the item itself.
    ASSERT_GT(row.left(), 4) << "an option is indented";
    EXPECT_LT(keldratest::luminance(image.pixel(indentation)), 0.25)
        << QColor(image.pixel(indentation)).name().toStdString();
}

// The new-template question opened from the template manager's tool bar has the dialog buttons'
// padding, not the tool bar buttons' narrow one: a few pixels of face each side of the text.
TEST(AnnotationLook, DialogFromTheToolBarKeepsRoomAroundItsButtonTexts)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *toolBar = new Orlune::TextAnnotationToolBar;
    layout->addWidget(toolBar);
    shot(&window, "annotation_tool_bar");
    // The tool bar is passed as parent on purpose: Qt style sheets reach child widgets, even those
    // that open as windows, so the bar's button rules could apply to this dialog's buttons.
    Orlune::NewNotationTemplateDialog dialog(toolBar);
    dialog.setFixedSize(432, 176);
    const QImage image = shot(&dialog, "new_template_dialog_from_tool_bar");
    for (QPushButton *button : {dialog.GetConfirmBtn(), dialog.GetCancelBtn()}) {
        SCOPED_TRACE(button->text().toStdString());
        ASSERT_TRUE(button->isVisible());
        const QRect face(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        const QRgb background = keldratest::dominantColour(image, face);
        // first and last start at the opposite edges, so if no text pixel is found first stays
        // greater than last and the assertion after the loops fails.
        int first = face.right();
        int last = face.left();
        // The outer 2 pixels on each side are skipped, so that a button's border is not taken for
        // text.
        for (int x = face.left() + 2; x <= face.right() - 2; ++x)
            for (int y = face.top() + 2; y <= face.bottom() - 2; ++y)
                if (contrast(image.pixel(x, y), background) >= 3) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_LT(first, last) << "no text drawn";
        // Counts the columns of face before the text: with the face starting at 100, text from 108
        // on passes and text at 107 fails. The right side is measured the same way from the last
        // text column.
        EXPECT_GE(first - face.left(), 8) << "text against the left edge";
        EXPECT_GE(face.right() - last, 8) << "text against the right edge";
    }
}
