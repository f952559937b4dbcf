#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/LanguageCatalogue.h"
#include "support/ReadableWindow.h"
#include "support/ScreenContrast.h"
#include "support/ModalScript.h"
#include "support/ShellTestSupport.h"
#include "support/TestWorld.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picturewidgets/AudioDiagramWidget.h"
#include "dovran/picturewidgets/TimeChartWidget.h"
#include "dovran/shell/ElideLabel.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/AudioPseudoColorBarWidget.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/CompressedAirSettingWidget.h"
#include "dovran/workspace/ImageSelectWidget.h"
#include "dovran/workspace/MainDockWidget.h"
#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/workspace/ParamWidgetItem.h"
#include "dovran/workspace/PelluciditySliderWidget.h"
#include "dovran/workspace/SettingDialog.h"
#include "dovran/workspace/TopToolWidget.h"
#include "dovran/workspace/UnsavedPicturesQuestion.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "platform/zorvik/CBaseDialogWithBottom.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "platform/zorvik/CLineEdit.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/FormControls.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Orlune;

namespace {

using keldratest::dominantColour;
using keldratest::expectReadable;
using keldratest::expectWhole;
using keldratest::firstInkColumn;
using keldratest::luminance;
using keldratest::textContrast;

struct LookFixture : ::testing::Test
{
    keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    shelltest::ProgramLook look;

    void SetUp() override { ASSERT_TRUE(english.loaded()); }
    // The analysis window at 1280 x 760, shown; its file list's show/hide handle (none if not exposed).
    QPushButton *showWithListHandle(AudioMainWindow &window)
    {
        window.resize(1280, 760);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        return window.findChild<QPushButton *>("m_pShowHideBtn");
    }
    // The analysis window at 1280 x 760 with one picture imported.
    bool showWithOnePicture(AudioMainWindow &window)
    {
        window.resize(1280, 760);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
        return true;
    }
    // The window 1600 x 700 with one picture and its analysis dock closed.
    bool showWideWithOnePicture(AudioMainWindow &window)
    {
        if (!showWithOnePicture(window))
            return false;
        window.resize(1600, 700);
        if (auto *close = window.mainDockWidget->analysisDock()->findChild<QPushButton *>("closeButton"))
            QTest::mouseClick(close, Qt::LeftButton);
        QTest::qWait(50);
        return true;
    }
};

// The analysis window in English and, with the Chinese catalogue above the English one, in Chinese.
struct LanguageLook : LookFixture, ::testing::WithParamInterface<const char *>
{
    keldratest::LanguageCatalogue language{GetParam()};

    void SetUp() override
    {
        LookFixture::SetUp();
        ASSERT_TRUE(language.loaded());
    }
    QString shotName(const char *name) const { return QString("%1_%2").arg(name, GetParam()); }

    // A modal-script step that checks and shoots the dialog shown, then cancels it.
    ModalScript::Step lookAndCancel(const char *name, bool *seen)
    {
        return [this, name, seen](QWidget *modal) {
            *seen = true;
            shelltest::screenshot(modal, shotName(name));
            expectReadable(modal, shotName(name));
            auto *dialog = qobject_cast<Zorvik::CBaseDialogWithBottom *>(modal);
            ASSERT_NE(dialog, nullptr);
            QMetaObject::invokeMethod(dialog->GetCancelBtn(), "click", Qt::QueuedConnection);
        };
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Languages, LanguageLook, ::testing::Values("en", "zh"));

TEST_P(LanguageLook, AnalysisWindowIsTranslatedAndReadableEmptyAndWithPictures)
{
    AudioMainWindow window;
    window.resize(1280, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectReadable(&window, "empty window");

    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00"),
                                       samples.picture("two.jpeg", "2024:05:18 09:30:00", 0)});
    QTest::qWait(50);
    const bool chineseShown = QString(GetParam()) == "zh";
    EXPECT_EQ(window.topToolWidget->LeadButton->text(), chineseShown ? QString::fromUtf8("导入") : "Import");
    expectReadable(&window, "window with pictures");
    if (qEnvironmentVariableIsSet("KELDRA_LOOK_SHOTS"))
        window.grab().save(qEnvironmentVariable("KELDRA_LOOK_SHOTS") + "/look_" + GetParam() + ".png");
    ASSERT_NE(window.topToolWidget->messageBar(), nullptr);
    expectReadable(window.topToolWidget->messageBar(), "import message");
    // The card names, drawn by the list itself.
    const QImage list = window.listView->viewport()->grab().toImage();
    const QRect card = window.listView->visualRect(window.listView->proxy()->index(1, 0));
    EXPECT_GE(textContrast(list, QRect(card.left() + 9, card.top() + 110, 160, 20)), 4.5) << "card name";

    window.topToolWidget->onShowSliderWgt();
    QTest::qWait(20);
    expectReadable(window.topToolWidget->pelluciditySlider(), "transparency popup");
    window.topToolWidget->pelluciditySlider()->pSlider->setValue(100);
    window.topToolWidget->pelluciditySlider()->hide();
    QTest::qWait(20);
    expectReadable(&window, "opacity 100%");

    window.topToolWidget->PseudoColorCombo->showPopup();
    QTest::qWait(20);
    QWidget *popup = window.topToolWidget->PseudoColorCombo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QImage entries = popup->grab().toImage();
    for (int row = 0; row < window.topToolWidget->PseudoColorCombo->count(); ++row) {
        const QRect item = window.topToolWidget->PseudoColorCombo->view()->visualRect(
            window.topToolWidget->PseudoColorCombo->model()->index(row, 0));
        const QRect onPopup(window.topToolWidget->PseudoColorCombo->view()->viewport()->mapTo(popup, item.topLeft()),
                            item.size());
        EXPECT_GE(textContrast(entries, onPopup), 4.5) << "palette entry " << row;
    }
    window.topToolWidget->PseudoColorCombo->hidePopup();
}

TEST_F(LookFixture, FileDialogAndSettingsDialogAreDarkAndReadable)
{
    // As the import opens it: several existing files, so Open waits greyed until one is chosen.
    QFileDialog files(nullptr, QStringLiteral("Choose acoustic pictures"), samples.folder());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setFileMode(QFileDialog::ExistingFiles);
    files.resize(700, 450);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    QTest::qWait(50);
    EXPECT_LT(luminance(files.grab().toImage().pixel(5, files.height() / 2)), 0.05) << "a dark dialog";
    expectReadable(&files, "file dialog");

    SettingDialog settings;
    settings.resize(600, 400);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    expectReadable(&settings, "settings dialog");

    // On every page the fields' texts start clear of the frame, where the choosers' texts start.
    auto *pages = settings.findChild<QStackedWidget *>("settingStackedWidget");
    ASSERT_NE(pages, nullptr);
    int fields = 0;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QTest::qWait(20);
        for (QLineEdit *field : pages->currentWidget()->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || field->text().isEmpty())
                continue;
            ++fields;
            const QImage shot = field->grab().toImage();
            const int ink = firstInkColumn(shot, shot.rect().adjusted(2, 2, -shot.width() / 2, -2));
            EXPECT_GE(ink, 5) << "page " << page << ": " << field->text().toStdString();
        }
    }
    EXPECT_GT(fields, 5);
}

// Every page of the settings dialog, in English and Chinese: translated, unclipped, readable; the
// pages are saved as pictures when KELDRA_SHOT_DIR names a folder.
TEST_P(LanguageLook, SettingsPagesAreTranslatedAndReadable)
{
    // Six levels: neither the add nor the remove button is disabled (and greyed).
    LocationsSetting().setValue(SettingKeys::kLeakLevelData,
                                "1,0,1000;2,1000,2000;3,2000,4000;4,4000,6000;5,6000,8000;6,8000,9999000");
    SettingDialog settings;
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    auto *list = settings.findChild<QListView *>("settingListView");
    auto *stack = settings.findChild<QStackedWidget *>("settingStackedWidget");
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    // As the dialog opens, and at the smallest size it can be given.
    for (const QSize &size : {settings.size(), settings.minimumSizeHint()}) {
        settings.resize(size);
        const QString sizeName = size == settings.minimumSizeHint() ? "_smallest" : "";
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 0)).center());
            QTest::qWait(20);
            const QString name = QString("settings_page_%1_%2%3").arg(row).arg(GetParam()).arg(sizeName);
            expectReadable(&settings, name);
            expectWhole(stack->currentWidget(), name);
            if (!folder.isEmpty())
                settings.grab().save(folder + "/" + name + ".png");
        }
    }
    // The compressed-air page with the second formula's rows and a delivery too small to divide by.
    auto *air = settings.findChild<CompressedAirSettingWidget *>();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    QTest::mouseClick(air->findChild<QAbstractButton *>("formula2RadioButton"), Qt::LeftButton);
    auto *delivery = air->row(ParamWidgetItem::CompressorDelivery)->findChild<QLineEdit *>("inputLineEdit");
    delivery->selectAll();
    QTest::keyClicks(delivery, "0");
    QTest::qWait(20);
    const QString name = QString("settings_formula_check_%1").arg(GetParam());
    expectReadable(&settings, name);
    expectWhole(air, name);
    const QString hours = air->row(ParamWidgetItem::RunningTime)->findChild<Zorvik::CFixedContentLineEdit *>("inputLineEdit")->labelText();
    EXPECT_EQ(hours, QString(GetParam()) == "zh" ? QString::fromUtf8("小时/年") : QString("h/year"));
    if (!folder.isEmpty())
        settings.grab().save(folder + "/" + name + ".png");
    LocationsSetting().setValue(SettingKeys::kLeakLevelData, QString());
}

// The analysis page inside the analysis window's dock host, for a gas-leak and a partial-discharge
// sample, at the usual window size and at the smallest the window allows: dark, translated and
// readable, no text cut; saved as pictures when KELDRA_SHOT_DIR names a folder.
TEST_P(LanguageLook, AnalysisPageInTheDockHostIsDarkAndReadable)
{
    const QList<QPair<QString, QVariant>> settings = {
        {SettingKeys::kRunningTime, 8760.0}, {SettingKeys::kElectricPrice, 0.2}, {SettingKeys::kSystemPowerRatio, 6.5}};
    for (const auto &setting : settings)
        InternationalSetting().setValue(setting.first, setting.second);
    LocationsSetting().setValue(SettingKeys::kLeakLevelData, "1,0,1000;2,1000,2000;3,2000,4000;4,4000,9999000");
    AudioMainWindow window;
    window.resize(1280, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.topToolWidget->importPaths({samples.picture("leak.jpeg", "2024:05:17 09:30:00", 1),
                                       samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0)});
    QTest::qWait(50);
    MainDockWidget *host = window.mainDockWidget;
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    for (const QSize &size : {QSize(1280, 760), window.minimumSizeHint()}) {
        window.resize(size);
        QTest::qWait(20);
        const QString sizeName = size == QSize(1280, 760) ? "" : "_smallest";
        for (const auto &entry : samples.manager().pictures()) {
            host->onPictureChanged(entry.first);
            QTest::qWait(20);
            ASSERT_EQ(host->dockStackedWidget->currentWidget(), static_cast<QWidget *>(host->analysisDock()));
            const bool gasLeak = entry.second->detectMode() == 1;
            const QString name = QString("analysis_dock_%1_%2%3")
                                     .arg(gasLeak ? "gas_leak" : "discharge")
                                     .arg(GetParam())
                                     .arg(sizeName);
            const QImage shot = host->grab().toImage();
            for (const QPoint &point : {QPoint(2, shot.height() - 2), QPoint(shot.width() / 2, shot.height() - 20)})
                EXPECT_LT(luminance(shot.pixel(point)), 0.05) << name.toStdString() << " at " << point.x();
            expectReadable(&window, name);
            if (!folder.isEmpty())
                shot.save(folder + "/" + name + ".png");
            // Every value begins in one line, and no key or value is cut.
            QSet<int> valueStarts;
            for (const char *value : {"analysisModeValueLabel", "samplingRangeValueLabel", "samplingRateValueLabel",
                                      "uneditableDistanceLabel", "pressureLabel", "cannedGasRadioButton",
                                      "globalParameterRadioButton", "leakingLevelValueLabel",
                                      "leakingStasticsValueLabel", "lossMoneyValueLabel",
                                      "carbonDioxideDischargeValueLabel", "floatingDischargeValueLabel",
                                      "pointDischargeValueLabel"}) {
                QWidget *shown = host->analysisDock()->findChild<QWidget *>(value);
                if (shown && shown->isVisibleTo(host->analysisDock()))
                    valueStarts.insert(shown->mapTo(host->analysisDock(), QPoint()).x());
            }
            EXPECT_EQ(valueStarts.size(), 1) << name.toStdString();
            for (ElideLabelBasedLabel *label : host->analysisDock()->findChildren<ElideLabelBasedLabel *>()) {
                if (label->isVisibleTo(host->analysisDock())) {
                    EXPECT_EQ(label->text(), label->fullText())
                        << name.toStdString() << " " << label->objectName().toStdString();
                }
            }
            // No English unit inside the Chinese page: "kg" and the period are translated.
            if (QString(GetParam()) == "zh" && gasLeak) {
                const QString carbon =
                    host->analysisDock()->findChild<QLabel *>("carbonDioxideDischargeValueLabel")->text();
                EXPECT_TRUE(carbon.contains(QString::fromUtf8("千克/年"))) << carbon.toStdString();
                EXPECT_FALSE(carbon.contains(QRegularExpression("[A-Za-z]"))) << carbon.toStdString();
            }
            if (!gasLeak)
                continue;
            // The picture's own prices, with their rows and their note.
            auto *own = host->analysisDock()->findChild<QAbstractButton *>("customParameterRadioButton");
            QTest::mouseClick(own, Qt::LeftButton);
            QTest::qWait(20);
            expectReadable(&window, name + "_own_prices");
            if (!folder.isEmpty())
                host->grab().save(folder + "/" + name + "_own_prices.png");
            QTest::mouseClick(host->analysisDock()->findChild<QAbstractButton *>("globalParameterRadioButton"),
                              Qt::LeftButton);
        }
    }
    for (const auto &setting : settings)
        InternationalSetting().setValue(setting.first, 0.0);
    LocationsSetting().setValue(SettingKeys::kLeakLevelData, QString());
}

// The notice of refused files, the save-all selection and the unsaved-edits question; shot when
// KELDRA_SHOT_DIR names a folder.
TEST_P(LanguageLook, TheImportRefusalNoticeReadsWhole)
{
    AudioMainWindow window;
    ASSERT_NE(showWithListHandle(window), nullptr);
    window.topToolWidget->importPaths({samples.picture("good.jpeg", "2024:05:17 09:30:00"),
                                       samples.plainFile("notes.jpeg"), samples.plainFile("empty.jpeg")});
    Zorvik::CNomalMessage *notice = window.topToolWidget->messageBar();
    ASSERT_TRUE(notice->isVisible());
    shelltest::screenshot(notice, shotName("import_refusal_notice"));
    expectReadable(notice, shotName("import_refusal_notice"));
    // The list of the two files shows both and leaves no empty box below them.
    auto *list = notice->findChild<QListWidget *>("CNomalMessageDetails");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    const QRect last = list->visualItemRect(list->item(1));
    EXPECT_TRUE(list->viewport()->rect().contains(last));
    EXPECT_LT(list->viewport()->height() - last.bottom(), last.height()) << "an empty box below the files";
}

TEST_P(LanguageLook, TheSaveAllSelectionReadsWhole)
{
    AudioMainWindow window;
    ASSERT_NE(showWithListHandle(window), nullptr);
    window.topToolWidget->importPaths({samples.picture("leak.jpeg", "2024:05:17 09:30:00", 1),
                                       samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0)});
    bool seen = false;
    ModalScript script({lookAndCancel("save_all_selection", &seen)});
    window.batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode);
    EXPECT_TRUE(seen);
}

TEST_P(LanguageLook, TheUnsavedEditsQuestionReadsWhole)
{
    auto *picture = new AudioPicture;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture("edited.jpeg", "2024:05:17 09:30:00"), picture));
    samples.manager().resetPictures({picture});
    picture->setDistance(picture->distance() + 3.0f);
    bool seen = false;
    ModalScript script({lookAndCancel("unsaved_edits_question", &seen)});
    EXPECT_FALSE(UnsavedPicturesQuestion::allowClose(nullptr));
    EXPECT_TRUE(seen);
}

// Ink runs of a band of rows: stretches of columns holding a pixel that stands out from the band's
// most common colour, apart from each other by at least the gap given.
int inkRuns(const QImage &shot, const QRect &band, int gap)
{
    const QRgb face = dominantColour(shot, band);
    int runs = 0;
    int blank = gap;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y)
            ink = keldratest::contrast(shot.pixel(x, y), face) > 2.0;
        if (ink && blank >= gap)
            ++runs;
        blank = ink ? 0 : blank + 1;
    }
    return runs;
}

// In the smallest window, in both languages, with a partial-discharge picture: every chart's tab is
// shown whole, and the waveform's time labels (0 to 45 ms in ten steps) and its unit stand apart.
TEST_P(LanguageLook, TheChartsKeepTheirTabsAndLabelsInTheSmallestWindow)
{
    AudioMainWindow window;
    ASSERT_NE(showWithListHandle(window), nullptr);
    window.topToolWidget->importPaths({samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0)});
    window.resize(window.minimumSizeHint());
    QTest::qWait(50);
    auto *tabs = window.audioDiagramWidget->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    for (int tab = 0; tab < tabs->count(); ++tab)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << tabs->tabText(tab).toStdString();
    QWidget *time = window.audioDiagramWidget->timeChart();
    ASSERT_TRUE(time->isVisible());
    const QImage chart = time->grab().toImage();
    // The labels lie below the plot's lowest line that spans half the chart.
    int axisRow = -1;
    const QRgb face = dominantColour(chart, chart.rect());
    for (int y = chart.height() - 1; y >= 0 && axisRow < 0; --y) {
        int inked = 0;
        for (int x = 0; x < chart.width(); ++x)
            inked += keldratest::contrast(chart.pixel(x, y), face) > 1.5 ? 1 : 0;
        if (inked > chart.width() / 2)
            axisRow = y;
    }
    ASSERT_GT(axisRow, 0);
    const QRect labels(0, axisRow + 2, chart.width(), chart.height() - axisRow - 2);
    EXPECT_GE(inkRuns(chart, labels, 4), 11) << "time labels run together, " << chart.width() << " wide";
    if (qEnvironmentVariableIsSet("KELDRA_SHOT_DIR"))
        chart.save(qEnvironmentVariable("KELDRA_SHOT_DIR") + "/time_chart_smallest_" + GetParam() + ".png");
}

// The file list's show/hide handle on the dark theme: a dark tab, not a bright button, with a
// chevron that stands out from it and points the way the list goes: left while the list shows
// (a click hides it), right while it is hidden.
TEST_F(LookFixture, ListHandleIsADarkTabWithAChevronPointingTheWayTheListGoes)
{
    AudioMainWindow window;
    QPushButton *handle = showWithListHandle(window);
    ASSERT_NE(handle, nullptr);
    struct State
    {
        const char *name;
        bool listShown;
        bool chevronLeft;
    };
    for (const State &state : {State{"list shown", true, true}, State{"list hidden", false, false}}) {
        SCOPED_TRACE(state.name);
        QTest::qWait(20);
        ASSERT_EQ(window.listViewStackedWidget->isVisible(), state.listShown);
        const QRect area(handle->mapTo(&window, QPoint(0, 0)), handle->size());
        const QImage shot = window.grab().toImage().copy(area);
        const QRgb tab = dominantColour(shot, shot.rect());
        EXPECT_LT(luminance(tab), 0.1) << "the tab is " << QColor(tab).name().toStdString();
        EXPECT_GE(textContrast(shot, shot.rect()), 3.0) << "the chevron does not stand out";
        // The chevron's tip is the brightest pixel of the middle row.
        const int middle = shot.height() / 2;
        int tip = 0;
        for (int x = 1; x < shot.width(); ++x)
            if (luminance(shot.pixel(x, middle)) > luminance(shot.pixel(tip, middle)))
                tip = x;
        EXPECT_EQ(tip < shot.width() / 2, state.chevronLeft) << "tip at column " << tip;
        QTest::mouseClick(handle, Qt::LeftButton);
    }
}

// The handle draws its own face: in every state it looks as the style sheet's border images drew it.
TEST_F(LookFixture, ListHandleLooksAsItsStyleSheetFacesDrewIt)
{
    AudioMainWindow window;
    QPushButton *handle = showWithListHandle(window);
    ASSERT_NE(handle, nullptr);
    QPushButton reference(handle->parentWidget());
    reference.setObjectName("m_pShowHideBtn");
    reference.setCheckable(true);
    reference.setFixedSize(handle->size());
    const QString face = "url(:/Editor/Arrow/Images/Arrow/common_arrow_window_%1.png); }";
    reference.setStyleSheet("#m_pShowHideBtn { border-image: " + face.arg("fold_nor") +
                            "#m_pShowHideBtn:hover { border-image: " + face.arg("fold_hov") +
                            "#m_pShowHideBtn:checked { border-image: " + face.arg("unfold_nor") +
                            "#m_pShowHideBtn:checked:hover { border-image: " + face.arg("unfold_hov"));
    reference.show();

    struct State
    {
        const char *name;
        bool listHidden;
        bool pointedAt;
    };
    QList<QImage> faces;
    for (const State &state : {State{"list shown", false, false}, State{"pointed at", false, true},
                               State{"list hidden", true, false}, State{"list hidden, pointed at", true, true}}) {
        SCOPED_TRACE(state.name);
        QList<QImage> shots;
        for (QPushButton *button : {handle, &reference}) {
            button->setChecked(state.listHidden);
            // Away onto the picture area, or onto the button.
            QTest::mouseMove(state.pointedAt ? static_cast<QWidget *>(button) : window.stackedWidget,
                             state.pointedAt ? button->rect().center() : window.stackedWidget->rect().center());
            QTRY_COMPARE(button->underMouse(), state.pointedAt);
            shots << button->grab().toImage();
        }
        EXPECT_EQ(shots[0], shots[1]);
        faces << shots[0];
    }
    EXPECT_NE(faces[0], faces[1]) << "no face of its own under the mouse";
    EXPECT_NE(faces[0], faces[2]) << "no face of its own while the list is hidden";
    EXPECT_NE(faces[2], faces[3]);
}

// The texts before the grey switch and before the range slider are push buttons by class but
// labels by role: no face and no frame of their own, the strip's colour right to their edge.
TEST_F(LookFixture, TextsBeforeTheGreySwitchAndTheRangeSliderLookLikeLabels)
{
    AudioMainWindow window;
    ASSERT_TRUE(showWithOnePicture(window));
    QTest::qWait(50);
    const QImage shot = window.grab().toImage();
    for (QWidget *label : {static_cast<QWidget *>(window.topToolWidget->graysImageLabel),
                           static_cast<QWidget *>(window.audioRangeSlider->textLabel)}) {
        SCOPED_TRACE(label->objectName().toStdString());
        ASSERT_TRUE(label->isVisible());
        const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
        const QRgb strip = shot.pixel(area.left() - 3, area.center().y());
        EXPECT_EQ(dominantColour(shot, area), strip) << "a face of its own";
        int framed = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            framed += (shot.pixel(x, area.top()) != strip) + (shot.pixel(x, area.bottom()) != strip);
        for (int y = area.top(); y <= area.bottom(); ++y)
            framed += (shot.pixel(area.left(), y) != strip) + (shot.pixel(area.right(), y) != strip);
        EXPECT_EQ(framed, 0) << "a frame round it";
        EXPECT_GE(textContrast(shot, area), 4.5);
    }
}

// The batch dialog's select-all box on the dark theme: a dark box with a light frame while
// nothing is ticked, and a filled box whose tick (or dash, for some) stands out when ticked.
TEST_F(LookFixture, SelectAllBoxIsDarkAndItsMarkStandsOut)
{
    QList<AudioPicture *> loaded;
    for (const char *name : {"one.jpeg", "two.jpeg"}) {
        auto *picture = new AudioPicture;
        ASSERT_TRUE(AudioPubicFunc::loadPictureFile(samples.picture(name, "2024:05:17 09:30:00", 0), picture));
        loaded << picture;
    }
    samples.manager().resetPictures(loaded);
    ImageSelectWidget dialog(ImageSelectWidget::ReportMode, nullptr);
    dialog.initPictureList();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCheckBox *box = dialog.selectAllCheckBox;
    const auto indicator = [box] {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    };
    const auto face = [&](const char *state) {
        SCOPED_TRACE(state);
        const QImage shot = dialog.grab().toImage();
        const QRect mark = indicator().translated(box->mapTo(&dialog, QPoint(0, 0)));
        EXPECT_GE(textContrast(shot, mark), 3.0) << "the box's frame or mark does not stand out";
        return dominantColour(shot, mark.adjusted(2, 2, -2, -2));
    };
    const QRgb empty = face("nothing ticked");
    EXPECT_LT(luminance(empty), 0.1) << "a light box: " << QColor(empty).name().toStdString();

    QTest::mouseClick(box, Qt::LeftButton, {}, indicator().center());
    ASSERT_EQ(box->checkState(), Qt::Checked);
    EXPECT_NE(face("all ticked"), empty);

    const QRect card = dialog.listView->visualRect(dialog.listView->model()->index(0, 0));
    QTest::mouseClick(dialog.listView->viewport(), Qt::LeftButton, {}, card.center());
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_NE(face("some ticked"), empty);
}

// A window of 1024 x 640 (less the 40-pixel title bar) is not held taller by the note page: the page
// scrolls, down to the bottom of its remark, and stays dark with readable texts.
TEST_F(LookFixture, ShortWindowScrollsTheDarkNotePage)
{
    AudioMainWindow window;
    ASSERT_TRUE(showWithOnePicture(window));
    MainDockWidget *dock = window.mainDockWidget;
    QTest::mouseClick(dock->pictureNoteDockPushButton, Qt::LeftButton);
    EXPECT_LE(window.minimumSizeHint().height(), 600);
    window.resize(1024, 600);
    QTest::qWait(50);
    ASSERT_EQ(window.height(), 600);
    auto *area = qobject_cast<QScrollArea *>(dock->dockStackedWidget->currentWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->widget(), static_cast<QWidget *>(dock->pictureNoteDock()));

    const QImage top = area->grab().toImage();
    EXPECT_LT(luminance(dominantColour(top, top.rect())), 0.05) << "a light page";
    auto *title = dock->pictureNoteDock()->findChild<QLabel *>("tagLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_GE(textContrast(top, QRect(title->mapTo(area, QPoint()), title->size())), 4.5);

    QScrollBar *bar = area->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QWidget *remark = dock->pictureNoteDock()->findChild<QWidget *>("textEdit");
    ASSERT_NE(remark, nullptr);
    EXPECT_TRUE(area->viewport()->rect().contains(QRect(remark->mapTo(area->viewport(), QPoint()), remark->size())));
}

// The progress overlay of the import and the report export is a panel of the dialogs' colour with a
// frame, not a black block, and its bar's text and cancel button read clearly half-way through.
TEST_F(LookFixture, ProgressOverlayIsADarkPanelWithReadableTexts)
{
    ProgressWidget progress;
    progress.setCancelVisible(true);
    progress.begin(QStringLiteral("Generating the document"), 2);
    progress.m_nCurrentCount = 1;
    progress.updateProgress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    QTest::qWait(20);
    const QImage shot = progress.grab().toImage();
    EXPECT_EQ(dominantColour(shot, shot.rect()), qRgb(0x2b, 0x2d, 0x31));
    EXPECT_EQ(shot.pixel(0, shot.height() / 2), qRgb(0x4a, 0x4e, 0x55)) << "its frame";
    for (QWidget *part : {static_cast<QWidget *>(progress.pProgressBar), static_cast<QWidget *>(progress.cancelButton())})
        EXPECT_GE(textContrast(shot, QRect(part->mapTo(&progress, QPoint()), part->size())), 4.5)
            << part->objectName().toStdString();

    // The bar's text over the empty track and over the part the work has passed.
    for (const int done : {0, 199}) {
        progress.begin(QStringLiteral("Generating the document"), 200);
        progress.m_nCurrentCount = done;
        progress.updateProgress();
        QTest::qWait(20);
        const QImage bar = progress.pProgressBar->grab().toImage();
        EXPECT_GE(textContrast(bar, bar.rect().adjusted(2, 2, -2, -2)), 4.5) << done << " of 200";
        if (qEnvironmentVariableIsSet("KELDRA_SHOT_DIR"))
            progress.grab().save(qEnvironmentVariable("KELDRA_SHOT_DIR") + QString("/progress_%1.png").arg(done));
    }
}

// Texts that a person reads as one column begin at one x: the titles of the three dock pages, the
// About page's link buttons and its other values, the compressed-air page's parameter titles and its
// formula title (none of them touching a panel's edge).
TEST_F(LookFixture, TextsOfOneColumnBeginInLine)
{
    const auto inkOf = [](QWidget *window, QWidget *widget) {
        const QImage shot = window->grab().toImage();
        return firstInkColumn(shot, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    };

    AudioMainWindow window;
    ASSERT_TRUE(showWithOnePicture(window));
    MainDockWidget *dock = window.mainDockWidget;
    const QList<QPair<QPushButton *, QWidget *>> titles = {
        {dock->pictureInfoDockPushButton, dock->pictureInfoDock()->findChild<QLabel *>("titleLabel")},
        {dock->analysisDockPushButton, dock->analysisDock()->findChild<QLabel *>("label")},
        {dock->pictureNoteDockPushButton, dock->pictureNoteDock()->findChild<QLabel *>("tagLabel")}};
    QList<int> titleInk;
    for (const auto &[button, title] : titles) {
        ASSERT_NE(title, nullptr);
        if (!title->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(20);
        ASSERT_TRUE(title->isVisible()) << title->objectName().toStdString();
        titleInk << inkOf(&window, title);
    }
    // One pixel apart at most: the first letters' own side bearings differ.
    EXPECT_NEAR(titleInk.at(1), titleInk.at(0), 1) << "analysis page title";
    EXPECT_NEAR(titleInk.at(2), titleInk.at(0), 1) << "note page title";

    SettingDialog settings;
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    auto *list = settings.findChild<QListView *>("settingListView");
    const auto showPage = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        QTest::qWait(20);
    };
    showPage(4);
    const int valueInk = inkOf(&settings, settings.findChild<QLabel *>("versionVarLabel"));
    for (const char *link : {"emailValuePushButton", "websiteValuePushButton"})
        EXPECT_NEAR(inkOf(&settings, settings.findChild<QWidget *>(link)), valueInk, 1) << link;

    showPage(2);
    auto *air = settings.findChild<CompressedAirSettingWidget *>();
    const int formulaInk = inkOf(&settings, air->findChild<QLabel *>("label_4"));
    const QImage shot = settings.grab().toImage();
    for (int row = 0; row < ParamWidgetItem::kRowCount; ++row) {
        QWidget *title = air->row(row)->findChild<QLabel *>("paramTitleLabel");
        if (!title->isVisible())
            continue;
        // From the page's edge on, nothing faint either (a panel's face or frame) comes before the
        // title's first letter.
        const QRect band(title->mapTo(&settings, QPoint(0, 0)), title->size());
        const int ink = firstInkColumn(shot, band);
        EXPECT_NEAR(ink, formulaInk, 1) << "parameter row " << row;
        const int pageLeft = air->mapTo(&settings, QPoint(0, 0)).x();
        EXPECT_NEAR(firstInkColumn(shot, band.adjusted(pageLeft - band.left(), 0, 0, 0), 1.05), ink, 1)
            << "parameter row " << row;
    }
}

// The close crosses of the three dock pages stand at one place, so the cross does not jump when a
// person switches pages.
TEST_F(LookFixture, DockPagesCloseCrossesStandInLine)
{
    AudioMainWindow window;
    ASSERT_TRUE(showWithOnePicture(window));
    MainDockWidget *dock = window.mainDockWidget;
    const QList<QPair<QPushButton *, QWidget *>> pages = {{dock->pictureInfoDockPushButton, dock->pictureInfoDock()},
                                                          {dock->analysisDockPushButton, dock->analysisDock()},
                                                          {dock->pictureNoteDockPushButton, dock->pictureNoteDock()}};
    struct Cross
    {
        QRect button;
        int firstInk;
    };
    QList<Cross> crosses;
    for (const auto &[pageButton, page] : pages) {
        auto *close = page->findChild<QPushButton *>("closeButton");
        ASSERT_NE(close, nullptr);
        if (!close->isVisible())
            QTest::mouseClick(pageButton, Qt::LeftButton);
        QTest::qWait(20);
        ASSERT_TRUE(close->isVisible()) << page->metaObject()->className();
        const QRect button(close->mapTo(&window, QPoint(0, 0)), close->size());
        crosses << Cross{button, firstInkColumn(window.grab().toImage(), button)};
    }
    for (int page = 1; page < crosses.size(); ++page) {
        SCOPED_TRACE(pages.at(page).second->metaObject()->className());
        EXPECT_EQ(crosses.at(page).button, crosses.at(0).button);
        EXPECT_EQ(crosses.at(page).firstInk, crosses.at(0).firstInk);
    }
    EXPECT_GE(crosses.at(0).firstInk, crosses.at(0).button.left()) << "a cross is drawn";
}

// The compressed-air page's fields end where its dividing line and its Save button end, for every
// formula's rows: the list reserved no room for a scroll bar that its rows never need.
TEST_F(LookFixture, CompressedAirFieldsEndWithTheSaveButton)
{
    SettingDialog settings;
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    auto *list = settings.findChild<QListView *>("settingListView");
    for (int page : {1, 2}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(page, 0)).center());
        QTest::qWait(50);
    }
    auto *air = settings.findChild<CompressedAirSettingWidget *>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(air));
    const auto rightEdge = [&settings](QWidget *widget) { return widget->mapTo(&settings, QPoint(widget->width(), 0)).x(); };
    const int saveRight = rightEdge(air->findChild<QPushButton *>("saveButton"));
    auto *params = air->findChild<QListWidget *>("paramsListWidget");
    EXPECT_EQ(rightEdge(air->findChild<QFrame *>("formulaParamLline")), saveRight) << "the dividing line";
    const auto expectFieldsEndWithTheButton = [&] {
        int shown = 0;
        for (int row = 0; row < ParamWidgetItem::kRowCount; ++row) {
            auto *field = air->row(row)->findChild<QLineEdit *>("inputLineEdit");
            if (!field->isVisible())
                continue;
            ++shown;
            EXPECT_EQ(rightEdge(field), saveRight) << "row " << row;
            EXPECT_LE(params->visualItemRect(params->item(row)).bottom(), params->viewport()->height())
                << "row " << row << " is cut: the list has no scroll bar";
        }
        EXPECT_GE(shown, 4);
    };
    {
        SCOPED_TRACE("as the page first shows");
        expectFieldsEndWithTheButton();
    }
    for (int formula = 1; formula <= 3; ++formula) {
        SCOPED_TRACE(formula);
        QTest::mouseClick(air->findChild<QRadioButton *>(QString("formula%1RadioButton").arg(formula)), Qt::LeftButton);
        QTest::qWait(20);
        expectFieldsEndWithTheButton();
    }
}

// With the list and the dock hidden the picture and its colour bar stay together in the middle of
// the row: the bar begins where the drawn picture ends, plus the row's spacing.
TEST_F(LookFixture, TheColourBarStaysBesideThePictureInAWideRow)
{
    AudioMainWindow window;
    ASSERT_TRUE(showWideWithOnePicture(window));
    window.listView->hide();
    QTest::qWait(50);
    const QImage picture = window.centerPicWidget->image();
    ASSERT_FALSE(picture.isNull());
    const QWidget *centre = window.centerPicWidget;
    const QSize drawn = picture.size().scaled(centre->size(), Qt::KeepAspectRatio);
    const int pictureRight = centre->mapTo(&window, QPoint((centre->width() + drawn.width()) / 2, 0)).x();
    const int barLeft = window.audioPseudoColorBarWidget->mapTo(&window, QPoint()).x();
    EXPECT_GE(barLeft - pictureRight, 0);
    EXPECT_LE(barLeft - pictureRight, 8);
    const QWidget *row = centre->parentWidget();
    const int leftRoom = centre->mapTo(row, QPoint()).x();
    const int rightRoom = row->width() - window.audioPseudoColorBarWidget->mapTo(row, QPoint()).x()
        - window.audioPseudoColorBarWidget->width();
    EXPECT_LE(std::abs(leftRoom - rightRoom), 12) << "the pair stands in the middle";
}

// In a wide window the picture is drawn to its area's full height: it still keeps a gap below the
// tool bar, as the list's first card does.
TEST_F(LookFixture, WidePictureKeepsAGapBelowTheToolBar)
{
    AudioMainWindow window;
    ASSERT_TRUE(showWideWithOnePicture(window));
    const QImage picture = window.centerPicWidget->image();
    ASSERT_FALSE(picture.isNull());
    ASSERT_GE(window.centerPicWidget->width() * picture.height(), window.centerPicWidget->height() * picture.width())
        << "the picture is drawn to the full height";

    const QImage shot = window.grab().toImage();
    const int x = window.centerPicWidget->mapTo(&window, window.centerPicWidget->rect().center()).x();
    const int toolBarBottom = window.topToolWidget->mapTo(&window, QPoint(0, window.topToolWidget->height())).y();
    const QRgb page = shot.pixel(x, toolBarBottom + 1);
    int top = toolBarBottom + 1;
    while (top < shot.height() && shot.pixel(x, top) == page)
        ++top;
    EXPECT_GE(top - toolBarBottom, 8) << "the picture's first row at " << top;
}

// Qt's own file dialog as the workstation's style sheet dresses it: its side bar shows every place
// whole, in Chinese too, where Qt sizes the bar for the short "计算机" and cut "home".
TEST_P(LanguageLook, FileDialogSideBarShowsItsPlacesWhole)
{
    QTranslator qtChinese;
    if (QString(GetParam()) == "zh") {
        const QString folder = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations";
        ASSERT_TRUE(qtChinese.load("qtbase_zh.qm", folder));
        QCoreApplication::installTranslator(&qtChinese);
    }
    const QString home = samples.folder() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    // As at a first start: Qt keeps the bar's width of the last dialog in its own settings.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog/sidebarWidth"));
    QFileDialog files(nullptr, QStringLiteral("Choose acoustic pictures"), samples.folder());
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(home)});
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    QTest::qWait(50);
    auto *sidebar = files.findChild<QListView *>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    ASSERT_EQ(sidebar->model()->rowCount(), 2);
    for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
        const QModelIndex place = sidebar->model()->index(row, 0);
        EXPECT_LE(sidebar->sizeHintForIndex(place).width(), sidebar->viewport()->width())
            << "cut: " << place.data().toString().toStdString();
    }
    QCoreApplication::removeTranslator(&qtChinese);
}

// Every control that the Tab key reaches in the settings dialog and the analysis window shows
// where the focus is: some of its pixels change, and the changed ones stand out 3:1 from what they
// cover on the dark theme.
TEST_F(LookFixture, TheKeyboardFocusIsVisibleOnEveryControlItReaches)
{
    // The workstation's own style under its style sheets, as start-up sets them.
    qApp->setStyleSheet(QString());
    const QString previousStyle = QApplication::style()->objectName();
    QCoreApplication::addLibraryPath(QString::fromStdString(keldratest::binaryDir()) + "/bin/plugins");
    ASSERT_NE(QApplication::setStyle(QStringLiteral("CTarnStyle")), nullptr);
    qApp->setStyleSheet(TServer::styleSheetText());
    struct RestoreStyle
    {
        QString name;
        ~RestoreStyle()
        {
            qApp->setStyleSheet(QString());
            QApplication::setStyle(name);
            qApp->setStyleSheet(TServer::styleSheetText());
        }
    } restore{previousStyle};

    SettingDialog settings;
    settings.resize(600, 400);
    AudioMainWindow window;
    window.resize(1280, 760);
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
    for (QWidget *top : {static_cast<QWidget *>(&settings), static_cast<QWidget *>(&window)}) {
        top->show();
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        QSet<QWidget *> seen;
        for (int step = 0; step < 60; ++step) {
            QWidget *before = QApplication::focusWidget();
            ASSERT_NE(before, nullptr);
            QTest::keyClick(before, Qt::Key_Tab);
            QTest::qWait(20);
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused == before || seen.contains(focused))
                break;
            seen.insert(focused);
            const QRect area(focused->mapTo(top, QPoint(0, 0)), focused->size());
            const QImage withFocus = top->grab(area.adjusted(-3, -3, 3, 3)).toImage();
            // The same control without the focus: the focus goes to the window itself for the shot.
            top->setFocus(Qt::OtherFocusReason);
            QTest::qWait(20);
            const QImage without = top->grab(area.adjusted(-3, -3, 3, 3)).toImage();
            focused->setFocus(Qt::TabFocusReason);
            QTest::qWait(20);
            const keldratest::PixelChange mark = keldratest::pixelChange(without, withFocus);
            const std::string name = (focused->metaObject()->className() + QString(" ") + focused->objectName()).toStdString();
            if (qEnvironmentVariableIsSet("KELDRA_SHOT_DIR") && seen.size() == 2)
                top->grab().save(qEnvironmentVariable("KELDRA_SHOT_DIR") + "/focus_ring_" + top->metaObject()->className() + ".png");
            EXPECT_GT(mark.count, 8) << name;
            EXPECT_GE(mark.strongest, 3.0) << name;
        }
        EXPECT_GT(seen.size(), 3);
        top->hide();
    }
}
