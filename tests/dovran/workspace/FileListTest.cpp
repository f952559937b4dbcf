/*
 * Drives the picture list with mouse and key events and checks it in three places at once: the
 * rows of the sorting proxy, the picture manager reached through the samples, and pixels grabbed
 * from the viewport. Pictures enter through the tool widget's importPaths and reach the view
 * without being handed to it, so the manager is the state that both sides share. Deletions that
 * raise a question need a ModalScript set up before the click, because the click does not return
 * until the question is answered. The last two tests run the sorting proxy and the delegate alone,
 * without a window.
 */
#include "WorkspaceSamples.h"
#include "support/ModalScript.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioFileListViewDelegate.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/TopToolWidget.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Goes through the proxy rather than the source model, so the result carries the sort order on
// screen and one comparison checks both content and order.
QStringList shownNames(const AudioFileListView &view)
{
    QStringList names;
    for (int row = 0; row < view.proxy()->rowCount(); ++row)
        names << view.proxy()->index(row, 0).data(PictureNameRole).toString();
    return names;
}

// Members are destroyed in reverse order of declaration, so the samples, which give access to the
// manager, outlive the tools and the view.
struct ListFixture : ::testing::Test
{
    WorkspaceSamples samples;
    TopToolWidget tools;
    AudioFileListView view;
    // Holds the files in the order they were written, not as listed: paths.at(1) is a_new, which
    // the list shows first.
    QStringList paths;

    void SetUp() override
    {
        // The call is static, so the answer to the delete question outlives a single view. Without
        // the reset, a confirmation in one test would silence the question in the next.
        AudioFileListView::resetDeleteQuestion();
        // Two pictures share a time, so that their names must settle the order. The trailing 0
        // gives a_new the mode shown as "PD"; b_mid takes the default and shows "LD".
        paths = QStringList{samples.picture("b_mid.jpeg", "2024:05:17 09:30:00"),
                 samples.picture("a_new.jpeg", "2024:06:01 08:00:00", 0),
                 samples.picture("c_old.jpeg", "2023:01:01 00:00:00"),
                 samples.picture("Z_mid.jpeg", "2024:05:17 09:30:00")};
        // Four cards of 134 pixels take 536 of the 700 pixels in height before any spacing. The
        // clicks and grabs rely on the cards being in view.
        view.resize(230, 700);
        view.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test clicks into a view
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

} // namespace

TEST_F(ListFixture, ListsNewestFirstWithNamesByBytesAndMakesTheNewestCurrent)
{
    // Attached before the import, so that the signal raised by the import itself is caught.
    QSignalSpy current(&view, &AudioFileListView::signalCurrentPicChanged);
    tools.importPaths(paths);
    // "b_mid" and "Z_mid" share a time: descending bytes put 'b' (0x62) before 'Z' (0x5a).
    EXPECT_EQ(shownNames(view), QStringList({"a_new", "b_mid", "Z_mid", "c_old"}));
    // Four pictures arrive but the current one is announced once. The ASSERT also guards the next
    // line, which reads the first recorded signal.
    ASSERT_EQ(current.count(), 1);
    const QString newest = current.at(0).at(0).toString();
    EXPECT_EQ(samples.manager().currentPictureId(), newest);
    EXPECT_EQ(samples.manager().picture(newest)->name(), "a_new");
    const QModelIndex first = view.proxy()->index(0, 0);
    EXPECT_EQ(first.data(DetectModeTextRole).toString(), "PD");
    EXPECT_EQ(view.proxy()->index(1, 0).data(DetectModeTextRole).toString(), "LD");
    EXPECT_EQ(first.data(PicturePathRole).toString(), paths.at(1));

    // The current card is filled.
    const QRect card = view.visualRect(first);
    const QImage shot = view.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(card.left() + 3, card.top() + 120), QColor("#0c3266"));
}

TEST_F(ListFixture, ClickMakesACardCurrentAndTheCrossDeletesAfterAConfirmedQuestion)
{
    tools.importPaths(paths);
    // Attached after the import, so it counts the click and not the newest picture becoming
    // current.
    QSignalSpy current(&view, &AudioFileListView::signalCurrentPicChanged);
    const QModelIndex second = view.proxy()->index(1, 0);
    const QString secondId = second.data(PictureIdRole).toString();
    // The point (50, 60) lies left of the delete area, which starts at x 145, so this click
    // selects the card and asks nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(second).topLeft() + QPoint(50, 60));
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toString(), secondId);
    EXPECT_EQ(samples.manager().currentPictureId(), secondId);

    // The right button on the cross is an ordinary release; a left release asks, and declining
    // keeps the picture and leaves the question to be asked again.
    const QPoint cross = view.visualRect(second).topLeft() + QPoint(157, 20);
    QSignalSpy deletes(&view, &AudioFileListView::signalDelete);
    // In card coordinates the offset (157, 20) falls inside the delete area, which includes (145,
    // 9) and (169, 33).
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, cross);
    EXPECT_EQ(deletes.count(), 0);
    // Works out the position from the index at the moment of the click, because a removal moves
    // the cards below it.
    const auto clickCross = [&](const QModelIndex &card) {
        // The pause keeps the clicks from pairing into a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(card).topLeft() + QPoint(157, 20));
    };
    {
        // The reject is queued, so it runs from the event loop instead of from within the script's
        // own call.
        ModalScript declines({[](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
        clickCross(second);
        EXPECT_EQ(declines.stepsRun(), 1u);
    }
    // The signal stands for the click on the cross and not for a removal: it has been raised
    // although all four cards are still there.
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_EQ(shownNames(view).size(), 4);
    {
        ModalScript confirms({[](QWidget *modal) { QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection); }});
        const QModelIndex again = view.proxy()->index(1, 0);
        ASSERT_EQ(again.data(PictureIdRole).toString(), secondId);
        // Makes the card current before it is deleted, so that its removal has to pass the role
        // on. Clearing the spy afterwards leaves just that one signal to count.
        view.setCurrentIndex(again);
        current.clear();
        clickCross(again);
        EXPECT_EQ(confirms.stepsRun(), 1u) << "a declined question is asked again";
    }
    EXPECT_EQ(shownNames(view), QStringList({"a_new", "Z_mid", "c_old"}));
    EXPECT_EQ(samples.manager().picture(secondId), nullptr);
    // The role goes to a_new, the card above, and not to Z_mid, which has moved up into the freed
    // row 1.
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(samples.manager().picture(current.at(0).at(0).toString())->name(), "a_new");
    // Once confirmed, a removal without unsaved edits asks nothing.
    ModalScript none({[](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
    // Row 2 is c_old now that three cards are left. The script stands by, so an unexpected
    // question would be counted and answered instead of blocking the test.
    clickCross(view.proxy()->index(2, 0));
    EXPECT_EQ(shownNames(view), QStringList({"a_new", "Z_mid"}));
    EXPECT_EQ(none.stepsRun(), 0u);
}

// An edit marks its card until a save writes it, and removing such a card always asks.
TEST_F(ListFixture, UnsavedEditsAreMarkedAndAskedAboutAtEveryRemoval)
{
    tools.importPaths(paths);
    const QModelIndex second = view.proxy()->index(1, 0);
    const QString id = second.data(PictureIdRole).toString();
    AudioPicture *picture = samples.manager().picture(id);
    // The mark's rectangle is given in card coordinates, so its centre is moved by the card's
    // corner to become a viewport position.
    const QPoint mark = view.visualRect(second).topLeft() + AudioFileListViewDelegate::unsavedMarkRect().center();
    // Takes a new shot at every call, which lets qWaitFor poll it until the painted state changes.
    const auto marked = [&] {
        return view.viewport()->grab().toImage().pixelColor(mark) == AudioFileListViewDelegate::unsavedMarkColour();
    };
    EXPECT_FALSE(picture->hasUnsavedEdits());
    EXPECT_FALSE(marked()) << "a freshly loaded picture has nothing unsaved";

    picture->setDistance(picture->distance() + 2.5f);
    view.viewport()->update();
    EXPECT_TRUE(picture->hasUnsavedEdits());
    EXPECT_TRUE(QTest::qWaitFor(marked, 60000));
    EXPECT_EQ(samples.manager().unsavedPictureIds(), QStringList{id});

    QString reason;
    // Saving over the picture's own file settles the edit: the flag, the mark on the card and the
    // entry in the manager's list all have to go.
    ASSERT_TRUE(samples.manager().savePicture(id, picture->filePath(), &reason)) << qPrintable(reason);
    view.viewport()->update();
    EXPECT_FALSE(picture->hasUnsavedEdits());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !marked(); }, 60000));
    EXPECT_TRUE(samples.manager().unsavedPictureIds().isEmpty());

    // The plain question is settled by a confirmed removal; unsaved edits are asked about anyway.
    {
        ModalScript confirms({[](QWidget *modal) { QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection); }});
        // Row 3 is c_old, which has no edits, so this raises the plain question. Confirming it
        // switches that question off, which leaves unsaved edits as the sole reason to ask in the
        // next step.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.proxy()->index(3, 0)).topLeft() + QPoint(157, 20));
        ASSERT_EQ(confirms.stepsRun(), 1u);
    }
    ASSERT_EQ(shownNames(view).size(), 3);
    // The id stays valid across the removal of another card, so the picture is looked up by it
    // again before it is edited.
    picture = samples.manager().picture(id);
    // One added space has no meaning in JSON, yet it counts as an unsaved edit.
    picture->setAnnotationTemplateJson(picture->annotationTemplateJson() + QStringLiteral(" "));
    {
        ModalScript declines({[](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
        // The pause again keeps this click from joining the previous one as a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(view.proxy()->index(1, 0)).topLeft() + QPoint(157, 20));
        EXPECT_EQ(declines.stepsRun(), 1u) << "unsaved edits are asked about every time";
    }
    EXPECT_NE(samples.manager().picture(id), nullptr);
}

// The pointer over a card outlines it and shows its delete cross; the other cards show neither.
TEST_F(ListFixture, HoverShowsTheOutlineAndTheDeleteCrossOfTheCardUnderThePointer)
{
    tools.importPaths(paths);
    const QRect second = view.visualRect(view.proxy()->index(1, 0));
    const QRect third = view.visualRect(view.proxy()->index(2, 0));
    const QRect cross = AudioFileListViewDelegate::deleteRect().translated(second.topLeft());
    // With cards of 176 by 134 pixels, (88, 133) is the middle of the lowest pixel row, where the
    // outline runs.
    const QPoint outline = second.topLeft() + QPoint(88, 133);
    // Reference shot without the pointer on the cards. The checks compare against it, so they need
    // no fixed colours.
    const QImage before = view.viewport()->grab().toImage();

    const auto crossShown = [&] {
        return view.viewport()->grab().toImage().pixelColor(cross.center()) != before.pixelColor(cross.center());
    };
    QTest::mouseMove(view.viewport(), second.topLeft() + QPoint(60, 60));
    ASSERT_TRUE(QTest::qWaitFor(crossShown, 60000));
    const QImage hovered = view.viewport()->grab().toImage();
    EXPECT_NE(hovered.pixelColor(outline), before.pixelColor(outline)) << "the outline of the hovered card";
    const QPoint otherCross = AudioFileListViewDelegate::deleteRect().translated(third.topLeft()).center();
    EXPECT_EQ(hovered.pixelColor(otherCross), before.pixelColor(otherCross)) << "no cross on the other cards";

    // Moves on to the neighbouring card instead of leaving the view, so the hover has to pass from
    // one card to the other. crossShown keeps watching the second card.
    QTest::mouseMove(view.viewport(), third.topLeft() + QPoint(60, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !crossShown(); }, 60000));
}

// Up and Down move the current picture like in any list; a press on a cross does not make its card
// current before it goes.
TEST_F(ListFixture, ArrowKeysMoveTheCurrentPicture)
{
    tools.importPaths(paths);
    QSignalSpy current(&view, &AudioFileListView::signalCurrentPicChanged);
    view.setFocus();
    // The import made row 0 current, so the first Down leads to row 1, b_mid.
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "b_mid");
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "Z_mid");
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "b_mid");
    EXPECT_EQ(current.count(), 3);

    current.clear();
    const QRect last = view.visualRect(view.proxy()->index(3, 0));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, last.topLeft() + QPoint(157, 20));
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "b_mid");
    // Releasing at (60, 60), off the cross, ends the press without a question, which no script is
    // here to answer.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, last.topLeft() + QPoint(60, 60));
}

// A picture whose file vanished from disk keeps its card, marked as missing, and its unsaved edits
// until the person removes it; the last card empties the window.
TEST_F(ListFixture, VanishedFileKeepsItsCardMarkedAndItsEditsUntilRemoved)
{
    tools.importPaths({paths.at(0)});
    const QString id = samples.manager().currentPictureId();
    // The value 37 is the edit followed through the whole test: after the file is gone, in the
    // copy saved elsewhere and after reading that copy back.
    samples.manager().setPellucidity(id, 37);
    QSignalSpy clear(&view, &AudioFileListView::signalListViewClear);
    const QRect thumbnail =
        AudioFileListViewDelegate::thumbnailRect().translated(view.visualRect(view.proxy()->index(0, 0)).topLeft());
    // Counts the thumbnail's pixels that match the mark's colour exactly, so blended edge pixels
    // are left out.
    auto markColours = [&] {
        const QImage shot = view.viewport()->grab().toImage();
        int count = 0;
        for (int y = thumbnail.top(); y <= thumbnail.bottom(); ++y)
            for (int x = thumbnail.left(); x <= thumbnail.right(); ++x)
                count += shot.pixelColor(x, y) == QColor("#ffb74d") ? 1 : 0;
        return count;
    };
    // Zero at the start shows that the picture itself does not contain the colour, so a later
    // count comes from the mark.
    EXPECT_EQ(markColours(), 0);
    ASSERT_TRUE(QFile::remove(paths.at(0)));
    view.viewport()->update();
    QTest::qWait(100);
    EXPECT_EQ(view.proxy()->rowCount(), 1);
    ASSERT_NE(samples.manager().picture(id), nullptr);
    EXPECT_EQ(int(samples.manager().picture(id)->curImgCfg().opacity), 37);
    EXPECT_GT(markColours(), 20) << "the card says that its file is missing";
    // The picture kept what a save copies from its file: its edits can be saved elsewhere.
    const QString elsewhere = samples.folder() + "/saved elsewhere.jpeg";
    QString reason;
    ASSERT_TRUE(samples.manager().savePicture(id, elsewhere, &reason)) << reason.toStdString();
    AudioPicture saved;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(elsewhere, &saved));
    EXPECT_EQ(int(saved.fileDisplayConfig().opacity), 37);
    EXPECT_EQ(clear.count(), 0);

    // Deleting through the manager is enough: the row goes and the view raises its clear signal
    // once, which the loss of the file did not do.
    samples.manager().deletePicture(id);
    EXPECT_EQ(view.proxy()->rowCount(), 0);
    EXPECT_EQ(clear.count(), 1);
}

TEST(AudioPicturesSortProxyModel, OrdersByTimeThenByNameBytes)
{
    AudioFileListViewModel model;
    const QDateTime t1 = QDateTime::fromTime_t(1000);
    const QDateTime t2 = QDateTime::fromTime_t(2000);
    struct Row { QString name; QDateTime time; };
    // In bytes "a" (0x61) is below "z" and "é", so its first place in the result can come only
    // from its later time.
    for (const Row &row : {Row{"é", t1}, Row{"z", t1}, Row{"a", t2}, Row{"Z", t1}}) {
        auto *item = new QStandardItem();
        item->setData(row.name, PictureNameRole);
        item->setData(row.time, CaptureTimeRole);
        model.appendRow(item);
    }
    AudioPicturesSortProxyModel proxy;
    proxy.setSourceModel(&model);
    // Descending applies to both keys: the time 2000 comes before 1000, and within 1000 the higher
    // bytes come first.
    proxy.sort(0, Qt::DescendingOrder);
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names << proxy.index(row, 0).data(PictureNameRole).toString();
    // UTF-8 bytes: "é" (0xc3 0xa9) above "z" (0x7a) above "Z" (0x5a).
    EXPECT_EQ(names, QStringList({"a", "é", "z", "Z"}));
}

TEST(AudioFileListViewDelegate, HitTestsIncludeTheEdges)
{
    const QRect cross = AudioFileListViewDelegate::deleteRect();
    // The area spans x 145 to 169 with both ends included, 25 pixels; 144 and 170 are the first
    // columns outside.
    EXPECT_TRUE(AudioFileListViewDelegate::hits(cross, QPoint(145, 9)));
    EXPECT_TRUE(AudioFileListViewDelegate::hits(cross, QPoint(169, 33)));
    EXPECT_FALSE(AudioFileListViewDelegate::hits(cross, QPoint(170, 20)));
    EXPECT_FALSE(AudioFileListViewDelegate::hits(cross, QPoint(144, 20)));
    AudioFileListViewDelegate delegate;
    EXPECT_EQ(delegate.sizeHint({}, {}), QSize(176, 134));
    // A null editor keeps the view from opening an in-place editor on a card.
    EXPECT_EQ(delegate.createEditor(nullptr, {}, {}), nullptr);
}
