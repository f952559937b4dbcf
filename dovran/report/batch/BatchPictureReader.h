#pragma once

#include "dovran/picture/AudioPicture.h"
#include "dovran/report/batch/ReportChartPictures.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace Orlune {

// Reads the pictures of a batch for its statistics job, always on the GUI thread: a call from the
// job's thread is handed to the GUI thread (which waits in the batch's local event loop meanwhile)
// and blocks until it is done, so that the job never touches a picture the GUI may paint. Many
// pictures are read in one hand-over, in turns short enough that the window never stalls. Before
// the snapshot is taken, a gas-leak report computes the picture's losses again from the current
// settings (recalcGasLoss, its leak models run beforehand on the calling thread and the pool, as are
// the visible images of pictures not looked at yet); a partial-discharge report copies the data of its three chart pictures
// with the snapshot and draws them on the calling thread and the worker pool, off the GUI thread
// when the job calls.
class BatchPictureReader : public QObject
{
    Q_OBJECT
public:
    // mode: the report's detection mode (0 partial discharge, which draws the chart pictures; any
    // other the gas-leak rules). Created on the GUI thread.
    explicit BatchPictureReader(int mode, QObject *parent = nullptr);
    ~BatchPictureReader() override;

    // The snapshot of the picture of id in the picture manager; nothing when there is none. Any
    // thread; from another thread the GUI thread must be processing events.
    std::optional<ReportPictureSnapshot> read(const QString &id);
    // The snapshots of the ids, in their order; each GUI-thread turn copies pictures for at most
    // about kTurnMs (at least one picture per turn).
    std::vector<std::optional<ReportPictureSnapshot>> readMany(const QStringList &ids);

    static constexpr int kTurnMs = 20;

private:
    struct Taken
    {
        ReportPictureSnapshot snapshot;
        ReportChartPictures::Data charts;
    };

    // Runs step on the GUI thread (at once when called there) and returns when it is done.
    void onGuiThread(const std::function<void()> &step);
    // Appends the snapshots of the ids after those already taken, for about kTurnMs; each picture
    // first adopts the visible images of the same index, and a gas-leak report applies the
    // leak-model run of the same index (run again when none is given).
    void takeSomeHere(const QStringList &ids, const std::vector<AudioPicture::LeakModelRun> &runs,
                      const std::vector<AudioPicture::VisibleImages> &visible,
                      std::vector<std::optional<Taken>> &taken);
    std::optional<Taken> takeHere(const QString &id, const AudioPicture::LeakModelRun *run);

    int m_mode;
};

} // namespace Orlune
