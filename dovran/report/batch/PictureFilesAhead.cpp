/*
 * Decodes picture files on the worker pool before they are needed and hands each result over once.
 * request stores a Decode per path and posts a job holding only a weak reference; take removes the
 * Decode and either runs it itself or waits for the job. The claimed flag decides which of the two
 * decodes. The page table has no lock and stays on the calling thread, while each Decode guards
 * its own state with its mutex.
 */
#include "dovran/report/batch/PictureFilesAhead.h"

#include "dovran/svc/model/graphicsItem/PictureUnitItem.h"

#include "cplusplusx/BackgroundWorkGroup.h"

#include <condition_variable>
#include <mutex>

namespace Orlune {

// One file's decode: made by whichever comes first, the pool's job or the taker.
struct PictureFilesAhead::Decode
{
    explicit Decode(QString file)
        : path(std::move(file))
    {
    }

    // True for the one caller that is to decode.
    bool claim()
    {
        // Test and set happen under one lock, so the job and the taker cannot both win.
        const std::lock_guard<std::mutex> lock(mutex);
        if (claimed)
            return false;
        claimed = true;
        return true;
    }

    void run()
    {
        // Decoding outside the lock lets a concurrent claim return false at once instead of
        // blocking for the whole decode.
        QImage decoded = PictureUnitItem::decodePictureFile(path);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            image = std::move(decoded);
            done = true;
        }
        finished.notify_all();
    }

    QImage wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a decode that finished before the wait began, as well as spurious
        // wake-ups.
        finished.wait(lock, [this] { return done; });
        return image;
    }

    const QString path;
    std::mutex mutex;
    std::condition_variable finished;
    bool claimed = false;
    bool done = false;
    QImage image;
};

PictureFilesAhead::PictureFilesAhead() = default;

PictureFilesAhead::~PictureFilesAhead() = default;

void PictureFilesAhead::request(int page, const QStringList &paths)
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance;
    QList<std::shared_ptr<Decode>> &decodes = m_pages[page];
    for (const QString &path : paths) {
        auto decode = std::make_shared<Decode>(path);
        decodes.append(decode);
        // Without a pool the entry stays unclaimed, and take decodes it.
        if (!pool)
            continue;
        // A page forgotten before its job starts costs the job nothing.
        pool->post(nullptr, [weak = std::weak_ptr<Decode>(decode)] {
            // The strong reference keeps the Decode alive until run has returned, even if the page
            // is forgotten meanwhile.
            const std::shared_ptr<Decode> mine = weak.lock();
            if (mine && mine->claim())
                mine->run();
        });
    }
}

QImage PictureFilesAhead::take(int page, const QString &path)
{
    const auto found = m_pages.find(page);
    if (found != m_pages.end()) {
        QList<std::shared_ptr<Decode>> &decodes = found.value();
        for (int i = 0; i < decodes.size(); ++i) {
            if (decodes.at(i)->path != path)
                continue;
            // Removing the entry lets a path requested twice serve two takes, each with its own
            // decode.
            const std::shared_ptr<Decode> decode = decodes.takeAt(i);
            if (decode->claim())
                decode->run();
            return decode->wait();
        }
    }
    // Reached for a path that was not requested or has already been taken.
    return PictureUnitItem::decodePictureFile(path);
}

void PictureFilesAhead::forget(int page) { m_pages.remove(page); }

} // namespace Orlune
