#include "dovran/report/batch/BatchPictureReader.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

#include <QThread>

namespace Orlune {
namespace {

AudioPicture *pictureOf(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    return manager ? manager->picture(id) : nullptr;
}

} // namespace

BatchPictureReader::BatchPictureReader(int mode, ReportChartPictures *charts, QObject *parent)
    : QObject(parent), m_mode(mode), m_charts(mode == 0 ? charts : nullptr)
{
}

BatchPictureReader::~BatchPictureReader() = default;

template <typename Step> auto BatchPictureReader::onGuiThread(Step step) -> decltype(step())
{
    if (QThread::currentThread() == thread())
        return step();
    decltype(step()) result;
    QMetaObject::invokeMethod(this, [&] { result = step(); }, Qt::BlockingQueuedConnection);
    return result;
}

std::optional<ReportPictureSnapshot> BatchPictureReader::read(const QString &id)
{
    std::optional<ReportPictureSnapshot> snapshot = onGuiThread([this, &id] { return snapshotHere(id); });
    if (!snapshot || !m_charts)
        return snapshot;
    // Each chart in a turn of its own: the three together held the GUI thread too long.
    snapshot->prpdChart = onGuiThread([this, &id] { return chartHere(ReportChartPictures::Prpd, id); });
    snapshot->timeChart = onGuiThread([this, &id] { return chartHere(ReportChartPictures::Time, id); });
    snapshot->fftChart = onGuiThread([this, &id] { return chartHere(ReportChartPictures::Fft, id); });
    return snapshot;
}

std::optional<ReportPictureSnapshot> BatchPictureReader::snapshotHere(const QString &id)
{
    AudioPicture *picture = pictureOf(id);
    if (!picture)
        return std::nullopt;
    if (m_mode != 0)
        picture->recalcGasLoss();
    return ReportPictureSnapshot::of(*picture);
}

QImage BatchPictureReader::chartHere(ReportChartPictures::Chart chart, const QString &id)
{
    const AudioPicture *picture = pictureOf(id);
    return picture ? m_charts->draw(chart, *picture) : QImage();
}

} // namespace Orlune
