/*
 * Forwards two version texts from BaseSetting and builds the third here from 1, 1 and 10.
 */
#include "dovran/base/text/VersionTexts.h"

#include "dovran/base/settings/BaseSetting.h"

namespace Orlune {

QString softwareVersion() { return BaseSetting::softwareVersion(); }

QString buildVersion() { return BaseSetting::buildVersion(); }

QString measureLibVersion() { return QStringLiteral("v%1.%2.%3").arg(1).arg(1).arg(10); }

} // namespace Orlune
