/*
 * Drives dialogs, a line edit and a notice with simulated clicks, keys and mouse events, then
 * checks the results, signals and visibility that follow. Modal dialogs are answered by a callback
 * installed through a static setter of CDialog, so exec() and ShowMessageError return without a
 * user. The notice tests run in real time: they wait for its timer and poll the event loop with a
 * timeout.
 */
#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "support/QtPrinters.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Installs a modal answer for the life of one test.
struct ModalAnswer
{
    // The callback slot is shared, so two of these must not overlap: the second replaces the
    // first, and its end clears the slot for both.
    explicit ModalAnswer(Zorvik::CDialog::ModalAnswer answer) { Zorvik::CDialog::setModalAnswer(std::move(answer)); }
    // The callbacks capture locals by reference, so one left installed would reach into a finished
    // test.
    ~ModalAnswer() { Zorvik::CDialog::setModalAnswer(nullptr); }
};

} // namespace

TEST(ZorvikDialogs, ConfirmAcceptsAndCancelRejects)
{
    struct Row { const char *button; int expected; };
    for (const Row row : {Row{"m_pConfirmBtn", QDialog::Accepted}, Row{"m_pCancelBtn", QDialog::Rejected},
                          Row{"m_pCloseBtn", QDialog::Rejected}}) {
        Zorvik::CBaseDialogWithBottom dialog;
        QSignalSpy ok(&dialog, &Zorvik::CBaseDialogWithBottom::SignalOk);
        ModalAnswer answer([&](QDialog *shown) {
            EXPECT_TRUE(shown->isVisible());
            QTest::mouseClick(shown->findChild<QPushButton *>(row.button), Qt::LeftButton);
            // mouseClick delivers press and release before it returns, so result() already holds
            // what the clicked button set.
            return shown->result();
        });
        EXPECT_EQ(dialog.exec(), row.expected) << row.button;
        EXPECT_EQ(ok.count(), row.expected == QDialog::Accepted ? 1 : 0);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ZorvikDialogs, MessageErrorShowsTheTextUnderTheErrorTitle)
{
    // The fifth entry differs from its neighbours, so the title check below proves which caption
    // an error box takes.
    Zorvik::CModalTipDialog::setConstStrings(
        {"Confirm", "UndoMerge", "Close", "Succeeded", "ErrorAWHJRPNI", "Caution", "Information"});
    QString shownText, shownTitle;
    ModalAnswer answer([&](QDialog *shown) {
        auto *tip = qobject_cast<Zorvik::CModalTipDialog *>(shown);
        shownText = tip->text();
        shownTitle = tip->title();
        return int(QDialog::Accepted);
    });
    Zorvik::CModalTipDialog::ShowMessageError("Loading failed", Zorvik::ModalTipSmall, nullptr);
    EXPECT_EQ(shownText, QString("Loading failed"));
    EXPECT_EQ(shownTitle, QString("ErrorAWHJRPNI"));
    // The captions are static and would otherwise carry over into later tests.
    Zorvik::CModalTipDialog::setConstStrings({});
}

TEST(ZorvikLineEdit, ReportsEditingFinishedAndFocusOutWithTheText)
{
    QWidget window;
    auto *edit = new Zorvik::CFixedContentLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    edit->SetLabelText("kPa", Zorvik::CFancyLineEdit::Right);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(edit, &Zorvik::CLineEdit::SignalEditingFinished);
    QSignalSpy focusOut(edit, &Zorvik::CLineEdit::SignalFousOut);
    edit->setFocus();
    QTest::keyClicks(edit, "7.5");
    QTest::keyClick(edit, Qt::Key_Return);
    other->setFocus();
    // Return, and again on focus loss.
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(0).at(0).toString(), QString("7.5"));
    EXPECT_EQ(finished.at(1).at(0).toString(), QString("7.5"));
    ASSERT_EQ(focusOut.count(), 1);
    EXPECT_EQ(focusOut.at(0).at(0).toString(), QString("7.5"));
    EXPECT_EQ(edit->labelText(), QString("kPa"));
    // The label stands on the right, so the text needs a margin there to keep clear of it.
    EXPECT_GT(edit->textMargins().right(), 0);
}

// A notice stays long enough to be read at about 1000 characters a minute (but at least 5 s and
// at most 15 s), and while the mouse rests on it.
TEST(ZorvikNotice, StaysLongEnoughToReadAndWhileTheMouseIsOnIt)
{
    QWidget window;
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Zorvik::CNomalMessage notice(&window);
    // At 60 ms a character, 10 give 600 ms, raised to 5000; 150 give 9000; 1000 give 60000, cut to
    // 15000, where both bounds meet.
    for (const int characters : {10, 150, 1000}) {
        notice.setMsgText(QString(characters, QLatin1Char('a')));
        EXPECT_GE(notice.shownMilliseconds(), std::max(5000, std::min(15000, characters * 60))) << characters;
        EXPECT_LE(notice.shownMilliseconds(), 15000) << characters;
    }

    notice.showOver(&window, 1, QStringLiteral("Pictures saved: 7."));
    ASSERT_TRUE(notice.isVisible());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&notice, &enter);
    // Waits 300 ms past the full time, so a notice that ignored the mouse would be gone by now.
    QTest::qWait(notice.shownMilliseconds() + 300);
    EXPECT_TRUE(notice.isVisible()) << "the mouse is on it";

    QElapsedTimer sinceLeft;
    // The clock starts before the leave event is sent, so the measured time cannot come out
    // shorter than the notice's own wait.
    sinceLeft.start();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&notice, &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notice.isVisible(); }, 60000));
    // A coarse timer (Qt's default) may fire up to 5 % early.
    EXPECT_GE(sinceLeft.elapsed(), notice.shownMilliseconds() * 95 / 100);
}

// A notice is a tool tip over every window: a modal dialog opened after it would lie under it.
TEST(ZorvikNotice, StepsAsideWhileAModalDialogBlocksItsWindowAndComesBackAfter)
{
    for (const QStringList &details : {QStringList(), QStringList{QStringLiteral("a.jpeg: unreadable")}}) {
        QWidget window;
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Zorvik::CNomalMessage notice(&window);
        notice.showOver(&window, 0, QStringLiteral("Pictures imported: 2."), details);
        ASSERT_TRUE(notice.isVisible());

        QDialog dialog(&window);
        dialog.setModal(true);
        // show() returns at once, unlike exec(), so the test can go on to watch the notice while
        // the dialog blocks the window.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notice.isVisible(); }, 5000))
            << "the notice lies over the dialog; details: " << details.size();
        dialog.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isVisible(); }, 5000))
            << "the notice did not come back; details: " << details.size();
        EXPECT_EQ(notice.details(), details);
    }
}
