#pragma once

#include "dovran/report/batch/AudioReportInfo.h"

#include <QList>

#include <functional>

namespace Orlune {

class ReportPageItemObj;

// Adds the pages of a batch report to the report window and fills them. GUI thread, after the
// statistics job has ended.
struct BatchReportPages
{
    // Adds a page read from the named template after the current page (nothing when no template
    // bears the name).
    using AddPage = std::function<void(const QString &templateName)>;
    // The pages of the report window, in order.
    using Pages = std::function<QList<ReportPageItemObj *>()>;
    // Called after each page is added and after each is filled (the caller may serve its events);
    // false stops: no more pages are added or filled.
    using BetweenPages = std::function<bool()>;

    // Mode 0: "cover" and one "pd" page per picture; mode 1: "cover", "ldsum" and one "ld" per
    // picture; any other mode: "cover" only, left as its template made it. The pages are filled only
    // when the window then holds exactly the pages expected (a missing template leaves every page
    // as its template made it).
    static void fillReportInfo(const AudioReportInfo &info, int mode, const AddPage &addPage, const Pages &pages,
                               const BetweenPages &betweenPages = {});
};

} // namespace Orlune
