/*
 * Loads a list of files on detached threads that share one State through shared_ptr. Each worker
 * claims the next index, loads that file and writes only its own slot in pictures or failures; the
 * last worker to leave sets done and emits signalFinished. From then on takeResult hands the
 * pictures over, while abandon or the destructor deletes those not taken. The mutex orders done
 * against abandoned, so that either the last worker or abandon drops the pictures.
 */
#include "dovran/workspace/PictureImportTask.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PictureMemoryBudget.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Orlune {

namespace {

// The last owner of State may be a worker, while the notifier lives on the thread that created it;
// deleteLater leaves the deletion to that thread.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

struct PictureImportTask::State
{
    State(const QStringList &chosen, Loader load)
        : paths(chosen)
        , loader(std::move(load))
        , notifier(new PictureImportSignals)
        , guiThread(QThread::currentThread())
        , pictures(std::size_t(chosen.size()), nullptr)
        , failures(std::size_t(chosen.size()), PictureLoadFailure::None)
    {
    }

    void work()
    {
        for (int i = next.fetch_add(1); i < paths.size() && !abandoned.load(); i = next.fetch_add(1)) {
            emit notifier->signalFileStarted(i + 1);
            auto *picture = new AudioPicture();
            PictureLoadFailure failure = PictureLoadFailure::None;
            if (loadCaught(paths.at(i), picture, &failure)) {
                // An object can be moved only from the thread it lives on, so the worker that
                // created the picture hands it over here.
                picture->moveToThread(guiThread);
                pictures[std::size_t(i)] = picture;
            } else {
                delete picture;
                failures[std::size_t(i)] = failure;
            }
        }
        // fetch_sub returns the count before the subtraction: with three workers it gives 3, 2 and
        // 1, and only the one that gets 1 goes on.
        if (running.fetch_sub(1) != 1)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            if (abandoned.load())
                dropPictures();
        }
        emit notifier->signalFinished();
    }

    // What escapes a load ends this thread's picture, not the program: nothing above a detached
    // worker would catch it. The picture is refused as one whose recording or imaging fails.
    bool loadCaught(const QString &path, AudioPicture *picture, PictureLoadFailure *failure)
    {
        try {
            return loader(path, picture, failure, &budget);
        } catch (...) {
            *failure = PictureLoadFailure::CannotImage;
            return false;
        }
    }

    void dropPictures()
    {
        for (AudioPicture *&picture : pictures)
            if (picture) {
                picture->deleteLater();
                picture = nullptr;
            }
    }

    const QStringList paths;
    const Loader loader;
    const std::unique_ptr<PictureImportSignals, DeleteLater> notifier;
    QThread *const guiThread;
    PictureMemoryBudget budget{memoryBudgetBytes};
    std::atomic<int> next{0};
    std::atomic<int> running{0};
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    bool done = false;
    std::vector<AudioPicture *> pictures;
    std::vector<PictureLoadFailure> failures;
};

PictureImportTask::PictureImportTask(const QStringList &paths, Loader loader)
    : m_state(std::make_shared<State>(paths, loader ? std::move(loader) : Loader(&AudioPubicFunc::loadPictureFile)))
{
}

// Drops whatever was not taken, now or when the workers are done.
PictureImportTask::~PictureImportTask() { abandon(); }

PictureImportSignals *PictureImportTask::notifier() const { return m_state->notifier.get(); }

void PictureImportTask::start()
{
    // hardware_concurrency may return 0, and the list may be empty; one worker still runs then, so
    // signalFinished comes in either case. Eight cores and three files give three workers.
    const int workers =
        std::max(1, std::min(int(std::thread::hardware_concurrency()), int(m_state->paths.size())));
    // Set before any thread starts, since workers count it down as they leave.
    m_state->running = workers;
    // Detached: a worker stuck in a read must not hold up the GUI or the program's end; each
    // keeps the state alive until it is done.
    for (int w = 0; w < workers; ++w)
        std::thread([state = m_state] { state->work(); }).detach();
}

bool PictureImportTask::finished() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->done;
}

PictureImportTask::Result PictureImportTask::takeResult()
{
    Result result;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->done)
        return result;
    for (std::size_t i = 0; i < m_state->pictures.size(); ++i) {
        if (m_state->pictures[i])
            result.loaded.append(m_state->pictures[i]);
        else if (m_state->failures[i] != PictureLoadFailure::None)
            result.skipped.append({m_state->paths.at(int(i)), m_state->failures[i]});
        // Ownership has passed to the caller; clearing the slot keeps a later abandon or the
        // destructor from deleting the picture.
        m_state->pictures[i] = nullptr;
    }
    return result;
}

void PictureImportTask::abandon()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->abandoned = true;
    if (m_state->done)
        m_state->dropPictures();
}

} // namespace Orlune
