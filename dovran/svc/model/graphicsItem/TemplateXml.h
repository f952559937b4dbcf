#pragma once

#include <QByteArray>
#include <libxml/tree.h>

namespace Orlune {

// Parses template XML (outside input) from memory: no network, no external DTD, no entity
// substitution, and a document that carries a DOCTYPE (where entities would be declared) is
// refused. Null on any failure; the caller frees the document with xmlFreeDoc.
xmlDocPtr parseTemplateXml(const QByteArray &bytes);

// The document dumped as indented UTF-8; empty when the dump fails.
QByteArray dumpTemplateXml(xmlDocPtr document);

} // namespace Orlune
