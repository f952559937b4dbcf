// The thermal writer's destination: filled front to back, every write checked against the
// capacity first. Offsets of the directory entries count from the block directory.
#pragma once

#include "OfflineImageInternal.h"

namespace offlineimage {

class ThermalWriter
{
public:
    ThermalWriter(unsigned char *destination, int64_t capacity) : m_file(destination), m_capacity(capacity) {}

    // Whether amount more bytes fit; logs the failure line when not.
    bool room(int64_t amount) const;
    void put(const void *data, int64_t size);
    void putU32(uint32_t value) { put(&value, sizeof value); }
    void putZeros(int64_t size);
    // A block header: magic, payload length, version, 16 zero bytes.
    void putHeader(uint32_t magic, uint32_t length, uint32_t version);

    unsigned char *at(int64_t position) { return m_file + position; }
    int64_t position() const { return m_position; }
    // The position counted from the block directory.
    uint32_t offset() const { return uint32_t(m_position - m_directory); }
    void setDirectory(int64_t position) { m_directory = position; }

private:
    unsigned char *m_file;
    int64_t m_capacity;
    int64_t m_position = 0;
    int64_t m_directory = 0;
};

// A directory of the thermal form (head and 12-byte entries) kept aside while its blocks are
// written, then put in its place.
class DirectoryImage
{
public:
    DirectoryImage(uint32_t magic, int64_t size, int64_t position);
    void setEntry(int index, uint8_t type, uint32_t length, uint32_t offset);
    void addToTotal(int64_t length) { m_total += length; }
    int64_t total() const { return m_total; }
    // Writes the image with its total length at its place in the file.
    void place(ThermalWriter &writer) const;

private:
    unsigned char m_bytes[kExtend2DirectorySize];
    int64_t m_size;
    int64_t m_position;
    int64_t m_total;
};

// The extend block of entry 6 with its sub-blocks; 0, 40 or 74. *blockTotal is what the block
// adds to the block directory's total length.
int writeExtend(ThermalWriter &writer, const OFFLINE_PIC_INFO &info, DirectoryImage &directory);

} // namespace offlineimage
