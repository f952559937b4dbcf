/*
 * Declares the annotation cell that supplies translated titles, while its base class does the
 * reading and writing of the record.
 */
#pragma once

#include "dovran/svc/model/graphicsItem/TextAnnotationItem.h"

#include <QMap>

namespace Orlune {

// The annotation cell the report makes (kind 29), with its translated title.
class TextAnnotationItemV2 : public TextAnnotationItem
{
public:
    TextAnnotationItemV2();

    bool isTypeOf(int type) const override
    {
        return type == TextAnnotationItemV2Type || TextAnnotationItem::isTypeOf(type);
    }
    int type() const override { return TextAnnotationItemV2Type; }
    int cellKind() const override { return 29; }

protected:
    // The second argument is the fallback: "NoteItem-Title2" gives the translated title, while a
    // title that is no key comes back unchanged.
    QString titleForStored(const QString &stored) const override { return m_titleTexts.value(stored, stored); }

private:
    QMap<QString, QString> m_titleTexts;
};

} // namespace Orlune
