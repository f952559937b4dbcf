#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace appinstaller {

// One element of a DOM document, with the document that owns it. Lookups give a new node with the
// found element (null when nothing was found) and the same document. Used by one thread at a time.
class XmlNode
{
public:
    XmlNode() = default;

    // Parses the file and becomes its document element. False when the file cannot be opened or
    // does not parse (the node is then null).
    bool loadFile(const QString &path);

    bool isNull() const { return m_element.isNull(); }
    // The first element of that tag name among all descendants, in document order.
    XmlNode firstElementByTagName(const QString &tag) const;
    // Direct child elements only; comments and text nodes are not counted.
    int childElementCount() const;
    XmlNode childElementAt(int index) const;
    // The data of the first text or CDATA child; a null string when there is none.
    QString text() const;

private:
    XmlNode(const QDomDocument &document, const QDomElement &element);

    QDomDocument m_document;
    QDomElement m_element;
};

} // namespace appinstaller
