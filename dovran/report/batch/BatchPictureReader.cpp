#include "dovran/report/batch/BatchPictureReader.h"

#include "dovran/base/thread/ThreadHandOver.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"

#include "cplusplusx/SharedWork.h"

#include <QElapsedTimer>
#include <QThread>

#include <future>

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

void BatchPictureReader::onGuiThread(const std::function<void()> &step)
{
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    // Not Qt's blocking call: its semaphore is hidden from ThreadSanitizer, and Qt reads the
    // caller's stack after the step. The step reads and writes the job's own data, which the job
    // reads again once the promise is kept.
    std::promise<void> done;
    QMetaObject::invokeMethod(this, handedOverCall([&step, &done] {
                                  step();
                                  done.set_value();
                              }),
                              Qt::QueuedConnection);
    done.get_future().wait();
}

std::optional<ReportPictureSnapshot> BatchPictureReader::read(const QString &id)
{
    return std::move(readMany({id}).front());
}

std::vector<std::optional<ReportPictureSnapshot>> BatchPictureReader::readMany(const QStringList &ids)
{
    // The leak models, most of a gas-leak picture's reading, and the visible images of pictures not
    // looked at yet (a decode and a smooth scale each) are made here and on the worker pool from
    // copies of their inputs; the GUI thread only copies those and takes the outcomes.
    const bool leak = m_mode != kPartialDischarge;
    std::vector<AudioPicture::LeakModelRun> runs;
    std::vector<AudioPicture::VisibleImages> visible(std::size_t(ids.size()));
    onGuiThread([&ids, &runs, &visible, leak] {
        for (int i = 0; i < ids.size(); ++i) {
            const AudioPicture *picture = pictureOf(ids.at(i));
            if (picture)
                visible[std::size_t(i)] = picture->visibleImagesToMake();
            if (leak)
                runs.push_back(picture ? picture->leakModelRun() : AudioPicture::LeakModelRun());
        }
    });
    cplusplusx::runShared(visible.size(), [&runs, &visible](std::size_t i) {
        AudioPicture::makeVisibleImages(visible[i]);
        if (i < runs.size())
            AudioPicture::runLeakModel(runs[i]);
    });
    std::vector<std::optional<Taken>> taken;
    taken.reserve(std::size_t(ids.size()));
    while (taken.size() < std::size_t(ids.size()))
        onGuiThread([this, &ids, &runs, &visible, &taken] { takeSomeHere(ids, runs, visible, taken); });
    std::vector<std::optional<ReportPictureSnapshot>> snapshots(taken.size());
    cplusplusx::runShared(taken.size(), [this, &taken, &snapshots](std::size_t i) {
        if (!taken[i])
            return;
        ReportPictureSnapshot &snapshot = taken[i]->snapshot;
        if (m_mode == kPartialDischarge) {
            snapshot.prpdChart = ReportChartPictures::draw(ReportChartPictures::Prpd, taken[i]->charts);
            snapshot.timeChart = ReportChartPictures::draw(ReportChartPictures::Time, taken[i]->charts);
            snapshot.fftChart = ReportChartPictures::draw(ReportChartPictures::Fft, taken[i]->charts);
        }
        snapshots[i] = std::move(snapshot);
    });
    return snapshots;
}

void BatchPictureReader::takeSomeHere(const QStringList &ids, const std::vector<AudioPicture::LeakModelRun> &runs,
                                      const std::vector<AudioPicture::VisibleImages> &visible,
                                      std::vector<std::optional<Taken>> &taken)
{
    QElapsedTimer turn;
    turn.start();
    do {
        const std::size_t i = taken.size();
        if (AudioPicture *picture = pictureOf(ids.at(int(i))))
            picture->adoptVisibleImages(visible[i]);
        taken.push_back(takeHere(ids.at(int(i)), i < runs.size() ? &runs[i] : nullptr));
    } while (taken.size() < std::size_t(ids.size()) && !turn.hasExpired(kTurnMs));
}

std::optional<BatchPictureReader::Taken> BatchPictureReader::takeHere(const QString &id,
                                                                    const AudioPicture::LeakModelRun *run)
{
    AudioPicture *picture = pictureOf(id);
    if (!picture)
        return std::nullopt;
    if (m_mode != kPartialDischarge) {
        if (run)
            picture->recalcGasLoss(*run);
        else
            picture->recalcGasLoss();
        return Taken{ReportPictureSnapshot::of(*picture), {}};
    }
    return Taken{ReportPictureSnapshot::of(*picture), ReportChartPictures::dataOf(*picture)};
}

} // namespace Orlune
