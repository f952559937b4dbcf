/*
 * Registers a font file, makes its first family the application font and undoes both on
 * destruction.
 */
#include "support/PinnedFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace keldratest {

PinnedFont::PinnedFont() : m_previous(QGuiApplication::font())
{
    m_id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(m_id);
    if (families.isEmpty()) {
        m_id = -1;
        return;
    }
    QFont font(families.front());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    QGuiApplication::setFont(font);
}

PinnedFont::~PinnedFont()
{
    // The old font returns before the file is unregistered, so the application font does not name
    // a family that is gone.
    QGuiApplication::setFont(m_previous);
    if (m_id >= 0)
        QFontDatabase::removeApplicationFont(m_id);
}

} // namespace keldratest
