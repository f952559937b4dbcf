#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace Orlune {

// What main hands to TServer::init. main passes a default-constructed record: the defaults are
// the normal start. The spare fields are carried along and not read.
struct StartupOptions
{
    // 1 skips the single-instance lock and makes mode count; any other value keeps both off.
    std::int32_t skipSingleInstance = 0;
    std::int32_t spareInteger = 0;
    QString spareText;
    QStringList spareList;
    // Each override: -1 = none. Temperature and length units are stored at start-up; language
    // (a QLocale::Language) and script (a QLocale::Script) replace the stored ones.
    std::int32_t tempUnitOverride = -1;
    std::int32_t lengthUnitOverride = -1;
    std::int32_t languageOverride = -1;
    std::int32_t scriptOverride = -1;
    // Read only when skipSingleInstance is 1: "inspector" is mode 0, "studio" 1, anything else 2.
    std::string mode;
};

} // namespace Orlune
