/*
 * Wraps a DOM element so that lookups can be chained without null checks: a failed search gives a
 * null node, whose text is empty and whose child count is 0. PackageConfig relies on this when
 * tags are missing or the file did not parse.
 */
#include "appinstaller/logic/XmlNode.h"

#include <QDomNodeList>
#include <QFile>

namespace appinstaller {

XmlNode::XmlNode(const QDomDocument &document, const QDomElement &element)
    : m_document(document)
    , m_element(element)
{
}

bool XmlNode::loadFile(const QString &path)
{
    // Resetting both members first keeps a failed load from leaving the previous file's element
    // behind.
    m_document = QDomDocument();
    m_element = QDomElement();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    if (!m_document.setContent(&file))
        return false;
    m_element = m_document.documentElement();
    return !m_element.isNull();
}

XmlNode XmlNode::firstElementByTagName(const QString &tag) const
{
    if (m_element.isNull())
        return XmlNode(m_document, QDomElement());
    // An empty result list gives a null item, which toElement() turns into a null element.
    return XmlNode(m_document, m_element.elementsByTagName(tag).item(0).toElement());
}

int XmlNode::childElementCount() const
{
    int count = 0;
    for (QDomElement child = m_element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        ++count;
    return count;
}

XmlNode XmlNode::childElementAt(int index) const
{
    // Walks from the first child on each call. An index past the end runs into the null element
    // and returns it, and a negative one is turned into null below.
    QDomElement child = m_element.firstChildElement();
    for (int i = 0; i < index && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    return XmlNode(m_document, index < 0 ? QDomElement() : child);
}

QString XmlNode::text() const
{
    // Stops at the first text or CDATA child, so an element holding "a", a comment and "b" gives
    // "a". Text inside child elements is not collected.
    for (QDomNode node = m_element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText() || node.isCDATASection())
            return node.nodeValue();
    }
    return QString();
}

} // namespace appinstaller
