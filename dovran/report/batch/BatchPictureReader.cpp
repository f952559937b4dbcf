#include "dovran/report/batch/BatchPictureReader.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

#include <QThread>

namespace Orlune {

BatchPictureReader::BatchPictureReader(int mode, ReportChartPictures *charts, QObject *parent)
    : QObject(parent), m_mode(mode), m_charts(mode == 0 ? charts : nullptr)
{
}

BatchPictureReader::~BatchPictureReader() = default;

std::optional<ReportPictureSnapshot> BatchPictureReader::read(const QString &id)
{
    if (QThread::currentThread() == thread())
        return readHere(id);
    std::optional<ReportPictureSnapshot> snapshot;
    QMetaObject::invokeMethod(this, [&] { snapshot = readHere(id); }, Qt::BlockingQueuedConnection);
    return snapshot;
}

std::optional<ReportPictureSnapshot> BatchPictureReader::readHere(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(id) : nullptr;
    if (!picture)
        return std::nullopt;
    if (m_mode != 0)
        picture->recalcGasLoss();
    ReportPictureSnapshot snapshot = ReportPictureSnapshot::of(*picture);
    if (m_charts) {
        ReportChartPictures::Pictures charts = m_charts->draw(*picture);
        snapshot.prpdChart = charts.prpd;
        snapshot.timeChart = charts.time;
        snapshot.fftChart = charts.fft;
    }
    return snapshot;
}

} // namespace Orlune
