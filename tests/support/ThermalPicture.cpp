/*
 * Builds synthetic thermal picture files in memory, and remembers where each part lies so that
 * tests can inspect or alter it. buildThermalPicture() joins the JPEGs, the raw image and a
 * directory, then appends the blocks that are present through Layout, which fills each block's
 * directory entry as it goes. The extension blocks hold directories of their own, but all entry
 * offsets still count from the main directory. fullThermalPicture() supplies a description with
 * repeatable contents for a given set of options.
 */
#include "support/ThermalPicture.h"

#include "support/FileBytes.h"
#include "support/JpegFixture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace keldratest {
namespace {

// Magic, payload length and version take 4 bytes each, followed by 16 zero bytes: 28 in all.
constexpr std::size_t kBlockHeader = 28;
// A directory is a 12-byte head and 12-byte entries, so 120 bytes leave room for 9.
constexpr std::size_t kDirectory = 120;
// Room for 10 entries: (132 - 12) / 12.
constexpr std::size_t kExtendDirectory = 132;
// Room for 14 entries, of which writeExtension2() fills at most the first three.
constexpr std::size_t kExtension2Directory = 180;
// Length of the fixed part; label and images follow it, so the first of them starts at payload
// offset 560.
constexpr std::size_t kMeigPayload = 560;

using filebytes::append;
using filebytes::appendU32;
using filebytes::requireSize;

// Head of a directory: magic, version 0, size in words, has_ext 1, reserved, total_len, entries.
Bytes directoryHead(const char *magic, std::size_t size)
{
    Bytes out(magic, magic + 4);
    // The size in words has a single byte: 120 / 4 = 30, 132 / 4 = 33 and 180 / 4 = 45 all fit.
    out.insert(out.end(), {0, std::uint8_t(size / 4), 1, 0});
    // A starting value for the total length at byte 8; the callers overwrite it once the blocks
    // are laid out.
    appendU32(out, std::uint32_t(size));
    out.insert(out.end(), size - 12, 0);
    return out;
}

// Version bit 0x8000 selects the form with counted, variable rule lists; without it the rules sit
// in a fixed table of 21 slots. Bit 2 matters in the first form alone, where it adds the control
// configuration.
Bytes tempPayload(const ThermalPicture::TempParams &t)
{
    requireSize(t.params, 64, "temperature parameters");
    requireSize(t.agc, 12, "agc parameters");
    requireSize(t.further, 4, "the four further bytes");
    requireSize(t.ctrlCfg, 56, "temperature control configuration");
    Bytes payload = t.params;
    if (t.version & 0x8000) {
        const bool ctrl = (t.version & 2) != 0;
        // Rule offsets count from the start of the block, header included. The 112 bytes are 64 of
        // parameters, four counts, four offsets, 12 agc and 4 further bytes. With control
        // configuration and one rule per list the offsets are 196, 288, 380 and 472.
        std::uint32_t offset = std::uint32_t(kBlockHeader + 112 + (ctrl ? 56 : 0));
        for (const auto &rules : t.rules)
            appendU32(payload, std::uint32_t(rules.size()));
        for (const auto &rules : t.rules) {
            appendU32(payload, offset);
            offset += std::uint32_t(92 * rules.size());
        }
        append(payload, t.agc);
        append(payload, t.further);
        if (ctrl)
            append(payload, t.ctrlCfg);
        // The rules must follow in the same list order as the offsets above, without gaps.
        for (const auto &rules : t.rules)
            for (const Bytes &rule : rules) {
                requireSize(rule, 92, "temperature rule");
                append(payload, rule);
            }
        return payload;
    }
    if (t.smallRules.size() > 21)
        throw std::invalid_argument("more than 21 small rules");
    payload.insert(payload.end(), t.smallCounts.begin(), t.smallCounts.end());
    for (const Bytes &rule : t.smallRules) {
        requireSize(rule, 92, "temperature rule");
        append(payload, rule);
    }
    // Zero slots keep the table at 21 * 92 = 1932 bytes, so the parts behind it have fixed
    // positions. Three rules leave 18 slots, or 1656 zero bytes.
    payload.insert(payload.end(), 92 * (21 - t.smallRules.size()), 0);
    append(payload, t.agc);
    append(payload, t.further);
    append(payload, t.ctrlCfg);
    return payload;
}

// The values fill the first 408 bytes and the rest of the fixed part starts as zeros, so an absent
// label or image list leaves its fields zero.
Bytes generalEx2Payload(const ThermalPicture::GeneralEx2 &g)
{
    requireSize(g.values, 408, "general information ex2 values");
    Bytes payload = g.values;
    payload.resize(kMeigPayload, 0);
    if (g.defineLabel) {
        payload.at(432) = 1;
        filebytes::putU32(payload, 440, std::uint32_t(g.defineLabel->size()));
        // The offset is taken before the label is appended and counts from the start of the
        // payload, not of the block.
        filebytes::putU32(payload, 444, std::uint32_t(payload.size()));
        append(payload, *g.defineLabel);
    }
    if (!g.images.empty()) {
        filebytes::putU32(payload, 456, 12);
        // The list starts where the payload ends now: at 560 without a label, at 567 after a label
        // of 7 bytes.
        filebytes::putU32(payload, 460, std::uint32_t(payload.size()));
        std::uint32_t sum = 0;
        // The sum covers each image with its 4-byte length but not the 12-byte list head: images
        // of 100 and 50 bytes give 158.
        for (const Bytes &image : g.images)
            sum += 4 + std::uint32_t(image.size());
        payload.insert(payload.end(), {std::uint8_t(g.images.size()), 0, 0, 0});
        appendU32(payload, sum);
        appendU32(payload, 12);
        for (const Bytes &image : g.images) {
            appendU32(payload, std::uint32_t(image.size()));
            append(payload, image);
        }
    }
    return payload;
}

// A 32-byte head is followed by records of varying length. Each record has 44 fixed bytes, then
// the name with its terminator, then 4 bytes per point.
Bytes interTempPayload(const ThermalPicture::InterTemp &t)
{
    Bytes payload;
    appendU32(payload, 32);
    payload.insert(payload.end(), {std::uint8_t(t.rules.size()), 0, 0, 0});
    appendU32(payload, 44);
    appendU32(payload, 32);
    appendU32(payload, t.word16);
    payload.insert(payload.end(), {t.byte20, 0, 0, 0});
    appendU32(payload, t.word24);
    appendU32(payload, t.word28);
    for (const ThermalPicture::InterRule &rule : t.rules) {
        // The terminator counts: "Spot" has length 5, so its points start at 44 + 5 = 49 within
        // the record.
        const std::uint32_t nameLength = std::uint32_t(rule.name.size() + 1);
        payload.insert(payload.end(), {rule.id, rule.enable, rule.region, rule.switches});
        appendU32(payload, nameLength);
        appendU32(payload, 44);
        // Joins the high half of the id with the low half of the switches: id 0x12 and switches
        // 0x35 give 0x15. For ids below 16 only the switches remain.
        payload.insert(payload.end(), {std::uint8_t((rule.id & 0xF0) | (rule.switches & 0x0F)), 0, 0, 0});
        appendU32(payload, rule.emissivity);
        appendU32(payload, rule.distance);
        // Negative values go out in two's complement: -8192 becomes 0xFFFFE000.
        appendU32(payload, std::uint32_t(rule.reflect));
        appendU32(payload, 12);
        payload.insert(payload.end(), {std::uint8_t(rule.points.size()), 0, 0, 0});
        appendU32(payload, 4);
        appendU32(payload, 44 + nameLength);
        payload.insert(payload.end(), rule.name.begin(), rule.name.end());
        payload.push_back(0);
        for (const auto &point : rule.points) {
            // Coordinates are stored low byte first: 300 is written as 0x2C, 0x01. No padding
            // follows, so a record may start at an odd position.
            payload.insert(payload.end(), {std::uint8_t(point[0]), std::uint8_t(point[0] >> 8)});
            payload.insert(payload.end(), {std::uint8_t(point[1]), std::uint8_t(point[1] >> 8)});
        }
    }
    return payload;
}

// Lays blocks out behind the block directory, whose position every offset counts from.
class Layout
{
public:
    explicit Layout(BuiltThermal &file) : m_file(file) {}

    // Appends a block; fills the entry at entryPosition (when given) with type, the block's length
    // and its offset; answers the block's length.
    std::size_t block(const char *magic, const Bytes &payload, std::uint32_t version, std::size_t entryPosition,
                      std::uint8_t type, std::uint32_t headerLength)
    {
        // A reference to the file's own buffer, so the appends here and the putU32() calls below
        // act on the same bytes.
        Bytes &out = m_file.bytes;
        const std::size_t start = out.size();
        // Positions are kept by magic, so a second block with the same magic would replace the
        // first one's position.
        m_file.blocks[magic] = start;
        out.insert(out.end(), magic, magic + 4);
        appendU32(out, headerLength);
        appendU32(out, version);
        out.insert(out.end(), 16, 0);
        append(out, payload);
        const std::size_t length = out.size() - start;
        // Zero means that the block gets no entry. The entry itself must already be in the buffer,
        // which is why a directory is laid out before its blocks.
        if (entryPosition) {
            out[entryPosition] = type;
            // The entry's length includes the 28-byte header, while the length in the block's own
            // header does not: a 64-byte payload gives 92 and 64.
            m_file.putU32(entryPosition + 4, std::uint32_t(length));
            m_file.putU32(entryPosition + 8, std::uint32_t(start - m_file.directory));
        }
        return length;
    }
    std::size_t block(const char *magic, const Bytes &payload, std::uint32_t version, std::size_t entryPosition,
                      std::uint8_t type)
    {
        return block(magic, payload, version, entryPosition, type, std::uint32_t(payload.size()));
    }

private:
    BuiltThermal &m_file;
};

// Answers the length of the HEPE block together with its nested blocks, for the caller to add to
// its own total. The entry of HEPE itself holds just 28 + 180 = 208.
std::size_t writeExtension2(BuiltThermal &file, Layout &layout, const ThermalPicture::Extension2 &e2,
                            std::size_t entryPosition)
{
    layout.block("HEPE", directoryHead("HEPE", kExtension2Directory), 0, entryPosition, 21);
    const std::size_t directory = file.blocks.at("HEPE") + kBlockHeader;
    std::size_t total = kExtension2Directory;
    if (e2.ssid) {
        requireSize(*e2.ssid, 512, "SSID");
        total += layout.block("HISE", *e2.ssid, 0, directory + 12, 22);
    }
    if (e2.generalEx2)
        total += layout.block("MEIG", generalEx2Payload(*e2.generalEx2), 0, directory + 24, 23);
    if (e2.interTemp) {
        const char magic[5] = {0x1D, 0x25, 0x39, 0x48, 0};
        total += layout.block(magic, interTempPayload(*e2.interTemp), 0, directory + 36, 30);
        // The position moves to the key "INTR", under which tests can find it; the bytes in the
        // file keep the magic above.
        file.blocks["INTR"] = file.blocks.at(magic);
        file.blocks.erase(magic);
    }
    // The total covers the directory and its nested blocks with their headers, but not the HEPE
    // header, which the return value adds.
    file.putU32(directory + 8, std::uint32_t(total));
    return kBlockHeader + total;
}

std::size_t writeExtend(BuiltThermal &file, Layout &layout, const ThermalPicture::Extend &e)
{
    layout.block("HMIE", directoryHead("HMIE", kExtendDirectory), 0, file.entry(6), 10);
    const std::size_t directory = file.blocks.at("HMIE") + kBlockHeader;
    // Entry k of this directory starts at byte 12 + 12 * k; the last one, sub(9), ends exactly at
    // byte 132.
    auto sub = [&](int k) { return directory + 12 + 12 * std::size_t(k); };
    std::size_t total = kExtendDirectory;
    const struct {
        const std::optional<Bytes> &payload;
        const char *magic;
        int entry;
        std::uint8_t type;
        std::size_t size; // 0: any
    } fixed[] = {
        {e.fuseResolution, "HMRF", 0, 11, 48}, {e.diffTemp, "MPTD", 1, 12, 688}, {e.geography, "HMIG", 2, 13, 64},
        {e.tempRise, "MPRT", 3, 14, 84},       {e.general, "HMPG", 4, 15, 656},  {e.diagnosis, "HPRG", 5, 16, 3640},
        {e.clientFusion, "MBFC", 7, 18, 0},    {e.clientIsp, "MBIC", 8, 19, 0},  {e.diagnosisEx, "MERD", 6, 20, 6240},
    };
    // The table's order is the order of the blocks in the file and differs from the entry order:
    // MERD uses entry 6 but is written last.
    for (const auto &f : fixed) {
        if (!f.payload)
            continue;
        if (f.size)
            requireSize(*f.payload, f.size, f.magic);
        total += layout.block(f.magic, *f.payload, 0, sub(f.entry), f.type);
    }
    if (e.extension2)
        total += writeExtension2(file, layout, *e.extension2, sub(9));
    // Written after the nested extension, whose whole length belongs to this total.
    file.putU32(directory + 8, std::uint32_t(total));
    return kBlockHeader + total;
}

} // namespace

void BuiltThermal::putU32(std::size_t position, std::uint32_t value) { filebytes::putU32(bytes, position, value); }

std::uint32_t BuiltThermal::u32(std::size_t position) const { return filebytes::u32(bytes, position); }

// Blocks are written one after the other without alignment padding. Optional parts that are absent
// leave their directory entry zero and add nothing to the total.
BuiltThermal buildThermalPicture(const ThermalPicture &picture)
{
    requireSize(picture.rawHeader, 40, "raw header");
    BuiltThermal file;
    append(file.bytes, picture.thermalJpeg);
    append(file.bytes, picture.visibleJpeg);
    // Points at the HDRI mark, not at the raw header 4 bytes behind it.
    file.raw = file.bytes.size();
    file.bytes.insert(file.bytes.end(), {'H', 'D', 'R', 'I'});
    Bytes header = picture.rawHeader;
    // The length field is filled in a copy, so whatever the caller put there is replaced by the
    // true size of the raw data.
    filebytes::putU32(header, 24, std::uint32_t(picture.raw.size()));
    append(file.bytes, header);
    append(file.bytes, picture.raw);
    // Must be set before any block is laid out, because every entry offset is measured from here.
    file.directory = file.bytes.size();
    append(file.bytes, directoryHead("HIDR", kDirectory));

    Layout layout(file);
    std::size_t total = kDirectory;
    if (picture.temp) {
        const Bytes payload = tempPayload(*picture.temp);
        total += layout.block("HIPT", payload, picture.temp->version, file.entry(0), 2);
    }
    const struct {
        const std::optional<Bytes> &payload;
        const char *magic;
        int entry;
        std::uint8_t type;
        std::uint32_t version;
        std::size_t size;
    } leading[] = {{picture.deviceInfo, "HMID", 1, 4, 0, 124}, {picture.fusion, "HPOC", 2, 3, 0x10000, 376}};
    for (const auto &b : leading)
        if (b.payload) {
            requireSize(*b.payload, b.size, b.magic);
            total += layout.block(b.magic, *b.payload, b.version, file.entry(b.entry), b.type);
        }
    const struct {
        const std::optional<ThermalPicture::Remark> &remark;
        const char *magic;
        int entry;
        std::uint8_t type;
    } remarks[] = {{picture.textRemark, "IRET", 4, 6}, {picture.voiceRemark, "IRUA", 3, 5}};
    for (const auto &r : remarks)
        if (r.remark) {
            // The info is a fixed 16-byte prefix and the remark's file takes the rest. A 9-byte
            // text gives a payload of 25 and a block of 53 bytes.
            requireSize(r.remark->info, 16, "remark info");
            Bytes payload = r.remark->info;
            append(payload, r.remark->file);
            total += layout.block(r.magic, payload, 0, file.entry(r.entry), r.type);
        }
    if (picture.calibration)
        total += layout.block("HIAC", *picture.calibration, 0, file.entry(5), 7);
    if (picture.extend)
        total += writeExtend(file, layout, *picture.extend);
    const struct {
        const std::optional<Bytes> &payload;
        const char *magic;
        int entry;
        std::uint8_t type;
        std::size_t size;
    } trailing[] = {{picture.bodyParams, "HIPB", 7, 8, 88}, {picture.bios, "HMIB", 8, 9, 512}};
    for (const auto &b : trailing)
        if (b.payload) {
            requireSize(*b.payload, b.size, b.magic);
            total += layout.block(b.magic, *b.payload, 0, file.entry(b.entry), b.type);
        }
    // At this point directory plus total is exactly the end of the buffer.
    file.putU32(file.directory + 8, std::uint32_t(total));
    if (picture.trailer) {
        const char form[] = "RADIOMETRICIMAGE";
        // The trailer has no entry and comes after the total was written, so it lies outside the
        // length the directory states. The explicit 16 drops the literal's terminator.
        layout.block("HMIP", Bytes(form, form + 16), 0, 0, 0);
    }
    return file;
}

// Builds the 92-byte rule record that tempPayload() expects, with fixed emissivity, distance and
// reflected temperature.
Bytes thermalRule(std::uint8_t id, std::uint8_t region, const std::string &name,
                  const std::vector<std::array<std::uint16_t, 2>> &points, std::uint8_t enable)
{
    Bytes rule(92, 0);
    rule[0] = id;
    rule[1] = enable;
    rule[2] = region;
    // The name field is bytes 4 to 35; copying at most 31 bytes leaves the last one zero as
    // terminator.
    std::memcpy(rule.data() + 4, name.c_str(), std::min<std::size_t>(name.size(), 31));
    const float emissivity = 0.95f, distance = 2.5f, reflect = 20.0f;
    std::memcpy(rule.data() + 36, &emissivity, 4);
    std::memcpy(rule.data() + 40, &distance, 4);
    std::memcpy(rule.data() + 44, &reflect, 4);
    filebytes::putU32(rule, 48, std::uint32_t(points.size()));
    // Ten points of 4 bytes from offset 52 fill the record exactly to 92, so a further point would
    // be written past its end.
    for (std::size_t i = 0; i < points.size() && i < 10; ++i) {
        rule[52 + 4 * i] = std::uint8_t(points[i][0]);
        rule[53 + 4 * i] = std::uint8_t(points[i][0] >> 8);
        rule[54 + 4 * i] = std::uint8_t(points[i][1]);
        rule[55 + 4 * i] = std::uint8_t(points[i][1] >> 8);
    }
    return rule;
}

namespace {

// A linear congruential generator: the same seed gives the same bytes on every run.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    Bytes bytes(std::size_t count)
    {
        Bytes out(count);
        for (auto &b : out) {
            m_state = m_state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods. Seed 0 gives state 0x3C6EF35F and so the first byte 0x3C.
            b = std::uint8_t(m_state >> 24);
        }
        return out;
    }

private:
    std::uint32_t m_state;
};

void putF32(Bytes &out, std::size_t position, float value) { std::memcpy(out.data() + position, &value, 4); }

} // namespace

// Every noise.bytes() call advances one shared state, so adding, removing, resizing or reordering
// a call changes all random content after it.
ThermalPicture fullThermalPicture(const ThermalPictureOptions &options)
{
    Noise noise(options.seed);
    ThermalPicture p;
    JpegFixtureOptions jpeg;
    jpeg.exifThumbnail = true;
    jpeg.seed = options.seed;
    jpeg.padding = options.jpegPadding;
    p.thermalJpeg = makeJpeg(jpeg);
    if (options.visibleJpeg) {
        jpeg.exifThumbnail = false;
        jpeg.width = 24;
        p.visibleJpeg = makeJpeg(jpeg);
    }
    p.rawHeader = Bytes(40, 0);
    p.rawHeader[0] = 40;
    p.rawHeader[1] = 16;
    p.rawHeader[2] = 14;
    filebytes::putU32(p.rawHeader, 8, std::uint32_t(options.width));
    filebytes::putU32(p.rawHeader, 12, std::uint32_t(options.height));
    const std::size_t pixels = std::size_t(options.width) * std::size_t(options.height) * 2;
    // Two further rows of 16-bit values follow the image: 160 x 120 gives 38400 + 640 bytes.
    p.raw = noise.bytes(pixels + 2 * std::size_t(options.width) * 2);
    // The word lies at byte 26 of the first extra row, low byte first. The two rows have 4 * width
    // bytes, so the width must be at least 7.
    p.raw[pixels + 26] = std::uint8_t(options.rangeIndexWord);
    p.raw[pixels + 27] = std::uint8_t(options.rangeIndexWord >> 8);

    ThermalPicture::TempParams temp;
    temp.params = noise.bytes(64);
    // Known floats replace the noise at these positions, so a test can compare them with exact
    // values.
    putF32(temp.params, 12, 0.95f);
    putF32(temp.params, 16, 23.5f);
    putF32(temp.params, 36, 3.0f);
    temp.agc = noise.bytes(12);
    temp.further = noise.bytes(4);
    temp.ctrlCfg = noise.bytes(56);
    putF32(temp.ctrlCfg, 0, 150.0f);
    putF32(temp.ctrlCfg, 4, -20.0f);
    // Each list gets one rule of another region code, with one, two, four and two points. These
    // lists are written only if the version has bit 0x8000.
    temp.rules[0] = {thermalRule(1, 0, "P1", {{10, 20}})};
    temp.rules[1] = {thermalRule(2, 2, "L1", {{1, 2}, {30, 40}})};
    temp.rules[2] = {thermalRule(3, 1, "Box", {{0, 0}, {9, 0}, {9, 9}, {0, 9}})};
    temp.rules[3] = {thermalRule(4, 5, "Ring", {{5, 5}, {15, 12}})};
    p.temp = temp;

    Bytes device = noise.bytes(124);
    std::memset(device.data(), 0, 64);
    // At most 63 bytes are copied into the cleared 64, which keeps a terminator even for a long
    // model name.
    std::memcpy(device.data(), options.model.c_str(), std::min<std::size_t>(options.model.size(), 63));
    p.deviceInfo = device;
    Bytes fusion = noise.bytes(376);
    filebytes::putU32(fusion, 188, 27);
    filebytes::putU32(fusion, 192, 12);
    p.fusion = fusion;
    p.textRemark = ThermalPicture::Remark{noise.bytes(16), Bytes{'h', 'o', 't', ' ', 'j', 'o', 'i', 'n', 't'}};
    // Braced initialisers are evaluated from left to right, so the info draws its noise before the
    // file does.
    p.voiceRemark = ThermalPicture::Remark{noise.bytes(16), noise.bytes(333)};
    p.calibration = noise.bytes(96);

    ThermalPicture::Extend extend;
    extend.fuseResolution = noise.bytes(48);
    extend.diffTemp = noise.bytes(688);
    extend.geography = noise.bytes(64);
    extend.tempRise = noise.bytes(84);
    Bytes general = noise.bytes(656);
    general[156] = 0;
    extend.general = general;
    extend.diagnosis = noise.bytes(3640);
    extend.clientFusion = noise.bytes(77);
    extend.clientIsp = noise.bytes(50);
    extend.diagnosisEx = noise.bytes(6240);
    ThermalPicture::Extension2 e2;
    Bytes ssid(512, 0);
    const char text[] = "thermal-lab";
    // sizeof counts the terminator as well; the rest of the 512 bytes is already zero.
    std::memcpy(ssid.data(), text, sizeof text);
    e2.ssid = ssid;
    ThermalPicture::GeneralEx2 g;
    g.values = noise.bytes(408);
    g.defineLabel = Bytes{'{', '"', 'a', '"', ':', '1', '}'};
    JpegFixtureOptions small;
    small.width = 8;
    small.height = 8;
    g.images = {makeJpeg(small), makeJpeg(small)};
    e2.generalEx2 = g;
    ThermalPicture::InterTemp inter;
    inter.word16 = 7;
    inter.byte20 = 3;
    inter.word24 = 1000;
    inter.word28 = 2000;
    // The region codes pair with the same point counts as in the temperature rules above. Names,
    // coordinates over 255 and a negative reflect value exercise the variable and signed fields.
    inter.rules = {{1, 1, 0, 0x5, "Spot", 7782, 8192 * 3, 8192 * 20, {{100, 200}}},
                   {2, 1, 2, 0x0, "Line", 8192, 8192, -8192, {{10, 10}, {300, 200}}},
                   {3, 1, 1, 0xB, "Area", 8000, 16384, 0, {{0, 0}, {500, 0}, {500, 400}, {0, 400}}},
                   {4, 1, 5, 0x1, "Oval", 7000, 4096, 4096, {{200, 200}, {400, 300}}}};
    e2.interTemp = inter;
    extend.extension2 = e2;
    p.extend = extend;
    p.bodyParams = noise.bytes(88);
    Bytes bios(512, 0);
    const char biosText[] = "BIOS 1.0.7";
    std::memcpy(bios.data(), biosText, sizeof biosText);
    p.bios = bios;
    return p;
}

} // namespace keldratest
