#pragma once

#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

namespace Orlune {

// The name under a picture or measurement cell: a one-row text item that cannot be selected,
// focused or edited, centred in "Microsoft YaHei" 20 pt. Its owning cell places and sizes it.
class RadiometricNameItem : public TextUnitItem
{
public:
    RadiometricNameItem(const int &nodeSet, QGraphicsItem *owningCell);

    bool isTypeOf(int type) const override { return type == RadiometricNameItemType || TextUnitItem::isTypeOf(type); }
    int type() const override { return RadiometricNameItemType; }

    // Shows name (black; nothing for an empty one) and takes the height of the text.
    void setName(const QString &name);
    QString name() const { return m_name; }

protected:
    bool drawsFrame() const override { return false; }

private:
    QString m_name;
};

} // namespace Orlune
