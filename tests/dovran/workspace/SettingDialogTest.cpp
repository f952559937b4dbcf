#include "dovran/workspace/SettingDialog.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(SettingDialog, AClickOnThePageListShowsThatPage)
{
    Orlune::SettingDialog dialog;
    auto *list = dialog.findChild<QListView *>("settingListView");
    auto *stack = dialog.findChild<QStackedWidget *>("settingStackedWidget");
    ASSERT_TRUE(list && stack);
    auto *first = new QLabel("first");
    auto *second = new QLabel("second");
    dialog.addPage("PreferenceName", first);
    dialog.addPage("VersionInformation", second);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QString("   VersionInformation"));
    EXPECT_EQ(stack->currentWidget(), first);
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(stack->currentWidget(), second);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(stack->currentWidget(), first);
}
