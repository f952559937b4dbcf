/*
 * Keeps a split picture file usable after its buffer is gone. Loading turns every variable block
 * into a piece, which either shares a vector the picture holds or names a range in one common
 * buffer. The record is stored with its lengths but without addresses, and restoring copies it and
 * points it at the pieces. Only a data block that was kept in two parts has to be joined in a
 * buffer of the caller.
 */
#include "dovran/picture/PictureFileBlocks.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/ExifSegmentEditor.h"
#include "dovran/picture/PictureSaver.h"

#include <QByteArray>

#include <cstring>

namespace Orlune {
namespace {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The address of a block that is there but empty.
const char emptyBlock = 0;

} // namespace

std::shared_ptr<const PictureFileBlocks> PictureFileBlocks::keep(const OFFLINE_AIC_PIC_INFO &record,
                                                                 const char *file, std::size_t length,
                                                                 const AudioPicture &picture)
{
    auto blocks = std::make_shared<PictureFileBlocks>();
    PictureFileBlocks &b = *blocks;
    b.m_passedOverParts = PictureSaver::passedOverParts(record, QByteArray::fromRawData(file, int(length)));

    const std::shared_ptr<AicPcmInfo> recording = picture.pcmInfo();
    const SharedBytes pcm = recording ? SharedBytes(recording->pcm) : nullptr;
    const SharedBytes calibration = recording ? SharedBytes(recording->calibration) : nullptr;
    const std::shared_ptr<GasLeakingPCM> leak = picture.gasLeakingPCM();
    const std::shared_ptr<AudioRemarkInfo> voice = picture.audioRemarkInfo();

    const OFFLINE_AIC_JPEG_INFO &acoustic = record.aic_JPEG;
    // The JPEG itself is not kept, so its EXIF segment has to be taken out while the file's bytes
    // are still there.
    if (acoustic.jpeg_address)
        b.m_cameraExif =
            ExifSegmentEditor::findIn(reinterpret_cast<const std::uint8_t *>(acoustic.jpeg_address), acoustic.jpeg_len);
    b.m_visibleJpeg = b.piece(record.visible_JPEG.jpeg_address, record.visible_JPEG.jpeg_len, {});

    const bool raw = record.has_raw_data_flag == 1;
    const char *data = raw ? record.rawData.raw_data_address : record.pcm_data.pcm_data_address;
    const std::size_t dataLength = raw ? record.rawData.raw_data_len : record.pcm_data.pcm_data_len;
    // The cut falls where the recording ends, so that the head can match it. A block of 1200 bytes
    // with a recording of 1000 gives a head of 1000 and a tail of 200. Without a recording, or
    // with one longer than the block, all of it is head and the tail is empty.
    const std::size_t split = pcm && pcm->size() <= dataLength ? pcm->size() : dataLength;
    b.m_dataHead = b.piece(data, split, {pcm});
    b.m_dataTail = b.piece(data ? data + split : nullptr, dataLength - split, {calibration});

    // The shared pointer refers to the data member but owns the whole remark, so the remark lives
    // as long as the piece.
    b.m_voiceRemark = b.piece(record.audio_remark_info.audio_file_address, record.audio_remark_info.audio_file_length,
                              {voice ? SharedBytes(voice, &voice->data) : nullptr});
    b.m_textRemark = b.piece(record.text_remark_info.text_file_address, record.text_remark_info.text_file_length, {});
    const OFFLINE_AIC_EXTEND_INFO &extend = record.aic_extend_info;
    b.m_annotation = b.piece(extend.define_label_remarks.buf, extend.define_label_remarks.length, {});
    b.m_leakRecording =
        b.piece(extend.glr_pcm_data.buf, extend.glr_pcm_data.length, {leak ? SharedBytes(leak->pcm) : nullptr});
    b.m_prpd = b.piece(record.prpd_info.prpd_address, record.prpd_info.prpd_length, {});
    b.m_algorithmData =
        b.piece(record.acc_alg_cfg.acc_data_address, record.acc_alg_cfg.acc_data_len, {calibration});
    // Moving the buffer is harmless, since pieces hold offsets and no address has been handed out
    // yet.
    b.m_own.shrink_to_fit();

    // The kept record points nowhere: its file is gone once the load returns.
    b.m_record = record;
    // Clears the length as well as the address, unlike the other blocks, whose lengths stay in the
    // record for restore.
    b.m_record.aic_JPEG = OFFLINE_AIC_JPEG_INFO{};
    b.setAddresses(b.m_record, nullptr);
    return blocks;
}

PictureFileBlocks::Piece PictureFileBlocks::piece(const char *data, std::size_t length, const Candidates &candidates)
{
    Piece piece;
    piece.present = data != nullptr;
    piece.length = data ? length : 0;
    // Presence is set before this return, so an empty block stays distinct from a missing one.
    if (piece.length == 0)
        return piece;
    for (const SharedBytes &candidate : candidates) {
        // Sizes are compared first: memcmp needs equal lengths, and most mismatches should cost
        // nothing.
        if (candidate && candidate->size() == length && std::memcmp(candidate->data(), data, length) == 0) {
            piece.shared = candidate;
            return piece;
        }
    }
    // An offset rather than a pointer, because later insertions may reallocate the buffer.
    piece.offset = m_own.size();
    m_own.insert(m_own.end(), data, data + length);
    return piece;
}

const char *PictureFileBlocks::address(const Piece &piece) const
{
    if (!piece.present)
        return nullptr;
    // Any address that is not null will do here, as the length of 0 keeps it from being read.
    if (piece.length == 0)
        return &emptyBlock;
    const char *base = piece.shared ? reinterpret_cast<const char *>(piece.shared->data()) : m_own.data();
    // A shared piece always has offset 0, because only copied pieces set one.
    return base + piece.offset;
}

const char *PictureFileBlocks::dataAddress(std::vector<char> &joined) const
{
    if (m_dataTail.length == 0)
        return address(m_dataHead);
    joined.resize(m_dataHead.length + m_dataTail.length);
    // An empty recording puts the cut at 0 and leaves the whole block in the tail.
    if (m_dataHead.length != 0)
        std::memcpy(joined.data(), address(m_dataHead), m_dataHead.length);
    std::memcpy(joined.data() + m_dataHead.length, address(m_dataTail), m_dataTail.length);
    return joined.data();
}

void PictureFileBlocks::restore(OFFLINE_AIC_PIC_INFO &record, std::vector<char> &joined) const
{
    // The record is copied first, because its raw-data flag then selects which address field
    // receives the data block.
    record = m_record;
    setAddresses(record, &joined);
}

// A null joined serves as the switch for clearing: every address becomes null and no lengths
// change.
void PictureFileBlocks::setAddresses(OFFLINE_AIC_PIC_INFO &record, std::vector<char> *joined) const
{
    const auto at = [&](const Piece &piece) { return joined ? address(piece) : nullptr; };
    const char *data = joined ? dataAddress(*joined) : nullptr;
    if (record.has_raw_data_flag == 1)
        record.rawData.raw_data_address = data;
    else
        record.pcm_data.pcm_data_address = data;
    record.visible_JPEG.jpeg_address = at(m_visibleJpeg);
    record.audio_remark_info.audio_file_address = at(m_voiceRemark);
    record.text_remark_info.text_file_address = at(m_textRemark);
    record.aic_extend_info.define_label_remarks.buf = at(m_annotation);
    record.aic_extend_info.glr_pcm_data.buf = at(m_leakRecording);
    record.prpd_info.prpd_address = at(m_prpd);
    record.acc_alg_cfg.acc_data_address = at(m_algorithmData);
}

QByteArray PictureFileBlocks::visibleJpeg() const
{
    // The array only wraps the kept bytes, which need not be followed by a NUL.
    return m_visibleJpeg.length != 0 ? QByteArray::fromRawData(address(m_visibleJpeg), int(m_visibleJpeg.length))
                                     : QByteArray();
}

std::size_t PictureFileBlocks::ownBytes() const
{
    // Capacities are counted rather than sizes, as they are what is allocated; the string's is in
    // QChars and is converted to bytes.
    return sizeof(PictureFileBlocks) + m_own.capacity() + m_cameraExif.capacity()
           + std::size_t(m_passedOverParts.capacity()) * sizeof(QChar);
}

} // namespace Orlune
