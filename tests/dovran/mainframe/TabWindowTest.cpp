/*
 * Checks how a tab page builds, fills and rebuilds its menus and how it takes its central widget.
 * Tests that ask for menus first store the two interface languages, then make the page, then ask
 * it for an action or a menu; the first such question builds the six menus together, and later
 * questions find the same objects. Two inputs decide the wording: the catalogue installed when the
 * menus are built and the language settings in force when the page is made.
 */
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/mainframe/TabWindow.h"
#include "platform/zorvik/CMenu.h"
#include "support/LanguageCatalogue.h"
#include "support/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

using Orlune::TabWindow;

namespace {

class TabWindowTest : public shelltest::ShellTest
{
protected:
    // The new language is the first argument but is stored second. The display menu's extra entry
    // follows the new language and the help menu's feedback entry follows the old one, so swapped
    // arguments change the wrong entry. Call this before making the page, which keeps the values
    // of that moment.
    void languages(int newLanguage, int oldLanguage)
    {
        Orlune::InternationalSetting international;
        international.setLanguage(oldLanguage, QLocale::AnyScript);
        international.setNewLanguage(newLanguage, QLocale::AnyScript);
    }
};

// Dereferences the menu without a check, so it suits the page's own menu enums only; for an
// unregistered enum findMenu gives null. The actions come back in menu order.
template <class Menu> QList<QAction *> actionsOf(const TabWindow &page)
{
    return page.findMenu<Menu>()->actions();
}

} // namespace

TEST_F(TabWindowTest, EveryMenuHoldsItsActionsHiddenUnderTheirValues)
{
    languages(QLocale::English, QLocale::English);
    TabWindow page;
    EXPECT_EQ(actionsOf<TabWindow::FileMenu>(page).size(), 30);
    EXPECT_EQ(actionsOf<TabWindow::MeasurementMenu>(page).size(), 11);
    // English as the new language gives 7 display entries; Chinese adds an eighth, SeniorEditor.
    EXPECT_EQ(actionsOf<TabWindow::DisplayMenu>(page).size(), 7);
    EXPECT_EQ(actionsOf<TabWindow::ViewMenu>(page).size(), 4);
    EXPECT_EQ(actionsOf<TabWindow::ConfigMenu>(page).size(), 3);
    EXPECT_EQ(actionsOf<TabWindow::HelpMenu>(page).size(), 3);

    const QList<QAction *> file = actionsOf<TabWindow::FileMenu>(page);
    // Values start at 1 and list positions at 0, so value 30 is expected at position 29. The null
    // check ends the test before the action is dereferenced.
    for (int value = 1; value <= 30; ++value) {
        QAction *action = page.findAction(static_cast<TabWindow::FileMenu>(value));
        ASSERT_NE(action, nullptr) << value;
        EXPECT_EQ(action, file.at(value - 1)) << "menu order is value order";
        EXPECT_FALSE(action->isVisible()) << value;
        EXPECT_EQ(action->toolTip(), action->text()) << value;
    }

    // Commands carry no check mark after they have been used.
    QAction *units = page.findAction(TabWindow::ConfigMenu::Units);
    units->trigger();
    EXPECT_FALSE(units->isCheckable());
    EXPECT_FALSE(units->isChecked());

    for (QMenu *menu : {page.findMenu<TabWindow::FileMenu>(), page.findMenu<TabWindow::HelpMenu>()}) {
        auto *checkMenu = qobject_cast<Zorvik::CCheckMenu *>(menu);
        ASSERT_NE(checkMenu, nullptr);
        EXPECT_EQ(checkMenu->elidedOffset(), 146);
        // A menu without a parent is a top-level widget, which is what lets the build-once test
        // below count menus among the application's top-level widgets.
        EXPECT_EQ(checkMenu->parent(), nullptr);
    }
}

// The entries as a person reads them, in each interface language: the menus are built from the
// catalogues installed when they are first asked for.
TEST_F(TabWindowTest, TheEntriesReadInTheInterfaceLanguage)
{
    struct Row
    {
        std::function<QAction *(TabWindow &)> action;
        const char *english;
        const char *chinese;
    };
    // Feedback is checked apart from this table: its wording also depends on the stored language,
    // which stays English in both passes of the loop.
    const Row rows[] = {
        {[](TabWindow &p) { return p.findAction(TabWindow::FileMenu::QuitClient); }, "Quit", "退出"},
        {[](TabWindow &p) { return p.findAction(TabWindow::MeasurementMenu::EditTemperatureDifference); },
         "Edit measurement difference", "编辑测量差值"},
        {[](TabWindow &p) { return p.findAction(TabWindow::ConfigMenu::Units); }, "Units", "单位设置"},
        {[](TabWindow &p) { return p.findAction(TabWindow::ConfigMenu::LossCalculation); }, "Loss calculation",
         "损失计算"},
        {[](TabWindow &p) { return p.findAction(TabWindow::HelpMenu::UserManual); }, "User manual", "用户手册"},
        {[](TabWindow &p) { return p.findAction(TabWindow::DisplayMenu::TemperatureRange); }, "Level range", "范围"},
    };
    for (const char *language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        keldratest::LanguageCatalogue catalogue(language);
        ASSERT_TRUE(catalogue.loaded());
        languages(QLocale::English, QLocale::English);
        // Each pass needs its own page because a built menu keeps its texts: a page filled in the
        // "en" pass would still read "Quit" in the "zh" pass.
        TabWindow page;
        for (const Row &row : rows) {
            QAction *action = row.action(page);
            ASSERT_NE(action, nullptr) << row.english;
            EXPECT_EQ(action->text(), QString::fromUtf8(catalogue.chinese() ? row.chinese : row.english));
        }
    }
    {
        // The block ends the English catalogue's life before the Chinese one is made, so the two
        // are not in place together.
        keldratest::LanguageCatalogue english("en");
        languages(QLocale::English, QLocale::English);
        TabWindow page;
        EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString("Contact us"));
    }
    keldratest::LanguageCatalogue chinese("zh");
    languages(QLocale::Chinese, QLocale::Chinese);
    TabWindow page;
    EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString::fromUtf8("用户反馈"));
}

TEST_F(TabWindowTest, ShortcutsAndObjectNamesFollowTheTables)
{
    languages(QLocale::English, QLocale::English);
    TabWindow page;
    struct Row { QAction *action; QKeySequence::StandardKey key; };
    const Row rows[] = {
        {page.findAction(TabWindow::FileMenu::ImportMaterial), QKeySequence::Open},
        {page.findAction(TabWindow::FileMenu::Save), QKeySequence::Save},
        {page.findAction(TabWindow::FileMenu::SaveAs), QKeySequence::SaveAs},
        {page.findAction(TabWindow::ViewMenu::FullScreen), QKeySequence::FullScreen},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.action->shortcut(), QKeySequence(row.key)) << row.action->text().toStdString();
    EXPECT_TRUE(page.findAction(TabWindow::FileMenu::QuitClient)->shortcut().isEmpty());
    EXPECT_TRUE(page.findAction(TabWindow::MeasurementMenu::Entry1)->shortcut().isEmpty());

    EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::TemperatureRange)->objectName(), QString("AGC"));
    // No catalogue is loaded in this test, so the text is the untranslated source string; with the
    // "en" catalogue the same entry reads "Level range".
    EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::TemperatureRange)->text(), QString("temperature rangeName"));
    EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::ReversePseudoColor)->objectName(),
              QString("ReversePseudoColorButton"));
    EXPECT_TRUE(page.findAction(TabWindow::FileMenu::Save)->objectName().isEmpty());
}

TEST_F(TabWindowTest, LanguageDependentEntriesAreFixedWhenTheMenuIsBuilt)
{
    languages(QLocale::English, QLocale::English);
    {
        TabWindow page;
        // Null means that the entry was not created, which differs from the hidden state that new
        // actions start in.
        EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::SeniorEditor), nullptr);
        EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString("Contact usName"));
    }
    // The next language (display entry) and the running one (help entry) are asked separately.
    languages(QLocale::Chinese, QLocale::English);
    {
        TabWindow page;
        ASSERT_NE(page.findAction(TabWindow::DisplayMenu::SeniorEditor), nullptr);
        EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::SeniorEditor)->objectName(),
                  QString("SeniorEditornOlyJLpXlj"));
        EXPECT_EQ(actionsOf<TabWindow::DisplayMenu>(page).size(), 8);
        EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString("Contact usName"));
    }
    languages(QLocale::English, QLocale::Chinese);
    TabWindow page;
    // The menus are built at the first question below, after this change: the page keeps the
    // languages it was made with.
    languages(QLocale::Chinese, QLocale::English);
    EXPECT_EQ(page.findAction(TabWindow::DisplayMenu::SeniorEditor), nullptr);
    EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString("UserFeedback"));
    languages(QLocale::English, QLocale::English);
    EXPECT_EQ(page.findAction(TabWindow::HelpMenu::Feedback)->text(), QString("UserFeedback"))
        << "a later language change does not rename it";
}

TEST_F(TabWindowTest, TheMenusAreBuiltOnceWhenFirstAskedFor)
{
    languages(QLocale::English, QLocale::English);
    // Adds 1 for each top-level widget that is a CCheckMenu and 0 for the others, since the
    // comparison converts to an int.
    auto topLevelMenus = [] {
        int menus = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            menus += qobject_cast<Zorvik::CCheckMenu *>(widget) != nullptr;
        return menus;
    };
    // The count is compared with this starting value rather than with zero, so menus that exist
    // for other reasons do not disturb the test.
    const int before = topLevelMenus();
    TabWindow page;
    QSignalSpy built(&page, &TabWindow::signalMenusBuilt);
    page.setCentralWidget(new QLabel("content", &page));
    EXPECT_EQ(topLevelMenus(), before) << "a page alone builds no menu";

    // Asking for one file action builds the other five menus as well: the count rises by 6, yet
    // the signal is sent once.
    QAction *quit = page.findAction(TabWindow::FileMenu::QuitClient);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(built.count(), 1);
    EXPECT_EQ(topLevelMenus(), before + 6);
    EXPECT_EQ(page.findMenu<TabWindow::HelpMenu>()->actions().size(), 3);
    EXPECT_EQ(page.findAction(TabWindow::FileMenu::QuitClient), quit) << "found again, not built again";
    EXPECT_EQ(built.count(), 1);
}

TEST_F(TabWindowTest, UnknownMenusAndValuesAreNull)
{
    languages(QLocale::English, QLocale::English);
    TabWindow page;
    // 0 and 31 lie directly outside the file menu's range of 1 to 30.
    EXPECT_EQ(page.findAction(static_cast<TabWindow::FileMenu>(0)), nullptr);
    EXPECT_EQ(page.findAction(static_cast<TabWindow::FileMenu>(31)), nullptr);
    EXPECT_EQ(page.findAction(static_cast<TabWindow::HelpMenu>(-1)), nullptr);
    // The value 1 exists in the file menu, so a null result shows that the lookup goes by the
    // enum's type and not by the number alone.
    enum class Unregistered { Any = 1 };
    EXPECT_EQ(page.findMenu<Unregistered>(), nullptr);
    EXPECT_EQ(page.findAction(Unregistered::Any), nullptr);
}

TEST_F(TabWindowTest, BuildingAMenuAgainReplacesItsActions)
{
    languages(QLocale::English, QLocale::English);
    TabWindow page;
    QMenu *menu = page.findMenu<TabWindow::ConfigMenu>();
    // QPointer turns null when its object is destroyed, so it can show later that the old action
    // was deleted and not merely taken out of the menu.
    QPointer<QAction> before = page.findAction(TabWindow::ConfigMenu::Units);
    // New actions are hidden. Showing the old one first makes the final visibility check tell a
    // fresh action from a reused one.
    before->setVisible(true);

    page.createMenu<TabWindow::ConfigMenu>();
    EXPECT_EQ(page.findMenu<TabWindow::ConfigMenu>(), menu) << "the same menu, cleared";
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(menu->actions().size(), 3);
    QAction *after = page.findAction(TabWindow::ConfigMenu::Units);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, menu->actions().at(1));
    EXPECT_FALSE(after->isVisible());
}

TEST_F(TabWindowTest, TakesTheFirstCentralWidgetOnly)
{
    TabWindow page;
    EXPECT_EQ(page.layout()->objectName(), QString("TabWindowVLayout"));
    EXPECT_EQ(page.layout()->spacing(), 0);
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins());

    // A null widget is ignored and does not use up the single place: the label set afterwards is
    // still accepted as the first.
    page.setCentralWidget(nullptr);
    EXPECT_EQ(page.centralWidget(), nullptr);
    auto *first = new QLabel("first", &page);
    // The refused label stays a child of the page, so the page deletes it although the layout does
    // not hold it.
    auto *second = new QLabel("second", &page);
    page.setCentralWidget(first);
    page.setCentralWidget(second);
    EXPECT_EQ(page.centralWidget(), first);
    EXPECT_EQ(page.layout()->count(), 1);
    EXPECT_EQ(page.layout()->itemAt(0)->widget(), first);

    // Neither dock slot adds an item to the layout or removes the central widget from it.
    page.onShowDockWidgetAreaTip(true);
    page.onResetDockerWidget();
    EXPECT_EQ(page.layout()->count(), 1);
}
