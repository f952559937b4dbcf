/*
 * Drives the annotation bar and the new-template dialog through child widgets found by object
 * name. The bar test notes which buttons are visible at the moment each signal arrives, so it
 * checks order as well as outcome. The dialog tests compare the proposed name with the files in a
 * temporary folder, and what the name field keeps with what was typed.
 */
#include "dovran/annotation/NewNotationTemplateDialog.h"
#include "dovran/annotation/textAnnotationWidgetBar.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Asks isVisibleTo the bar, since the bar itself is not shown and isVisible would be false for its
// buttons. The names come out in the order of this list, which the expected lists must follow.
QStringList visibleButtons(const QWidget &bar)
{
    QStringList names;
    for (const char *name : {"pEditBtn", "pushButtonClear", "pCancelBtn", "pSaveBtn"}) {
        if (bar.findChild<QPushButton *>(name)->isVisibleTo(&bar))
            names << name;
    }
    return names;
}

// Types each character as a key press carrying that text (QTest's key clicks take Latin-1 only).
void typeText(QLineEdit *edit, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

// Opening for writing creates the empty file, and the destructor closes it. The function must stay
// void, as ASSERT_TRUE returns without a value.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(AnnotationEditBar, SwitchesItsButtonsBeforeItSignals)
{
    Orlune::textAnnotationWidgetBar bar;
    EXPECT_EQ(visibleButtons(bar), QStringList({"pEditBtn"}));
    EXPECT_FALSE(bar.findChild<QPushButton *>("pEditBtn")->isEnabled());
    bar.setEditEnabled(true);

    // Each handler stores the buttons as they stand during the signal: "edit:" followed by the
    // three edit buttons shows that the switch came first.
    QStringList seen;
    QObject::connect(&bar, &Orlune::textAnnotationWidgetBar::signalEdit, [&] { seen << "edit:" + visibleButtons(bar).join(','); });
    QObject::connect(&bar, &Orlune::textAnnotationWidgetBar::signalSave, [&] { seen << "save:" + visibleButtons(bar).join(','); });
    QObject::connect(&bar, &Orlune::textAnnotationWidgetBar::signalCancel, [&] { seen << "cancel:" + visibleButtons(bar).join(','); });
    QObject::connect(&bar, &Orlune::textAnnotationWidgetBar::signalClear, [&] { seen << "clear:" + visibleButtons(bar).join(','); });

    const auto click = [&](const char *name) { QTest::mouseClick(bar.findChild<QPushButton *>(name), Qt::LeftButton); };
    click("pEditBtn");
    click("pushButtonClear");
    click("pSaveBtn");
    click("pEditBtn");
    click("pCancelBtn");
    EXPECT_EQ(seen, QStringList({"edit:pushButtonClear,pCancelBtn,pSaveBtn", "clear:pushButtonClear,pCancelBtn,pSaveBtn",
                                 "save:pEditBtn", "edit:pushButtonClear,pCancelBtn,pSaveBtn", "cancel:pEditBtn"}));

    click("pEditBtn");
    QSignalSpy any(&bar, &Orlune::textAnnotationWidgetBar::signalCancel);
    // Leaves edit mode as Cancel does, but from code, so the listeners of signalCancel must hear
    // nothing.
    bar.showViewMode();
    EXPECT_EQ(visibleButtons(bar), QStringList({"pEditBtn"}));
    EXPECT_EQ(any.count(), 0);
}

TEST(NewTemplateDialog, ProposesTheFirstNameNoFileUses)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    EXPECT_EQ(Orlune::NewNotationTemplateDialog::defaultTemplateName(folder), QString("TemplateFiles"));
    ASSERT_TRUE(QDir().mkpath(folder + "TemplateFiles(1).json")) << "a folder does not count";
    touch(folder + "TemplateFiles.json");
    EXPECT_EQ(Orlune::NewNotationTemplateDialog::defaultTemplateName(folder), QString("TemplateFiles(1)"));
    // The folder has to go before a file can take its name. With the plain name, (1) and (2) now
    // all files, the next free number is 3.
    ASSERT_TRUE(QDir(folder).rmdir("TemplateFiles(1).json"));
    touch(folder + "TemplateFiles(1).json");
    touch(folder + "TemplateFiles(2).json");
    EXPECT_EQ(Orlune::NewNotationTemplateDialog::defaultTemplateName(folder), QString("TemplateFiles(3)"));
}

TEST(NewTemplateDialog, TheNameFieldTakesOnlySafeCharacters)
{
    Orlune::NewNotationTemplateDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>("notationNameLineEdit");
    ASSERT_NE(edit, nullptr);
    struct Row { QString typed; QString kept; };
    const Row rows[] = {
        {"Valve/..", "Valve.."},
        {"a\\b:c*d?e\"f<g>h|i", "abcdefghi"},
        {QString::fromUtf8(u8"中 (x) ~^!%{}#@$-_+"), QString::fromUtf8(u8"中 (x) ~^!%{}#@$-_+")},
        {QString(40, 'x'), QString(32, 'x')},
        {QString::fromUtf8(u8"é日本"), QString::fromUtf8(u8"日本")},
    };
    // Typing key by key lets a refused character drop out alone: "Valve/.." loses just its slash,
    // and of 40 x the last 8 are refused.
    for (const Row &row : rows) {
        edit->clear();
        typeText(edit, row.typed);
        EXPECT_EQ(edit->text(), row.kept) << row.typed.toStdString();
    }
    // The spaces at both ends go, the one between the words stays.
    edit->setText("  Pump room  ");
    EXPECT_EQ(dialog.templateName(), QString("Pump room"));
}
