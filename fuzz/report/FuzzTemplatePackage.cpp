// The ".art" template reader on arbitrary files: the ZIP archive, the manifest, the cover and the
// page's XML read into a content page.
#include "FuzzTemplateSupport.h"

#include "dovran/report/ReportTemplate.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    templatefuzz::start(argc, argv);
    return 0;
}

namespace {
bool lastPageRead = false;
}

// The verdict on the last input, for a corpus file named "refused_...": whether its page was read.
extern "C" int KeldraFuzzInputAccepted(void) { return lastPageRead ? 1 : 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = templatefuzz::writeInput(QStringLiteral("input.art"), reinterpret_cast<const char *>(data), size);
    std::unique_ptr<Orlune::ReportTemplate> reportTemplate(Orlune::ReportTemplate::create(path));
    std::vector<char> cover;
    reportTemplate->readCover(cover);
    Orlune::ContentPageItemObj page;
    reportTemplate->beginRead();
    lastPageRead = reportTemplate->readPage(&page);
    reportTemplate->endRead();
    return 0;
}
