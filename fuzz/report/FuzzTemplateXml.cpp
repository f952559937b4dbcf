// A template page's XML ("content.xml" of a package) read into a content page, without the ZIP
// layer in front.
#include "FuzzTemplateSupport.h"

#include "dovran/svc/model/graphicsItem/ReportTemplatePackage.h"
#include "dovran/svc/model/graphicsItem/TemplateXml.h"
#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    templatefuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    Orlune::ReportTemplatePackage package;
    package.parseManifest(bytes);
    xmlDocPtr document = Orlune::parseTemplateXml(bytes);
    Orlune::ContentPageItemObj page;
    page.readXml(document ? xmlDocGetRootElement(document) : nullptr, &package);
    xmlFreeDoc(document);
    return 0;
}
