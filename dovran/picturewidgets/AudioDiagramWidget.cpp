/*
 * Shows one picture's waveform, spectrum and discharge pattern as tabs of charts. A picture id
 * goes through the data source to showDiagramData(), which updates each chart on its own. For each
 * chart it sets the axis range and the data extent, then the data, and redraws last. The pattern
 * tab is taken out and put back as the detect mode asks, so its chart can live outside the tab
 * widget, and this class deletes all three charts itself.
 */
#include "dovran/picturewidgets/AudioDiagramWidget.h"

#include "dovran/picture/PictureDiagramSource.h"
#include "dovran/picture/chart/PictureChartExtents.h"
#include "dovran/picturewidgets/FFTChartWidget.h"
#include "dovran/picturewidgets/PRPDChartWidget.h"
#include "dovran/picturewidgets/TimeChartWidget.h"

#include "ui_AudioDiagramWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTabBar>

namespace Orlune {
namespace {

const QString kTimeKey = QStringLiteral("time");
const QString kFFTKey = QStringLiteral("FFT");
const QString kPRPDKey = QStringLiteral("PRPD");
// The one detectMode value that shows the pattern tab.
constexpr int kPartialDischarge = 0;
// Serves both as the pattern tab's index and as the number of tabs when it is out, so it must
// change if a tab is added before it.
constexpr int kPatternTab = 2;
namespace extents = PictureChartExtents;

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the id itself.
QString translated(const char *id) { return QCoreApplication::translate("AudioDiagramWidget", id); }

// One frame with points and a lastIndex of 0 or more is enough; null frames, an empty list or only
// empty frames count as no pattern.
bool hasPattern(const PRPDInfo &info)
{
    if (!info.frames)
        return false;
    for (const PRPDData &frame : *info.frames)
        if (frame.lastIndex >= 0 && frame.points && !frame.points->empty())
            return true;
    return false;
}

} // namespace

AudioDiagramWidget::AudioDiagramWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::AudioDiagramWidget>()), m_source(managerDiagramData)
{
    ui->setupUi(this);
    // The titles are kept because the pattern tab needs its title again each time it is put back.
    m_tabTitles.insert(kTimeKey, translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "TimeSpectrumName")));
    m_tabTitles.insert(kFFTKey, translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "FFTSpectrumName")));
    m_tabTitles.insert(kPRPDKey, translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "PRPDSpectrumName")));

    m_pTimeDiagram = new TimeChartWidget(this);
    m_pTimeDiagram->resetAxis();
    m_pFFTDiagram = new FFTChartWidget(this);
    m_pFFTDiagram->chartStyle().xAxis.title = "kHz";
    m_pFFTDiagram->chartStyle().xAxis.labelIntervals = 6;
    m_pPRPDDiagram = new PRPDChartWidget(this);
    m_pPRPDDiagram->chartStyle().xAxis.labelIntervals = 4;
    // Each value scale says what its numbers are and in which unit: the waveform's are the
    // recording's 16-bit sample values, the spectrum's levels in dB; the pattern's amplitudes are
    // relative, without a unit.
    m_pTimeDiagram->showValueScale(translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "SampleValueAxisName")).toStdString());
    m_pFFTDiagram->showValueScale(translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "LevelDbAxisName")).toStdString());
    m_pPRPDDiagram->showValueScale(
        translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "RelativeAmplitudeAxisName")).toStdString());

    // Every chart's tab stays whole in the narrowest window, and the waveform's ten time labels keep
    // a gap between them.
    constexpr int kLabelledChartWidth = 360;
    ui->tabWidget->tabBar()->setUsesScrollButtons(false);
    m_pTimeDiagram->setMinimumWidth(kLabelledChartWidth);
    m_pTimeDiagram->setObjectName(QStringLiteral("m_pTimeDiagram"));
    ui->tabWidget->addTab(m_pTimeDiagram, m_tabTitles.value(kTimeKey));
    m_pFFTDiagram->setObjectName(QStringLiteral("m_pFFTDiagram"));
    ui->tabWidget->addTab(m_pFFTDiagram, m_tabTitles.value(kFFTKey));
    m_pPRPDDiagram->setObjectName(QStringLiteral("m_pPRPDDiagram"));
    ui->tabWidget->addTab(m_pPRPDDiagram, m_tabTitles.value(kPRPDKey));

    // A child of the chart rather than of this widget, so it leaves and returns with the pattern
    // tab. No layout places it; eventFilter() and showDiagramData() set its geometry.
    m_noPatternNote = new QLabel(translated(QT_TRANSLATE_NOOP("AudioDiagramWidget", "NoPatternDataMsg")),
                                 m_pPRPDDiagram);
    m_noPatternNote->setObjectName(QStringLiteral("noPatternNote"));
    m_noPatternNote->setAlignment(Qt::AlignCenter);
    m_noPatternNote->setWordWrap(true);
    // Lets the mouse reach the chart underneath the note.
    m_noPatternNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noPatternNote->hide();
    // Installed after the note exists, because eventFilter() uses it without a null check.
    m_pPRPDDiagram->installEventFilter(this);
}

bool AudioDiagramWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pPRPDDiagram && event->type() == QEvent::Resize)
        m_noPatternNote->setGeometry(m_pPRPDDiagram->rect());
    // The event is only watched, not consumed, so the chart still gets its own resize handling.
    return QWidget::eventFilter(watched, event);
}

AudioDiagramWidget::~AudioDiagramWidget()
{
    // The pattern chart may be out of the tab widget, so each chart is deleted here.
    delete m_pTimeDiagram;
    // A deleted widget leaves its parent, so the tab widget does not delete a chart a second time.
    // The note goes with the pattern chart.
    delete m_pFFTDiagram;
    delete m_pPRPDDiagram;
}

void AudioDiagramWidget::setDataSource(DataSource source) { m_source = std::move(source); }

void AudioDiagramWidget::onCurrentPicChanged(const QString &pictureId)
{
    AudioDiagramData data;
    // Leaves before any chart is touched, also when an empty function was set as the source.
    if (!m_source || !m_source(pictureId, data))
        return;
    showDiagramData(data);
}

void AudioDiagramWidget::showDiagramData(const AudioDiagramData &data)
{
    if (data.filteredSamples) {
        const std::vector<short> samples = *data.filteredSamples;
        // Drawing may write label intervals back into the style, so the axis is set afresh for
        // each picture.
        m_pTimeDiagram->resetAxis();
        m_pTimeDiagram->chartStyle().xAxis.minimum = 0;
        m_pTimeDiagram->chartStyle().xAxis.maximum = extents::kWaveformRangeMs;
        // The recording covers 43 of the 45 ms shown, so the curve stops a little before the right
        // edge.
        m_pTimeDiagram->setDataExtent(extents::kWaveform.minimum, extents::kWaveform.maximum);
        // An empty recording is treated like a missing one: the samples set earlier stay.
        if (!samples.empty())
            m_pTimeDiagram->setPcmData(samples);
        m_pTimeDiagram->refreshChart();
    }

    if (data.spectrum) {
        // A reference into the chart's own style, so these assignments take effect at the next
        // redraw.
        ChartTextStyle &axis = m_pFFTDiagram->chartStyle().xAxis;
        axis.minimum = data.fullBand ? extents::kSpectrum.minimum : double(data.lowerBandHz);
        axis.maximum = data.fullBand ? extents::kSpectrum.maximum : double(data.upperBandHz);
        axis.title = "kHz";
        axis.labelIntervals = 6;
        // The extent stays the whole spectrum even for a limited band, because it places the bins
        // while the axis range only selects among them. With 960 bins, bin 200 stands at 20000 Hz
        // whichever band is shown.
        m_pFFTDiagram->setDataExtent(extents::kSpectrum.minimum, extents::kSpectrum.maximum);
        m_pFFTDiagram->setFFTData(*data.spectrum);
        m_pFFTDiagram->refreshChart();
    }

    if (data.detectMode == kPartialDischarge) {
        // Put back only when it is out, so partial-discharge pictures in a row leave the tabs
        // alone.
        if (ui->tabWidget->count() == kPatternTab)
            ui->tabWidget->addTab(m_pPRPDDiagram, m_tabTitles.value(kPRPDKey));
        // A picture without pattern frames shows an empty chart that says so, never the pattern
        // of the picture shown before it.
        const bool pattern = data.prpd && hasPattern(*data.prpd);
        ChartTextStyle &axis = m_pPRPDDiagram->chartStyle().xAxis;
        axis.labelIntervals = 4;
        axis.minimum = extents::kPhases.minimum;
        axis.maximum = extents::kPhases.maximum;
        m_pPRPDDiagram->setDataExtent(extents::kPhases.minimum, extents::kPhases.maximum);
        m_pPRPDDiagram->setPRPDInfo(pattern ? *data.prpd : PRPDInfo());
        m_pPRPDDiagram->refreshChart();
        // Set here as well, since changing the picture need not resize the chart.
        m_noPatternNote->setGeometry(m_pPRPDDiagram->rect());
        m_noPatternNote->setVisible(!pattern);
    } else if (ui->tabWidget->count() > kPatternTab) {
        // removeTab() takes the page out without deleting it, so m_pPRPDDiagram stays valid for
        // the next addTab().
        ui->tabWidget->removeTab(kPatternTab);
    }
}

} // namespace Orlune
