// 64-bit numbers in data streams: the bytes Qt writes at every version, read back whole also at the
// versions whose own reader swaps the halves.
#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "dovran/svc/model/graphicsItem/StreamInt64.h"

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Writes a 64-bit number through writeStreamUInt64 and through Qt's own operator into separate
// buffers, compares the bytes, and reads them back with readStreamUInt64. The second test sends
// the same number through a drag payload, where it serves as an address that is only compared. The
// halves of the number are 1 and 2, so an exchange of the two cannot go unnoticed.
constexpr quint64 kValue = 0x0000000100000002ULL;

} // namespace

TEST(StreamInt64, WritesQtsBytesAndReadsThemBackAtEveryVersion)
{
    struct Case
    {
        int version;
        QDataStream::ByteOrder order;
        const char *hex;
    };
    // Below version 6 Qt writes two 32-bit halves, high half first, each in the stream's byte
    // order. Little-endian therefore gives 01000000 02000000 at version 0, but 02000000 01000000
    // at Qt_5_15, where all eight bytes are reversed as one number.
    const Case cases[] = {
        {0, QDataStream::BigEndian, "0000000100000002"},
        {5, QDataStream::BigEndian, "0000000100000002"},
        {0, QDataStream::LittleEndian, "0100000002000000"},
        {6, QDataStream::BigEndian, "0000000100000002"},
        {QDataStream::Qt_5_15, QDataStream::BigEndian, "0000000100000002"},
        {QDataStream::Qt_5_15, QDataStream::LittleEndian, "0200000001000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.order == QDataStream::BigEndian ? " big" : " little"));
        QByteArray ours, qts;
        {
            QDataStream out(&ours, QIODevice::WriteOnly), qt(&qts, QIODevice::WriteOnly);
            for (QDataStream *s : {&out, &qt}) {
                s->setVersion(c.version);
                s->setByteOrder(c.order);
            }
            writeStreamUInt64(out, kValue);
            qt << kValue;
        }
        EXPECT_EQ(ours.toHex(), QByteArray(c.hex));
        EXPECT_EQ(ours, qts) << "the bytes Qt itself writes";
        QDataStream in(ours);
        // Version and byte order are not part of the bytes, so the reader must be given the same
        // settings as the writer.
        in.setVersion(c.version);
        in.setByteOrder(c.order);
        quint64 read = 0;
        readStreamUInt64(in, read);
        EXPECT_EQ(read, kValue);
        EXPECT_EQ(in.status(), QDataStream::Ok);
    }
    // The fault these helpers exist for: Qt's own reader at version 0.
    QDataStream qtReader(QByteArray::fromHex("0000000100000002"));
    qtReader.setVersion(0);
    quint64 swapped = 0;
    qtReader >> swapped;
    EXPECT_EQ(swapped, 0x0000000200000001ULL);

    QDataStream cut(QByteArray::fromHex("00000001"));
    cut.setVersion(0);
    // The stream holds only four of the eight bytes. Starting from 7 shows that a failed read sets
    // the number to 0 rather than leaving it untouched.
    quint64 read = 7;
    readStreamUInt64(cut, read);
    EXPECT_EQ(read, 0u);
    EXPECT_NE(cut.status(), QDataStream::Ok);
}

TEST(StreamInt64, DragPayloadKeepsItsAddressInAVersionZeroStream)
{
    GrahphicsItemMimeStruct payload;
    payload.itemAddress = kValue;
    payload.hotSpot = QPoint(2, 3);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(0);
        out << payload;
    }
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("0000000100000002"));
    QDataStream in(bytes);
    in.setVersion(0);
    GrahphicsItemMimeStruct read;
    in >> read;
    EXPECT_EQ(read.itemAddress, kValue);
    EXPECT_EQ(read.hotSpot, QPoint(2, 3));
}
