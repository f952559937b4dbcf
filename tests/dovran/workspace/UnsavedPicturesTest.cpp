#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/ModalScript.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/UnsavedPicturesQuestion.h"
#include "platform/zorvik/CModalTipDialog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Clicks the named button of the tip dialog, noting the dialog's text.
ModalScript::Step press(const char *buttonName, QString *text)
{
    return [buttonName, text](QWidget *modal) {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        *text = dialog->text();
        QAbstractButton *button = buttonName ? dialog->findChild<QPushButton *>(buttonName) : dialog->GetCancelBtn();
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    };
}

// The distance that the picture file holds, read by the loader as an import reads it.
float distanceInFile(const QString &path)
{
    AudioPicture fresh;
    return AudioPubicFunc::loadPictureFile(path, &fresh) ? fresh.distance() : -1.0f;
}

struct UnsavedFixture : ::testing::Test
{
    keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    QString path;
    AudioPicture *picture = nullptr;
    float storedDistance = 0;

    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        path = samples.picture("edited.jpeg", "2024:05:17 09:30:00");
        AudioPicture *loaded = new AudioPicture;
        ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, loaded));
        samples.manager().resetPictures({loaded});
        picture = loaded;
        storedDistance = picture->distance();
        picture->setDistance(storedDistance + 3.0f);
    }

    bool ask(const char *buttonName, QString *text)
    {
        ModalScript script({press(buttonName, text)});
        const bool allowed = UnsavedPicturesQuestion::allowClose(nullptr);
        EXPECT_EQ(script.stepsRun(), 1u);
        return allowed;
    }
};

} // namespace

TEST_F(UnsavedFixture, NothingUnsavedClosesWithoutAQuestion)
{
    QString reason;
    ASSERT_TRUE(samples.manager().savePicture(picture->id(), path, &reason)) << qPrintable(reason);
    ModalScript script({press(nullptr, &reason)});
    EXPECT_TRUE(UnsavedPicturesQuestion::allowClose(nullptr));
    EXPECT_EQ(script.stepsRun(), 0u);
}

TEST_F(UnsavedFixture, CancelKeepsTheWindowAndTheEdits)
{
    QString text;
    EXPECT_FALSE(ask(nullptr, &text));
    EXPECT_TRUE(text.contains("not been saved: 1")) << qPrintable(text);
    EXPECT_TRUE(picture->hasUnsavedEdits());
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance);
}

TEST_F(UnsavedFixture, DiscardClosesAndLeavesTheFileAsItWas)
{
    QString text;
    EXPECT_TRUE(ask(UnsavedPicturesQuestion::discardButtonName, &text));
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance);
}

TEST_F(UnsavedFixture, SaveWritesTheEditsIntoThePictureFileBeforeClosing)
{
    QString text;
    EXPECT_TRUE(ask(UnsavedPicturesQuestion::saveButtonName, &text));
    EXPECT_FALSE(picture->hasUnsavedEdits());
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance + 3.0f);
}

TEST_F(UnsavedFixture, AFailedSaveKeepsTheWindowOpen)
{
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path)) << "a folder where the file was: the save cannot replace it";
    QString text;
    ModalScript script({press(UnsavedPicturesQuestion::saveButtonName, &text),
                        [](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
    EXPECT_FALSE(UnsavedPicturesQuestion::allowClose(nullptr));
    EXPECT_EQ(script.stepsRun(), 2u) << "the failure is shown";
    EXPECT_TRUE(picture->hasUnsavedEdits());
}
