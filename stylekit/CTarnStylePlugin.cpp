/*
 * Creates the style by key; the key is lower-cased first, so the literal must stay lower case.
 */
#include "CTarnStylePlugin.h"

#include "CTarnStyle.h"

namespace TarnStyleToolkit {

QStyle *CTarnStylePlugin::create(const QString &key)
{
    if (key.toLower() == QLatin1String("ctarnstyle"))
        return new CTarnStyle;
    return nullptr;
}

} // namespace TarnStyleToolkit
