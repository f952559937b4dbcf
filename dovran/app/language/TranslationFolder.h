#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace Orlune {

struct LanguageTables;

// The folder of translation files. The workstation's own files are "Editor_" + suffix; every
// other file that ends in "_" + suffix (the control library's) belongs to that language too.
// Listings are of all entries, by name ignoring case, matched ignoring case. GUI thread.
class TranslationFolder
{
public:
    // The path ends in "/".
    explicit TranslationFolder(const QString &path);

    // Fills the tables, then, when the folder holds workstation files, checks that the stored
    // language has files: when it has none, English is stored instead (script 0), or, without
    // "Editor_en.qm", the language of the first workstation file. Then makes one checkable action
    // per workstation file (child of the action group's parent), checked for the stored language.
    // Answers false when another language had to be stored.
    bool loadLanguages(LanguageTables &tables) const;

    // Installs a translator, a child of the owner, for every file of the stored language. A file
    // that does not load gives a translator that translates nothing.
    void installTranslators(const LanguageTables &tables, QObject *owner) const;

    static const QString kWorkstationPrefix;

private:
    QStringList entries(const QString &nameFilter) const;

    QString m_path;
};

} // namespace Orlune
