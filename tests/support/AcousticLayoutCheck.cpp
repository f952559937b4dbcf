/*
 * Follows the offsets stored in a picture file from the block directory to the extend directory
 * and its sub-blocks, comparing them with the places the layout demands. A failed size assertion
 * leaves the function early, because the byte helpers check no bounds.
 */
#include "support/AcousticLayoutCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace keldratest {
namespace {

std::uint32_t u32At(const Bytes &bytes, std::size_t position)
{
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + position, 4);
    return value;
}

Bytes slice(const Bytes &bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
}

} // namespace

void expectWriterLayout(const Bytes &file, std::size_t directory)
{
    ASSERT_LE(directory + 132 + 44, file.size()) << "no room for the directory and the trailer";
    EXPECT_EQ(slice(file, directory, directory + 8), Bytes({'H', 'I', 'D', 'R', 0, 33, 1, 0}));
    EXPECT_EQ(u32At(file, directory + 8), file.size() - directory - 44) << "total_len reaches the trailer";
    const std::string end(file.end() - 16, file.end());
    EXPECT_EQ(end, "ACOUSTICDEVIMAGE");

    // Entries are 12 bytes each after a 12-byte head, with the length at 4 and the offset at 8;
    // the sixth starts at byte 72.
    const std::size_t extendEntry = directory + 12 + 5 * 12;
    if (u32At(file, extendEntry + 4) == 0)
        return;
    EXPECT_EQ(u32At(file, extendEntry + 4), 148u);
    // The entry's 148 bytes are 28 in front plus the 120-byte extend directory; the sub-blocks are
    // not counted in it.
    const std::size_t extendDirectory = directory + u32At(file, extendEntry + 8) + 28;
    ASSERT_LE(extendDirectory + 120, file.size());
    EXPECT_EQ(slice(file, extendDirectory, extendDirectory + 8), Bytes({'H', 'M', 'I', 'E', 0, 30, 1, 0}));
    std::uint32_t subBlocks = 0;
    for (int s = 0; s < 5; ++s) {
        const std::size_t entry = extendDirectory + 12 + 12 * std::size_t(s);
        // The first two sub-entries count their offset from the block directory, the other three
        // from the extend directory.
        const std::size_t base = s < 2 ? directory : extendDirectory;
        if (u32At(file, entry + 4) == 0)
            continue;
        // With lengths 84 and 16 the first two start at 120 and 204, and the next at 220.
        EXPECT_EQ(base + u32At(file, entry + 8), extendDirectory + 120 + subBlocks) << "sub-entry " << s;
        subBlocks += u32At(file, entry + 4);
    }
    EXPECT_EQ(u32At(file, extendDirectory + 8), 120 + subBlocks);
    EXPECT_EQ(slice(file, extendDirectory + 12 + 5 * 12, extendDirectory + 120), Bytes(48, 0))
        << "sub-entries 5 to 8 stay zero";
}

} // namespace keldratest
