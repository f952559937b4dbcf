// The annotation editor as a person sees it: inside the started workstation, with its style sheets
// and the English catalogue. Set $KELDRA_SHOT_DIR to keep the pictures.
#include "dovran/annotation/NewNotationTemplateDialog.h"
#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/annotation/textAnnotationWidgetBar.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <cmath>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using Orlune::AnnotationTemplateData;

namespace {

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

// Relative luminance contrast of two colours (WCAG).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

} // namespace

TEST(AnnotationLook, EditorShowsTranslatedTextsReadablyOnTheDarkTheme)
{
    AnnotationTemplateData data;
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
    EXPECT_EQ(tree->topLevelItem(3)->text(0), QString("Repair grade"));
    EXPECT_EQ(tree->topLevelItem(3)->child(2)->text(0), QString("Repair needed"));
    EXPECT_EQ(editor->findChild<QPushButton *>("pushButton_addParent")->toolTip(), QString("New category"));
    EXPECT_EQ(bar->findChild<QPushButton *>("pEditBtn")->text(), QString("Edit"));

    // The tree's text stands out from its background: white names on the dark tree.
    const QRect row = tree->visualItemRect(tree->topLevelItem(1)->child(0));
    const QPoint origin = tree->viewport()->mapTo(&window, row.topLeft());
    const QColor background = image.pixelColor(origin.x() + row.width() - 4, origin.y() + 2);
    QColor brightest = background;
    for (int x = origin.x() + 24; x < origin.x() + row.width(); ++x) {
        for (int y = origin.y(); y < origin.y() + row.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (contrast(c, background) > contrast(brightest, background))
                brightest = c;
        }
    }
    EXPECT_GE(contrast(brightest, background), 4.5) << background.name().toStdString();
}

TEST(AnnotationLook, NewTemplateDialogProposesATranslatedName)
{
    Orlune::NewNotationTemplateDialog dialog;
    dialog.setFixedSize(432, 176);
    shot(&dialog, "new_template_dialog");
    EXPECT_EQ(dialog.templateName(), QString("Template"));
}

TEST(AnnotationLook, TemplateManagerListsAndShowsTemplates)
{
    const QString folder = Orlune::templateFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"Gas leak inspection", "Quick note"}) {
        QFile source(QString::fromStdString(keldratest::sourceDir()) + "/resources/DefaultNotationTemplate/"
                     + name + ".json");
        ASSERT_TRUE(source.copy(folder + name + ".json"));
    }
    Orlune::TextAnnotationTempWidget manager;
    shot(&manager, "template_manager");
    EXPECT_EQ(manager.title(), QString("Annotation templates"));
    EXPECT_EQ(manager.findChild<QPushButton *>("pNewBtn")->text(), QString("New"));
    for (const char *name : {"Gas leak inspection", "Quick note"})
        QFile::remove(folder + name + ".json");
}

TEST(AnnotationLook, InformationPageBeforeAnyPicture)
{
    PictureInfoDockWidget dock;
    dock.resize(430, 423);
    shot(&dock, "information_dock");
    EXPECT_EQ(dock.findChild<QLabel *>("titleLabel")->text(), QString("Picture information"));
}

TEST(AnnotationLook, NotePageWithoutAPicture)
{
    PictureNoteDockWidget dock;
    dock.resize(442, 722);
    shot(&dock, "note_dock");
    EXPECT_EQ(dock.findChild<QLabel *>("tagLabel")->text(), QString("Picture note"));
}
