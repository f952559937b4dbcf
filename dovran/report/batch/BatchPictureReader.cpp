#include "dovran/report/batch/BatchPictureReader.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

#include <QThread>

namespace Orlune {
namespace {

constexpr int kPartialDischarge = 0;

AudioPicture *pictureOf(const QString &id)
{
    AudioPictureManager *manager = AudioPictureManager::find();
    return manager ? manager->picture(id) : nullptr;
}

} // namespace

BatchPictureReader::BatchPictureReader(int mode, QObject *parent) : QObject(parent), m_mode(mode) {}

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
    std::optional<Taken> taken = onGuiThread([this, &id] { return takeHere(id); });
    if (!taken)
        return std::nullopt;
    ReportPictureSnapshot &snapshot = taken->snapshot;
    if (m_mode == kPartialDischarge) {
        snapshot.prpdChart = ReportChartPictures::draw(ReportChartPictures::Prpd, taken->charts);
        snapshot.timeChart = ReportChartPictures::draw(ReportChartPictures::Time, taken->charts);
        snapshot.fftChart = ReportChartPictures::draw(ReportChartPictures::Fft, taken->charts);
    }
    return std::move(snapshot);
}

std::optional<BatchPictureReader::Taken> BatchPictureReader::takeHere(const QString &id)
{
    AudioPicture *picture = pictureOf(id);
    if (!picture)
        return std::nullopt;
    if (m_mode != kPartialDischarge) {
        picture->recalcGasLoss();
        return Taken{ReportPictureSnapshot::of(*picture), {}};
    }
    return Taken{ReportPictureSnapshot::of(*picture), ReportChartPictures::dataOf(*picture)};
}

} // namespace Orlune
