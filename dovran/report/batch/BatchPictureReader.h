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
// settings (recalcGasLoss); a partial-discharge report then draws its three chart pictures, each
// in a step of its own so that the GUI thread serves its events between them (a picture that is
// gone by then gets empty charts).
class BatchPictureReader : public QObject
{
    Q_OBJECT
public:
    // mode: the report's detection mode (0 partial discharge; any other the gas-leak rules);
    // charts draw the chart pictures of a partial-discharge report (null: none drawn) and must
    // outlive the reader. Created on the GUI thread.
    BatchPictureReader(int mode, ReportChartPictures *charts, QObject *parent = nullptr);
    ~BatchPictureReader() override;

    // The snapshot of the picture of id in the picture manager; nothing when there is none. Any
    // thread; from another thread the GUI thread must be processing events.
    std::optional<ReportPictureSnapshot> read(const QString &id);

private:
    // Runs step on the GUI thread (at once when called there) and returns its result.
    template <typename Step> auto onGuiThread(Step step) -> decltype(step());
    std::optional<ReportPictureSnapshot> snapshotHere(const QString &id);
    QImage chartHere(ReportChartPictures::Chart chart, const QString &id);

    int m_mode;
    ReportChartPictures *m_charts;
};

} // namespace Orlune
