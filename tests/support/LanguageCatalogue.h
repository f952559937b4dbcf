#pragma once

#include "support/EnglishCatalogue.h"

#include <QString>
#include <QTranslator>

namespace keldratest {

// The program's catalogues for one interface language ("en" or "zh"), installed for the lifetime of
// the object: the English one always, and for "zh" the Chinese one above it, as the program
// installs them. Construct on the GUI thread after the QApplication.
class LanguageCatalogue
{
public:
    explicit LanguageCatalogue(const QString &language);
    ~LanguageCatalogue();
    LanguageCatalogue(const LanguageCatalogue &) = delete;
    LanguageCatalogue &operator=(const LanguageCatalogue &) = delete;

    // Whether every catalogue the language needs was found and installed.
    bool loaded() const { return m_loaded; }
    bool chinese() const { return m_chinese; }

private:
    EnglishCatalogue m_english;
    QTranslator m_translator;
    bool m_chinese = false;
    bool m_loaded = false;
};

} // namespace keldratest
