#include "dovran/report/batch/BatchReportPages.h"

#include "dovran/report/batch/BatchPageFiller.h"

namespace Orlune {

void BatchReportPages::fillReportInfo(const AudioReportInfo &info, int mode, const AddPage &addPageOnly,
                                      const Pages &pages, const BetweenPages &betweenPages)
{
    bool goOn = true;
    const auto pause = [&] { goOn = goOn && (!betweenPages || betweenPages()); };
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
        for (int i = 1; i < made.size() && goOn; ++i) {
            BatchPageFiller::fillPDPage(info.pictures[std::size_t(i - 1)], made.at(i));
            pause();
        }
    } else if (mode == 1) {
        addPage(QStringLiteral("ldsum"));
        for (int i = 0; i < pictures; ++i)
            addPage(QStringLiteral("ld"));
        const QList<ReportPageItemObj *> made = pages();
        if (!goOn || made.size() != pictures + 2)
            return;
        BatchPageFiller::fillCoverPage(info, 1, made.at(0));
        BatchPageFiller::fillLDSumPage(info, 1, made.at(1));
        for (int i = 2; i < made.size() && goOn; ++i) {
            BatchPageFiller::fillLDPage(info.pictures[std::size_t(i - 2)], made.at(i));
            pause();
        }
    }
}

} // namespace Orlune
