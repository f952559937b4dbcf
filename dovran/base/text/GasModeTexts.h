#pragma once

#include <QString>

namespace Orlune {

// The one name of a gas mode (the picture's 0 canned gas, 1 compressed air) on every surface:
// the analysis dock and the reports; any other mode reads as canned gas, as the dock shows it.
QString gasModeText(int gasMode);

} // namespace Orlune
