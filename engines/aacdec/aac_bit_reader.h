#ifndef KELDRA_ENGINES_AAC_BIT_READER_H
#define KELDRA_ENGINES_AAC_BIT_READER_H

#include <stdint.h>
#include <cstring>

namespace aacdec {

// Reads the input most significant bit first. Bits past the end read as zeros; whether the input
// ran out is asked afterwards (overrun), so element syntax reads straight through and checks at
// its end. Reads are of 0..31 bits.
class BitReader
{
public:
    BitReader(const uint8_t *data, uint32_t bytes) : data_(data), bytes_(bytes) {}

    // The next 57 bits without consuming them, at the top (the lowest 7 may be later bits or zeros).
    uint64_t peek57() const
    {
        const uint64_t byte = position_ >> 3;
        uint64_t window;
        if (byte + 8 <= bytes_) {
            std::memcpy(&window, data_ + byte, 8);
            window = __builtin_bswap64(window);
        } else {
            window = 0;
            for (int i = 0; i < 8; ++i)
                window = window << 8 | (byte + i < bytes_ ? data_[byte + i] : 0u);
        }
        return window << (position_ & 7);
    }

    // The next 32 bits without consuming them.
    uint32_t peek32() const { return static_cast<uint32_t>(peek57() >> 32); }

    void skip(uint32_t bits) { position_ += bits; }

    uint32_t read(int bits)
    {
        if (bits == 0)
            return 0;
        const uint32_t value = peek32() >> (32 - bits);
        position_ += static_cast<uint32_t>(bits);
        return value;
    }

    bool readBit() { return read(1) != 0; }

    void byteAlign() { position_ = (position_ + 7) & ~uint64_t(7); }

    uint64_t position() const { return position_; }
    void setPosition(uint64_t bits) { position_ = bits; }
    uint64_t bitsAvailable() const { return uint64_t(bytes_) * 8; }
    bool overrun() const { return position_ > bitsAvailable(); }

private:
    const uint8_t *data_;
    uint32_t bytes_;
    uint64_t position_ = 0;
};

// The next bits of a reader for a loop of short reads (up to 32 bits each) whose position stays in
// a register: at least 32 bits lie at the top of the window. sync() hands the bits read so far to
// the reader and takes new ones from it; call it before and after reading from the reader itself,
// and when done.
class BitWindow
{
public:
    explicit BitWindow(BitReader &reader) : reader_(reader) { sync(); }

    uint32_t peek32() const { return static_cast<uint32_t>(bits_ >> 32); }

    void skip(int bits)
    {
        bits_ <<= bits;
        used_ += bits;
        if (used_ > kFresh - 32)
            sync();
    }

    void sync()
    {
        reader_.skip(static_cast<uint32_t>(used_));
        used_ = 0;
        bits_ = reader_.peek57();
    }

private:
    static constexpr int kFresh = 57;
    BitReader &reader_;
    uint64_t bits_ = 0;
    int used_ = 0;
};

} // namespace aacdec

#endif
