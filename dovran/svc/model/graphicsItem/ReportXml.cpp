/*
 * Finds, reads and appends child elements in libxml2 trees. The nodes returned belong to their
 * document and are valid only until it is freed.
 */
#include "dovran/svc/model/graphicsItem/ReportXml.h"

#include <cstring>

namespace Orlune {

namespace {
bool isElementNamed(xmlNodePtr node, const char *name)
{
    // The type is tested first, so that text and comment nodes between the elements are passed
    // over. The name is compared without regard to a namespace.
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}
} // namespace

std::vector<xmlNodePtr> xmlChildrenByName(xmlNodePtr element, const char *name)
{
    std::vector<xmlNodePtr> found;
    if (!element)
        return found;
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (isElementNamed(child, name))
            found.push_back(child);
    return found;
}

xmlNodePtr xmlFirstChild(xmlNodePtr element, const char *name)
{
    if (!element)
        return nullptr;
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (isElementNamed(child, name))
            return child;
    return nullptr;
}

QString xmlText(xmlNodePtr element)
{
    if (!element)
        return QString();
    // An allocated copy of the text of the element and all its descendants, so it has to be freed
    // after the conversion.
    xmlChar *content = xmlNodeGetContent(element);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

xmlNodePtr xmlAppendTextChild(xmlNodePtr parent, const char *name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // xmlNewTextChild escapes the text itself, so "a&b" can be passed as it is; xmlNewChild would
    // take the & as the start of an entity.
    return xmlNewTextChild(parent, nullptr, reinterpret_cast<const xmlChar *>(name),
                           reinterpret_cast<const xmlChar *>(utf8.constData()));
}

} // namespace Orlune
