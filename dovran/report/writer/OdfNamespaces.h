/*
 * Holds the namespace URIs that the content writer passes with its element and attribute names. A
 * reader matches on the URI, not on the prefix, so these strings must stay exact to the character.
 * Being inline, each constant is one object shared by the whole program.
 */
#pragma once

#include <QString>

namespace Orlune {

// The OpenDocument namespaces of "content.xml".
namespace OdfNamespaces {

inline const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
inline const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
inline const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
inline const QString svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

} // namespace OdfNamespaces
} // namespace Orlune
