#pragma once

#include <QList>
#include <QString>

namespace Orlune {

// One entry of a unit or currency choice list: the value stored in the settings and its name.
struct UnitItem
{
    int id = 0;
    QString name;
};

using UnitItemList = QList<UnitItem>;

} // namespace Orlune
