#pragma once

#include <QTranslator>

namespace keldratest {

// The program's English catalogue (bin/translations/Editor_en.qm of the build), installed for the
// lifetime of the object: tests that check a text a person reads see it as an English user does.
// Construct on the GUI thread after the QApplication; loaded() is false when the catalogue is missing.
class EnglishCatalogue
{
public:
    EnglishCatalogue();
    ~EnglishCatalogue();
    EnglishCatalogue(const EnglishCatalogue &) = delete;
    EnglishCatalogue &operator=(const EnglishCatalogue &) = delete;

    bool loaded() const { return m_loaded; }
    // The build's folder of the program's catalogues.
    static QString folder();

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace keldratest
