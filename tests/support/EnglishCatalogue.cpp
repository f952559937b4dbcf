/*
 * Installs the English catalogue on construction and removes it on destruction.
 */
#include "support/EnglishCatalogue.h"

#include "support/TestWorld.h"

#include <QCoreApplication>

namespace keldratest {

EnglishCatalogue::EnglishCatalogue()
{
    // True only if both steps succeed, so the destructor removes nothing that was not installed.
    m_loaded = m_translator.load(QStringLiteral("Editor_en.qm"), folder())
        && QCoreApplication::installTranslator(&m_translator);
}

QString EnglishCatalogue::folder()
{
    return QString::fromStdString(binaryDir()) + QStringLiteral("/bin/translations");
}

EnglishCatalogue::~EnglishCatalogue()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace keldratest
