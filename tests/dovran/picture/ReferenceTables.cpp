/*
 * Turns a whitespace-separated text table from the test data folder into rows of string fields;
 * converting the fields to numbers is left to the caller.
 */
#include "ReferenceTables.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace picturetest {

std::vector<std::vector<std::string>> referenceRows(const std::string &name)
{
    const std::string path = keldratest::sourceDir() + "/tests/dovran/picture/data/" + name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // A '#' marks a comment in the first column only, and a line of nothing but blanks still
        // adds an empty row.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;)
            row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace picturetest
