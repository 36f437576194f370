/*
 * Checks that ByteCursor reads records from a device that is already part way through its data,
 * and carries on correctly across its internal refills. It also checks that Finish leaves the
 * device just after the last byte consumed, and that a truncated input makes any of the reads
 * throw EReadError.
 */
#include <ByteCursor.h>

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Records of a kind byte, an Int32 and a length-prefixed block, enough of them that the walk
// crosses every buffer size the cursor grows through.
QByteArray records(int count)
{
    // Record i holds byte i & 0x7F, then Int32 i * 7, then an Int32 length and that many 'x'
    // bytes. The length is 3000 when i % 5 == 0 and i % 3 otherwise, so i = 0 gives 3000, i = 1
    // gives 1 and i = 3 gives an empty block.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes.append(char(i & 0x7F));
        char number[4];
        qToLittleEndian<qint32>(i * 7, number);
        bytes.append(number, 4);
        const qint32 length = i % 5 == 0 ? 3000 : i % 3;
        qToLittleEndian<qint32>(length, number);
        bytes.append(number, 4);
        bytes.append(QByteArray(length, 'x'));
    }
    return bytes;
}

} // namespace

TEST(ByteCursor, WalksRecordsAcrossRefillsAndLeavesTheDeviceAfterThem)
{
    QBuffer device;
    device.setData(QByteArray("head") + records(2000) + QByteArray("tail"));
    device.open(QIODevice::ReadOnly);
    // Starting after "head" checks that the cursor begins at the device's current position rather
    // than at offset 0.
    device.seek(4);
    ByteCursor cursor(device);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(ReadByte(cursor), quint8(i & 0x7F)) << i;
        ASSERT_EQ(ReadInteger(cursor), i * 7) << i;
        SkipBlock(cursor);
    }
    // Reading "tail" straight from the device after Finish only works if the cursor hands back
    // whatever it read ahead.
    cursor.Finish();
    EXPECT_EQ(device.read(4), QByteArray("tail"));
}

TEST(ByteCursor, ShortagesThrowLikeTheDevicesReads)
{
    const QByteArray bytes = records(3);
    // Every prefix from empty up to one byte short of the three records must throw. The full
    // length is left out because it reads through cleanly.
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        QBuffer device;
        device.setData(bytes.left(size));
        device.open(QIODevice::ReadOnly);
        ByteCursor cursor(device);
        EXPECT_THROW(
            {
                for (int i = 0; i < 3; ++i) {
                    ReadByte(cursor);
                    SkipInteger(cursor);
                    SkipBlock(cursor);
                }
            },
            EReadError)
            << size;
    }
}
