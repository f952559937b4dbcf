// A content page read from hostile template XML, then written again.
#include "FuzzPageReader.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ReportModelFixture.h"

#include <libxml/parser.h>

// Runs once per process, before any input reaches LLVMFuzzerTestOneInput.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    reportfuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Recovery is not requested, so malformed XML yields null and the run ends there.
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char *>(data), int(size), "content.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return 0;
    Orlune::ContentPageItemObj page;
    page.readXml(xmlDocGetRootElement(doc), reporttest::emptyPackage());
    // The tree is gone before writeXml runs, so the page must not keep pointers into it after
    // readXml.
    xmlFreeDoc(doc);
    xmlDocPtr written = xmlNewDoc(BAD_CAST "1.0");
    page.writeXml(written, reporttest::emptyPackage());
    xmlFreeDoc(written);
    return 0;
}
