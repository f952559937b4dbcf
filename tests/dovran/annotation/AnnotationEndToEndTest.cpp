// The whole road of an annotation: a template made in the manager, applied to two pictures on the
// note page, marked differently, saved into the picture files, and read back from them.
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationControlWidget.h"
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/annotation/textAnnotationWidgetBar.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "platform/zorvik/CMenu.h"
#include "support/QtPrinters.h"
#include "support/SamplePictures.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Returns the full path of the new file. The QFile is closed, and so flushed, when the function
// returns, so a caller can load the picture at once.
QString writeSample(const QTemporaryDir &dir, const QString &name)
{
    const keldratest::Bytes bytes = keldratest::samplePictureFile({});
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return file.fileName();
}

// The picture gets a fresh id after loading, and that id is what savePicture is later given to
// find it.
AudioPicture *loadPicture(const QString &path)
{
    auto *picture = new AudioPicture;
    EXPECT_TRUE(AudioPubicFunc::loadPictureFile(path, picture));
    picture->assignNewId();
    return picture;
}

// An item view's in-place editors are children of its viewport. One that has been closed can
// linger there hidden until it is deleted, so only a visible line edit counts; null means that no
// editing is under way.
QLineEdit *openEditor(QTreeWidget *tree)
{
    for (QLineEdit *line : tree->viewport()->findChildren<QLineEdit *>())
        if (line->isVisible())
            return line;
    return nullptr;
}

// Renames the tree's current item through its in-place editor. Adding an item opens that editor
// already; asking the view for a second one would fail with a Qt warning.
void renameCurrent(QTreeWidget *tree, const QString &name)
{
    QApplication::processEvents();
    if (!openEditor(tree)) {
        tree->editItem(tree->currentItem());
        QApplication::processEvents();
    }
    if (QLineEdit *line = openEditor(tree)) {
        line->setText(name);
        // Return commits the text as a user would; setText alone changes the editor but not the
        // item. Qt's item delegates queue that commit, so the events have to run before the next
        // step reads or adds items.
        QTest::keyClick(line, Qt::Key_Return);
    }
    QApplication::processEvents();
}

// Clicks 8 pixels inside the left end of the option's row, at half its height. visualItemRect
// answers in viewport coordinates, so the click goes to the viewport and not to the tree.
void clickOption(QTreeWidget *tree, int category, int option)
{
    const QRect rect = tree->visualItemRect(tree->topLevelItem(category)->child(option));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
}

} // namespace

TEST(AnnotationEndToEnd, ATemplateAppliedOnTheNotePageTravelsIntoTheSavedPictures)
{
    QTemporaryDir root;
    // Points the template folder into the temporary directory, so the test neither sees nor
    // changes other templates. The trailing slash matters, because file names are appended
    // directly to templateFolderPath().
    LocationsSetting().setValue(SettingKeys::kTextNotationTemplatePath, root.filePath("templates/"));
    ASSERT_TRUE(QDir().mkpath(templateFolderPath()));

    // The manager: a new template with one single-choice category of two options, saved.
    {
        // The manager lives in its own block and is gone before the note page is built, so the
        // template can reach that page only through what was saved.
        TextAnnotationTempWidget manager;
        manager.show();
        manager.onNewNotationTemplate("Valve survey");
        auto *bar = manager.findChild<textAnnotationWidgetBar *>("pTextAnnotationWidgetBar");
        auto *editor = manager.findChild<TextAnnotationWidget *>("pTextAnnotationWidget");
        auto *tree = editor->findChild<QTreeWidget *>("treeWidget");
        bar->findChild<QPushButton *>("pEditBtn")->click();
        editor->findChild<QPushButton *>("pushButton_addParent")->click();
        renameCurrent(tree, "Valve state");
        for (const char *option : {"Tight", "Leaking"}) {
            editor->findChild<QPushButton *>("pushButton_addChild")->click();
            renameCurrent(tree, option);
        }
        bar->findChild<QPushButton *>("pSaveBtn")->click();
    }
    ASSERT_TRUE(QFile::exists(templateFolderPath() + "Valve survey.json"));

    // The note page: the template applied to two pictures, each marked differently, then saved.
    QTemporaryDir pictures;
    const QString firstPath = writeSample(pictures, "first.jpeg");
    const QString secondPath = writeSample(pictures, "second.jpeg");
    AudioPictureManager manager;
    AudioPicture *first = loadPicture(firstPath);
    AudioPicture *second = loadPicture(secondPath);
    // Empties whatever annotation the sample file brought along, so what is read back at the end
    // can only come from the note page.
    first->setAnnotationTemplateJson(QString());
    second->setAnnotationTemplateJson(QString());
    manager.resetPictures({first, second});
    PictureNoteDockWidget dock;
    dock.show();
    dock.onTemplateChanged();
    auto *menu = dock.findChild<Zorvik::CMenu *>("m_pTemplateMenu");
    // The folder holds one template, so the menu must offer exactly one action; the loop below
    // triggers it by taking the first.
    ASSERT_EQ(menu->actions().size(), 1);
    auto *tree = dock.findChild<TextAnnotationWidget *>("textAnnotationWidget")->findChild<QTreeWidget *>("treeWidget");
    const std::pair<AudioPicture *, int> marks[] = {{first, 0}, {second, 1}};
    for (const auto &mark : marks) {
        // The page works on one picture at a time: it must show this picture before the template
        // is applied and the option clicked, or the mark would land on the other one. Saving
        // follows within the same round.
        dock.updatePictureNote(mark.first);
        menu->actions().first()->trigger();
        clickOption(tree, 0, mark.second);
        QString reason;
        ASSERT_TRUE(manager.savePicture(mark.first->id(), mark.first->filePath(), &reason)) << reason.toStdString();
    }

    // Read back from the files.
    const std::pair<QString, int> expected[] = {{firstPath, 1}, {secondPath, 2}};
    for (const auto &file : expected) {
        // A new object for each file, so nothing held in memory by the pictures above can make the
        // check pass.
        AudioPicture reloaded;
        ASSERT_TRUE(AudioPubicFunc::loadPictureFile(file.first, &reloaded));
        AnnotationTemplateData annotation;
        ASSERT_TRUE(annotation.fromJsonText(reloaded.annotationTemplateJson().toStdString()));
        ASSERT_EQ(annotation.Fields.size(), 1u);
        EXPECT_EQ(annotation.Fields[0].Key, "Valve state");
        EXPECT_EQ(annotation.Fields[0].Values, std::vector<std::string>({"Tight", "Leaking"}));
        // Checked options are stored counting from 1: the click on option 0 of the first picture
        // reads back as 1, option 1 of the second as 2.
        EXPECT_EQ(annotation.Fields[0].IndexesOfChecked, std::vector<int32_t>({file.second}));
    }
}
