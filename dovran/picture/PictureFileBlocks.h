#pragma once

#include "OfflineImageAic.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

class AudioPicture;

// What a save copies from a picture's file and the picture does not model, kept from the load so
// that the picture can be saved after its file has gone: the split record (every fixed-size block)
// and the bytes of every variable block, except the acoustic JPEG, which a save replaces and of
// which only the camera's EXIF segment travels on.
//
// A variable block whose bytes equal data the picture holds anyway (the recording, the imaging
// calibration, the leak-model recording, the voice remark) shares that copy instead of holding a
// second one; the rest (the visible JPEG, the stored PRPD frames, the text remark, the annotation)
// is copied. The picture's copies are never written in place, so sharing them keeps the bytes of
// the file. Immutable once kept; any thread may read it.
class PictureFileBlocks
{
public:
    // The blocks of record, split from the file of length bytes at file, after picture has been
    // loaded from that record (its recording and remarks are the copies that may be shared).
    // The record's addresses must still point into file.
    static std::shared_ptr<const PictureFileBlocks> keep(const OFFLINE_AIC_PIC_INFO &record, const char *file,
                                                         std::size_t length, const AudioPicture &picture);

    // Fills the zeroed record as splitting the file filled it, with the acoustic JPEG left out
    // (null, length 0). Its addresses point into this object, or into joined, which then holds a
    // variable block assembled from two kept pieces; both must outlive the record's use.
    void restore(OFFLINE_AIC_PIC_INFO &record, std::vector<char> &joined) const;

    // The visible JPEG's bytes, without a copy: valid while this object lives; empty when the file
    // had none.
    QByteArray visibleJpeg() const;

    // The payload of the camera's EXIF segment in the acoustic JPEG; empty when it had none.
    const std::vector<std::uint8_t> &cameraExif() const { return m_cameraExif; }

    // Empty when the record carries everything the file held; else which parts the reader passed
    // over (the words of PictureSaver::passedOverParts).
    QString passedOverParts() const { return m_passedOverParts; }

    // Bytes this object holds that no picture copy shares: the record, the copied blocks and the
    // camera's EXIF segment.
    std::size_t ownBytes() const;

private:
    // length bytes at offset of a shared copy, or of m_own when shared is null; present when the
    // record's address was not null (the library tells a missing block from an empty one).
    struct Piece
    {
        std::shared_ptr<const std::vector<std::uint8_t>> shared;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool present = false;
    };
    using Candidates = std::vector<std::shared_ptr<const std::vector<std::uint8_t>>>;
    // The candidate whose bytes are these, else a copy in m_own.
    Piece piece(const char *data, std::size_t length, const Candidates &candidates);
    const char *address(const Piece &piece) const;
    // The data block's bytes in one run: the head's own when the tail is empty, else both copied
    // into joined.
    const char *dataAddress(std::vector<char> &joined) const;
    // Points the record's variable blocks at the kept pieces (through joined), or at nothing when
    // joined is null.
    void setAddresses(OFFLINE_AIC_PIC_INFO &record, std::vector<char> *joined) const;

    OFFLINE_AIC_PIC_INFO m_record{};
    std::vector<char> m_own;
    std::vector<std::uint8_t> m_cameraExif;
    QString m_passedOverParts;
    Piece m_visibleJpeg;
    // The raw or PCM data block in two pieces: the recording the picture keeps, then what lies
    // behind it (for a raw block, the calibration).
    Piece m_dataHead;
    Piece m_dataTail;
    Piece m_voiceRemark;
    Piece m_textRemark;
    Piece m_annotation;
    Piece m_leakRecording;
    Piece m_prpd;
    Piece m_algorithmData;
};

} // namespace Orlune
