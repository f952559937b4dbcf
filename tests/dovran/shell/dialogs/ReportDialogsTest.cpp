/*
 * Checks a message dialog that sizes itself from its text and its check box flag, and a rename
 * dialog that filters typing and judges the name in accept. Child widgets are looked up by object
 * name, so a renamed child gives a null pointer here. Typed text goes through key events to meet
 * the field's filter, while setText puts a whole name in place for accept to judge.
 */
#include "dovran/shell/dialogs/CheckBoxDialogWithButton.h"
#include "dovran/shell/dialogs/RenameTemplateDialog.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using Orlune::CheckBoxDialogWithButton;
using Orlune::RenameTemplateDialog;

namespace {

// Sends one press per UTF-16 unit with the character as the event's text, which is what a line
// edit inserts. Delivery is synchronous, so the result can be read on return.
void typeText(QLineEdit *edit, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

QLineEdit *nameField(QWidget &dialog)
{
    return dialog.findChild<QLineEdit *>("notationNameLineEdit");
}

} // namespace

TEST(CheckBoxDialog, SizeFollowsTheTrimmedMessageLength)
{
    struct Row { int length; bool checkBox; QSize size; bool longField; };
    // The rows sit on both sides of the limits: 39 to 40 characters widens the dialog, and 299 to
    // 300 swaps the label for the scrolling text field.
    const Row rows[] = {
        {39, false, {400, 164}, false}, {39, true, {400, 200}, false},
        {40, false, {500, 204}, false}, {299, true, {520, 240}, false},
        {300, false, {580, 204}, true}, {300, true, {600, 240}, true},
    };
    for (const Row &row : rows) {
        CheckBoxDialogWithButton dialog;
        dialog.hasCheckBox = row.checkBox;
        // The padding adds six characters, so an untrimmed count would turn 39 into 45 and pick
        // the wrong size.
        dialog.setMessageText("   " + QString(row.length, 'm') + "  \n");
        EXPECT_EQ(dialog.size(), row.size) << row.length << " " << row.checkBox;
        // The dialog is never shown, so isVisible would be false for both fields; isVisibleTo
        // tells what would appear with it.
        EXPECT_EQ(dialog.findChild<QTextEdit *>("pixmapLongMsg")->isVisibleTo(&dialog), row.longField);
        EXPECT_EQ(dialog.findChild<QLabel *>("pixmapMsg")->isVisibleTo(&dialog), !row.longField);
    }
}

TEST(CheckBoxDialog, EveryKindHasAPictureAndTheCheckRowStartsHidden)
{
    CheckBoxDialogWithButton dialog;
    EXPECT_FALSE(dialog.checkboxWidget()->isVisibleTo(&dialog));
    auto *icon = dialog.findChild<QLabel *>("pixmapLabel");
    // The unknown kind comes before Question, so its picture cannot be one left over from
    // Question.
    dialog.setMessageType(7);
    const QImage question = icon->pixmap(Qt::ReturnByValue).toImage();
    dialog.setMessageType(CheckBoxDialogWithButton::Question);
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(), question) << "unknown kinds ask";
    for (int kind : {0, 1, 2, 4}) {
        dialog.setMessageType(kind);
        EXPECT_NE(icon->pixmap(Qt::ReturnByValue).toImage(), question) << kind;
        EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).toImage().pixelColor(20, 20).alpha() == 0) << kind << " drawn";
    }
}

TEST(RenameDialog, NamesStayWithin32CharactersAndSafeSigns)
{
    RenameTemplateDialog dialog(nullptr, "Valve", {"Report"});
    QLineEdit *edit = nameField(dialog);
    edit->clear();
    typeText(edit, QString(33, 'a'));
    EXPECT_EQ(edit->text(), QString(32, 'a'));
    edit->clear();
    typeText(edit, QString::fromUtf8(u8"a/b\\c:d*e 中文"));
    EXPECT_EQ(edit->text(), QString::fromUtf8(u8"abcde 中文"));

    // A name already over the limit is kept whole. Backspace to 39 is allowed although that still
    // exceeds 32, but typing back to 40 is refused.
    RenameTemplateDialog longName(nullptr, QString(40, 'x'), {});
    QLineEdit *longEdit = nameField(longName);
    EXPECT_EQ(longEdit->text().size(), 40);
    longEdit->end(false);
    QTest::keyClick(longEdit, Qt::Key_Backspace);
    EXPECT_EQ(longEdit->text().size(), 39);
    typeText(longEdit, "y");
    EXPECT_EQ(longEdit->text().size(), 39) << "a long name may only shrink";
}

TEST(RenameDialog, RefusesEmptyNamesAndOtherTemplatesNamesIgnoringCase)
{
    QStringList notices;
    Zorvik::CDialog::setModalAnswer([&](QDialog *d) {
        notices << qobject_cast<Zorvik::CModalTipDialog *>(d)->text();
        return int(QDialog::Rejected);
    });
    struct Row { QString name; bool accepted; };
    // The trailing space makes "report " a different name, and "Valve" is the template's own.
    const Row rows[] = {{"", false}, {"report", false}, {"REPORT", false}, {"report ", true}, {"Valve", true}};
    for (const Row &row : rows) {
        RenameTemplateDialog dialog(nullptr, "Valve", {"Report"});
        nameField(dialog)->setText(row.name);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted) << row.name.toStdString();
    }
    // The handler holds a reference to the local list, so it must not outlive this test.
    Zorvik::CDialog::setModalAnswer(nullptr);
    // Three rows are refused but only two notices come: the empty name is turned down silently.
    EXPECT_EQ(notices, QStringList({"TheNameOfTheTempMsg", "TheNameOfTheTempMsg"}));
}
