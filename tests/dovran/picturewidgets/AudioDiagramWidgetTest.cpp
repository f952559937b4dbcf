/*
 * Feeds a diagram widget with pictures by id and checks what its waveform, spectrum and pattern
 * tabs then hold and draw. Most tests use a fixture whose data source looks the id up in a table:
 * a test fills the table, calls onCurrentPicChanged and reads the charts' series, styles or
 * pixels. The detection mode decides whether the pattern tab is there, and data absent from a
 * picture is treated differently by the pattern chart than by the other two. Some pictures are
 * made by hand, others come from sample files through the loader.
 */
#include "dovran/picturewidgets/AudioDiagramWidget.h"
#include "dovran/picturewidgets/DiagramChartView.h"
#include "dovran/picturewidgets/FFTChartWidget.h"
#include "dovran/picturewidgets/PRPDChartWidget.h"
#include "dovran/picturewidgets/TimeChartWidget.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/PictureDiagramSource.h"
#include "PictureSampleFiles.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"

#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace Orlune;

namespace {

// The values of detectMode: with this one the widget shows the pattern tab, with kGasLeak it takes
// the tab away.
constexpr int kPartialDischarge = 0;
constexpr int kGasLeak = 1;

// The smallest pattern that draws: one frame with one point of amplitude 10 at the given phase,
// which a test can recognise again in the chart's x series.
std::shared_ptr<const PRPDInfo> patternAt(float phase)
{
    auto info = std::make_shared<PRPDInfo>();
    info->frames = std::make_shared<std::vector<PRPDData>>(1);
    // The index of the frame's last point, not the number of points, hence 0 for one point.
    info->frames->front().lastIndex = 0;
    info->frames->front().points = std::make_shared<std::vector<std::pair<float, float>>>(1, std::make_pair(phase, 10.0f));
    return info;
}

// A diagram widget fed from a table of pictures by id.
struct DiagramFixture : ::testing::Test
{
    DiagramFixture()
    {
        // The table is searched at each call, so a test can add pictures after the fixture is
        // built. Answering false tells the widget that the id is unknown, which is not the same as
        // a known picture whose data pointers are null.
        diagram.setDataSource([this](const QString &id, AudioDiagramData &data) {
            if (!pictures.contains(id))
                return false;
            data = pictures.value(id);
            return true;
        });
        // The tests grab pixels and read drawn pixmaps, so the widget gets a fixed size and is on
        // screen before a picture is chosen.
        diagram.resize(800, 400);
        diagram.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&diagram));
    }

    QTabWidget *tabs() const { return diagram.findChild<QTabWidget *>("tabWidget"); }
    bool noPatternNoteShown() const
    {
        // isVisibleTo tells whether the note would show if the chart itself did, so the answer
        // also holds while another tab is in front.
        const QLabel *note = diagram.prpdChart()->findChild<QLabel *>("noPatternNote");
        return note && note->isVisibleTo(diagram.prpdChart())
            && note->text() == "This picture carries no partial-discharge pattern data.";
    }

    // Members are constructed in the order of their declaration: the catalogue has to come before
    // the widget, whose tab titles and notes are texts of the language.
    const keldratest::EnglishCatalogue english;
    AudioDiagramWidget diagram;
    QMap<QString, AudioDiagramData> pictures;
};

} // namespace

TEST(AudioDiagramWidget, FormHoldsThreeNamedChartTabs)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    AudioDiagramWidget diagram;
    EXPECT_EQ(diagram.objectName(), QString("AudioDiagramWidget"));
    EXPECT_EQ(diagram.windowTitle(), QString("Charts"));
    // This is the size of the form before it is shown or laid out by a parent.
    EXPECT_EQ(diagram.size(), QSize(400, 300));
    auto *outer = diagram.findChild<QGridLayout *>("gridLayout_2");
    auto *inner = diagram.findChild<QGridLayout *>("gridLayout");
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(inner->contentsMargins(), QMargins(6, 6, 6, 6));
    EXPECT_EQ(inner->parentWidget()->objectName(), QString("widgetBG"));

    auto *tabs = diagram.findChild<QTabWidget *>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    const char *names[] = {"m_pTimeDiagram", "m_pFFTDiagram", "m_pPRPDDiagram"};
    const char *titles[] = {"Time domain", "Spectrum", "PRPD"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), QString(names[i]));
        EXPECT_EQ(tabs->tabText(i), QString(titles[i]));
    }
    EXPECT_EQ(tabs->widget(0), diagram.timeChart());
    EXPECT_EQ(diagram.timeChart()->chartStyle().xAxis.title, "ms");
    EXPECT_EQ(diagram.timeChart()->chartStyle().xAxis.labelIntervals, 9);
    // Nine intervals up to 45 ms put a label at every 5 ms, while the samples themselves cover 43
    // ms.
    EXPECT_EQ(diagram.timeChart()->chartStyle().xAxis.maximum, 45);
    EXPECT_EQ(diagram.fftChart()->chartStyle().xAxis.title, "kHz");
    EXPECT_EQ(diagram.fftChart()->chartStyle().xAxis.labelIntervals, 6);
    EXPECT_EQ(diagram.prpdChart()->chartStyle().xAxis.labelIntervals, 4);
}

// Goes through the changes of mode in both directions, starting from the three tabs that the form
// is built with.
TEST_F(DiagramFixture, PatternTabFollowsTheDetectionMode)
{
    AudioDiagramData leak;
    leak.detectMode = kGasLeak;
    AudioDiagramData discharge;
    discharge.detectMode = kPartialDischarge;
    discharge.prpd = patternAt(90);
    pictures.insert("leak", leak);
    pictures.insert("discharge", discharge);

    diagram.onCurrentPicChanged("leak");
    EXPECT_EQ(tabs()->count(), 2);
    // The tab is already gone here, and choosing a gas leak again must not remove another one.
    diagram.onCurrentPicChanged("leak");
    EXPECT_EQ(tabs()->count(), 2);
    diagram.onCurrentPicChanged("discharge");
    ASSERT_EQ(tabs()->count(), 3);
    // The same chart widget returns to the last place instead of a new one, so a pointer from
    // prpdChart() outlives the time without a tab.
    EXPECT_EQ(tabs()->widget(2), diagram.prpdChart());
    EXPECT_EQ(tabs()->tabText(2), QString("PRPD"));
    EXPECT_EQ(diagram.prpdChart()->xSeries(), (std::vector<std::vector<double>>{{90}}));
    diagram.onCurrentPicChanged("leak");
    EXPECT_EQ(tabs()->count(), 2);
}

// A picture may be found and still lack data. Without a spectrum or samples the charts keep their
// last curves; without a pattern the pattern chart is emptied and shows its note.
TEST_F(DiagramFixture, MissingDataKeepsWhatTheChartsShowed)
{
    AudioDiagramData first;
    first.detectMode = kPartialDischarge;
    first.prpd = patternAt(45);
    first.spectrum = std::make_shared<std::vector<float>>(512, 3.0f);
    first.filteredSamples = std::make_shared<std::vector<short>>(8256, 100);
    AudioDiagramData bare;
    bare.detectMode = kPartialDischarge;
    pictures.insert("first", first);
    pictures.insert("bare", bare);

    diagram.onCurrentPicChanged("first");
    // These are copies, since the charts' own series change with the next picture.
    const auto pattern = diagram.prpdChart()->xSeries();
    const auto spectrum = diagram.fftChart()->ySeries();
    const auto waveform = diagram.timeChart()->ySeries();
    ASSERT_EQ(pattern.size(), 1u);
    ASSERT_EQ(spectrum.size(), 1u);
    ASSERT_EQ(waveform.size(), 1u);
    EXPECT_EQ(waveform[0].size(), 8256u);

    // Never one picture's pattern under another: the pattern chart empties and says why.
    diagram.onCurrentPicChanged("bare");
    EXPECT_TRUE(diagram.prpdChart()->xSeries().empty());
    EXPECT_TRUE(noPatternNoteShown());
    EXPECT_EQ(diagram.fftChart()->ySeries(), spectrum);
    EXPECT_EQ(diagram.timeChart()->ySeries(), waveform);
    EXPECT_EQ(tabs()->count(), 3);

    diagram.onCurrentPicChanged("first");
    EXPECT_EQ(diagram.prpdChart()->xSeries(), pattern);
    EXPECT_FALSE(noPatternNoteShown());
    // This id is unknown, so even the pattern stays; the bare picture above was found and
    // therefore emptied it.
    diagram.onCurrentPicChanged("nobody");
    EXPECT_EQ(diagram.prpdChart()->xSeries(), pattern);
    EXPECT_EQ(tabs()->count(), 3);
}

// Partial-discharge pictures as the loader reads them: one with pattern frames, one whose file has
// no pattern block and one whose block holds no frame.
TEST_F(DiagramFixture, APictureWithoutPatternFramesShowsAnEmptyPatternChartThatSaysSo)
{
    PictureSampleFiles files;
    keldratest::SamplePictureOptions options;
    options.detectMode = kPartialDischarge;
    keldratest::AcousticPicture withPattern = keldratest::samplePicture(options);
    keldratest::AcousticPicture noBlock = withPattern;
    noBlock.prpd.reset();
    keldratest::AcousticPicture noFrame = withPattern;
    // The number at the start of the block's head is set to 0 together with the removal of the
    // frames, so that the two agree when the loader reads the file.
    keldratest::putU16(noFrame.prpd->head, 0, 0);
    noFrame.prpd->frames.clear();
    for (const auto &entry : {std::make_pair("pattern", &withPattern), std::make_pair("no_block", &noBlock),
                              std::make_pair("no_frame", &noFrame)}) {
        const auto picture = PictureSampleFiles::load(files.write(QString(entry.first) + ".jpeg", *entry.second));
        ASSERT_NE(picture, nullptr) << entry.first;
        // The pictures pass through file, loader and diagramDataOf, so the test also covers in
        // which form an absent block or frame reaches the widget.
        pictures.insert(entry.first, diagramDataOf(*picture));
    }
    diagram.onCurrentPicChanged("pattern");
    const auto pattern = diagram.prpdChart()->xSeries();
    ASSERT_FALSE(pattern.empty());
    EXPECT_FALSE(noPatternNoteShown());
    for (const char *bare : {"no_block", "no_frame"}) {
        SCOPED_TRACE(bare);
        // A picture with a pattern comes before each bare one; otherwise an empty chart would not
        // prove that the old points were removed.
        diagram.onCurrentPicChanged("pattern");
        diagram.onCurrentPicChanged(bare);
        EXPECT_EQ(tabs()->count(), 3);
        EXPECT_TRUE(diagram.prpdChart()->xSeries().empty());
        EXPECT_TRUE(noPatternNoteShown());
    }
    diagram.onCurrentPicChanged("pattern");
    EXPECT_EQ(diagram.prpdChart()->xSeries(), pattern);
    EXPECT_FALSE(noPatternNoteShown());
}

TEST_F(DiagramFixture, UnknownPictureChangesNothing)
{
    AudioDiagramData leak;
    leak.detectMode = kGasLeak;
    pictures.insert("leak", leak);
    diagram.onCurrentPicChanged("leak");
    ASSERT_EQ(tabs()->count(), 2);
    diagram.onCurrentPicChanged("{0000}");
    EXPECT_EQ(tabs()->count(), 2);

    // Without a data source a change of picture does nothing: the three tabs of the form stay and
    // no series appears.
    AudioDiagramWidget unfed;
    unfed.onCurrentPicChanged("leak");
    EXPECT_EQ(unfed.findChild<QTabWidget *>("tabWidget")->count(), 3);
    EXPECT_TRUE(unfed.fftChart()->xSeries().empty());
}

// The 1024 bins spread over 96000 Hz, 93.75 Hz apart. In the band from 2000 to 40000 Hz that
// leaves bin 22 at 2062.5 Hz to bin 426 at 39937.5 Hz; the full range keeps them all.
TEST_F(DiagramFixture, SpectrumSpansTheBandOrTheWholeRange)
{
    AudioDiagramData banded;
    banded.detectMode = kGasLeak;
    banded.fullBand = false;
    banded.lowerBandHz = 2000;
    banded.upperBandHz = 40000;
    banded.spectrum = std::make_shared<std::vector<float>>(1024, 1.0f);
    AudioDiagramData full = banded;
    full.fullBand = true;
    pictures.insert("banded", banded);
    pictures.insert("full", full);

    diagram.onCurrentPicChanged("banded");
    FFTChartWidget *fft = diagram.fftChart();
    EXPECT_EQ(fft->chartStyle().xAxis.minimum, 2000);
    EXPECT_EQ(fft->chartStyle().xAxis.maximum, 40000);
    ASSERT_EQ(fft->xSeries().size(), 1u);
    EXPECT_GE(fft->xSeries()[0].front(), 2000);
    EXPECT_LE(fft->xSeries()[0].back(), 40000);
    // axisLabels takes the interval count by reference and may change it, so it gets a copy and
    // not the style's own field.
    int intervals = fft->chartStyle().xAxis.labelIntervals;
    // The style holds the band in Hz, but the labels are asked for in kHz, as the axis title says.
    const auto labels = fft->axisLabels(2, 40, intervals, 1);
    EXPECT_EQ(labels.front(), "2.0");
    EXPECT_EQ(labels.back(), "40.0");
    EXPECT_NE(fft->chart(), nullptr) << "the chart is refreshed";

    diagram.onCurrentPicChanged("full");
    EXPECT_EQ(fft->chartStyle().xAxis.minimum, 0);
    EXPECT_EQ(fft->chartStyle().xAxis.maximum, 96000);
    EXPECT_EQ(fft->xSeries()[0].size(), 1024u);
}

// 430 samples over 43 ms are 10 per ms, so an axis to 45 ms has 450 positions, and the last 20 of
// them have no sample.
TEST_F(DiagramFixture, WaveformTabShowsTheFilteredSamples)
{
    AudioDiagramData picture;
    picture.detectMode = kGasLeak;
    picture.filteredSamples = std::make_shared<std::vector<short>>(430, -5);
    pictures.insert("p", picture);
    diagram.onCurrentPicChanged("p");
    TimeChartWidget *time = diagram.timeChart();
    EXPECT_EQ(time->dataMinimum(), 0);
    EXPECT_EQ(time->dataMaximum(), 43);
    ASSERT_EQ(time->xSeries().size(), 1u);
    EXPECT_EQ(time->xSeries()[0].size(), 450u);
    EXPECT_EQ(time->ySeries()[0].size(), 430u);
    EXPECT_FALSE(time->chartView()->pixmap(Qt::ReturnByValue).isNull());
}

// Each of the three tabs draws the picture's own data: a second picture, with its peak, its
// waveform and its pattern elsewhere, changes a visible part of every tab.
TEST_F(DiagramFixture, EachTabDrawsThePicturesData)
{
    // The three arguments move one chart each: cycle the waveform, peakBin the spectrum's peak and
    // phase the pattern point. The waveform stays within 3000 + 1500 = 4500, well inside a short.
    const auto pictureWith = [](double cycle, double peakBin, int phase) {
        AudioDiagramData picture;
        picture.detectMode = kPartialDischarge;
        auto samples = std::make_shared<std::vector<short>>(8256);
        for (std::size_t j = 0; j < samples->size(); ++j)
            (*samples)[j] = short(3000 * std::sin(j * cycle) + 1500 * std::sin(j * 0.9));
        picture.filteredSamples = samples;
        auto spectrum = std::make_shared<std::vector<float>>(1024);
        for (std::size_t i = 0; i < spectrum->size(); ++i)
            (*spectrum)[i] = float(20.0 / (1 + i * 0.01) + 15.0 * std::exp(-std::pow((double(i) - peakBin) / 8, 2)));
        picture.spectrum = spectrum;
        picture.prpd = patternAt(phase);
        return picture;
    };
    pictures.insert("p", pictureWith(0.05, 120, 100));
    pictures.insert("q", pictureWith(0.003, 700, 250));
    for (int i = 0; i < tabs()->count(); ++i) {
        // The tab has to be in front before the grabs, as only the current tab is painted. Both
        // pictures are then shown in the same tab, so a difference can come only from their data.
        tabs()->setCurrentIndex(i);
        diagram.onCurrentPicChanged("p");
        QCoreApplication::processEvents();
        const QImage first = diagram.grab().toImage();
        diagram.onCurrentPicChanged("q");
        QCoreApplication::processEvents();
        const QImage second = diagram.grab().toImage();
        ASSERT_EQ(first.size(), second.size());
        int changed = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                changed += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 20) << "tab " << i;
    }
}

// Each chart under the picture shows its value scale: numbers left of the plot, and a title that
// names what the values are and their unit.
TEST_F(DiagramFixture, EveryChartShowsItsValueScale)
{
    AudioDiagramData picture;
    picture.detectMode = kPartialDischarge;
    auto samples = std::make_shared<std::vector<short>>(8256);
    for (std::size_t j = 0; j < samples->size(); ++j)
        (*samples)[j] = short(3000 * std::sin(j * 0.05));
    picture.filteredSamples = samples;
    picture.spectrum = std::make_shared<std::vector<float>>(1024, 12.0f);
    picture.lowerBandHz = 20000;
    picture.upperBandHz = 60000;
    picture.prpd = patternAt(90);
    pictures.insert("p", picture);
    diagram.onCurrentPicChanged("p");
    // The rows stand in the order of the tabs, because one index serves both. The picture is a
    // partial discharge, so all three tabs are present.
    const struct
    {
        BaseChartWidget *chart;
        const char *title;
    } charts[] = {{diagram.timeChart(), "Sample value (16-bit)"},
                  {diagram.fftChart(), "Level (dB)"},
                  {diagram.prpdChart(), "Relative amplitude"}};
    for (int i = 0; i < tabs()->count(); ++i) {
        tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        BaseChartWidget *chart = charts[i].chart;
        EXPECT_EQ(chart->chartStyle().yAxis.title, charts[i].title);
        const QImage shot = chart->chartView()->pixmap(Qt::ReturnByValue).toImage();
        ASSERT_FALSE(shot.isNull());
        // The shots are kept for a look by eye only when the variable names a folder; the checks
        // do not depend on it.
        if (qEnvironmentVariableIsSet("KELDRA_SHOT_DIR"))
            shot.save(qEnvironmentVariable("KELDRA_SHOT_DIR") + QString("/chart_%1.png").arg(i));
        // A corner pixel stands for the bare background, and each pixel that differs from it
        // counts as ink.
        const QRgb background = shot.pixel(2, 2);
        int ink = 0;
        // The rows end at the bottom of the plot, so the labels of the x axis below it cannot pass
        // for a value scale.
        for (int y = chart->chartStyle().plotTop; y < shot.height() - chart->chartStyle().plotBottomSpace; ++y)
            for (int x = 0; x < chart->chartStyle().plotLeft; ++x)
                ink += shot.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(ink, 60) << "numbers and title left of the plot, tab " << i;
    }
}
