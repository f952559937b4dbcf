#pragma once

#include <functional>

namespace Orlune {

class ReportWriter;

// What a report page offers the report generator: getting ready (at once or later) and writing its
// lines and cells into the document writer. The report pages implement it, so the generator needs
// nothing of the report scene. GUI thread.
class DocPageSource
{
public:
    virtual ~DocPageSource();

    // True when the page is ready to write now.
    virtual bool prepare() = 0;
    // True when the page will call done once, later, on the GUI thread when it is ready; false
    // when it will not call it.
    virtual bool prepareAsync(std::function<void()> done) = 0;
    // Adds the page and its lines and contents to the writer; false when the page failed.
    virtual bool generateContent(ReportWriter *writer) = 0;
};

} // namespace Orlune
