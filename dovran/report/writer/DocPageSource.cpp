/*
 * Holds the page interface's destructor, defined once outside its header.
 */
#include "dovran/report/writer/DocPageSource.h"

namespace Orlune {

DocPageSource::~DocPageSource() = default;

} // namespace Orlune
