#pragma once

#include <QString>
#include <libxml/tree.h>
#include <vector>

namespace Orlune {

// Small libxml2 helpers of the report templates. Element names are compared exactly.

// The direct child elements of element named name, in document order; none for a null element.
std::vector<xmlNodePtr> xmlChildrenByName(xmlNodePtr element, const char *name);
// The first direct child element named name, or null.
xmlNodePtr xmlFirstChild(xmlNodePtr element, const char *name);
// The text of element (UTF-8 decoded); empty for null.
QString xmlText(xmlNodePtr element);
// Appends <name>text</name> to parent and returns it.
xmlNodePtr xmlAppendTextChild(xmlNodePtr parent, const char *name, const QString &text);

} // namespace Orlune
