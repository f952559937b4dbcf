/*
 * Drives the analysis tool bar through its own widgets and checks both directions of its work. A
 * choice made in a control must land in the current picture's config, and a config set through the
 * manager must show in the controls once updateForPicture runs. The fixture imports one sample
 * through the tool bar and makes it the current picture, because the stored values are read back
 * from the manager under that picture's id. The first test works on a bare tool bar without a
 * picture.
 */
#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/PelluciditySliderWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/CSwitchControl.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/WorkspaceControls.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"
#include "support/SamplePictures.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

struct ToolFixture : ::testing::Test
{
    // The catalogue and the samples stand before the tool bar, so they are built before it and
    // destroyed after it; texts such as "Blue-red" are compared in English.
    const keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    TopToolWidget tools;
    QString id;

    void SetUp() override
    {
        tools.resize(831, 78);
        tools.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
        tools.importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
        // The id is taken from the manager right after the call, which relies on the import being
        // finished when importPaths returns.
        id = samples.manager().pictures().begin()->first;
        samples.manager().setCurrentPictureId(id);
    }
    // Returns a copy made at the time of the call, so a test calls it again after each change
    // instead of keeping the result.
    AudioImgCfg cfg() { return samples.manager().picture(id)->curImgCfg(); }
};

} // namespace

TEST(TopToolWidget, StartsWithThePaletteListAndHiddenPictureControls)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    TopToolWidget tools;
    QList<int> ids;
    QStringList texts;
    for (int i = 0; i < tools.PseudoColorCombo->count(); ++i) {
        // The palette id travels as item data and differs from the row: row 0 carries 15 and row 4
        // carries 13.
        ids << tools.PseudoColorCombo->itemData(i).toInt();
        texts << tools.PseudoColorCombo->itemText(i);
    }
    EXPECT_EQ(ids, QList<int>({15, 0, 3, 2, 13, 4, 7, 14}));
    EXPECT_EQ(texts, QStringList({"Blue-red", "Black-white", "White-black", "Rainbow", "Iron red", "Black-red",
                                  "Fusion", "Rain"}));
    EXPECT_EQ(tools.PseudoColorCombo->currentIndex(), 0);
    EXPECT_TRUE(tools.graysImageLabel->isHidden());
    EXPECT_TRUE(tools.grayImageSwitch->isHidden());
    EXPECT_TRUE(tools.PseudoColorCombo->isHidden());
    EXPECT_TRUE(tools.pellucidityBtn->isHidden());
    EXPECT_EQ(tools.LeadButton->text(), "Import");
    EXPECT_TRUE(tools.findChildren<PelluciditySliderWidget *>().isEmpty()) << "made with the first picture";
    EXPECT_TRUE(tools.findChildren<ProgressWidget *>().isEmpty()) << "made with the first import";

    // Setting a value is enough to create the popup, exactly one, but does not open it.
    tools.setPellucidityValue(40);
    ASSERT_EQ(tools.findChildren<PelluciditySliderWidget *>().size(), 1);
    EXPECT_EQ(tools.pelluciditySlider()->valueLabel->text(), "40%");
    EXPECT_TRUE(tools.pelluciditySlider()->isHidden());
    EXPECT_EQ(tools.pellucidityBtn->text(), "40%");
}

TEST_F(ToolFixture, PaletteChoiceIsStoredForTheCurrentPictureAndAnnounced)
{
    QSignalSpy palette(&tools, &TopToolWidget::signalPseudoColorChanged);
    QSignalSpy configs(&samples.manager(), &AudioPictureManager::signalCurImgCfgChanged);
    // The row is looked up by palette id. For 13 that is row 4, and the signal must carry the id
    // 13, not the row.
    tools.PseudoColorCombo->setCurrentIndex(tools.PseudoColorCombo->findData(13));
    ASSERT_EQ(palette.count(), 1);
    EXPECT_EQ(palette.at(0).at(0).toInt(), 13);
    EXPECT_TRUE(cfg().paletteChanged);
    EXPECT_EQ(cfg().palette, 13);
    EXPECT_EQ(configs.count(), 1);
}

TEST_F(ToolFixture, TransparencyPopupSitsUnderTheButtonAndStoresTheValue)
{
    tools.setPictureControlsVisible(true);
    QTest::mouseClick(tools.pellucidityBtn, Qt::LeftButton);
    PelluciditySliderWidget *popup = tools.pelluciditySlider();
    ASSERT_TRUE(popup->isVisible());
    const QPoint g = tools.pellucidityBtn->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup->y(), g.y() + tools.pellucidityBtn->height() + 2);
    // The global x less the button's own x is the left edge of its parent; adding the tool bar's
    // width gives the edge where the popup must end. With the button at 700, globally at 900, and
    // a width of 831, that is 900 - 700 + 831 = 1031.
    EXPECT_EQ(popup->x() + popup->width(), g.x() - tools.pellucidityBtn->x() + tools.width());

    // One move of the slider has to reach the popup's label, the button's text and the picture's
    // config.
    popup->pSlider->setValue(37);
    EXPECT_EQ(popup->valueLabel->text(), "37%");
    EXPECT_EQ(tools.pellucidityBtn->text(), "37%");
    EXPECT_TRUE(cfg().opacityChanged);
    EXPECT_EQ(cfg().opacity, 37);
}

TEST_F(ToolFixture, GreySwitchStoresTheStateForTheCurrentPicture)
{
    tools.grayImageSwitch->setToggle(true);
    EXPECT_TRUE(cfg().grayChanged);
    EXPECT_EQ(cfg().gray, 1);
}

TEST_F(ToolFixture, UpdateForPictureSetsTheControlsFromTheEditsOrTheFile)
{
    // Without edits the controls show what the sample file asks for.
    QSignalSpy palette(&tools, &TopToolWidget::signalPseudoColorChanged);
    tools.updateForPicture(id);
    EXPECT_EQ(tools.pellucidityBtn->text(), QString::number(keldratest::SampleFacts::opacity) + "%");
    EXPECT_EQ(tools.grayImageSwitch->isToggled(), keldratest::SampleFacts::grey);
    ASSERT_FALSE(palette.isEmpty());
    EXPECT_EQ(palette.last().at(0).toInt(), keldratest::SampleFacts::palette);

    // A palette outside the list (the samples' palette 1) shows the entry whose colours its
    // cloud is drawn in, Blue-red (never the previous picture's entry, never an empty box), stays
    // the picture's palette and still reaches the colour bar.
    samples.manager().setPseudoColor(id, PaletteId(13));
    tools.updateForPicture(id);
    // Starting from 13 makes the first pass prove that the box really moves to Blue-red; the later
    // passes already start there.
    ASSERT_EQ(tools.PseudoColorCombo->currentData().toInt(), 13);
    for (const int unlisted : {1, 5, 12, 99}) {
        samples.manager().setPseudoColor(id, PaletteId(unlisted));
        // Cleared between the setter and the update, so the single announcement counted below
        // comes from updateForPicture. It must carry the unlisted id, although the box itself
        // shows 15.
        palette.clear();
        tools.updateForPicture(id);
        EXPECT_EQ(tools.PseudoColorCombo->currentData().toInt(), 15) << unlisted;
        EXPECT_EQ(tools.PseudoColorCombo->currentText(), "Blue-red") << unlisted;
        EXPECT_EQ(cfg().palette, unlisted);
        ASSERT_EQ(palette.count(), 1) << unlisted;
        EXPECT_EQ(palette.at(0).at(0).toInt(), unlisted);
    }
    // A listed palette brings its entry back.
    samples.manager().setPseudoColor(id, PaletteId(13));
    tools.updateForPicture(id);
    EXPECT_EQ(tools.PseudoColorCombo->currentData().toInt(), 13);

    samples.manager().setPellucidity(id, 64);
    tools.updateForPicture(id);
    EXPECT_EQ(tools.pellucidityBtn->text(), "64%");
}
