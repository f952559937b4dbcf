#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <future>

namespace Orlune {

class BatchPictureReader;

// One run of a batch report's statistics job: the report data it fills, the detection mode that
// chooses the job (0 partial discharge, any other gas leak), its own copy of the ids, and where
// it reads the pictures. GUI thread.
class StatisticsTask
{
public:
    // Once stop (when given) is set, from any thread, no more pictures are read: the job runs out
    // at once and its report data is of no use.
    StatisticsTask(AudioReportInfo &info, int mode, QStringList ids, QString cacheFolder,
                   BatchPictureReader &reader, const std::atomic<bool> *stop = nullptr);

    // Starts a job at once on a thread of its own (never deferred).
    using JobStarter = std::function<std::future<void>(std::function<void()>)>;

    // Runs the job through start (std::async on a thread of its own when empty) while the GUI
    // thread waits in a local event loop, and
    // returns when the job has ended (also when the job ends before the loop starts, and when the
    // application quits meanwhile: the wait is only left once the job is over). progress(n) is
    // called on the job's thread once per id, before that id is read, and over() (when given) on
    // the job's thread as its last step.
    void runAndWait(const std::function<void(int)> &progress, const std::function<void()> &over = {},
                    const JobStarter &start = {});

    // The job itself on the calling thread.
    void run(const std::function<void(int)> &progress);

private:
    AudioReportInfo &m_info;
    int m_mode;
    QStringList m_ids;
    QString m_cacheFolder;
    BatchPictureReader &m_reader;
    const std::atomic<bool> *m_stop;
};

} // namespace Orlune
