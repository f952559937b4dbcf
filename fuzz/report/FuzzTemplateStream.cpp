// The older ".dat" template reader on arbitrary files: the version word and the page's data stream.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = templatefuzz::writeInput(QStringLiteral("input.dat"), reinterpret_cast<const char *>(data), size);
    std::unique_ptr<Orlune::ReportTemplate> reportTemplate(Orlune::ReportTemplate::create(path));
    Orlune::ContentPageItemObj page;
    reportTemplate->beginRead();
    reportTemplate->readPage(&page);
    reportTemplate->endRead();
    return 0;
}
