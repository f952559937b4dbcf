#ifndef KELDRA_ENGINES_DCACCAM_CALIB_H
#define KELDRA_ENGINES_DCACCAM_CALIB_H

#include "engines/imaging/tlv_dcaccam.h"

#include <cstring>
#include <type_traits>

namespace dcaccam {

// The calibration record is picture-file data at any address: its fields are copied out, never
// read through a possibly misaligned pointer.
template <typename T>
T loadAt(const uint8_t *record, size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

#define DCACCAM_CALIB(record, member)                                                                        \
    ::dcaccam::loadAt<decltype(TLV_DCACCAM_CALIB::member)>((record), offsetof(TLV_DCACCAM_CALIB, member))

// Element i of an array member of the record.
#define DCACCAM_CALIB_AT(record, member, i)                                                                  \
    ::dcaccam::loadAt<std::remove_extent_t<decltype(TLV_DCACCAM_CALIB::member)>>(                          \
        (record), offsetof(TLV_DCACCAM_CALIB, member) +                                                     \
                      static_cast<size_t>(i) * sizeof(std::remove_extent_t<decltype(TLV_DCACCAM_CALIB::member)>))

// The creation check of the record's words 0..34.
bool calibrationValid(const uint8_t *record);

} // namespace dcaccam

#endif
