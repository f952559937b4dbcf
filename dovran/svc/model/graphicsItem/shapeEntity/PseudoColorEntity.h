#pragma once

#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QString>

namespace Orlune {

// The colour bar of a measurement picture: dark background, the palette between two captions.
class PseudoColorEntity : public PixmapEntity
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString topText() const { return m_topText; }
    void setTopText(const QString &text) { m_topText = text; }
    QString bottomText() const { return m_bottomText; }
    void setBottomText(const QString &text) { m_bottomText = text; }

private:
    QString m_topText;
    QString m_bottomText;
};

} // namespace Orlune
