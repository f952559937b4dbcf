#pragma once

#include <QString>

namespace Orlune {

// Version texts of the about dialog: "v1.1.5.3", the build tag (e.g. "build250703") and
// "v1.1.10".
QString softwareVersion();
QString buildVersion();
QString measureLibVersion();

} // namespace Orlune
