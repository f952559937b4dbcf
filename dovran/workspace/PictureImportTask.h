#pragma once

#include "dovran/picture/PictureLoadFailure.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace Orlune {

class AudioPicture;
class PictureMemoryBudget;

// Signals of an import's loading, emitted on its worker threads: connect them queued.
class PictureImportSignals : public QObject
{
    Q_OBJECT
signals:
    void signalFileStarted(int number); // 1-based number of the file being loaded
    void signalFinished();
};

// Loads the chosen files of one import on worker threads, one per core and at most one per file,
// holding at most a bounded number of bytes at once. The GUI thread waits for signalFinished and
// then takes the result; or it abandons the import (the person cancelled, or the program ends):
// then the workers stop after their current file and drop what they loaded, on their own, even
// when a file read never returns (a hung network mount). Create, start, take and abandon on the
// GUI thread; the object may go before its workers do.
class PictureImportTask
{
public:
    using Loader = std::function<bool(const QString &path, AudioPicture *picture, PictureLoadFailure *failure,
                                      PictureMemoryBudget *budget)>;
    using Skipped = QVector<QPair<QString, PictureLoadFailure>>;

    struct Result
    {
        QList<AudioPicture *> loaded; // in the order of the paths; owned by the caller
        Skipped skipped;              // in the order of the paths
    };

    // What the loads of one import hold at once, at most (one larger file loads alone).
    static constexpr std::int64_t memoryBudgetBytes = std::int64_t(1) << 30;

    explicit PictureImportTask(const QStringList &paths, Loader loader = Loader());
    ~PictureImportTask();
    PictureImportTask(const PictureImportTask &) = delete;
    PictureImportTask &operator=(const PictureImportTask &) = delete;

    PictureImportSignals *notifier() const;
    void start();
    bool finished() const;
    // Once finished: the loaded pictures (moved to the GUI thread) and the skipped files.
    Result takeResult();
    // Before it finished: stops the import and drops its pictures.
    void abandon();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Orlune
