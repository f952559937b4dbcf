#pragma once

#include <QList>
#include <QString>

namespace keldratest {

// One message of a translation source file (resources/translations/*.ts).
struct CatalogueEntry
{
    QString context;
    QString source;
    QString translation;
};

// The messages of a translation source file of the project, by its file name ("Editor_en.ts"), in
// file order; empty when the file cannot be read.
QList<CatalogueEntry> catalogueEntries(const QString &fileName);

} // namespace keldratest
