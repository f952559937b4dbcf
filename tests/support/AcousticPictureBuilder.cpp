/*
 * Builds a picture file in one forward pass: JPEGs, an optional data block, the block directory,
 * typed blocks and an optional trailer. The directory is first written with zeroed entries, and
 * Layout fills one in as it appends the matching block, because length and offset are known only
 * then. The payload helpers check the sizes of the parts and join them into block contents, while
 * layOutBlocks and layOutExtend pick entry, type and magic. Running totals are stored last, so the
 * extend block has to be closed before the directory.
 */
#include "support/AcousticPictureBuilder.h"

#include "support/FileBytes.h"

#include <cstring>
#include <stdexcept>

namespace keldratest {
namespace {

// Must equal what appendHeader writes: 4 bytes of magic, 4 of length, 4 of version and 16 zeros.
constexpr std::size_t kBlockHeader = 28;
// 12 bytes of head and ten entries of 12 bytes: 12 + 10 * 12 = 132, which gives layOutBlocks
// entries 0 to 9.
constexpr std::size_t kDirectory = 132;
constexpr std::size_t kExtendDirectory = 120;

using filebytes::append;
using filebytes::appendU32;
using filebytes::requireSize;

void appendHeader(Bytes &out, const char *magic, std::uint32_t length, std::uint32_t version)
{
    out.insert(out.end(), magic, magic + 4);
    appendU32(out, length);
    appendU32(out, version);
    out.insert(out.end(), 16, 0);
}

// Head of the block directory or the extend directory: magic, version 0, size in words, has_ext.
void appendDirectoryHead(Bytes &out, const char *magic, std::size_t size)
{
    out.insert(out.end(), magic, magic + 4);
    // The size in words has a single byte, which is enough for 132 / 4 = 33 and 120 / 4 = 30.
    out.insert(out.end(), {0, std::uint8_t(size / 4), 1, 0});
    // This byte size at offset 8 covers the directory alone at first; subBlock adds to it in the
    // extend directory and closeDirectory replaces it in the block directory.
    appendU32(out, std::uint32_t(size));
    out.insert(out.end(), size - 12, 0);
}

// Overwrites 12 bytes that the directory head has already reserved. Bytes 1 to 3 after the type
// keep their zeros.
void writeEntry(BuiltPicture &file, std::size_t position, std::uint8_t type, std::size_t length, std::size_t offset)
{
    file.bytes[position] = type;
    file.putU32(position + 4, std::uint32_t(length));
    file.putU32(position + 8, std::uint32_t(offset));
}

Bytes gasLeakPayload(const AcousticPicture::GasLeak &gas)
{
    requireSize(gas.levels, 44, "gas-leak levels");
    if (gas.calibration.size() > 20)
        throw std::invalid_argument("more than 20 calibration items");
    Bytes payload = gas.levels;
    const std::uint32_t count = std::uint32_t(gas.calibration.size());
    // Without calibration items the switch and the offset are both written as 0, whatever
    // gas.calibrationSwitch holds.
    payload.push_back(count ? gas.calibrationSwitch : 0);
    payload.insert(payload.end(), 3, 0);
    appendU32(payload, count);
    // The items start at 44 + 4 + 3 * 4 + 64 = 124, counted from the start of the payload and not
    // from the block header. Two items give a size field of 24.
    appendU32(payload, count ? 124 : 0);
    appendU32(payload, count * 12);
    payload.insert(payload.end(), 64, 0);
    for (const auto &item : gas.calibration)
        for (std::uint32_t value : item)
            appendU32(payload, value);
    return payload;
}

Bytes annotationPayload(const AcousticPicture::Annotation &annotation)
{
    if (annotation.text.empty())
        throw std::invalid_argument("an annotation template needs text");
    Bytes payload = {annotation.code, 0, 0, 0};
    appendU32(payload, std::uint32_t(annotation.text.size()));
    // The text offset counts from the block header: 28 bytes of header and the 12 bytes of code,
    // size and offset make 40.
    appendU32(payload, 40);
    append(payload, annotation.text);
    return payload;
}

Bytes recordingPayload(const AcousticPicture::GasLeakRecording &recording)
{
    requireSize(recording.parameters, 80, "gas-leak recording parameters");
    if (recording.samples.empty())
        throw std::invalid_argument("a gas-leak recording needs samples");
    Bytes payload = recording.parameters;
    // Counted from the block header too: 28 + 80 bytes of parameters + 8 for this offset and the
    // sample size = 116.
    appendU32(payload, 116);
    appendU32(payload, std::uint32_t(recording.samples.size()));
    append(payload, recording.samples);
    return payload;
}

// Appends blocks and keeps the running offsets of the two directories.
class Layout
{
public:
    explicit Layout(BuiltPicture &file) : m_file(file) {}

    // headerLength goes into the block's own header as given and may differ from the payload size,
    // as with "HPRH", which states 28 for 1652 bytes. The directory entry gets the real length,
    // header included.
    void block(int entry, std::uint8_t type, const char *magic, std::uint32_t headerLength, std::uint32_t version,
               const Bytes &payload)
    {
        const std::size_t length = kBlockHeader + payload.size();
        m_file.blocks[magic] = m_file.bytes.size();
        appendHeader(m_file.bytes, magic, headerLength, version);
        append(m_file.bytes, payload);
        // The offset counts from the start of the block directory. m_directoryOffset equals
        // bytes.size() - directory before each append, so any bytes added past Layout would shift
        // later offsets.
        writeEntry(m_file, m_file.entry(entry), type, length, m_directoryOffset);
        m_directoryOffset += length;
        m_directoryTotal += length;
    }

    // Has to run before subBlock, which finds its entries and the size field through
    // extendDirectory.
    void openExtend()
    {
        m_file.blocks["HMIE"] = m_file.bytes.size();
        appendHeader(m_file.bytes, "HMIE", kExtendDirectory, 0);
        m_file.extendDirectory = m_file.bytes.size();
        appendDirectoryHead(m_file.bytes, "HMIE", kExtendDirectory);
        // Entry 5 covers only the header and the extend directory, 28 + 120 = 148 bytes; the
        // sub-blocks are counted in closeExtend.
        writeEntry(m_file, m_file.entry(5), 10, kBlockHeader + kExtendDirectory, m_directoryOffset);
        m_directoryOffset += kBlockHeader + kExtendDirectory;
        // Measured from the extend directory itself, after the block header, so the first
        // sub-block lies at 120.
        m_extendOffset = kExtendDirectory;
    }

    // Sub-entries 0 and 1 count from the block directory, 2 to 4 from the extend directory.
    void subBlock(int index, std::uint8_t type, const char *magic, const Bytes &payload)
    {
        const std::size_t length = kBlockHeader + payload.size();
        m_file.blocks[magic] = m_file.bytes.size();
        appendHeader(m_file.bytes, magic, std::uint32_t(payload.size()), 0);
        append(m_file.bytes, payload);
        // Both offsets advance for every sub-block, whichever base its entry uses. With an "HRRH"
        // of 28 + 84 = 112 bytes written first, a following "EPLG" gets 120 + 112 = 232.
        writeEntry(m_file, m_file.subEntry(index), type, length, index < 2 ? m_directoryOffset : m_extendOffset);
        m_file.putU32(m_file.extendDirectory + 8, m_file.u32(m_file.extendDirectory + 8) + std::uint32_t(length));
        m_directoryOffset += length;
        m_extendOffset += length;
    }

    // By now the size field holds the extend directory and its sub-blocks, so this adds the whole
    // extend block at once. subBlock leaves m_directoryTotal alone to avoid counting them twice.
    void closeExtend() { m_directoryTotal += kBlockHeader + m_file.u32(m_file.extendDirectory + 8); }

    void closeDirectory() { m_file.putU32(m_file.directory + 8, std::uint32_t(m_directoryTotal)); }

private:
    BuiltPicture &m_file;
    std::size_t m_directoryOffset = kDirectory;
    std::size_t m_directoryTotal = kDirectory;
    std::size_t m_extendOffset = 0;
};

void layOutExtend(Layout &layout, const AcousticPicture::Extend &extend)
{
    layout.openExtend();
    if (extend.acousticCfgEx) {
        requireSize(*extend.acousticCfgEx, 84, "acoustic configuration extension");
        layout.subBlock(0, 28, "HRRH", *extend.acousticCfgEx);
    }
    if (extend.sensitivityTable) {
        requireSize(*extend.sensitivityTable, 16, "sensitivity table");
        layout.subBlock(1, 29, "MTMS", *extend.sensitivityTable);
    }
    if (extend.gasLeak)
        layout.subBlock(2, 31, "EPLG", gasLeakPayload(*extend.gasLeak));
    if (extend.annotation)
        layout.subBlock(3, 32, "MTAT", annotationPayload(*extend.annotation));
    if (extend.gasLeakRecording)
        layout.subBlock(4, 33, "DPLG", recordingPayload(*extend.gasLeakRecording));
    layout.closeExtend();
}

void layOutBlocks(Layout &layout, const AcousticPicture &picture)
{
    // An absent part writes nothing and leaves its directory entry zeroed; a present one must have
    // exactly the given size.
    const auto fixed = [&layout](int entry, std::uint8_t type, const char *magic, std::uint32_t headerLength,
                                 std::uint32_t version, const std::optional<Bytes> &payload, std::size_t size) {
        if (!payload)
            return;
        requireSize(*payload, size, magic);
        layout.block(entry, type, magic, headerLength, version, *payload);
    };
    const auto remark = [&layout](int entry, std::uint8_t type, const char *magic,
                                  const std::optional<AcousticPicture::Remark> &remark) {
        // A remark without a file counts as absent, so its info is not checked either.
        if (!remark || remark->file.empty())
            return;
        requireSize(remark->info, 16, magic);
        Bytes payload = remark->info;
        append(payload, remark->file);
        layout.block(entry, type, magic, std::uint32_t(payload.size()), 0, payload);
    };
    fixed(0, 17, "HPRH", 28, 0, picture.acousticCfg, 1652);
    fixed(1, 4, "HMID", 124, 0, picture.deviceInfo, 124);
    fixed(2, 3, "HPOC", 376, 0x10000, picture.fusion, 376);
    // Entry 4 is written before entry 3: the calls set the order of the bytes, the index only the
    // slot in the directory.
    remark(4, 6, "IRET", picture.textRemark);
    remark(3, 5, "IRUA", picture.voiceRemark);
    if (picture.extend)
        layOutExtend(layout, *picture.extend);
    if (picture.prpd && !picture.prpd->frames.empty()) {
        requireSize(picture.prpd->head, 16, "PRPD head");
        Bytes payload = picture.prpd->head;
        append(payload, picture.prpd->frames);
        layout.block(6, 24, "MIIP", std::uint32_t(payload.size()), 0, payload);
    }
    fixed(7, 25, "MCIA", 228, 0, picture.imageCfg, 228);
    fixed(8, 26, "MRDA", 40, 1, picture.detectResult, 40);
    if (picture.algorithm && !picture.algorithm->data.empty()) {
        requireSize(picture.algorithm->head, 80, "algorithm head");
        Bytes payload = picture.algorithm->head;
        const std::uint32_t length = std::uint32_t(picture.algorithm->data.size());
        // Replaces the data length inside the head; the size check above keeps bytes 56 to 59
        // within the 80.
        std::memcpy(payload.data() + 56, &length, 4);
        append(payload, picture.algorithm->data);
        // For 100 data bytes the payload has 180, the header states 196 and the directory entry
        // 208.
        layout.block(9, 27, "JDRA", length + 96, 0, payload);
    }
}

} // namespace

// The qualified name is needed, since inside the member a plain putU32 would find the member
// itself. Positions outside the file throw std::out_of_range.
void BuiltPicture::putU32(std::size_t position, std::uint32_t value) { filebytes::putU32(bytes, position, value); }

std::uint32_t BuiltPicture::u32(std::size_t position) const { return filebytes::u32(bytes, position); }

BuiltPicture AcousticPictureBuilder::build() const
{
    const AcousticPicture &picture = m_picture;
    BuiltPicture file;
    append(file.bytes, picture.acousticJpeg);
    if (!picture.visibleJpeg.empty()) {
        file.visibleJpeg = file.bytes.size();
        append(file.bytes, picture.visibleJpeg);
    }
    if (picture.data != AcousticPicture::Data::None) {
        const bool raw = picture.data == AcousticPicture::Data::Raw;
        requireSize(picture.dataHeader, raw ? 40 : 88, "data header");
        file.dataBlock = file.bytes.size();
        file.bytes.insert(file.bytes.end(), raw ? "HDRI" : "IDRA", (raw ? "HDRI" : "IDRA") + 4);
        append(file.bytes, picture.dataHeader);
        // Overwrites the sample size in the caller's header, at offset 24 of the raw header or 20
        // of the other, after the 4 bytes of magic.
        file.putU32(file.dataBlock + 4 + (raw ? 24 : 20), std::uint32_t(picture.samples.size()));
        append(file.bytes, picture.samples);
    }
    file.directory = file.bytes.size();
    appendDirectoryHead(file.bytes, "HIDR", kDirectory);

    // Created right after the directory head, because its offsets start at kDirectory.
    Layout layout(file);
    layOutBlocks(layout, picture);
    // Comes before the trailer, whose 44 bytes are therefore not part of the directory's total and
    // have no entry.
    layout.closeDirectory();
    if (picture.trailer) {
        appendHeader(file.bytes, "HMIP", 16, 0);
        const char form[] = "ACOUSTICDEVIMAGE";
        // Copies 16 characters and leaves out the terminating NUL, matching the length in the
        // header.
        file.bytes.insert(file.bytes.end(), form, form + 16);
    }
    return file;
}

} // namespace keldratest
