/*
 * Runs the template manager dialog, and its tool bar alone, against real template files in a
 * temporary folder. A fixture points the user's setting at that folder, the test writes files with
 * chosen ages, and open() then builds the dialog, so files have to exist before open() to be found
 * by its first listing. Steps go in through buttons, slots or the list's selection, and results
 * are read from three places: the list, the editor's data and the bytes on disk. Modal dialogs
 * would block a test, so a ModalRecorder answers them and keeps their texts, while file dialogs
 * are answered by a timer armed before the click.
 */
#include "dovran/annotation/NotationTemplateFiles.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationControlWidget.h"
#include "dovran/annotation/TextAnnotationTempWidget.h"
#include "dovran/annotation/TextAnnotationToolBar.h"
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/annotation/textAnnotationWidgetBar.h"
#include "dovran/shell/dialogs/CheckBoxDialogWithButton.h"
#include "dovran/shell/dialogs/RenameTemplateDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CTableView.h"
#include "support/EnglishCatalogue.h"
#include "support/LanguageCatalogue.h"
#include "support/QtPrinters.h"
#include "AnnotationTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <utility>

using namespace Orlune;
using annotationtest::ModalRecorder;

namespace {

// The two templates differ in their category key, so "Part" or "Pipe" in the editor tells which of
// them is loaded.
const QByteArray kValve = R"({"Fields":[{"Key":"Part","CheckType":"single","Values":["Valve","Flange"]}]})";
const QByteArray kPipe = R"({"Fields":[{"Key":"Pipe","CheckType":"multiple","Values":["Joint"]}]})";

class TemplateFolderTest : public ::testing::Test
{
protected:
    // Each test gets a template folder of its own, set in the settings as the user's would be.
    void SetUp() override
    {
        // An invalid temporary folder has to stop the test here, because the paths below are built
        // from it.
        ASSERT_TRUE(root.isValid());
        // The setting comes first: templateFolderPath() is asked for the folder right after it,
        // and the widgets are built later still.
        LocationsSetting().setValue(SettingKeys::kTextNotationTemplatePath, root.filePath("TextRemarkTemplate/"));
        folder = templateFolderPath();
        // Stops the test before it writes, replaces or deletes anything if the folder in use lies
        // outside the temporary one.
        ASSERT_TRUE(folder.startsWith(root.path() + "/")) << folder.toStdString();
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QTemporaryDir root;
    // A template file modified `minutes` after a fixed time.
    void writeTemplate(const QString &name, const QByteArray &bytes, int minutes)
    {
        // The folder and the name are joined as they are, so folder has to end in a separator.
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The bytes must be on disk before the time is set: a buffered write at closing would give
        // the file the present time and spoil the order by age.
        ASSERT_TRUE(file.flush());
        // The time is 10:00 plus the minutes: 120 gives 12:00, which is newer than 60, at 11:00.
        // Fixed times keep the order independent of how fast the files are written.
        file.setFileTime(QDateTime(QDate(2026, 1, 5), QTime(10, 0)).addSecs(60 * minutes),
                         QFileDevice::FileModificationTime);
    }
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(folder + name);
        // A file that cannot be opened gives a marker rather than empty bytes, so that it is not
        // taken for an empty template.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString folder;
};

// Adds the dialog to the folder. Members of this class are destroyed before those of its base, so
// the dialog is gone before the temporary folder is removed.
class ManagerTest : public TemplateFolderTest
{
protected:
    // Not part of SetUp, because each test writes its files first. Calling it again replaces the
    // dialog and all the pointers into it.
    void open()
    {
        manager = std::make_unique<TextAnnotationTempWidget>();
        // The parts are found by object name and belong to the dialog; these pointers dangle once
        // manager is reset or replaced.
        list = manager->findChild<TextAnnotationControlWidget *>("pTextAnnotationControlWidget");
        editor = manager->findChild<TextAnnotationWidget *>("pTextAnnotationWidget");
        bar = manager->findChild<textAnnotationWidgetBar *>("pTextAnnotationWidgetBar");
        tools = manager->findChild<TextAnnotationToolBar *>("pTextAnnotationToolBar");
        manager->show();
    }
    QPushButton *button(QWidget *owner, const char *name) { return owner->findChild<QPushButton *>(name); }
    // File names in row order, extension included, as the list keeps them behind the shorter names
    // it shows.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < list->rowCount(); ++row)
            names << list->fileNameOfRow(row);
        return names;
    }
    // An edit through the editor's own tool bar: Edit, add a category, Edit's state kept.
    void editShownTemplate()
    {
        // Edit has to come first, since it makes the editor's tool bar usable. Afterwards the
        // editor holds one unsaved category more, CategoryName1 for the templates used here.
        button(bar, "pEditBtn")->click();
        editor->findChild<QPushButton *>("pushButton_addParent")->click();
    }
    // Reads the editor's present state and not the file, so unsaved categories count too:
    // "Part,CategoryName1" after one edit of the valve template.
    QString shownKeys() const
    {
        QStringList keys;
        for (const Fields &field : editor->toTemplateData().Fields)
            keys << QString::fromStdString(field.Key);
        return keys.join(',');
    }
    void clickPixmap(int row, Zorvik::CItemDataRole role)
    {
        // Calls the list's slot with an index in column 2 instead of aiming a mouse click at a
        // picture. The first picture's role renames the row's template and the second one's
        // deletes it.
        Zorvik::CTableView *view = list->view();
        list->onClickBtnOnNotationItem(view->model()->index(row, 2), role);
    }
    // Answers the next file dialog with a path (or cancels it with an empty one).
    void answerFileDialog(const QString &path, QString *seenFolder = nullptr)
    {
        // Has to be called before the click that opens the dialog. The click does not return while
        // the dialog is up, and the timer fires inside the dialog's own event loop. The pointer
        // seenFolder must stay valid until then.
        QTimer::singleShot(0, [path, seenFolder] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // A failed assertion leaves this lambda alone, not the test that armed it.
            ASSERT_NE(dialog, nullptr);
            // Read before any file is selected, as selecting a path may move the dialog to another
            // folder.
            if (seenFolder)
                *seenFolder = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    std::unique_ptr<TextAnnotationTempWidget> manager;
    TextAnnotationControlWidget *list = nullptr;
    TextAnnotationWidget *editor = nullptr;
    textAnnotationWidgetBar *bar = nullptr;
    TextAnnotationToolBar *tools = nullptr;
};

} // namespace

TEST_F(ManagerTest, OpensOnTheNewestTemplateAndListsNewestFirst)
{
    // The ages give the order Pipe (120), Valve (60), a.b (0). The text file is the newest of all
    // at 200, and would head the list if files without the .json ending were taken in.
    writeTemplate("a.b.json", kValve, 0);
    writeTemplate("Pipe.json", kPipe, 120);
    writeTemplate("Valve.json", kValve, 60);
    writeTemplate("notes.txt", kValve, 200);
    open();
    EXPECT_EQ(listed(), QStringList({"Pipe.json", "Valve.json", "a.b.json"}));
    // The list shows the names a person gave, without the file extension.
    auto *view = list->findChild<QAbstractItemView *>("pNotationTableView");
    ASSERT_NE(view, nullptr);
    QStringList shown;
    // The shown text is trimmed, so blanks around a name do not count in the comparison. Only the
    // last extension is cut: "a.b.json" shows as "a.b".
    for (int row = 0; row < view->model()->rowCount(); ++row)
        shown << view->model()->index(row, 0).data().toString().trimmed();
    EXPECT_EQ(shown, QStringList({"Pipe", "Valve", "a.b"}));
    // The newest template is loaded without a click, which is also why Edit and Export are on at
    // once.
    EXPECT_EQ(list->currentTemplateName(), QString("Pipe.json"));
    EXPECT_EQ(shownKeys(), QString("Pipe"));
    EXPECT_TRUE(button(bar, "pEditBtn")->isEnabled());
    EXPECT_TRUE(button(tools, "pExportBtn")->isEnabled());
    // With no catalogue loaded the label shows the message key itself, here "Tender(3)Name".
    EXPECT_EQ(tools->findChild<QLabel *>("pNotationNumsLabel")->text(), QString("Tender(%1)Name").arg(3));
}

// The count of templates as a person reads it, with its number, in each interface language.
TEST_F(ManagerTest, TheTemplateCountReadsInTheInterfaceLanguage)
{
    writeTemplate("Pipe.json", kPipe, 120);
    writeTemplate("Valve.json", kValve, 60);
    // Chinese uses full-width brackets, so the whole text has to come from the catalogue and not
    // only the word before the number.
    for (const auto &[language, expected] : {std::pair<const char *, const char *>{"en", "Templates (2)"},
                                             std::pair<const char *, const char *>{"zh", "模板（2）"}}) {
        // The catalogue is loaded before the dialog is built, so that the dialog's texts are made
        // in that language.
        const keldratest::LanguageCatalogue catalogue(language);
        ASSERT_TRUE(catalogue.loaded());
        open();
        EXPECT_EQ(tools->findChild<QLabel *>("pNotationNumsLabel")->text(), QString::fromUtf8(expected)) << language;
        // The dialog goes before the catalogue does, which ends with this pass of the loop; the
        // next pass builds a new one in its own language.
        manager.reset();
    }
}

// An empty folder is a normal state: the dialog opens with no row and no category, and the buttons
// that need a loaded template are off.
TEST_F(ManagerTest, WithoutTemplatesEditAndExportAreOff)
{
    open();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(editor->toTemplateData().Fields.empty());
    EXPECT_FALSE(button(bar, "pEditBtn")->isEnabled());
    EXPECT_FALSE(button(tools, "pExportBtn")->isEnabled());
}

// Leaving an edited template asks one question, and the other template is shown whatever the
// answer. Rejected drops the change and Accepted writes it.
TEST_F(ManagerTest, LoadingAnotherTemplateOffersToSaveOnceAndShowsItReadOnly)
{
    writeTemplate("Valve.json", kValve, 0);
    writeTemplate("Pipe.json", kPipe, 10);
    open();
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The first pass starts on Pipe already, as the newest file; the second comes back to it
        // from Valve and reads the file again.
        list->selectTemplateByName("Pipe.json");
        editShownTemplate();
        // Made after the edit and anew in each pass, so its list holds just the question raised by
        // the selection below.
        ModalRecorder modal(answer);
        list->selectTemplateByName("Valve.json");
        EXPECT_EQ(modal.texts, QStringList({"Caution|WouldYouLikeToSaMsg"}));
        EXPECT_EQ(shownKeys(), QString("Part"));
        EXPECT_FALSE(bar->isEditMode());
        // isVisibleTo() asks whether the bar would show if the editor did, so the result does not
        // depend on the window being on screen.
        EXPECT_FALSE(editor->findChild<QWidget *>("toolBar")->isVisibleTo(editor));
    }
    AnnotationTemplateData saved;
    ASSERT_TRUE(saved.fromJsonText(fileBytes("Pipe.json").toStdString()));
    // Two fields prove both answers. Had the rejected change been saved as well, the second edit
    // would have started from two categories and left three.
    ASSERT_EQ(saved.Fields.size(), 2u) << "the second answer saved the change";
    EXPECT_EQ(saved.Fields[1].Key, "CategoryName1");
}

// Cancel brings back the loaded template and leaves the file untouched byte for byte; Save writes
// what the editor holds.
TEST_F(ManagerTest, EditSaveAndCancel)
{
    writeTemplate("Valve.json", kValve, 0);
    open();
    editShownTemplate();
    button(bar, "pCancelBtn")->click();
    EXPECT_EQ(shownKeys(), QString("Part"));
    EXPECT_EQ(fileBytes("Valve.json"), kValve);

    editShownTemplate();
    button(bar, "pSaveBtn")->click();
    EXPECT_EQ(shownKeys(), QString("Part,CategoryName1"));
    // The file is compared with the editor's own JSON text, so the test does not depend on the
    // layout the writer chooses.
    EXPECT_EQ(fileBytes("Valve.json").toStdString(), editor->toTemplateData().toJsonText());

    // Closing after a saved edit asks nothing; after an unsaved one it asks once.
    {
        // This recorder ends with its block, before the unsaved edit, so each close is judged by a
        // list of its own.
        ModalRecorder modal;
        manager->close();
        EXPECT_TRUE(modal.texts.isEmpty());
    }
    // Closing has only hidden the dialog, as manager still owns it; shown again, it can be edited
    // and closed a second time.
    manager->show();
    editShownTemplate();
    ModalRecorder modal;
    manager->close();
    EXPECT_EQ(modal.texts, QStringList({"Caution|WouldYouLikeToSaMsg"}));
}

TEST_F(ManagerTest, NewTemplateIsWrittenListedAndShown)
{
    writeTemplate("Valve.json", kValve, 0);
    open();
    QSignalSpy created(manager.get(), &TextAnnotationTempWidget::signalCreateNewTemplate);
    // The name is given without an extension. The manager adds ".json", announces the new template
    // once and makes it the current one, with no categories.
    manager->onNewNotationTemplate("Pump room");
    EXPECT_EQ(created.count(), 1);
    EXPECT_TRUE(listed().contains("Pump room.json"));
    EXPECT_EQ(list->currentTemplateName(), QString("Pump room.json"));
    EXPECT_TRUE(editor->toTemplateData().Fields.empty());
}

// The cases run in order on one dialog and build on each other: the refused replacement must leave
// the valve template, which the next case then replaces.
TEST_F(ManagerTest, ImportCopiesValidFilesAndRefusesOrAsksOtherwise)
{
    writeTemplate("Valve.json", kValve, 0);
    QTemporaryDir outside;
    // Returns the full path. The file is closed as the lambda returns, so its bytes are on disk
    // before the import reads them.
    const auto outsideFile = [&](const QString &name, const QByteArray &bytes) {
        QFile file(outside.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    open();
    {
        ModalRecorder modal;
        // A single "{" is no complete JSON, so the file is refused with a message and never
        // reaches the list.
        manager->onImputNotationTemplate(outsideFile("broken.json", "{"), "broken.json");
        EXPECT_EQ(modal.texts, QStringList({"|FileIsAbnormal,YMsg"}));
        EXPECT_FALSE(listed().contains("broken.json"));
    }
    {
        // The name is taken, so the import asks first. Rejected ends it as a failure and the old
        // bytes stay.
        ModalRecorder modal(QDialog::Rejected);
        manager->onImputNotationTemplate(outsideFile("Valve.json", kPipe), "Valve.json");
        EXPECT_EQ(modal.texts, QStringList({"|TheTextbookTemplatMsg"}));
        EXPECT_EQ(manager->messageBar()->msgText(), QString("ImportFailure"));
        EXPECT_EQ(fileBytes("Valve.json"), kValve);
    }
    {
        ModalRecorder modal(QDialog::Accepted);
        manager->onImputNotationTemplate(outsideFile("Valve.json", kPipe), "Valve.json");
        EXPECT_EQ(fileBytes("Valve.json"), kPipe) << "replaced by the imported copy";
        EXPECT_EQ(manager->messageBar()->msgText(), QString("ImportSuccess"));
        // The replaced template was the one on show, so the editor has to read the new content
        // although the name is the same.
        EXPECT_EQ(shownKeys(), QString("Pipe"));
    }
    // A file of no bytes is taken as a template without categories, unlike the broken one above.
    manager->onImputNotationTemplate(outsideFile("empty.json", ""), "empty.json");
    EXPECT_EQ(list->currentTemplateName(), QString("empty.json"));
    EXPECT_TRUE(editor->toTemplateData().Fields.empty());

    // A file of another name is imported under name + ".json", so that it is listed and shown.
    manager->onImputNotationTemplate(outsideFile("site notes.txt", kValve), "site notes.txt");
    EXPECT_EQ(list->currentTemplateName(), QString("site notes.txt.json"));
    EXPECT_EQ(manager->messageBar()->msgText(), QString("ImportSuccess ImportedAsJsonName: site notes.txt.json"));
    EXPECT_EQ(fileBytes("site notes.txt.json"), kValve);
}

// An import shows the imported template and would lose an open edit, so the change is offered for
// saving before anything is copied.
TEST_F(ManagerTest, ImportAsksAboutUnsavedChangesFirst)
{
    writeTemplate("Valve.json", kValve, 0);
    QTemporaryDir outside;
    QFile file(outside.filePath("Pipe.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPipe);
    // Closed at once, because the import opens the file by its path and needs all the bytes there.
    file.close();
    open();
    editShownTemplate();
    ModalRecorder modal(QDialog::Accepted);
    manager->onImputNotationTemplate(file.fileName(), "Pipe.json");
    // A single question: Pipe.json is new to the folder, so nothing is asked about replacing it.
    EXPECT_EQ(modal.texts, QStringList({"Caution|WouldYouLikeToSaMsg"}));
    AnnotationTemplateData saved;
    ASSERT_TRUE(saved.fromJsonText(fileBytes("Valve.json").toStdString()));
    EXPECT_EQ(saved.Fields.size(), 2u);
    EXPECT_EQ(shownKeys(), QString("Pipe"));
}

// Pipe is the newer file, so it is row 0 and on show, and Valve is row 1. Deleting row 1 must
// leave the editor alone; deleting row 0 then empties it.
TEST_F(ManagerTest, DeletingAnotherTemplateKeepsTheShownOneAndDeletingItEmptiesTheEditor)
{
    writeTemplate("Valve.json", kValve, 0);
    writeTemplate("Pipe.json", kPipe, 10);
    open();
    ModalRecorder modal(QDialog::Accepted);
    clickPixmap(1, Zorvik::SecondPixmapRole);
    // The recorder notes this dialog by its class name rather than by a title and a text.
    EXPECT_EQ(modal.texts, QStringList({"Orlune::CheckBoxDialogWithButton"}));
    EXPECT_EQ(listed(), QStringList({"Pipe.json"}));
    EXPECT_EQ(shownKeys(), QString("Pipe"));
    EXPECT_TRUE(button(tools, "pExportBtn")->isEnabled());

    QSignalSpy count(list, &TextAnnotationControlWidget::signalUpdateNotationTempNums);
    clickPixmap(0, Zorvik::SecondPixmapRole);
    EXPECT_TRUE(listed().isEmpty());
    // The list sends the new count itself, and 0 goes with Edit and Export being switched off.
    EXPECT_EQ(count.last().at(0).toInt(), 0);
    EXPECT_TRUE(editor->toTemplateData().Fields.empty());
    EXPECT_FALSE(button(tools, "pExportBtn")->isEnabled());
    EXPECT_FALSE(button(bar, "pEditBtn")->isEnabled());
    EXPECT_FALSE(QFile::exists(folder + "Pipe.json"));
}

// Report is newer and holds row 0, so both renames act on row 1, a.b.json. Only the last extension
// is left out of the offered name, so the dot inside it stays.
TEST_F(ManagerTest, RenameOffersTheBaseNameAndRefusesOtherTemplatesNames)
{
    writeTemplate("a.b.json", kValve, 0);
    writeTemplate("Report.json", kPipe, 10);
    open();
    QString offered;
    // Captured by reference below, so a later assignment changes what the recorder types into the
    // next rename dialog.
    QString newName = "report";
    ModalRecorder modal([&](QDialog *dialog) {
        auto *rename = qobject_cast<RenameTemplateDialog *>(dialog);
        // Dialogs of another kind, such as a message, are answered with Rejected.
        if (!rename)
            return int(QDialog::Rejected);
        offered = rename->templateName();
        rename->findChild<QLineEdit *>("notationNameLineEdit")->setText(newName);
        // The dialog's own accept() runs and its result is handed back, so the dialog has the last
        // word on the name.
        rename->accept();
        return rename->result();
    });
    clickPixmap(1, Zorvik::FirstPixmapRole);
    EXPECT_EQ(offered, QString("a.b"));
    // "report" differs from "Report" only in case. Refusing it matters because on some file
    // systems both names mean one file.
    EXPECT_EQ(listed(), QStringList({"Report.json", "a.b.json"})) << "a clash, ignoring case, is refused";

    newName = "Leaks";
    clickPixmap(1, Zorvik::FirstPixmapRole);
    EXPECT_TRUE(listed().contains("Leaks.json"));
    EXPECT_EQ(list->currentTemplateName(), QString("Leaks.json"));
    // Only the name changes; the content is carried over as it was.
    EXPECT_EQ(fileBytes("Leaks.json"), kValve);
}

TEST_F(ManagerTest, AClickOnAVanishedFileKeepsTheLoadedTemplate)
{
    writeTemplate("Valve.json", kValve, 0);
    writeTemplate("Pipe.json", kPipe, 10);
    open();
    // Deleted behind the dialog's back: the list still has the row when it is selected below.
    QFile::remove(folder + "Valve.json");
    ModalRecorder modal;
    list->selectTemplateRow(1);
    EXPECT_EQ(modal.texts, QStringList({"|TheGoalTemplateDoMsg"}));
    // The current name stays with the template still in the editor instead of moving to the row
    // that failed.
    EXPECT_EQ(list->currentTemplateName(), QString("Pipe.json"));
}

TEST_F(ManagerTest, ExportWritesTheShownTemplateAndLinksItsFolder)
{
    writeTemplate("Valve.json", kValve, 0);
    QTemporaryDir outside;
    // The blank and the "#" test the link in the message: a raw "#" would begin a fragment and cut
    // the path short. They become %20 and %23.
    const QString target = outside.filePath("my #1 folder/Valve copy.json");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    open();
    // Armed before the click, since the export dialog keeps the click from returning.
    answerFileDialog(target);
    button(tools, "pExportBtn")->click();
    // toJsonText() gives a byte string, so its size can be compared with the file's.
    EXPECT_EQ(QFile(target).size(), qint64(editor->toTemplateData().toJsonText().size()));
    const QString message = manager->messageBar()->msgText();
    EXPECT_TRUE(message.startsWith("ExportSuccessful<a ")) << message.toStdString();
    EXPECT_TRUE(message.contains("my%20%231%20folder")) << message.toStdString();

    // The next export opens where the last one went.
    QString seen;
    // The empty path cancels this dialog; it is opened just to see its starting folder.
    answerFileDialog(QString(), &seen);
    button(tools, "pExportBtn")->click();
    EXPECT_EQ(seen, QFileInfo(target).absolutePath());
}

TEST_F(ManagerTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheFile)
{
    writeTemplate("Valve.json", kValve, 0);
    open();
    // The person reads the reason with its size filled in.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    ModalRecorder modal;
    // The folder in this path was never created, so the file cannot be opened for writing. The
    // call returns false and tells the person why.
    EXPECT_FALSE(manager->saveTemplate(folder + "missing folder/x.json", AnnotationTemplateData()));
    EXPECT_EQ(modal.texts, QStringList({"Saving failed|The template could not be written. Check that the folder is "
                                        "writable and has at least 1M free."}));
}

// Needs no dialog, so it uses the plain folder fixture. The tool bar learns the number of
// templates through its slot but looks for used names in the folder.
TEST_F(TemplateFolderTest, ToolBarKeepsTheLimitAndAsksForAName)
{
    TextAnnotationToolBar tools;
    tools.show();
    auto *newButton = tools.findChild<QPushButton *>("pNewBtn");
    QSignalSpy created(&tools, &TextAnnotationToolBar::signalNewNotationTemplate);

    // At the limit New and Import are each stopped by the same message, and no name or file is
    // asked for.
    tools.onShowNotationTemplateNums(TextAnnotationToolBar::kMaxTemplates);
    {
        ModalRecorder modal;
        newButton->click();
        tools.findChild<QPushButton *>("pImportBtn")->click();
        EXPECT_EQ(modal.texts, QStringList({"|TheTextbookNumberMsg", "|TheTextbookNumberMsg"}));
    }
    tools.onShowNotationTemplateNums(TextAnnotationToolBar::kMaxTemplates - 1);
    // Written after the count is given: the tool bar goes by the number it was told, one below the
    // limit, and must still notice the used name.
    writeTemplate("Taken.json", kValve, 0);
    // One answer for each name dialog. The first click uses up two, the blanks and then "Taken";
    // the second click gets "Fresh".
    QStringList typed = {"   ", "Taken", "Fresh"};
    QStringList seen;
    ModalRecorder modal([&](QDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("notationNameLineEdit");
        // The question about a used name has no line edit. It is rejected, which ends the first
        // click without a signal.
        if (!edit)
            return int(QDialog::Rejected);
        // Read before it is overwritten, so seen holds what the dialog offered and not what was
        // typed.
        seen << edit->text();
        edit->setText(typed.takeFirst());
        return int(QDialog::Accepted);
    });
    newButton->click();
    EXPECT_EQ(seen, QStringList({"TemplateFiles", ""})) << "an empty name asks again, emptied";
    EXPECT_EQ(modal.texts.last(), QString("|TheTextbookTemplatMsg")) << "a used name asks first";
    EXPECT_EQ(created.count(), 0);
    newButton->click();
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.last().at(0).toString(), QString("Fresh"));
}

