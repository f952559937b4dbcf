/*
 * Reads a translation source file as a stream and collects one entry per translation element.
 */
#include "support/CatalogueEntries.h"

#include "support/TestWorld.h"

#include <QFile>
#include <QXmlStreamReader>

namespace keldratest {

QList<CatalogueEntry> catalogueEntries(const QString &fileName)
{
    QList<CatalogueEntry> entries;
    QFile file(QString::fromStdString(sourceDir()) + QStringLiteral("/resources/translations/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader reader(&file);
    // Lives outside the loop because a context name comes once, ahead of its messages, and has to
    // carry over to each of them.
    CatalogueEntry entry;
    // atEnd() is also true after an XML error, so a malformed file yields what was read up to
    // there.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("name")) {
            entry.context = reader.readElementText();
        } else if (reader.name() == QLatin1String("source")) {
            entry.source = reader.readElementText();
        } else if (reader.name() == QLatin1String("translation")) {
            entry.translation = reader.readElementText();
            entries << entry;
        }
    }
    return entries;
}

} // namespace keldratest
