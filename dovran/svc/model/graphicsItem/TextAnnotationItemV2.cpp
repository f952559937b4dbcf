/*
 * Translates the title once and files it under its stored key, so a record holding that key shows
 * the same title.
 */
#include "dovran/svc/model/graphicsItem/TextAnnotationItemV2.h"

#include <QCoreApplication>

namespace Orlune {

TextAnnotationItemV2::TextAnnotationItemV2()
{
    const QString title = QCoreApplication::translate("Orlune::TextAnnotationItemV2", "ILrGOWUPEOORWUlfj");
    m_titleTexts.insert(QStringLiteral("NoteItem-Title2"), title);
    grid()->setTitle(title);
}

} // namespace Orlune
