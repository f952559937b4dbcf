#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace enginetest {

// Reference outputs made by the oracle scripts beside these tests (numpy, scipy) and committed
// under tests/engines/data. A file is a sequence of named arrays, each stored as
//   u32 name length, name bytes, u8 type (0 f64, 1 f32, 2 i32, 3 i16), u32 count, count values,
// all little-endian; every array is read as doubles.
class ReferenceData
{
public:
    // Loads tests/engines/data/<name>; a missing or malformed file fails the calling test.
    explicit ReferenceData(const std::string &name);

    bool has(const std::string &key) const;
    const std::vector<double> &operator[](const std::string &key) const;
    double scalar(const std::string &key) const;
    // Keys that start with `prefix`, in order.
    std::vector<std::string> keysWithPrefix(const std::string &prefix) const;

private:
    std::map<std::string, std::vector<double>> arrays_;
};

} // namespace enginetest
