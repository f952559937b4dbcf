/*
 * Defines the page source's destructor out of line, in one place.
 */
#include "dovran/report/DocPageSource.h"

namespace Orlune {

DocPageSource::~DocPageSource() = default;

} // namespace Orlune
