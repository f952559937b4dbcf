/*
 * Checks the note page of a picture: the annotation editor, the template menu, the text remark and
 * the folding sections. The fixture loads two sample pictures, gives them to the manager and shows
 * one dock; tests then act on its widgets and look at what reached the picture. Marks and remark
 * text go into the picture as they are made, so edit mode only decides whether Cancel can take
 * marks back. A second fixture builds files with remarks of their own and follows them through
 * display, editing, saving and loading again.
 */
#include "dovran/annotation/AnnotationItemRoles.h"
#include "dovran/annotation/CIconToolButtonEx.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/annotation/TemplateFolders.h"
#include "dovran/annotation/TextAnnotationWidget.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "platform/zorvik/CMenu.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CTextEdit.h"
#include "support/AcousticPictureBuilder.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"
#include "support/AcousticPictureBuilder.h"
#include "support/SamplePictures.h"
#include "AnnotationTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Orlune;
using annotationtest::ModalRecorder;

namespace {

// No Version and no marks, so this text differs from the form in which the program prints the same
// template. Tests that compare text therefore go through a printed copy.
const char *const kValve = R"({"Fields":[{"Key":"Part","CheckType":"single","Values":["Valve","Flange"]}]})";

class NoteDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the folder is made and the dock is built, so that both work with the
        // temporary folder and not with one the settings named earlier.
        LocationsSetting().setValue(SettingKeys::kTextNotationTemplatePath, root.filePath("templates/"));
        ASSERT_TRUE(QDir().mkpath(templateFolderPath()));
        first = addPicture("first.jpeg");
        second = addPicture("second.jpeg");
        // The fixture keeps plain pointers and deletes neither picture. Once the manager drops
        // one, its pointer must not be used again.
        manager.resetPictures({first, second});
        dock = std::make_unique<PictureNoteDockWidget>();
        // isVisible() is true only when every parent is shown too, and the clicks need rows that
        // have been laid out.
        dock->show();
        // These three belong to the dock and are valid only as long as it lives.
        editor = dock->findChild<TextAnnotationWidget *>("textAnnotationWidget");
        tree = editor->findChild<QTreeWidget *>("treeWidget");
        remark = dock->findChild<Zorvik::CFieldTextEdit *>("textEdit");
    }

    // Writes a sample picture, loads it as the program would and gives it an id, by which the
    // manager can find it. As it returns a value it can only record failures, not stop the test.
    AudioPicture *addPicture(const QString &name)
    {
        const keldratest::Bytes bytes = keldratest::samplePictureFile({});
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        // Closed before loading, since unwritten bytes would leave the loader with a short file.
        file.close();
        auto *picture = new AudioPicture;
        EXPECT_TRUE(AudioPubicFunc::loadPictureFile(file.fileName(), picture));
        picture->assignNewId();
        return picture;
    }
    QPushButton *button(const char *name) { return dock->findChild<QPushButton *>(name); }
    void writeTemplate(const QString &name, const char *json)
    {
        QFile file(templateFolderPath() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    // Both arguments count from 0, while the stored mark counts from 1: clickRadio(0, 1) on kValve
    // stores 2, for Flange.
    void clickRadio(int category, int option)
    {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(category)->child(option));
        // Eight pixels from the left edge at half the row's height, given in viewport coordinates
        // as visualItemRect() returns them. The category must be open, because a hidden row has no
        // rectangle to hit.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    }

    // Members are destroyed in reverse order, so the dock goes before the manager and its
    // pictures, and the folder goes last.
    QTemporaryDir root;
    AudioPictureManager manager;
    AudioPicture *first = nullptr;
    AudioPicture *second = nullptr;
    std::unique_ptr<PictureNoteDockWidget> dock;
    TextAnnotationWidget *editor = nullptr;
    QTreeWidget *tree = nullptr;
    Zorvik::CFieldTextEdit *remark = nullptr;
};

} // namespace

TEST_F(NoteDockTest, TemplateMenuFollowsTheFolderAndAsksBeforeReplacingAnAnnotation)
{
    auto *menu = dock->findChild<Zorvik::CMenu *>("m_pTemplateMenu");
    // An empty folder leaves nothing to import, so the button is disabled as well as the menu
    // empty.
    EXPECT_FALSE(button("pushButtonImport")->isEnabled());
    EXPECT_TRUE(menu->actions().isEmpty());
    writeTemplate("Valve check.json", kValve);
    // The test announces the new file itself, so it does not have to wait for a change in the
    // folder to be noticed.
    dock->onTemplateChanged();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_TRUE(button("pushButtonImport")->isEnabled());
    EXPECT_EQ(menu->actions().first()->text(), QString("Valve check"));

    // The sample picture comes with an annotation of its own, which has to go for the case without
    // a question.
    first->setAnnotationTemplateJson(QString());
    dock->updatePictureNote(first);
    {
        // In a scope of its own, because the destructor clears the one answer shared by all
        // dialogs. If it ended after the next recorder was made, it would take that one's answer
        // away.
        ModalRecorder modal;
        menu->actions().first()->trigger();
        EXPECT_TRUE(modal.texts.isEmpty()) << "an empty annotation is replaced without a question";
    }
    AnnotationTemplateData chosen;
    ASSERT_TRUE(chosen.fromJsonText(first->annotationTemplateJson().toStdString()));
    ASSERT_EQ(chosen.Fields.size(), 1u);
    EXPECT_EQ(chosen.Fields[0].Key, "Part");

    clickRadio(0, 1);
    // Taken after the click, so it includes the mark that a declined import must not lose.
    const QString marked = first->annotationTemplateJson();
    ModalRecorder decline;
    menu->actions().first()->trigger();
    // The question stands in the dialog's body, under a short title.
    EXPECT_EQ(decline.texts, QStringList({"Caution|ImportTemplateMsg"}));
    EXPECT_EQ(first->annotationTemplateJson(), marked);
}

// The annotation a sample picture carries shows every category by name with its options and its
// mark, as a person meets it on the note page.
TEST_F(NoteDockTest, SampleAnnotationShowsEveryCategoryByNameWithItsMark)
{
    dock->updatePictureNote(first);
    struct Category
    {
        QString key;
        int options;
        int marked;
    };
    // marked counts from 0 here, as the rows of the tree do.
    const Category expected[] = {{"Zone", 2, 1}, {"severity", 5, 2}};
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    for (int c = 0; c < 2; ++c) {
        const QTreeWidgetItem *category = tree->topLevelItem(c);
        SCOPED_TRACE(expected[c].key.toStdString());
        EXPECT_FALSE(category->text(0).isEmpty()) << "a category without a name";
        ASSERT_EQ(category->childCount(), expected[c].options);
        for (int o = 0; o < category->childCount(); ++o) {
            EXPECT_FALSE(category->child(o)->text(0).isEmpty()) << "option " << o;
            // Every option is compared, which also proves that no second one is marked.
            EXPECT_EQ(category->child(o)->data(0, CheckedRole).toBool(), o == expected[c].marked) << "option " << o;
        }
    }
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Zone");
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Hall B");
    // A built-in category keeps its stored key in a role of its own, so the name a person sees may
    // differ from it; above, that name only has to be present.
    EXPECT_EQ(tree->topLevelItem(1)->data(0, BuiltinKeyRole).toString(), "severity");
}

TEST_F(NoteDockTest, CancelRestoresTheAnnotationOfTheMomentEditWasPressed)
{
    first->setAnnotationTemplateJson(kValve);
    dock->updatePictureNote(first);
    // Taken from the dock and not from kValve, because Cancel writes the annotation back in
    // printed form.
    const QString before = QString::fromStdString(dock->currentAnnotationJson());
    button("pushButtonEdit")->click();
    EXPECT_TRUE(button("pushButtonSave")->isVisible());
    clickRadio(0, 0);
    EXPECT_NE(first->annotationTemplateJson(), before) << "written at once";
    button("pushButtonCancel")->click();
    EXPECT_EQ(first->annotationTemplateJson(), before);
    EXPECT_FALSE(button("pushButtonSave")->isVisible());

    // This is no JSON and the dock is not told of it. Any write by Cancel would replace it with
    // the editor's content, so its survival proves that nothing was written.
    first->setAnnotationTemplateJson("marker");
    button("pushButtonEdit")->click();
    button("pushButtonCancel")->click();
    EXPECT_EQ(first->annotationTemplateJson(), QString("marker")) << "an unchanged cancel writes nothing";
}

TEST_F(NoteDockTest, SwitchingPicturesLeavesEditModeAndKeepsTheEditsInTheFirst)
{
    first->setAnnotationTemplateJson(kValve);
    second->setAnnotationTemplateJson(kValve);
    dock->updatePictureNote(first);
    // Watches for a size signal, which a rebuilt tree would send. Both pictures carry the same
    // text, so moving to the second must not cause one.
    QSignalSpy rebuilt(editor, &TextAnnotationWidget::signalViewSizeChanged);
    dock->updatePictureNote(second);
    EXPECT_EQ(rebuilt.count(), 0) << "the same annotation is not rebuilt";

    button("pushButtonEdit")->click();
    clickRadio(0, 1);
    // Changing the picture ends edit mode without acting as Cancel, so the click stays in the
    // second picture.
    dock->updatePictureNote(first);
    EXPECT_FALSE(button("pushButtonSave")->isVisible());
    AnnotationTemplateData edited;
    ASSERT_TRUE(edited.fromJsonText(second->annotationTemplateJson().toStdString()));
    EXPECT_EQ(edited.Fields[0].IndexesOfChecked, std::vector<int32_t>({2}));
    // The first picture must show the template without marks. The expected text is kValve read and
    // printed once, as the dock prints it.
    EXPECT_EQ(QString::fromStdString(dock->currentAnnotationJson()), QString::fromStdString(
                                                                          [] {
                                                                              AnnotationTemplateData d;
                                                                              d.fromJsonText(kValve);
                                                                              return d.toJsonText();
                                                                          }()));
}

TEST_F(NoteDockTest, TextRemarkIsWrittenWhenTheFieldIsLeftAndShowingItChangesNothing)
{
    TextRemarkInfo info;
    // A character set other than the default, to see below that it outlives the removal of the
    // text.
    info.characterSet = 7;
    info.text = "leak at the flange";
    first->setTextRemarkInfo(info);
    dock->updatePictureNote(first);
    EXPECT_EQ(remark->toPlainText(), QString("leak at the flange"));
    EXPECT_EQ(first->curImgCfg().remarkChanged, 0) << "showing a remark is not an edit";

    // A copy of the whole record, so a change to the character set would be noticed as well as one
    // to the text.
    const auto before = first->textRemarkInfo();
    dock->onEditTextRemarkFinish("leak at the flange");
    EXPECT_EQ(first->textRemarkInfo(), before) << "leaving without a change writes nothing";

    remark->clear();
    dock->onEditTextRemarkFinish(QString());
    ASSERT_TRUE(first->textRemarkInfo());
    // Clearing keeps the record with its character set and empties only the text. What goes is the
    // entry in the picture's capabilities, which is how a picture without a remark is told apart.
    EXPECT_TRUE(first->textRemarkInfo()->text.empty());
    EXPECT_EQ(first->textRemarkInfo()->characterSet, 7);
    EXPECT_FALSE(first->offlineCap()->has(AudioOfflineCap::TextRemark));
    EXPECT_EQ(first->curImgCfg().remarkChanged, 1);

    remark->setPlainText(QString(300, 'r'));
    EXPECT_EQ(remark->toPlainText().size(), PictureNoteDockWidget::kMaxRemarkLength);
    // The field has not been left yet: setting its text alone already updates the picture, cut to
    // the limit, and brings the capability back.
    EXPECT_EQ(first->curImgCfg().remark.size(), PictureNoteDockWidget::kMaxRemarkLength);
    EXPECT_TRUE(first->offlineCap()->has(AudioOfflineCap::TextRemark));
}

// Pictures written by the fixture builder with a text remark of their own, loaded by the loader and
// held by the manager in place of the fixture's two.
class NoteDockFileTest : public NoteDockTest
{
protected:
    // Builds the file, loads it and shows it, and keeps its location in path for a later save. The
    // manager's pictures are replaced each time, so a pointer from an earlier call must not be
    // used afterwards.
    AudioPicture *show(const QString &name, const keldratest::AcousticPicture &file)
    {
        path = root.filePath(name);
        QFile out(path);
        const keldratest::Bytes bytes = keldratest::AcousticPictureBuilder(file).build().bytes;
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        out.close();
        auto *picture = new AudioPicture;
        EXPECT_TRUE(AudioPubicFunc::loadPictureFile(path, picture));
        picture->assignNewId();
        manager.resetPictures({picture});
        dock->updatePictureNote(picture);
        return picture;
    }
    // The first info byte names the character set, and the text is stored byte for byte without
    // conversion. That allows bytes that do not form valid UTF-8.
    static keldratest::AcousticPicture withRemark(std::uint8_t characterSet, const std::string &text)
    {
        keldratest::AcousticPicture file = keldratest::samplePicture({});
        file.textRemark->info[0] = characterSet;
        file.textRemark->file.assign(text.begin(), text.end());
        return file;
    }
    // Uses real key events, so the limit and the read-only state apply as they do to a person
    // typing. A "\b" in the text acts as Backspace.
    void typeAt(int position, const QString &typed)
    {
        remark->setFocus();
        QTextCursor cursor = remark->textCursor();
        cursor.setPosition(position);
        remark->setTextCursor(cursor);
        QTest::keyClicks(remark, typed);
    }
    QString path;
};

// A remark typed on a picture whose file stored its remark in a character set other than 0 and 7
// (which loads as no text) is saved under the character set it is written in, so it loads back.
TEST_F(NoteDockFileTest, ATypedRemarkOnAFileOfAnotherCharacterSetLoadsBackAfterTheSave)
{
    AudioPicture *picture = show("charset3.jpeg", withRemark(3, "\xa4\xa4\xa4\xe5"));
    // The character set is kept although the text could not be taken over, so the dock has to
    // change it when something is typed.
    ASSERT_EQ(picture->textRemarkInfo()->characterSet, 3);
    ASSERT_TRUE(remark->toPlainText().isEmpty());
    typeAt(0, "hiss at valve 7");
    dock->onEditTextRemarkFinish(remark->toPlainText());
    ASSERT_TRUE(manager.savePicture(picture->id(), path));

    // A fresh record, so that only what was written to the file counts.
    AudioPicture reloaded;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, &reloaded));
    ASSERT_TRUE(reloaded.textRemarkInfo());
    EXPECT_EQ(reloaded.textRemarkInfo()->text, "hiss at valve 7");
    EXPECT_EQ(reloaded.textRemarkInfo()->characterSet, TextRemarkInfo::utf8CharacterSet);
}

// A remark of more than 255 characters from a file is shown whole and stays whole: the limit keeps
// the person from making it longer, and what the person deletes or types within it is kept.
TEST_F(NoteDockFileTest, ALongRemarkFromAFileIsNeverCutByTheLimit)
{
    // Two different letters, 300 in all, show at which end a character was lost.
    const std::string longText = std::string(150, 'a') + std::string(150, 'b');
    AudioPicture *picture = show("long.jpeg", withRemark(7, longText));
    EXPECT_EQ(remark->toPlainText(), QString::fromStdString(longText));

    // Typed at the front on purpose: a limit that cut the end would keep the z and drop the last
    // b. The key has to be refused instead.
    typeAt(0, "z");
    EXPECT_EQ(remark->toPlainText(), QString::fromStdString(longText)) << "a longer text is refused";
    dock->onEditTextRemarkFinish(remark->toPlainText());
    EXPECT_EQ(picture->textRemarkInfo()->text, longText);

    // Backspace at 150 removes the last a and leaves 299 characters; the c then goes in at 149 and
    // makes 300 again. That is still above the limit for typing but no longer than the remark that
    // was loaded.
    typeAt(150, "\b");
    typeAt(149, "c");
    const std::string edited = std::string(149, 'a') + "c" + std::string(150, 'b');
    EXPECT_EQ(remark->toPlainText(), QString::fromStdString(edited));
    dock->onEditTextRemarkFinish(remark->toPlainText());
    EXPECT_EQ(picture->textRemarkInfo()->text, edited);
}

// A remark of a megabyte without a break (a line the field would lay out for minutes under the
// sanitizers) is shown cut to the length the page shows whole, read-only and with a notice; the
// picture keeps the whole remark through a visit of the field and a save, and the next picture's
// remark can be typed in again.
TEST_F(NoteDockFileTest, ARemarkTooLongToShowIsShownCutAndKeptWhole)
{
    // Installed before the picture is shown and kept to the end, because the notice is compared as
    // English text.
    const keldratest::EnglishCatalogue english;
    constexpr int shown = PictureNoteDockWidget::kMaxShownRemarkLength;
    struct Case
    {
        const char *name;
        QString text;
        int shownLength; // a surrogate pair at the cut is left out whole
    };
    // Four bytes in UTF-8 but two units in a QString, which is what lets a cut fall inside it.
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80");
    // In the CJK case 349525 characters of three bytes make 1048575 bytes, just under 2^20. In the
    // last case the first pair starts at index shown - 1, so a cut at shown would keep half of it;
    // the text ends one unit earlier.
    for (const Case &c : {Case{"a megabyte of letters", QString(1 << 20, QLatin1Char('x')), shown},
                          Case{"a megabyte of CJK", QString((1 << 20) / 3, QChar(0x6f0f)), shown},
                          Case{"a pair across the cut", QString(shown - 1, QLatin1Char('a')) + face.repeated(8), shown - 1}}) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.text.toStdString();
        AudioPicture *picture = show("huge.jpeg", withRemark(7, stored));
        remark->grab(); // lays the shown text out, as a person's screen would
        EXPECT_EQ(remark->toPlainText(), c.text.left(c.shownLength));
        EXPECT_TRUE(remark->isReadOnly());
        ASSERT_NE(dock->notice(), nullptr);
        EXPECT_TRUE(dock->notice()->isVisible());
        // Both numbers count QString units, so a surrogate pair counts as two.
        EXPECT_EQ(dock->notice()->msgText(), QStringLiteral("The remark of huge is too long to be shown whole: its first %1 of %2 characters are shown, read-only; the picture keeps it whole.")
                                                 .arg(c.shownLength)
                                                 .arg(c.text.size()));

        typeAt(0, "z");
        // Hands the shortened text over as if the field had been left. Taking it for an edit would
        // replace the whole remark with its beginning.
        dock->onEditTextRemarkFinish(remark->toPlainText());
        EXPECT_EQ(picture->textRemarkInfo()->text, stored);
        EXPECT_EQ(picture->curImgCfg().remarkChanged, 0);
        ASSERT_TRUE(manager.savePicture(picture->id(), path));
        AudioPicture reloaded;
        ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, &reloaded));
        EXPECT_EQ(reloaded.textRemarkInfo()->text, stored);
    }
    // The same dock goes on to a short remark, so the read-only state must be lifted again;
    // position 4 is the end of hiss.
    AudioPicture *next = show("short.jpeg", withRemark(7, "hiss"));
    EXPECT_FALSE(remark->isReadOnly());
    typeAt(4, " at valve 7");
    dock->onEditTextRemarkFinish(remark->toPlainText());
    EXPECT_EQ(next->textRemarkInfo()->text, "hiss at valve 7");
}

TEST_F(NoteDockTest, WritesNeverReachAPictureTheManagerNoLongerHolds)
{
    dock->updatePictureNote(first);
    // Copied before the deletion, since first must not be used after it.
    const QString id = first->id();
    manager.deletePicture(id);
    // Three ways to write follow: a change of the text, leaving the field, and a click on an
    // option. None may touch the deleted picture.
    remark->setPlainText("typed after the picture went");
    dock->onEditTextRemarkFinish("typed after the picture went");
    clickRadio(0, 0);
    EXPECT_EQ(manager.picture(id), nullptr);

    dock->updatePictureNote(second);
    // Nothing is compared after this. The calls only have to return without reaching a picture
    // that is gone.
    manager.clear();
    remark->setPlainText("and after a clear");
    dock->onEditTextRemarkFinish("and after a clear");
}

TEST_F(NoteDockTest, SectionsCollapseToTheirTitle)
{
    auto *section = dock->findChild<QWidget *>("notationWidget");
    auto *toggle = dock->findChild<CIconToolButtonEx *>("toolButtonNotation");
    toggle->click();
    // The folded height is the title row alone.
    EXPECT_EQ(section->minimumHeight(), 24);
    EXPECT_FALSE(dock->findChild<QWidget *>("notationContent")->isVisible());
    toggle->click();
    EXPECT_EQ(section->minimumHeight(), 0) << "the editor has not asked for a height yet";

    first->setAnnotationTemplateJson(kValve);
    dock->updatePictureNote(first);
    // Filling the tree makes the editor ask for its height. Unfolding has to return to this value,
    // so it must be remembered while the section is folded.
    EXPECT_EQ(section->minimumHeight(), 280);
    toggle->click();
    EXPECT_EQ(section->minimumHeight(), 24);
    toggle->click();
    EXPECT_EQ(section->minimumHeight(), 280);
    auto *comments = dock->findChild<CIconToolButtonEx *>("toolButtonComment");
    comments->click();
    EXPECT_FALSE(dock->findChild<QWidget *>("textContent")->isVisible());
}

// A picture file whose annotation is no JSON: it shows empty, and a notice names the picture whose
// annotation could not be read instead of passing it off as a picture without one.
TEST_F(NoteDockTest, AnAnnotationThatDoesNotParseShowsEmptyWithANotice)
{
    const keldratest::EnglishCatalogue english;
    keldratest::AcousticPicture fixture = keldratest::samplePicture({});
    // The text stops in the middle of a list, after a category has begun, so a reader that kept
    // partial results would show something.
    const std::string cut = u8R"({"Version":0,"Fields":[{"Key":"Zone","CheckType":"single","Values":["Hall A",)";
    fixture.extend->annotation = keldratest::AcousticPicture::Annotation{2, keldratest::Bytes(cut.begin(), cut.end())};
    const keldratest::BuiltPicture built = keldratest::AcousticPictureBuilder(fixture).build();
    QFile file(root.filePath("unreadable-annotation.jpeg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(built.bytes.data()), qint64(built.bytes.size()));
    file.close();
    auto *picture = new AudioPicture;
    // The picture itself still loads; only its annotation cannot be read.
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(file.fileName(), picture));
    manager.resetPictures({picture});

    dock->updatePictureNote(picture);
    // Empty here looks the same as a picture without an annotation, which is why the notice is
    // required as well.
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    ASSERT_NE(dock->notice(), nullptr);
    EXPECT_TRUE(dock->notice()->isVisible());
    EXPECT_EQ(dock->notice()->msgText(),
              QStringLiteral("The annotation of unreadable-annotation cannot be read; it is shown empty."));
}
