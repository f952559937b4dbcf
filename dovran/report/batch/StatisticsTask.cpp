#include "dovran/report/batch/StatisticsTask.h"

#include "dovran/base/thread/ThreadHandOver.h"
#include "dovran/report/batch/BatchPictureReader.h"
#include "dovran/report/batch/BatchStatisticsJob.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <future>

namespace Orlune {

StatisticsTask::StatisticsTask(AudioReportInfo &info, int mode, QStringList ids, QString cacheFolder,
                               BatchPictureReader &reader, const std::atomic<bool> *stop)
    : m_info(info), m_mode(mode), m_ids(std::move(ids)), m_cacheFolder(std::move(cacheFolder)), m_reader(reader)
    , m_stop(stop)
{
}

void StatisticsTask::run(const std::function<void(int)> &progress)
{
    const auto read = [this](const QStringList &ids) {
        if (m_stop && m_stop->load())
            return std::vector<std::optional<ReportPictureSnapshot>>(std::size_t(ids.size()));
        return m_reader.readMany(ids);
    };
    if (m_mode == 0)
        BatchStatisticsJob::generatePDReportInfo(m_info, m_ids, read, progress, m_cacheFolder);
    else
        BatchStatisticsJob::generateLDReportInfo(m_info, m_ids, read, progress, m_cacheFolder);
}

void StatisticsTask::runAndWait(const std::function<void(int)> &progress, const std::function<void()> &over,
                                const JobStarter &start)
{
    QEventLoop loop;
    bool ended = false;
    // The job's end is posted to the GUI thread, so an end before exec() is not lost: exec()
    // takes it from the queue. A thread of its own, never a deferred start: the GUI thread must
    // stay free to serve the picture reads.
    std::function<void()> work = [this, &loop, &ended, &progress, &over] {
        run(progress);
        if (over)
            over();
        QMetaObject::invokeMethod(&loop, handedOverCall([&loop, &ended] {
                                      ended = true;
                                      loop.quit();
                                  }),
                                  Qt::QueuedConnection);
    };
    std::future<void> job = start ? start(std::move(work)) : std::async(std::launch::async, std::move(work));
    // A quitting application ends every loop of the thread at once; the job still needs the GUI
    // thread for its reads, so events are served until it has ended.
    while (!ended) {
        loop.exec();
        if (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    job.get();
}

} // namespace Orlune
