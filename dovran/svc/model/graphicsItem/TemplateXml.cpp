/*
 * Turns template bytes into a libxml2 tree and back.
 */
#include "dovran/svc/model/graphicsItem/TemplateXml.h"

#include <libxml/parser.h>

namespace Orlune {

xmlDocPtr parseTemplateXml(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr document = xmlReadMemory(bytes.constData(), bytes.size(), nullptr, nullptr, options);
    // A DOCTYPE still parses under these options, so the refusal is made on the finished tree,
    // which must be freed here because the caller gets only null.
    if (document && (document->intSubset || document->extSubset)) {
        xmlFreeDoc(document);
        return nullptr;
    }
    return document;
}

QByteArray dumpTemplateXml(xmlDocPtr document)
{
    xmlChar *memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &memory, &size, "UTF-8", 1);
    // QByteArray copies the bytes, so the buffer libxml2 allocated can be freed right after.
    const QByteArray dump(reinterpret_cast<const char *>(memory), memory ? size : 0);
    xmlFree(memory);
    return dump;
}

} // namespace Orlune
