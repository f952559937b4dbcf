#include "dovran/workspace/BatchSaveRun.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/PictureSaveJob.h"
#include "dovran/shell/dialogs/ProgressWidget.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace Orlune {

BatchSaveRun::BatchSaveRun(const QList<BatchSaveTarget> &targets, ProgressWidget *overlay)
    : m_targets(targets), m_overlay(overlay)
{
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    connect(m_overlay, &ProgressWidget::signalCancel, this, &BatchSaveRun::onCancel);
}

// A program that quits during a batch still lets the saves under way end: none is cut off halfway.
BatchSaveRun::~BatchSaveRun() { m_pool.waitForDone(); }

BatchSaveOutcome BatchSaveRun::exec(const QString &text)
{
    m_overlay->begin(text, int(m_targets.size()));
    m_overlay->setCancelVisible(true);
    // Each save holds a composed picture until it is written: a few beyond one per worker keep
    // every worker busy without holding the whole batch at once.
    while (m_running < m_pool.maxThreadCount() + 1 && m_next < m_targets.size())
        startNext();
    if (m_running > 0)
        m_loop.exec();
    // Saves still under way mean the program is quitting: the batch ends as a cancel ends it.
    if (m_running > 0)
        m_outcome.cancelled = true;
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this);
    m_overlay->setCancelVisible(false);
    m_overlay->resetAndHide();
    return m_outcome;
}

void BatchSaveRun::startNext()
{
    const BatchSaveTarget &target = m_targets.at(m_next++);
    AudioPictureManager *manager = AudioPictureManager::find();
    AudioPicture *picture = manager ? manager->picture(target.id) : nullptr;
    if (!picture) {
        qWarning("[FAIL] picture %s not saved: it is no longer loaded", qUtf8Printable(target.id));
        countFailure(target.path.isEmpty() ? target.id : target.path);
        stepDone();
        return;
    }
    // A loaded picture whose file is overwritten is read again when it next becomes current.
    for (const auto &entry : manager->pictures())
        if (entry.first != target.id && entry.second->filePath() == target.path)
            entry.second->setReloadPending(true);
    auto job = std::make_shared<PictureSaveJob>(PictureSaveJob::prepare(*picture, target.path));
    ++m_running;
    const QString id = target.id;
    m_pool.start([this, job, id] {
        try {
            job->run();
        } catch (...) {
            // What escapes a save ends this picture's save, not the program.
        }
        QMetaObject::invokeMethod(this, [this, job, id] { onSaved(job, id); }, Qt::QueuedConnection);
    });
}

void BatchSaveRun::onSaved(const std::shared_ptr<PictureSaveJob> &job, const QString &id)
{
    --m_running;
    AudioPictureManager *manager = AudioPictureManager::find();
    if (AudioPicture *picture = manager ? manager->picture(id) : nullptr)
        job->finish(*picture);
    if (job->written()) {
        ++m_outcome.saved;
    } else {
        qWarning("[FAIL] picture not saved to %s: %s", qUtf8Printable(job->targetPath()), qUtf8Printable(job->reason()));
        countFailure(job->targetPath());
    }
    stepDone();
}

void BatchSaveRun::countFailure(const QString &name) { m_outcome.failed << name; }

void BatchSaveRun::stepDone()
{
    m_overlay->m_nCurrentCount = ++m_done;
    m_overlay->updateProgress();
    if (!m_outcome.cancelled && m_next < m_targets.size()) {
        startNext();
        return;
    }
    if (m_running == 0)
        m_loop.quit();
}

void BatchSaveRun::onCancel()
{
    m_outcome.cancelled = true;
    if (m_running == 0)
        m_loop.quit();
}

} // namespace Orlune
