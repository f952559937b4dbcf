#pragma once

#include "dovran/report/DocPageSource.h"

namespace Orlune {

class DocContentGenerator;
class DocContentSource;
class ReportPageItemObj;

// A report page as the report generator takes it: it gets ready as the page does, then adds a page
// to the writer, one line (as tall as its contents) per layout line that holds cells, and lets
// each cell that answers as a DocContentSource write itself through the content generator of its
// kind. The caret and the end-of-line marker are no cells of a line; other cells are skipped.
// The page is not owned and must outlive the export. GUI thread.
class ReportPageContentWriter : public DocPageSource
{
public:
    explicit ReportPageContentWriter(ReportPageItemObj *page);

    bool prepare() override;
    bool prepareAsync(std::function<void()> done) override;
    bool generateContent(ReportWriter *writer) override;

    // The generator that writes cells of the item type (the measurement picture, texts, tables,
    // pictures, logos and colour bars); null for other types.
    static DocContentGenerator *generatorFor(const DocContentSource &cell);

private:
    ReportPageItemObj *m_page;
};

} // namespace Orlune
