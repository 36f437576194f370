/*
 * Checks the CRC-32 routines against the well-known check value and against crcByTable, a
 * byte-at-a-time computation through the exported table and update step. File and stream results
 * are compared over sizes around likely read-chunk borders; the stream variant must cover the
 * whole device and leave its position where it found it, and a missing file must raise
 * EInOutError.
 */
#include <FileErrors.h>
#include <OXACrc.h>

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table routine byte by byte: an independent computation of the same CRC.
quint32 crcByTable(const QByteArray &bytes)
{
    const TCrc32Table table = Crc32Table();
    // Start from all ones and invert at the end, the usual CRC-32 framing; empty input therefore
    // gives 0, as KnownValues checks.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = Crc32Update(table, quint8(byte), crc);
    return ~crc;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(OXACrc, KnownValues)
{
    // 0xCBF43926 is the well-known CRC-32 check value for the ASCII string "123456789".
    EXPECT_EQ(Crc32Bytes("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcByTable("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32Bytes(QByteArray()), 0u);
    EXPECT_EQ(Crc32Table()[1], 0x77073096u);
    EXPECT_EQ(Crc32Table()[255], 0x2D02EF8Du);
}

TEST(OXACrc, FileAndStreamAgreeWithTheTableAcrossChunkBorders)
{
    QTemporaryDir dir;
    // Sizes cover empty, one byte, around 256, and around and past 1 MiB, so a chunked reader has
    // to cross a border mid-file.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(255), qsizetype(256),
                                 qsizetype(1 << 20), qsizetype((1 << 20) + 7), qsizetype(3 << 20)}) {
        SCOPED_TRACE(size);
        // Seeding with the size makes each case's bytes reproducible from run to run.
        const QByteArray bytes = randomBytes(size, quint32(size));
        const quint32 expected = crcByTable(bytes);
        EXPECT_EQ(Crc32File(writeFile(dir, u"f%1.oxa"_s.arg(size), bytes)), expected);

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Starting halfway shows that Crc32Stream still covers the whole buffer, since expected is
        // over all bytes, and the next check shows it puts the position back.
        buffer.seek(size / 2);
        EXPECT_EQ(Crc32Stream(buffer), expected);
        EXPECT_EQ(buffer.pos(), size / 2);
    }
}

TEST(OXACrc, OneChangedByteChangesTheValueAndACopyKeepsIt)
{
    QTemporaryDir dir;
    QByteArray bytes = randomBytes(5000, 3);
    const QString path = writeFile(dir, u"a.oxa"_s, bytes);
    ASSERT_TRUE(QFile::copy(path, dir.filePath(u"copy.oxa"_s)));
    EXPECT_EQ(Crc32File(dir.filePath(u"copy.oxa"_s)), Crc32File(path));
    // Flipping a single bit of one byte must change the value, while the byte-identical copy above
    // must not.
    bytes[4321] = char(bytes[4321] ^ 0x04);
    EXPECT_NE(Crc32File(writeFile(dir, u"b.oxa"_s, bytes)), Crc32File(path));
}

TEST(OXACrc, MissingFileRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(Crc32File(dir.filePath(u"none.oxa"_s)), EInOutError);
}
