/*
 * Reads a whole reference file into memory and cuts it into named arrays of doubles, which the
 * tests then look up by key. The constructor walks the bytes with one offset that take moves
 * forward, so the fields must be read in the order they are stored. Problems surface as
 * exceptions, from loading as well as from lookups.
 */
#include "engines/ReferenceData.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace enginetest {
namespace {

// Copies with memcpy because names of any length leave the numbers unaligned. The bytes are taken
// in the order of the host, which matches the file on a little-endian machine.
template <typename T>
T take(const std::vector<char> &bytes, size_t &at)
{
    if (at + sizeof(T) > bytes.size())
        throw std::runtime_error("truncated reference file");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

} // namespace

// A record with a four-letter name and one f64 takes 4 + 4 + 1 + 4 + 8 = 21 bytes. An empty file
// gives no arrays.
ReferenceData::ReferenceData(const std::string &name)
{
    const std::string path = keldratest::sourceDir() + "/tests/engines/data/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open reference file " + path);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t at = 0;
    while (at < bytes.size()) {
        const auto nameLength = take<uint32_t>(bytes, at);
        if (at + nameLength > bytes.size())
            throw std::runtime_error("truncated reference file " + path);
        std::string key(bytes.data() + at, nameLength);
        at += nameLength;
        const auto type = take<uint8_t>(bytes, at);
        const auto count = take<uint32_t>(bytes, at);
        std::vector<double> values(count);
        for (uint32_t i = 0; i < count; ++i) {
            switch (type) {
            case 0: values[i] = take<double>(bytes, at); break;
            case 1: values[i] = take<float>(bytes, at); break;
            case 2: values[i] = take<int32_t>(bytes, at); break;
            case 3: values[i] = take<int16_t>(bytes, at); break;
            default: throw std::runtime_error("unknown array type in " + path);
            }
        }
        // If a name occurs twice, the later array replaces the earlier one.
        arrays_[key] = std::move(values);
    }
}

bool ReferenceData::has(const std::string &key) const
{
    return arrays_.count(key) != 0;
}

// Throws on an unknown key, where the operator of std::map would insert an empty array. The
// reference stays valid as long as this object.
const std::vector<double> &ReferenceData::operator[](const std::string &key) const
{
    const auto it = arrays_.find(key);
    if (it == arrays_.end())
        throw std::runtime_error("reference array missing: " + key);
    return it->second;
}

double ReferenceData::scalar(const std::string &key) const
{
    const auto &values = (*this)[key];
    if (values.size() != 1)
        throw std::runtime_error("reference array is not a scalar: " + key);
    return values[0];
}

// The map is sorted, so the keys come out in ascending order; an empty prefix matches them all.
std::vector<std::string> ReferenceData::keysWithPrefix(const std::string &prefix) const
{
    std::vector<std::string> keys;
    for (const auto &entry : arrays_)
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            keys.push_back(entry.first);
    return keys;
}

} // namespace enginetest
