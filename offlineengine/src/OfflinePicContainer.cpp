/*
 * Locates the JPEGs at the front of a picture file as 64-bit positions inside a bounded view of
 * the caller's bytes. findFrontJpegs builds on findJpeg, which builds on the marker search, and a
 * failed search travels up as -1, then as false. refuseBuffer is the argument check to run before
 * a buffer is wrapped.
 */
#include "OfflinePicContainer.h"

#include "OfflineLibLog.h"
#include "OfflinePic.h"

namespace offlinepic {

int64_t PicBytes::findMarker(int64_t from, unsigned char second) const
{
    if (from < 0)
        from = 0;
    int64_t p = from;
    while (p + 1 < m_size) {
        // The search leaves out the last byte, so m_data[p + 1] below is still inside: with 10
        // bytes and p = 0 it covers positions 0 to 8.
        const void *hit = std::memchr(m_data + p, 0xFF, size_t(m_size - 1 - p));
        if (!hit)
            return -1;
        p = static_cast<const unsigned char *>(hit) - m_data;
        if (m_data[p + 1] == second)
            return p;
        ++p;
    }
    return -1;
}

int refuseBuffer(const char *buffer, bool lengthRefused, const char *function)
{
    if (!buffer) {
        OFFLINE_LOG_ERROR_FOR(function, "Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    if (lengthRefused) {
        OFFLINE_LOG_ERROR_FOR(function, "Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n");
        return OFFLINE_PIC_LENGTH_ERR;
    }
    return 0;
}

bool findJpeg(const PicBytes &bytes, int64_t from, JpegSpan *jpeg)
{
    const int64_t start = bytes.findMarker(from, 0xD8);
    if (start < 0 || !bytes.contains(start + 4, 2))
        return false;
    // The segment length counts its own two bytes: a length of 16 read at start + 4 resumes the
    // search at start + 20.
    const int64_t end = bytes.findMarker(start + 4 + readU16BE(bytes.at(start + 4)), 0xD9);
    if (end < 0)
        return false;
    jpeg->start = start;
    jpeg->length = end + 2 - start;
    return true;
}

bool findFrontJpegs(const PicBytes &bytes, int64_t from, FrontJpegs *jpegs)
{
    if (!findJpeg(bytes, from, &jpegs->first))
        return false;
    jpegs->end = jpegs->first.start + jpegs->first.length;
    const uint32_t next = bytes.contains(jpegs->end, 4) ? readU32(bytes.at(jpegs->end)) : 0;
    const bool dataFollows = next == IMAGE_RAW_DATA_MAGIC_HEAD || next == AIC_PCM_DATA_MAGIC_HEAD;
    jpegs->hasVisible = !dataFollows && findJpeg(bytes, jpegs->end, &jpegs->visible);
    if (jpegs->hasVisible)
        jpegs->end = jpegs->visible.start + jpegs->visible.length;
    return true;
}

} // namespace offlinepic
