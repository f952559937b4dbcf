#include "dovran/app/AppTestSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionLayout.h"
#include "dovran/picture/PictureSnapshot.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/CompressedAirSettingWidget.h"
#include "dovran/workspace/ParamWidgetItem.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "WorkspaceSamples.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Orlune;

namespace {

class SettingsEndToEnd : public apptest::FreshStoreTest
{
protected:
    // English, the given "international" values, and a gas-leak sample held by the manager and
    // shown in the dock.
    static AudioPicture *showSample(WorkspaceSamples &samples, AnalysisDockWidget &dock,
                                    const QList<QPair<QString, QVariant>> &values)
    {
        InternationalSetting setting;
        setting.setValue(SettingKeys::kNewLang, int(QLocale::English));
        for (const auto &value : values)
            setting.setValue(value.first, value.second);
        setting.commit();
        auto *picture = new AudioPicture;
        if (!AudioPubicFunc::loadPictureFile(samples.picture("leak.jpeg", "2024:05:17 09:30:00", 1), picture)) {
            delete picture;
            return nullptr;
        }
        picture->assignNewId();
        samples.manager().resetPictures({picture});
        dock.updateAnalysisInfo(picture);
        return picture;
    }
};

QString label(const AnalysisDockWidget &dock, const char *name)
{
    return dock.findChild<ElideLabelBasedLabel *>(name)->fullText();
}

QString composedText(const AudioPicture &picture, CompositionLayout::Role role)
{
    const QFont font;
    const CompositionLayout layout = CompositionLayout::forCompose(PictureSnapshot::of(picture), QSize(640, 480), 480,
                                                                   QFontMetrics(font));
    const CompositionLayout::Box *box = layout.box(role);
    return box ? box->text : QString();
}

void choose(PreferenceSettingWidget &page, const char *box, const QString &text)
{
    auto *combo = page.findChild<QComboBox *>(box);
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

// The analysis dock and the composed picture follow a unit change saved in the preference page,
// and the money loss, stated in the same currency, does not move: the price per volume unit was
// converted with the unit.
TEST_F(SettingsEndToEnd, UnitChangesReachTheDockAndTheComposedPictureConsistently)
{
    WorkspaceSamples samples;
    AnalysisDockWidget dock;
    AudioPicture *picture = showSample(samples, dock, {{SettingKeys::kGasPrice, 0.002}});
    ASSERT_TRUE(picture);
    const QString moneyBefore = label(dock, "lossMoneyValueLabel");
    EXPECT_TRUE(label(dock, "leakingStasticsValueLabel").endsWith("L/min"));
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Distance).endsWith("m"));

    PreferenceSettingWidget page;
    choose(page, "distanceUnitComboBox", "Foot (ft)");
    choose(page, "pressureUnitComboBox", "psi");
    choose(page, "leakingUnitComboBox", QString::fromUtf8("m³/min"));
    QTest::mouseClick(page.findChild<QPushButton *>("confirmButton"), Qt::LeftButton);

    // The metres and kPa of the picture in feet (x 3.28084, in single precision) and psi (x 0.145),
    // with one decimal.
    const QLocale plain = QLocale::c();
    const QString feet = plain.toString(double(float(double(picture->distance()) * 3.28084)), 'f', 1);
    EXPECT_EQ(label(dock, "uneditableDistanceLabel"), feet + " ft");
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Distance).endsWith(feet + "ft"))
        << composedText(*picture, CompositionLayout::Distance).toStdString();
    // The sample's 10 kPa is 1.45 psi on paper, rounded half up as a person reads it (binary holds
    // 0.145 * 10 just below 1.45).
    ASSERT_EQ(picture->pressure(), 10);
    EXPECT_EQ(label(dock, "pressureLabel"), "1.5 psi");
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Pressure).endsWith("psi"));
    EXPECT_TRUE(label(dock, "leakingStasticsValueLabel").endsWith(QString::fromUtf8("m³/min")));
    EXPECT_EQ(label(dock, "lossMoneyValueLabel"), moneyBefore);
}

// The loss formula and its parameters saved on the compressed-air page reach the dock of a
// compressed-air picture as the physics gives them; a later change of the leak-rate unit moves
// neither the money nor the CO2 (the delivery is converted with the unit, the specific power is
// per m³/min in every unit).
TEST_F(SettingsEndToEnd, CompressedAirParametersReachTheDockAndSurviveALeakUnitChange)
{
    struct Case
    {
        int formula;
        QList<QPair<int, const char *>> typed;
        double money;  // per minute, for R = 1 sccm and t = 8760 h/year
        double carbon; // the same
    };
    const double t = 8760.0 / 365 / 24 / 60;
    const Case cases[] = {
        // R / 1000 x (Y x 0.001) x t x A, and B in place of A.
        {0, {{ParamWidgetItem::SystemPowerRatio, "6.5"}}, 1.0 / 1000 * (6.5 * 0.001) * t * 0.25,
         1.0 / 1000 * (6.5 * 0.001) * t * 0.5},
        // A x t x P x R / 1000 / Q, and B x (P x t x R / 1000 / Q).
        {1, {{ParamWidgetItem::PowerConsumption, "30"}, {ParamWidgetItem::CompressorDelivery, "2500"}},
         0.25 * t * 30 * 1.0 / 1000 / 2500, 0.5 * (30 * t * 1.0 / 1000 / 2500)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        WorkspaceSamples samples;
        AnalysisDockWidget dock;
        AudioPicture *picture = showSample(samples, dock, {{SettingKeys::kLeakingUnit, 0}});
        ASSERT_TRUE(picture);
        dock.findChild<QRadioButton *>("compressedGasRadioButton")->setChecked(true);
        ASSERT_EQ(picture->gasMode(), AudioPicture::GasCompressedAir);
        const double rate = picture->modelRateSwitch() ? picture->gasLeakParam()->modelLeakRate
                                                        : double(picture->gasLeakParam()->leakRate);
        ASSERT_GT(rate, 0);

        CompressedAirSettingWidget page;
        QTest::mouseClick(page.findChild<QRadioButton *>(QString("formula%1RadioButton").arg(c.formula + 1)),
                          Qt::LeftButton);
        QList<QPair<int, const char *>> typed = c.typed;
        typed << QPair<int, const char *>(ParamWidgetItem::RunningTime, "8760")
              << QPair<int, const char *>(ParamWidgetItem::ElectricPrice, "0.25")
              << QPair<int, const char *>(ParamWidgetItem::CarbonDioxideFactor, "0.5");
        for (const auto &entry : typed) {
            auto *field = page.row(entry.first)->findChild<QLineEdit *>("inputLineEdit");
            field->selectAll();
            QTest::keyClicks(field, entry.second);
        }
        QTest::mouseClick(page.findChild<QPushButton *>("saveButton"), Qt::LeftButton);
        EXPECT_NEAR(picture->gasLeakParam()->cost, c.money * rate, 1e-12 * c.money * rate);
        EXPECT_NEAR(picture->gasLeakParam()->co2, c.carbon * rate, 1e-12 * c.carbon * rate);
        // The money per year of 525600 minutes, with one decimal, leads the dock's text.
        const QString shownPerYear = label(dock, "lossMoneyValueLabel").section(' ', 0, 0).remove(',');
        EXPECT_NEAR(shownPerYear.toDouble(), c.money * rate * 525600, 0.05 + 1e-9) << shownPerYear.toStdString();

        PreferenceSettingWidget preferences;
        choose(preferences, "leakingUnitComboBox", QString::fromUtf8("m³/min"));
        QTest::mouseClick(preferences.findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
        EXPECT_NEAR(picture->gasLeakParam()->cost, c.money * rate, 1e-12 * c.money * rate);
        EXPECT_NEAR(picture->gasLeakParam()->co2, c.carbon * rate, 1e-12 * c.carbon * rate);
    }
}
