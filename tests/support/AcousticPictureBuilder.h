#pragma once

#include "support/AcousticPicture.h"

#include <cstddef>
#include <map>
#include <string>

namespace keldratest {

// A laid-out picture file and where its parts lie, for tests that inspect or damage them.
struct BuiltPicture {
    Bytes bytes;
    std::size_t visibleJpeg = 0;     // position of the visible JPEG (when there is one)
    std::size_t dataBlock = 0;       // position of "HDRI" or "IDRA" (when there is one)
    std::size_t directory = 0;       // position of the block directory "HIDR"
    std::size_t extendDirectory = 0; // position of the extend directory (when "HMIE" is present)
    std::map<std::string, std::size_t> blocks; // position of each block by magic, e.g. "HPRH"

    // Position of directory entry k, and of sub-entry s of the extend directory.
    std::size_t entry(int k) const { return directory + 12 + 12 * std::size_t(k); }
    std::size_t subEntry(int s) const { return extendDirectory + 12 + 12 * std::size_t(s); }
    const std::uint8_t *data() const { return bytes.data(); }

    void putU32(std::size_t position, std::uint32_t value);
    std::uint32_t u32(std::size_t position) const;
};

// Lays out an acoustic picture file the way the camera's writer does: JPEGs, data block, block
// directory, typed blocks in write order (text remark before voice remark, the extend block with
// its sub-blocks, whose entries 0 and 1 count from the block directory and 2 to 4 from the extend
// directory), and the identify trailer. Header length fields and versions are the writer's
// ("HPRH" 28, "JDRA" data + 96, "HPOC" version 0x10000, "MRDA" version 1).
class AcousticPictureBuilder
{
public:
    explicit AcousticPictureBuilder(AcousticPicture picture) : m_picture(std::move(picture)) {}
    BuiltPicture build() const;

private:
    AcousticPicture m_picture;
};

} // namespace keldratest
