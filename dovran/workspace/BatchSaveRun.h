#pragma once

#include "dovran/workspace/BatchSaveTargets.h"

#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace Orlune {

class PictureSaveJob;
class ProgressWidget;

// What a batch save did: the pictures written, the pictures not written (their target paths, or
// their ids when they were no longer loaded), and whether the person stopped it.
struct BatchSaveOutcome
{
    int saved = 0;
    QStringList failed;
    bool cancelled = false;
};

// Saves the targets of a batch behind the progress overlay, with its cancel button: each picture
// is prepared and finished on the GUI thread and composed, encoded and written on a worker, a few
// at a time, so that the window goes on painting and answering. A cancel starts no further save;
// the saves under way end, each writing its file whole, and are counted. GUI thread only.
class BatchSaveRun : public QObject
{
    Q_OBJECT
public:
    BatchSaveRun(const QList<BatchSaveTarget> &targets, ProgressWidget *overlay);
    ~BatchSaveRun() override;

    // Runs the batch with the overlay showing text; returns when every started save has ended.
    BatchSaveOutcome exec(const QString &text);

private:
    void startNext();
    void onSaved(const std::shared_ptr<PictureSaveJob> &job, const QString &id);
    void onCancel();
    void countFailure(const QString &name);
    void stepDone();

    const QList<BatchSaveTarget> m_targets;
    ProgressWidget *const m_overlay;
    QThreadPool m_pool;
    QEventLoop m_loop;
    int m_next = 0;
    int m_running = 0;
    int m_done = 0;
    BatchSaveOutcome m_outcome;
};

} // namespace Orlune
