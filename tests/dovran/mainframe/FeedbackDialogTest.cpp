/*
 * Builds a feedback dialog under different translators and checks its texts, its geometry, which
 * buttons show and how it closes. The tests that check texts put their translator in place before
 * they construct the dialog, since they read the texts straight afterwards. Labels are found by
 * object name, and a name the form no longer has would give a null pointer that is dereferenced at
 * once.
 */
#include "support/EnglishCatalogue.h"
#include "support/ShellTestSupport.h"

#include "dovran/mainframe/FeedbackDialog.h"
#include "support/TestWorld.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTranslator>
#include <algorithm>

using Orlune::FeedbackDialog;

namespace {

class Feedback : public shelltest::ShellTest
{
};

} // namespace

TEST_F(Feedback, GreetsAndShowsTheCodeWithOnlyACloseButton)
{
    // Declared before the dialog, so it is destroyed after it; the assertion stops the test early
    // because the English texts below depend on the catalogue.
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    QWidget window;
    FeedbackDialog dialog(&window);
    EXPECT_EQ(dialog.size(), QSize(480, 420)) << "fixed, whatever the form's own size";
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.title(), QString("Feedback"));
    EXPECT_EQ(dialog.GetCancelBtn()->text(), QString("Close"));
    EXPECT_EQ(dialog.findChild<QLabel *>("label")->text(), QString("Dear user,"));
    EXPECT_EQ(dialog.findChild<QLabel *>("label_3")->text(),
              QString("We are sorry for the trouble. Tell us what happened and we will answer as soon as we can."));
    EXPECT_TRUE(dialog.findChild<QLabel *>("label_3")->wordWrap());
    EXPECT_EQ(dialog.findChild<QLabel *>("label_2")->text(), QString("Scan the code to reach our feedback channel."))
        << "the scan text replaces the form's channel text";
    // A label without a pixmap returns a null one of size 0x0, so the size check also proves that
    // an image was set.
    const QPixmap code = dialog.findChild<QLabel *>("qrcLabel")->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(code.size(), QSize(100, 100));

    QWidget *form = dialog.GetSetUpUiWidget();
    EXPECT_EQ(form->maximumHeight(), 350);
    EXPECT_EQ(form->layout()->contentsMargins(), QMargins(78, 18, 78, 40));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // isVisible() is false for any child of an unshown window, so this check means something only
    // after show().
    EXPECT_FALSE(dialog.GetConfirmBtn()->isVisible());
    EXPECT_TRUE(dialog.GetCancelBtn()->isVisible());
    EXPECT_TRUE(dialog.GetCloseBtn()->isVisible());
}

// As an English user sees it: the catalogue's texts, never an id (the screenshot is the English one).
TEST_F(Feedback, ReadsInEnglishWithTheCatalogue)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    FeedbackDialog dialog;
    EXPECT_EQ(dialog.title(), QString("Feedback"));
    // A text missing from the catalogue comes back as its source id, which is what this would
    // catch.
    EXPECT_NE(dialog.findChild<QLabel *>("label")->text(), QString("DearUserstbxzVCnShbAVtNDf"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    shelltest::screenshot(&dialog, "FeedbackDialog");
}

TEST_F(Feedback, TextsComeFromTheFormAndTheClassContexts)
{
    // The expected strings have the form context|source, so they tell the class's own texts
    // (Orlune::FeedbackDialog) from those of the form (FeedbackDialog).
    shelltest::TableTranslator marking(shelltest::TableTranslator::Marked);
    shelltest::InstalledTranslator installed(&marking);
    FeedbackDialog dialog;
    EXPECT_EQ(dialog.title(), QString("Orlune::FeedbackDialog|FeedbackhiicnNpIpOiwscvV"));
    EXPECT_EQ(dialog.GetCancelBtn()->text(), QString("Orlune::FeedbackDialog|Close"));
    EXPECT_EQ(dialog.findChild<QLabel *>("label_2")->text(), QString("Orlune::FeedbackDialog|ScanleewlmQNam"));
    EXPECT_EQ(dialog.findChild<QLabel *>("label")->text(), QString("FeedbackDialog|DearUserstbxzVCnShbAVtNDf"));
    EXPECT_EQ(dialog.GetSetUpUiWidget()->windowTitle(), QString("FeedbackDialog")) << "not translated";
}

// The dialog is offered only to a Chinese interface: the program's Chinese translations cover it.
TEST_F(Feedback, ChineseTranslationsCoverEveryText)
{
    QTranslator chinese;
    ASSERT_TRUE(chinese.load("Editor_zh.qm", QString::fromStdString(keldratest::binaryDir()) + "/bin/translations"));
    shelltest::InstalledTranslator installed(&chinese);
    FeedbackDialog dialog;
    EXPECT_EQ(dialog.title(), QString::fromUtf8("用户反馈"));
    for (const char *name : {"label", "label_3", "label_2"}) {
        const QString text = dialog.findChild<QLabel *>(name)->text();
        // CJK ideographs start at U+4E00: 用 (U+7528) passes, while an untranslated ASCII id has no
        // such character and fails.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00; }))
            << name << ": " << text.toStdString();
    }
    dialog.show();
    shelltest::screenshot(&dialog, "FeedbackDialog_zh");
}

// The main window builds it on its stack, runs it and lets it go; both ways out change nothing.
TEST_F(Feedback, ClosingChangesNothing)
{
    for (const char *button : {"m_pCancelBtn", "m_pCloseBtn"}) {
        QWidget window;
        FeedbackDialog dialog(&window);
        // A modal run blocks until the dialog closes, so the click has to come from the callback.
        const int result = shelltest::runModal(&dialog, [&](QDialog *shown) {
            QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
        });
        EXPECT_EQ(result, int(QDialog::Rejected)) << button;
        // Needs settings that were empty at the start; the second pass would also see keys left by
        // the first.
        EXPECT_TRUE(QSettings().allKeys().isEmpty());
    }
}
