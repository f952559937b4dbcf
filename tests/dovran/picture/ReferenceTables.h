#pragma once

#include <string>
#include <vector>

namespace picturetest {

// The rows of a reference table written by tests/dovran/picture/oracle/palette_oracle.py: the
// whitespace-separated fields of every line that is not a comment. Fails the calling test
// (and returns no rows) when the file cannot be read.
std::vector<std::vector<std::string>> referenceRows(const std::string &name);

} // namespace picturetest
