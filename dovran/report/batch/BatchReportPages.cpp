#include "dovran/report/batch/BatchReportPages.h"

#include "dovran/report/batch/BatchPageFiller.h"
#include "dovran/report/batch/PictureFilesAhead.h"

namespace Orlune {
namespace {

// Pages whose picture files are decoded on the worker pool while the GUI thread fills the pages
// before them: enough to keep the pool busy for a page's filling, few enough that the decoded
// pictures waiting stay a few megabytes.
constexpr int kPagesAhead = 8;

// Fills the picture pages first to first + pictures - 1 with the records in order, each with its
// files decoded ahead, as long as goOn holds.
template <typename Fill>
void fillPicturePages(const AudioReportInfo &info, const QList<ReportPageItemObj *> &made, int first, Fill fill,
                      const std::function<void()> &pause, const bool &goOn)
{
    PictureFilesAhead ahead;
    const int pictures = int(info.pictures.size());
    const auto request = [&](int k) {
        if (k < pictures)
            ahead.request(k, BatchPageFiller::pictureFiles(info.pictures[std::size_t(k)]));
    };
    for (int k = 0; k < kPagesAhead; ++k)
        request(k);
    for (int k = 0; k < pictures && goOn; ++k) {
        request(k + kPagesAhead);
        fill(info.pictures[std::size_t(k)], made.at(first + k),
             [&ahead, k](const QString &path) { return ahead.take(k, path); });
        ahead.forget(k);
        pause();
    }
}

} // namespace

void BatchReportPages::fillReportInfo(const AudioReportInfo &info, int mode, const AddPage &addPageOnly,
                                      const Pages &pages, const BetweenPages &betweenPages)
{
    bool goOn = true;
    const std::function<void()> pause = [&] { goOn = goOn && (!betweenPages || betweenPages()); };
    const auto addPage = [&](const QString &name) {
        if (!goOn)
            return;
        addPageOnly(name);
        pause();
    };
    addPage(QStringLiteral("cover"));
    const int pictures = int(info.pictures.size());
    if (mode == 0) {
        for (int i = 0; i < pictures; ++i)
            addPage(QStringLiteral("pd"));
        const QList<ReportPageItemObj *> made = pages();
        if (!goOn || made.size() != pictures + 1)
            return;
        BatchPageFiller::fillCoverPage(info, 0, made.at(0));
        fillPicturePages(info, made, 1, BatchPageFiller::fillPDPage, pause, goOn);
    } else if (mode == 1) {
        addPage(QStringLiteral("ldsum"));
        for (int i = 0; i < pictures; ++i)
            addPage(QStringLiteral("ld"));
        const QList<ReportPageItemObj *> made = pages();
        if (!goOn || made.size() != pictures + 2)
            return;
        BatchPageFiller::fillCoverPage(info, 1, made.at(0));
        BatchPageFiller::fillLDSumPage(info, 1, made.at(1));
        fillPicturePages(info, made, 2, BatchPageFiller::fillLDPage, pause, goOn);
    }
}

} // namespace Orlune
