#pragma once

#include "dovran/report/batch/ReportChartPictures.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include <QObject>

#include <optional>

namespace Orlune {

// Reads the pictures of a batch for its statistics job, always on the GUI thread: a call from the
// job's thread is handed to the GUI thread (which waits in the batch's local event loop meanwhile)
// and blocks until it is done, so that the job never touches a picture the GUI may paint. Before
// the snapshot is taken, a gas-leak report computes the picture's losses again from the current
// settings (recalcGasLoss); a partial-discharge report copies the data of its three chart pictures
// with the snapshot and draws them on the calling thread, off the GUI thread when the job calls.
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

private:
    struct Taken
    {
        ReportPictureSnapshot snapshot;
        ReportChartPictures::Data charts;
    };

    // Runs step on the GUI thread (at once when called there) and returns its result.
    template <typename Step> auto onGuiThread(Step step) -> decltype(step());
    std::optional<Taken> takeHere(const QString &id);

    int m_mode;
};

} // namespace Orlune
