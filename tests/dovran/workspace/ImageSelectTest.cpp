/*
 * Tests the dialog in which pictures are ticked for a report or for saving. A test loads samples
 * into the manager, opens the dialog in one mode and clicks its cards; load has to come before
 * open, because open fills the list from the manager. In report mode the type combo decides which
 * cards are listed, and the ticks, the counter, the select-all box and the confirm button are
 * checked against one another. The last test reads pixels of a painted card.
 */
#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/ImageItemDelegate.h"
#include "dovran/workspace/ImageSelectWidget.h"
#include "platform/zorvik/Controls.h"
#include "platform/zorvik/FormControls.h"
#include "platform/zorvik/WorkspaceControls.h"
#include "support/EnglishCatalogue.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Orlune;

namespace {

struct SelectFixture : ::testing::Test
{
    // The titles are checked as an English user reads them.
    keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    // Declared last and so destroyed first, while the catalogue and the manager are still alive.
    std::unique_ptr<ImageSelectWidget> dialog;

    // Loads pictures (name, capture time, detection mode) into the manager.
    void load(const std::vector<std::tuple<QString, std::string, int>> &pictures)
    {
        QList<AudioPicture *> loaded;
        for (const auto &[name, time, mode] : pictures) {
            auto *picture = new AudioPicture;
            // EXPECT lets the loop go on, so a picture that failed to load is reported and still
            // joins the list.
            EXPECT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture(name + ".jpeg", time, mode), picture));
            loaded << picture;
        }
        // Replaces the manager's former set, so a second load in the same test starts from its own
        // pictures alone.
        samples.manager().resetPictures(loaded);
    }
    void open(int mode)
    {
        // An ASSERT in a helper returns from the helper only: the calling test goes on after a
        // failure here.
        ASSERT_TRUE(english.loaded());
        // On a second call the new dialog is built before the assignment destroys the old one,
        // whose ticks go with it.
        dialog = std::make_unique<ImageSelectWidget>(mode, nullptr);
        dialog->initPictureList();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // The name is read from the role Qt::UserRole + 3, written out as a number, so it has to
    // change together with the model's roles.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < dialog->listView->model()->rowCount(); ++row)
            names << dialog->listView->model()->index(row, 0).data(Qt::UserRole + 3).toString();
        return names;
    }
    // Clicks the middle of the card, away from the tick box in its corner: a click anywhere there
    // is expected to toggle the tick.
    void clickCard(int row)
    {
        const QRect card = dialog->listView->visualRect(dialog->listView->model()->index(row, 0));
        QTest::mouseClick(dialog->listView->viewport(), Qt::LeftButton, {}, card.center());
    }
    bool confirmEnabled() const { return dialog->GetConfirmBtn()->isEnabled(); }
    QString count() const { return dialog->chosenNumLabel->text(); }
};

} // namespace

TEST_F(SelectFixture, WithoutPicturesNothingCanBeConfirmed)
{
    // Opened without a load, so the combo has no types to offer, and the title stays empty
    // although a mode was given.
    open(ImageSelectWidget::ReportMode);
    EXPECT_EQ(dialog->size(), QSize(1020, 700));
    EXPECT_EQ(dialog->listView->model()->rowCount(), 0);
    EXPECT_EQ(dialog->picTypeCombo->count(), 0);
    EXPECT_TRUE(dialog->title().isEmpty());
    EXPECT_FALSE(confirmEnabled());
}

// The report offers one picture type at a time, partial discharge first when there is any.
TEST_F(SelectFixture, ReportModeListsOnePictureTypeAndSwitchingItUnticksEverything)
{
    load({{"leak", "2024:05:17 09:30:00", 1}});
    open(ImageSelectWidget::ReportMode);
    // With only type 1 loaded the combo settles on it; when type 0 is present as well, as below, 0
    // is chosen first.
    EXPECT_EQ(dialog->picTypeCombo->currentData().toInt(), 1);
    EXPECT_EQ(shownNames(), QStringList{"leak"});

    load({{"leak", "2024:05:17 09:30:00", 1}, {"discharge", "2024:05:18 09:30:00", 0},
          {"arc", "2024:05:16 09:30:00", 0}});
    open(ImageSelectWidget::ReportMode);
    EXPECT_EQ(dialog->title(), "Export report");
    EXPECT_EQ(dialog->picTypeCombo->currentData().toInt(), 0);
    EXPECT_TRUE(dialog->picTypeCombo->isVisible());
    // The leak picture of 17 May lies between these two in time, so its absence is due to its
    // type. The rest run from the newest to the oldest.
    EXPECT_EQ(shownNames(), (QStringList{"discharge", "arc"}));

    clickCard(0);
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(confirmEnabled());
    dialog->picTypeCombo->setCurrentIndex(1);
    EXPECT_EQ(shownNames(), QStringList{"leak"});
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(confirmEnabled());
    // Switching back shows that the tick on row 0 was removed and not merely hidden along with its
    // card.
    dialog->picTypeCombo->setCurrentIndex(0);
    EXPECT_FALSE(dialog->listView->model()->index(0, 0).data(Qt::CheckStateRole).toBool());
}

TEST_F(SelectFixture, SelectAllFollowsTheTicksOfTheVisibleCardsOnly)
{
    load({{"leak", "2024:05:17 09:30:00", 1}, {"discharge", "2024:05:18 09:30:00", 0},
          {"arc", "2024:05:16 09:30:00", 0}});
    open(ImageSelectWidget::ReportMode);
    // Two of the three loaded pictures are visible. One tick out of two gives the partial state
    // and two give the full one, although the third picture has none.
    clickCard(0);
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::PartiallyChecked);
    clickCard(1);
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::Checked);
    EXPECT_EQ(count(), "2");
    clickCard(1);
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::PartiallyChecked);
    clickCard(0);
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(confirmEnabled());

    // From the partial state a click ticks all visible cards; the hidden gas-leak card stays unticked.
    clickCard(0);
    QTest::mouseClick(dialog->selectAllCheckBox, Qt::LeftButton);
    EXPECT_EQ(dialog->selectAllCheckBox->checkState(), Qt::Checked);
    EXPECT_EQ(count(), "2");
    QTest::mouseClick(dialog->GetConfirmBtn(), Qt::LeftButton);
    // Collects the expected ids name by name, so they follow the order of the cards whatever order
    // the manager's container has.
    QStringList expected;
    for (const QString name : {"discharge", "arc"})
        for (const auto &entry : samples.manager().pictures())
            if (entry.second->name() == name)
                expected << entry.first;
    EXPECT_EQ(dialog->selectedPictureIds(), expected);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A new dialog starts without ticks, so the first click on the box ticks both cards and the
    // second clears them.
    open(ImageSelectWidget::ReportMode);
    QTest::mouseClick(dialog->selectAllCheckBox, Qt::LeftButton);
    EXPECT_EQ(count(), "2");
    QTest::mouseClick(dialog->selectAllCheckBox, Qt::LeftButton);
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(confirmEnabled());
}

// Save modes list every picture, newest first; pictures taken at the same second all appear.
TEST_F(SelectFixture, SaveModesListEveryPictureNewestFirst)
{
    // "leak" and "twin" share one second, so a list keyed by time alone would lose one of them.
    // Their order is left unchecked; only the newest picture has a fixed place.
    load({{"leak", "2024:05:17 09:30:00", 1}, {"discharge", "2024:05:18 09:30:00", 0},
          {"twin", "2024:05:17 09:30:00", 1}});
    for (int mode : {ImageSelectWidget::SaveInPlaceMode, ImageSelectWidget::SaveIntoFolderMode}) {
        open(mode);
        EXPECT_FALSE(dialog->picTypeCombo->isVisible());
        EXPECT_FALSE(dialog->labelPicType->isVisible());
        EXPECT_EQ(dialog->title(), mode == ImageSelectWidget::SaveInPlaceMode ? "Save all" : "Save all as");
        const QStringList names = shownNames();
        ASSERT_EQ(names.size(), 3);
        EXPECT_EQ(names.first(), "discharge");
        EXPECT_TRUE(names.contains("leak") && names.contains("twin"));
    }
}

// A card: the thumbnail, the tick box at its top-right corner (blue once ticked), the name elided.
TEST_F(SelectFixture, CardShowsThumbnailTickAndElidedName)
{
    // Too long for one line, so the name has to be cut. The final loop scans the column at x 236,
    // from y 140 to 167 of the card, and expects bare background there.
    const QString longName = "a_very_long_picture_name_that_cannot_fit_on_one_card_line";
    load({{longName, "2024:05:17 09:30:00", 1}});
    open(ImageSelectWidget::SaveInPlaceMode);
    const QRect card = dialog->listView->visualRect(dialog->listView->model()->index(0, 0));
    EXPECT_EQ(card.size(), QSize(ImageItemDelegate::kCardWidth, ImageItemDelegate::kCardHeight));
    const QPoint tickCentre = card.topLeft() + QPoint(222, 20);
    // Judges by thresholds, blue above 200 and red below 60, instead of one exact colour. The
    // sample is taken 8 pixels above the centre of the box, at (222, 12) of the card.
    auto blueAtTick = [&] {
        const QColor colour = dialog->listView->viewport()->grab().toImage().pixelColor(tickCentre + QPoint(0, -8));
        return colour.blue() > 200 && colour.red() < 60;
    };
    EXPECT_FALSE(blueAtTick());
    clickCard(0);
    EXPECT_TRUE(blueAtTick());
    const QImage shot = dialog->listView->viewport()->grab().toImage();
    // The thumbnail fills its area with the picture (not the list's background).
    const QColor background = shot.pixelColor(card.topLeft() + QPoint(2, 2));
    EXPECT_NE(shot.pixelColor(card.topLeft() + QPoint(60, 70)), background);
    // The name never runs past its line.
    for (int y = card.top() + 140; y < card.top() + 168; ++y)
        EXPECT_EQ(shot.pixelColor(card.left() + 236, y), background) << y;
}
