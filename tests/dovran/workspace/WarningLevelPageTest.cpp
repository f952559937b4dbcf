/*
 * Checks the settings page for leak levels: it reads a stored table in sccm, shows the bounds in
 * the chosen leak unit, refuses bounds that do not rise and writes the table back as text. Each
 * test stores the table, and the unit where it matters, before it builds the page. Later unit
 * changes arrive through the server's signal. Results are read both from the row widgets and from
 * the settings file.
 */
#include "dovran/app/AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/workspace/LevelWidgetItem.h"
#include "dovran/workspace/WarningLevelSettingWidget.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CNomalMessage.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using Orlune::LevelWidgetItem;
using Orlune::WarningLevelSettingWidget;
namespace Keys = Orlune::SettingKeys;

namespace {

class LevelPage : public apptest::FreshStoreTest
{
protected:
    // The text holds one level per semicolon as number, lower bound, upper bound.
    // "1,0,1000;2,1000,2000" is level 1 from 0 to 1000 sccm and level 2 from 1000 to 2000, so each
    // upper bound is the next lower one.
    static void storeTable(const QString &text)
    {
        Orlune::LocationsSetting setting;
        setting.setValue(Keys::kLeakLevelData, text);
        setting.commit();
    }
    static void storeLeakingUnit(int unit)
    {
        Orlune::InternationalSetting setting;
        setting.setValue(Keys::kLeakingUnit, unit);
        setting.commit();
    }
    static QListWidget *list(WarningLevelSettingWidget &page)
    {
        return page.findChild<QListWidget *>("levelSetListWidget");
    }
    static LevelWidgetItem *row(WarningLevelSettingWidget &page, int index)
    {
        // The list items only hold the places; the bounds and texts live in the widget set on each
        // item.
        return static_cast<LevelWidgetItem *>(list(page)->itemWidget(list(page)->item(index)));
    }
    static QString edit(WarningLevelSettingWidget &page, int index)
    {
        return row(page, index)->findChild<Zorvik::CFixedContentLineEdit *>("inputEdit")->text();
    }
    static QString lower(WarningLevelSettingWidget &page, int index)
    {
        return row(page, index)->findChild<QLabel *>("displayLabel")->text();
    }
    static void type(WarningLevelSettingWidget &page, int index, const QString &text)
    {
        auto *input = row(page, index)->findChild<Zorvik::CFixedContentLineEdit *>("inputEdit");
        // Everything is selected first, so the keys replace the old bound instead of adding to it.
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    static bool red(WarningLevelSettingWidget &page, int index)
    {
        const auto *input = row(page, index)->findChild<Zorvik::CFixedContentLineEdit *>("inputEdit");
        return input->modelColor(Zorvik::CLineEdit::ModelColorFrame) == QColor(Qt::red);
    }
    static bool enabled(WarningLevelSettingWidget &page, const char *button)
    {
        return page.findChild<QPushButton *>(button)->isEnabled();
    }
    QJsonObject locations() const
    {
        // Reads the settings file itself, so a value counts only once it has been written out.
        return apptest::readIniWithPython(apptest::settingsStoreFile())[Keys::kLocationsGroup].toObject();
    }
};

} // namespace

TEST_F(LevelPage, DefaultTableShowsInTheLeakUnitAndSavesBackUnchanged)
{
    storeTable(Orlune::defaultLeakLevelText());
    WarningLevelSettingWidget page;
    ASSERT_EQ(list(page)->count(), 10);
    EXPECT_EQ(lower(page, 0), "0.0 ~ ");
    EXPECT_EQ(edit(page, 0), "1.0");
    EXPECT_EQ(lower(page, 8), "15.0 ~ ");
    EXPECT_EQ(edit(page, 8), "20.0");
    // The last level is open-ended: its field shows its own lower bound, the 20.0 that ends the
    // row above.
    EXPECT_EQ(edit(page, 9), " > 20.0 L/min");
    EXPECT_EQ(row(page, 0)->findChild<QLabel *>("levelLabel")->text(), "Level 1");
    // Ten rows are the maximum, so only removing is offered.
    EXPECT_FALSE(enabled(page, "levelAddButton"));
    EXPECT_TRUE(enabled(page, "levelRemoveButton"));
    QTest::mouseClick(page.findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    const QJsonObject ini = locations();
    // The bounds were shown rounded in L/min, yet an untouched table must come back as the same
    // text.
    EXPECT_EQ(ini["leakLevelData_sccmUnit"].toString(), Orlune::defaultLeakLevelText());
    EXPECT_EQ(ini["leakLevelSetted_sccmUnit"].toString(), "true");
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "Saved successfully");
}

TEST_F(LevelPage, TypedBoundsConvertToSccmTruncated)
{
    struct Case
    {
        int unit;
        const char *typed;
        qint64 sccm;
    };
    // The typed text is in the unit of the case and the result in sccm: 1.5 L/min is 1500, and
    // 0.0015 m³/min is also 1500.
    const Case cases[] = {{0, "1.5", 1500}, {1, "0.002", 56}, {2, "0.0015", 1500}};
    for (const Case &c : cases) {
        storeLeakingUnit(c.unit);
        // Stored again for each case, because the save of the previous one has rewritten the
        // table.
        storeTable(Orlune::defaultLeakLevelText());
        WarningLevelSettingWidget page;
        type(page, 0, c.typed);
        EXPECT_EQ(row(page, 0)->max(), c.sccm) << c.typed;
        QTest::mouseClick(page.findChild<QPushButton *>("saveButton"), Qt::LeftButton);
        // The new bound appears twice, as the end of level 1 and the start of level 2; arg fills
        // both places, giving "1,0,1500;2,1500,2000;" for 1500.
        EXPECT_TRUE(locations()["leakLevelData_sccmUnit"].toString().startsWith(QString("1,0,%1;2,%1,2000;").arg(c.sccm)))
            << c.typed;
    }
}

TEST_F(LevelPage, BoundNotAboveItsLowerBoundTurnsTheRowRedAndLocksTheButtons)
{
    // Six rows lie between the limits of five and ten, so the row count locks neither button and
    // only the wrong bound can.
    storeTable("1,0,1000;2,1000,2000;3,2000,4000;4,4000,6000;5,6000,8000;6,8000,9999000");
    WarningLevelSettingWidget page;
    type(page, 2, "1.5"); // 1500 is not above the lower bound 2000
    EXPECT_TRUE(red(page, 2));
    EXPECT_FALSE(red(page, 1));
    EXPECT_FALSE(enabled(page, "saveButton"));
    EXPECT_FALSE(enabled(page, "levelAddButton"));
    EXPECT_FALSE(enabled(page, "levelRemoveButton"));
    // Called directly because the button is disabled; the slot must refuse by itself and leave the
    // stored table alone.
    page.onSave();
    EXPECT_TRUE(locations()["leakLevelData_sccmUnit"].toString().startsWith("1,0,1000;2,1000,2000;3,2000,4000;"));
    EXPECT_EQ(page.saveNotice().bar()->state(), 1);
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "Level 3 does not end above its start; nothing was saved");
    // 5 L/min is 5000 sccm, above the row's start of 2000 and still below the next row's end of
    // 6000.
    type(page, 2, "5");
    EXPECT_FALSE(red(page, 2));
    EXPECT_TRUE(enabled(page, "saveButton"));
    EXPECT_TRUE(enabled(page, "levelAddButton"));
    EXPECT_TRUE(enabled(page, "levelRemoveButton"));
}

TEST_F(LevelPage, RowsStayBetweenFiveAndTenAndNewRowsStopAtTheLargestBound)
{
    storeTable("1,0,1000;2,1000,2000;3,2000,4000;4,4000,9998500;5,9998500,9999000");
    WarningLevelSettingWidget page;
    EXPECT_FALSE(enabled(page, "levelRemoveButton"));
    // Five rows are the minimum, and the slot keeps to it even when called past the disabled
    // button.
    page.onRemoveItem();
    EXPECT_EQ(list(page)->count(), 5);
    page.onAddItem();
    ASSERT_EQ(list(page)->count(), 6);
    // The former last row now ends at 9999000, only 500 above its start, and the added row becomes
    // the open-ended last one.
    EXPECT_EQ(row(page, 4)->min(), 9998500);
    EXPECT_EQ(row(page, 4)->max(), 9999000);
    EXPECT_EQ(row(page, 5)->level(), 6);
    EXPECT_TRUE(row(page, 5)->isLast());
    EXPECT_TRUE(enabled(page, "saveButton"));
    page.onAddItem(); // min = max = 9999000: refused
    // The row is still added, but a level whose bounds are equal keeps Save locked until it is
    // removed.
    EXPECT_EQ(list(page)->count(), 7);
    EXPECT_FALSE(enabled(page, "saveButton"));
    page.onRemoveItem();
    page.onRemoveItem();
    EXPECT_EQ(list(page)->count(), 5);
    EXPECT_TRUE(enabled(page, "saveButton"));
    EXPECT_FALSE(enabled(page, "levelRemoveButton"));
    // Eight more rows on top of five would make 13; the list stops at ten.
    for (int i = 0; i < 8; ++i)
        page.onAddItem();
    EXPECT_EQ(list(page)->count(), 10);
    EXPECT_FALSE(enabled(page, "levelAddButton"));
}

TEST_F(LevelPage, TooShortTableCanNeitherBeSavedNorExtended)
{
    // The second entry has two values instead of three and gets no row, which leaves a single
    // level.
    storeTable("1,0,9999000;2,3");
    WarningLevelSettingWidget page;
    EXPECT_EQ(list(page)->count(), 1);
    page.onAddItem();
    EXPECT_EQ(list(page)->count(), 1);
    page.onSave();
    // The refused save leaves the stored text as it was, incomplete entry included.
    EXPECT_EQ(locations()["leakLevelData_sccmUnit"].toString(), "1,0,9999000;2,3");
}

TEST_F(LevelPage, LeakUnitChangeReRendersEveryRow)
{
    storeTable(Orlune::defaultLeakLevelText());
    WarningLevelSettingWidget page;
    // The new unit is stored before the signal goes out, so a page that reads the setting while
    // handling the signal finds it.
    storeLeakingUnit(2);
    emit Orlune::TServer::instance->signalLeakingUnitChanged(UnitsSystem::LeakingLitrePerMinute,
                                                             UnitsSystem::LeakingCubicMetrePerMinute);
    // 1000 sccm is 0.001 m³/min, shown with four decimals where L/min has one.
    EXPECT_EQ(edit(page, 0), "0.0010");
    EXPECT_EQ(lower(page, 1), "0.0010 ~ ");
    EXPECT_EQ(edit(page, 9), QString::fromUtf8(" > 0.0200 m³/min"));
}
