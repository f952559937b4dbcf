#include "dovran/app/AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/app/settings/SettingKeys.h"
#include "dovran/app/text/VersionTexts.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/DialogAbout.h"
#include "dovran/workspace/ParameterSettingWidget.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/CWarningDlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Orlune::TServer;
namespace Keys = Orlune::SettingKeys;

namespace {

class GasPricePage : public apptest::FreshStoreTest
{
protected:
    static void store(const QString &key, const QVariant &value)
    {
        Orlune::InternationalSetting setting;
        setting.setValue(key, value);
        setting.commit();
    }
    static Orlune::GroupSeparatorLineEdit *field(Orlune::ParameterSettingWidget &page)
    {
        return page.findChild<Orlune::GroupSeparatorLineEdit *>("gasPriceLineEdit");
    }
};

struct Emitted
{
    Emitted()
    {
        QObject::connect(TServer::instance, &TServer::signalGlobalParameterChanged, &context, [this] { ++parameter; });
        QObject::connect(TServer::instance, &TServer::signalGlobalLevelDefinitionChanged, &context, [this] { ++levels; });
    }
    QObject context;
    int parameter = 0;
    int levels = 0;
};

} // namespace

TEST_F(GasPricePage, SavesAChangedPriceAndReportsEverySave)
{
    store(Keys::kGasPrice, 1.25);
    Orlune::ParameterSettingWidget page;
    EXPECT_EQ(field(page)->value(), 1.25);
    {
        // Unchanged and empty: nothing written, only the level signal.
        Emitted emitted;
        page.onSaveButtonClicked();
        field(page)->clear();
        page.onSaveButtonClicked();
        EXPECT_EQ(field(page)->value(), 1.25);
        EXPECT_EQ(emitted.parameter, 0);
        EXPECT_EQ(emitted.levels, 2);
    }
    Emitted emitted;
    field(page)->selectAll();
    QTest::keyClicks(field(page), "0.12345678");
    page.onSaveButtonClicked();
    EXPECT_EQ(emitted.parameter, 1);
    EXPECT_DOUBLE_EQ(apptest::readIniWithPython(apptest::settingsStoreFile())[Keys::kInternationalGroup]
                         .toObject()["GasPrice"].toString().toDouble(),
                     0.12345678);
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "Saved successfully");
}

TEST_F(GasPricePage, UnitLabelFollowsCurrencyAndLeakUnit)
{
    store(Keys::kCurrencyUnit, 44);
    Orlune::ParameterSettingWidget page;
    EXPECT_EQ(field(page)->labelText(), "EUR/L");
    store(Keys::kLeakingUnit, 1);
    emit TServer::instance->signalLeakingUnitChanged(UnitsSystem::LeakingLitrePerMinute, UnitsSystem::LeakingCFM);
    EXPECT_EQ(field(page)->labelText(), "EUR/CF");
}

TEST(AboutPage, ShowsVersionsAndWarnsWithoutTheLicenceFolder)
{
    Orlune::DialogAbout page;
    EXPECT_EQ(page.findChild<QLabel *>("versionVarLabel")->text(),
              Orlune::softwareVersion() + " " + Orlune::buildVersion());
    EXPECT_EQ(page.findChild<QLabel *>("pTempMeasureLibVer")->text(), "v1.1.10");
    EXPECT_EQ(page.findChild<QLabel *>("softwareNameVarLabel")->text(), TServer::instance->appName());
    EXPECT_EQ(page.findChild<QPushButton *>("emailValuePushButton")->text(), "support@brenholt.example");
    EXPECT_EQ(page.size(), QSize(580, 280));
    ASSERT_FALSE(QDir(Orlune::DialogAbout::licenceFolder()).exists());
    QString warning;
    QTimer::singleShot(50, [&] {
        auto *dialog = qobject_cast<Zorvik::CWarningDlg *>(QApplication::activeModalWidget());
        if (dialog) {
            warning = dialog->text();
            dialog->reject();
        }
    });
    QTest::mouseClick(page.findChild<QPushButton *>("detailBtn"), Qt::LeftButton);
    EXPECT_EQ(warning, "The folder of open-source licences could not be opened");
}
