#include "dovran/app/AppTestSupport.h"

#include "dovran/app/settings/InternationalSetting.h"
#include "dovran/app/settings/SettingKeys.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/CompositionLayout.h"
#include "dovran/picture/PictureSnapshot.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/AnalysisUnits.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "WorkspaceSamples.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

using namespace Orlune;

namespace {

class SettingsEndToEnd : public apptest::FreshStoreTest
{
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
    {
        InternationalSetting setting;
        setting.setValue(SettingKeys::kNewLang, int(QLocale::English));
        setting.setValue(SettingKeys::kGasPrice, 0.002);
        setting.commit();
    }
    WorkspaceSamples samples;
    auto *picture = new AudioPicture;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture("leak.jpeg", "2024:05:17 09:30:00", 1), picture));
    picture->assignNewId();
    samples.manager().resetPictures({picture});
    AnalysisDockWidget dock;
    dock.updateAnalysisInfo(picture);
    const QString moneyBefore = label(dock, "lossMoneyValueLabel");
    EXPECT_TRUE(label(dock, "leakingStasticsValueLabel").endsWith("L/min"));
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Distance).endsWith("m"));

    PreferenceSettingWidget page;
    choose(page, "distanceUnitComboBox", "ft");
    choose(page, "pressureUnitComboBox", "psi");
    choose(page, "leakingUnitComboBox", QString::fromUtf8("m³/min"));
    QTest::mouseClick(page.findChild<QPushButton *>("confirmButton"), Qt::LeftButton);

    const QString distance = AudioPubicFunc::distanceText(picture->distance());
    EXPECT_TRUE(distance.endsWith("ft")) << distance.toStdString();
    EXPECT_EQ(label(dock, "uneditableDistanceLabel"), distance);
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Distance).endsWith(distance.section(' ', 0, 0) + "ft"))
        << composedText(*picture, CompositionLayout::Distance).toStdString();
    EXPECT_EQ(label(dock, "pressureLabel"),
              pressureText(picture->pressure(), UnitsSystem::PressurePsi) + " psi");
    EXPECT_TRUE(composedText(*picture, CompositionLayout::Pressure).endsWith("psi"));
    EXPECT_TRUE(label(dock, "leakingStasticsValueLabel").endsWith(QString::fromUtf8("m³/min")));
    EXPECT_EQ(label(dock, "lossMoneyValueLabel"), moneyBefore);
}
