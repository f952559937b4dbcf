#include "FolderReceiver.h"
#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/AudioEnergySlider.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AudioPseudoColorBarWidget.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/SavedPictureFolder.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/WorkspaceControls.h"

#include "dovran/base/settings/LocationsSetting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Orlune;

TEST(AudioMainWindow, SwitchesBetweenTheEmptyAndThePictureStateAndFansOutTheCurrentPicture)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.resize(1139, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.stackedWidget->currentIndex(), 1);
    EXPECT_EQ(window.listViewStackedWidget->currentIndex(), 1);
    EXPECT_EQ(window.listViewStackedWidget->width(), 230);
    // The hidden picture page and the list's buttons are not built before an import has ended.
    EXPECT_EQ(window.splitter, nullptr);
    EXPECT_TRUE(window.picInfoPageWidget->findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(window.saveButton, nullptr);
    window.onPicImportOver(false);
    EXPECT_EQ(window.stackedWidget->currentIndex(), 1);
    ASSERT_NE(window.splitter, nullptr);
    EXPECT_EQ(window.splitter->count(), 2);
    EXPECT_EQ(window.audioRangeSlider->height(), 40);
    EXPECT_EQ(window.audioPseudoColorBarWidget->width(), 46);

    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00"),
                                       samples.picture("two.jpeg", "2024:05:18 09:30:00")});
    EXPECT_EQ(window.stackedWidget->currentIndex(), 0);
    EXPECT_EQ(window.listViewStackedWidget->currentIndex(), 0);
    EXPECT_TRUE(window.topToolWidget->PseudoColorCombo->isVisible());
    AudioPicture *current = samples.manager().picture(samples.manager().currentPictureId());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name(), "two");
    // The range slider and the colour bar show the current picture.
    const QString top = QString::number(window.audioRangeSlider->horizontalSlider->maximum() / 100.0, 'f', 1);
    EXPECT_EQ(window.audioRangeSlider->maxValueLabel->text(), top + "dB");
    EXPECT_EQ(window.audioPseudoColorBarWidget->maxValueLabel->text(), top + "dB");
    EXPECT_FALSE(window.audioPseudoColorBarWidget->pseudoColorLabel->pixmap(Qt::ReturnByValue).isNull());

    // Deleting the pictures returns the window to its empty state.
    for (const auto &entry : samples.manager().pictures())
        samples.manager().deletePicture(entry.first);
    EXPECT_EQ(window.stackedWidget->currentIndex(), 1);
    EXPECT_EQ(window.listViewStackedWidget->currentIndex(), 1);
    EXPECT_FALSE(window.topToolWidget->PseudoColorCombo->isVisible());
}

// The picture and the charts share the page 70 : 30 at any window size, so the centre picture grows
// with the window (it once stayed at its first size while the charts took every gained pixel); the
// picture is drawn as large as its area allows, with its aspect ratio.
TEST(AudioMainWindow, PictureGrowsWithTheWindowAndKeepsTheSevenToThreeSplit)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.resize(1280, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
    const auto share = [&] {
        const QList<int> sizes = window.splitter->sizes();
        return double(sizes.at(0)) / double(sizes.at(0) + sizes.at(1));
    };
    const auto pictureWidth = [&] {
        // The painted picture: the widest row of pixels that differ from the empty widget's.
        const QImage shot = window.centerPicWidget->grab().toImage();
        const QRgb empty = shot.pixel(0, 0);
        const int y = shot.height() / 2;
        int left = shot.width(), right = -1;
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != empty) {
                left = std::min(left, x);
                right = x;
            }
        return right - left + 1;
    };
    QApplication::processEvents();
    EXPECT_NEAR(share(), 0.7, 0.03);
    const QSize smallArea = window.centerPicWidget->size();
    const int smallPicture = pictureWidth();

    window.resize(1920, 1040);
    QTest::qWait(50);
    EXPECT_NEAR(share(), 0.7, 0.03);
    const QSize largeArea = window.centerPicWidget->size();
    EXPECT_GT(largeArea.height(), smallArea.height() + 150);
    EXPECT_GT(pictureWidth(), smallPicture + 150);
}

// The picture page is built with the first import, after the rest of the window; Tab still goes
// from the file list's buttons into the page, and from the page on to the empty views and the fold
// button, as when the page was built with the window.
TEST(AudioMainWindow, APicturePageBuiltOnTheFirstImportKeepsItsPlaceInTheTabOrder)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
    // The focusable widgets in tab order by name, a run of the page's own as one "page".
    QStringList order;
    for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        const bool inPage = window.picInfoPageWidget->isAncestorOf(w);
        if (!(inPage && !order.isEmpty() && order.last() == "page"))
            order << (inPage ? QStringLiteral("page") : w->objectName());
    }
    const int page = order.indexOf("page");
    ASSERT_GT(page, 0) << order.join(' ').toStdString();
    EXPECT_EQ(order.mid(page - 1, 5).join(' ').toStdString(),
              "exportReportButtonDrop page NewAddBtn NewAddBtn m_pShowHideBtn");
}

TEST(AudioMainWindow, ShowHideButtonFoldsTheFileListColumn)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.showHideButton, Qt::LeftButton);
    EXPECT_FALSE(window.listViewStackedWidget->isVisible());
    EXPECT_TRUE(window.showHideButton->isChecked());
    QTest::mouseClick(window.showHideButton, Qt::LeftButton);
    EXPECT_TRUE(window.listViewStackedWidget->isVisible());
    EXPECT_FALSE(window.showHideButton->isChecked());
    EXPECT_EQ(window.showHideButton->y(), (window.stackedWidget->height() - window.showHideButton->height()) / 2);
}

TEST(AudioMainWindow, SavesInPlaceWithASuccessDialogAndReportsAFailedSave)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString path = samples.picture("one.jpeg", "2024:05:17 09:30:00");
    window.topToolWidget->importPaths({path});
    const QString id = samples.manager().currentPictureId();
    samples.manager().setPellucidity(id, 37);

    QString shownText;
    QString customText;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownText = dialog->text();
        QPushButton *custom = dialog->GetNewCustomBtn(0);
        ASSERT_NE(custom, nullptr);
        customText = custom->text();
        EXPECT_FALSE(dialog->GetCancelBtn()->isVisible());
        dialog->GetConfirmBtn()->click();
    });
    QTest::mouseClick(window.saveButton, Qt::LeftButton);
    EXPECT_EQ(shownText, "The picture has been saved.");
    EXPECT_EQ(customText, "Open folder");
    auto reloaded = std::make_unique<AudioPicture>();
    EXPECT_TRUE(AudioPubicFunc::loadPictureFile(path, reloaded.get()));

    // A picture whose folder has gone cannot be saved: a failure message, no dialog.
    samples.manager().picture(id)->setFilePath(samples.folder() + "/gone/one.jpeg");
    window.onSavePicture(id);
    ASSERT_NE(window.messageBar(), nullptr);
    const QString shown = window.messageBar()->msgText();
    EXPECT_TRUE(shown.startsWith(AudioMainWindow::tr("SaveFailed") + ' ')) << shown.toStdString();
    EXPECT_TRUE(shown.contains("gone/one.jpeg cannot be written: "))
        << "the saver's reason: " << shown.toStdString();
    EXPECT_EQ(window.messageBar()->state(), 1);
}

namespace {

// Answers every tip dialog that opens while it lives by its confirm button, noting its text.
// The click is queued, so that this timer never waits inside a dialog that the click opens.
class TipDialogAnswerer
{
public:
    TipDialogAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_answered)
                return;
            m_answered = dialog;
            texts << dialog->text();
            QMetaObject::invokeMethod(dialog->GetConfirmBtn(), "click", Qt::QueuedConnection);
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

} // namespace

TEST(AudioMainWindow, SaveAsAddsThePictureSuffixToANameWithoutOne)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
    LocationsSetting().setAudioSaveAsPath(samples.folder());

    TipDialogAnswerer answerer;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile("copy without suffix");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.onSaveAsPicture();
    EXPECT_TRUE(QFile::exists(samples.folder() + "/copy without suffix.jpeg"));
    EXPECT_FALSE(QFile::exists(samples.folder() + "/copy without suffix"));
    EXPECT_EQ(answerer.texts, QStringList{AudioMainWindow::tr("SaveSuccess")});
}

TEST(SavedPictureFolder, SaysSoWhenNoFileManagerOpensTheFolder)
{
    WorkspaceSamples samples;
    QWidget parent;
    const QString path = samples.picture("one.jpeg", "2024:05:17 09:30:00");

    // The offscreen platform, like a desktop without a file manager, opens no folder.
    {
        TipDialogAnswerer answerer;
        SavedPictureFolder::open(&parent, path);
        EXPECT_EQ(answerer.texts, QStringList{SavedPictureFolder::tr("NoFileManagerOpensTheFolder").arg(samples.folder())});
    }
    // Where one is registered, it gets the folder and nothing is said.
    FolderReceiver receiver;
    QDesktopServices::setUrlHandler("file", &receiver, "openFolder");
    {
        TipDialogAnswerer answerer;
        SavedPictureFolder::open(&parent, path);
        EXPECT_EQ(answerer.texts, QStringList());
    }
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(receiver.opened, QList<QUrl>{QUrl::fromLocalFile(samples.folder())});
}

