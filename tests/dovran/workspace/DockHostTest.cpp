#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"

#include "dovran/annotation/PictureInfoDockWidget.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/picturewidgets/AudioDiagramWidget.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picturewidgets/FFTChartWidget.h"
#include "dovran/picturewidgets/PRPDChartWidget.h"
#include "dovran/picturewidgets/TimeChartWidget.h"
#include "dovran/workspace/AudioCenterPictureWidget.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/MainDockWidget.h"
#include "dovran/workspace/TopToolWidget.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CTextEdit.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

QString shownName(MainDockWidget *dock)
{
    auto *label = dock->pictureInfoDock()->findChild<QLabel *>(QStringLiteral("nameValueLabel"));
    return label ? label->text() : QString();
}

QString idOfName(WorkspaceSamples &samples, const QString &name)
{
    for (const auto &entry : samples.manager().pictures())
        if (entry.second->name() == name)
            return entry.first;
    return QString();
}

std::vector<bool> checkedButtons(MainDockWidget *dock)
{
    return {dock->pictureInfoDockPushButton->isChecked(), dock->analysisDockPushButton->isChecked(),
            dock->pictureNoteDockPushButton->isChecked()};
}

struct WindowFixture : ::testing::Test
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    void SetUp() override
    {
        window.resize(1500, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST_F(WindowFixture, DockHostAppearsAfterEveryImportAndStartsOnTheAnalysisPage)
{
    // Neither the host nor its pages are on the road to the window's first paint.
    EXPECT_EQ(window.mainDockWidget, nullptr);

    // An import without pictures keeps the empty views, and the dock host is shown all the same.
    window.onPicImportOver(false);
    MainDockWidget *dock = window.mainDockWidget;
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window.stackedWidget->currentIndex(), 1);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(dock->isHidden());
    // The host has not built its pages while it is not on display.
    EXPECT_EQ(dock->dockStackedWidget->count(), 0);
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{false, false, false}));

    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00")});
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->dockStackedWidget->count(), 3);
    EXPECT_EQ(dock->dockStackedWidget->currentIndex(), MainDockWidget::AnalysisPage);
    EXPECT_EQ(dock->analysisDockPushButton->iconSize(), QSize(36, 36));
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shownName(dock), "one");
    // The dock sits on the right of the picture page.
    EXPECT_GT(dock->mapTo(&window, QPoint()).x(), window.centerPicWidget->mapTo(&window, QPoint()).x());
}

TEST_F(WindowFixture, PageButtonsSwitchAndAClosedPageAreaStaysClosedAcrossPictures)
{
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00"),
                                       samples.picture("two.jpeg", "2024:05:18 09:30:00")});
    MainDockWidget *dock = window.mainDockWidget;
    QTest::mouseClick(dock->pictureInfoDockPushButton, Qt::LeftButton);
    EXPECT_EQ(dock->dockStackedWidget->currentIndex(), MainDockWidget::PictureInfoPage);
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{true, false, false}));
    // Clicking the checked button keeps its page and its check.
    QTest::mouseClick(dock->pictureInfoDockPushButton, Qt::LeftButton);
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{true, false, false}));
    QTest::mouseClick(dock->pictureNoteDockPushButton, Qt::LeftButton);
    EXPECT_EQ(dock->dockStackedWidget->currentIndex(), MainDockWidget::PictureNotePage);
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{false, false, true}));

    QTest::mouseClick(dock->pictureInfoDockPushButton, Qt::LeftButton);
    emit dock->pictureInfoDock()->signalCloseDock();
    EXPECT_FALSE(dock->dockStackedWidget->isVisible());
    EXPECT_TRUE(dock->dockButtonsGroupWidget->isVisible());
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{false, false, false}));

    // A new current picture reaches the hidden page and checks its button; the area stays closed.
    window.onCurrentPicChanged(idOfName(samples, "one"));
    EXPECT_EQ(shownName(dock), "one");
    EXPECT_FALSE(dock->dockStackedWidget->isVisible());
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{true, false, false}));
    QTest::mouseClick(dock->analysisDockPushButton, Qt::LeftButton);
    EXPECT_TRUE(dock->dockStackedWidget->isVisible());
    EXPECT_EQ(checkedButtons(dock), (std::vector<bool>{false, true, false}));
}

// Each page receives every new current picture, also while another page is on display.
TEST_F(WindowFixture, AllThreePagesReceiveEveryCurrentPicture)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    window.topToolWidget->importPaths({samples.picture("leak.jpeg", "2024:05:17 09:30:00"),
                                       samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0)});
    MainDockWidget *dock = window.mainDockWidget;
    const QString leakId = idOfName(samples, "leak");
    TextRemarkInfo remark;
    remark.characterSet = 7;
    remark.text = "hiss at the valve";
    samples.manager().picture(leakId)->setTextRemarkInfo(remark);
    auto analysisMode = [&] {
        return dock->analysisDock()->findChild<ElideLabelBasedLabel *>("analysisModeValueLabel")->fullText();
    };
    auto noteText = [&] { return dock->pictureNoteDock()->findChild<Zorvik::CFieldTextEdit *>("textEdit")->toPlainText(); };
    EXPECT_EQ(analysisMode(), "Partial discharge");

    QTest::mouseClick(dock->pictureInfoDockPushButton, Qt::LeftButton);
    window.onCurrentPicChanged(leakId);
    EXPECT_EQ(shownName(dock), "leak");
    EXPECT_EQ(analysisMode(), "Gas leak");
    EXPECT_EQ(noteText(), "hiss at the valve");
    EXPECT_EQ(dock->dockStackedWidget->currentIndex(), MainDockWidget::PictureInfoPage);
}

// The dock host, the tool bar, the charts, the range slider and the centre picture receive a new
// current picture in this order: at the tool bar's turn the dock already shows it, while the
// range slider and the centre picture still show the previous one.
TEST_F(WindowFixture, CurrentPictureFansOutInItsFixedOrder)
{
    const QString quiet = samples.picture("quiet.jpeg", "2024:05:17 09:30:00");
    const QString discharge = samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0);
    window.topToolWidget->importPaths({quiet, discharge});
    const QString quietId = idOfName(samples, "quiet");
    window.onCurrentPicChanged(quietId);
    const qint64 quietImage = window.centerPicWidget->image().cacheKey();
    ASSERT_EQ(window.audioDiagramWidget->findChild<QTabWidget *>()->count(), 2);

    QStringList seen;
    QMetaObject::Connection probe =
        QObject::connect(window.topToolWidget, &TopToolWidget::signalPseudoColorChanged, [&] {
            seen << shownName(window.mainDockWidget);
            seen << QString::number(window.audioDiagramWidget->findChild<QTabWidget *>()->count());
            seen << (window.centerPicWidget->image().cacheKey() == quietImage ? "old picture" : "new picture");
        });
    window.onCurrentPicChanged(idOfName(samples, "discharge"));
    QObject::disconnect(probe);
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.mid(0, 3), (QStringList{"discharge", "2", "old picture"}));
    EXPECT_NE(window.centerPicWidget->image().cacheKey(), quietImage);
    // Charts follow the picture: the partial-discharge picture brings the pattern tab.
    EXPECT_EQ(window.audioDiagramWidget->findChild<QTabWidget *>()->count(), 3);
}

namespace {

// Answers every question that opens while it lives: the file dialog's replace question by yes,
// tip dialogs by their confirm button.
class QuestionAnswerer
{
public:
    QuestionAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
            else if (auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal))
                QMetaObject::invokeMethod(dialog->GetConfirmBtn(), "click", Qt::QueuedConnection);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

// Saving as onto another loaded picture's file marks that picture; when it becomes current it is
// read again from the overwritten file before any view receives it. A reload that fails stops the
// fan-out, so the views keep the previous picture.
TEST_F(WindowFixture, PictureMarkedForReloadIsReadAgainBeforeTheFanOut)
{
    const QString first = samples.picture("one.jpeg", "2024:05:17 09:30:00");
    const QString second = samples.picture("two.jpeg", "2024:05:18 09:30:00");
    window.topToolWidget->importPaths({first, second});
    const QString oneId = idOfName(samples, "one");
    const QString twoId = idOfName(samples, "two");
    window.onCurrentPicChanged(oneId);
    samples.manager().setCurrentPictureId(oneId);
    LocationsSetting().setAudioSaveAsPath(samples.folder());
    QuestionAnswerer answerer;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(second);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.onSaveAsPicture();
    AudioPicture *marked = samples.manager().picture(twoId);
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->reloadPending());
    const std::uint64_t firstCapture = samples.manager().picture(oneId)->captureTime();
    ASSERT_NE(marked->captureTime(), firstCapture);

    window.onCurrentPicChanged(twoId);
    AudioPicture *reloaded = samples.manager().picture(twoId);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FALSE(reloaded->reloadPending());
    EXPECT_EQ(reloaded->captureTime(), firstCapture) << "the overwritten file's content";
    EXPECT_EQ(shownName(window.mainDockWidget), "two");

    window.onCurrentPicChanged(oneId);
    const qint64 shown = window.centerPicWidget->image().cacheKey();
    samples.manager().picture(twoId)->setReloadPending(true);
    ASSERT_TRUE(QFile::remove(second));
    window.onCurrentPicChanged(twoId);
    EXPECT_EQ(shownName(window.mainDockWidget), "one");
    EXPECT_EQ(window.centerPicWidget->image().cacheKey(), shown);
}

// The chart tabs draw the current picture's own recording and spectrum.
TEST_F(WindowFixture, ChartTabsShowTheCurrentPicturesData)
{
    // The charts come with the picture page, which an import builds: empty until a picture is current.
    window.onPicImportOver(false);
    AudioDiagramWidget *charts = window.audioDiagramWidget;
    ASSERT_NE(charts, nullptr);
    EXPECT_TRUE(charts->timeChart()->ySeries().empty());
    window.topToolWidget->importPaths({samples.picture("one.jpeg", "2024:05:17 09:30:00"),
                                       samples.picture("discharge.jpeg", "2024:05:18 09:30:00", 0)});
    const QString oneId = idOfName(samples, "one");
    window.onCurrentPicChanged(oneId);
    const AudioPicture *one = samples.manager().picture(oneId);
    ASSERT_FALSE(one->pcmInfo()->filteredChannel0->empty());
    ASSERT_EQ(charts->timeChart()->ySeries().size(), 1u);
    EXPECT_EQ(charts->timeChart()->ySeries()[0].size(), one->pcmInfo()->filteredChannel0->size());
    ASSERT_EQ(charts->fftChart()->ySeries().size(), 1u);
    EXPECT_FALSE(charts->fftChart()->ySeries()[0].empty());

    // Probe the drawn waveform: the plot holds more than its background and axes colours.
    auto *tabs = charts->findChild<QTabWidget *>();
    tabs->setCurrentIndex(0);
    QTest::qWait(20);
    const QImage waveform = charts->timeChart()->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < waveform.height(); y += 2)
        for (int x = 0; x < waveform.width(); x += 2)
            colours.insert(waveform.pixel(x, y));
    EXPECT_GT(colours.size(), 8);

    window.onCurrentPicChanged(idOfName(samples, "discharge"));
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_FALSE(charts->prpdChart()->grab().toImage().isNull());
}
