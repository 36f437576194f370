/*
 * Tests the binary stream helpers: length-prefixed strings and blocks in plain or scrambled form,
 * fixed-width fields, skips, and the scrambled copy routines. Writes go into the QBuffer held by
 * Output and are read back through Input, while ByteBuilder builds the expected bytes
 * independently. Short reads must raise EReadError with the message "Stream read error", and
 * failed writes must raise EWriteError. Scrambling XORs each byte with its offset in the payload
 * modulo 256, and several tests check that this key keeps counting across the helpers' internal
 * chunk boundaries.
 */
#include <OXAStream.h>

#include <CodePage.h>
#include <Exceptions.h>

#include "ByteBuilder.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A read-only stream over fixed bytes.
struct Input
{
    // The buffer keeps a pointer to the data member, so data must stay alive and unmoved while the
    // buffer is in use. QBuffer is a QObject, so Input cannot be copied anyway.
    explicit Input(const QByteArray &bytes)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray data;
    QBuffer buffer;
};

// A stream that collects what is written.
struct Output
{
    Output() { buffer.open(QIODevice::WriteOnly); }
    // Returns the buffer's own array, which holds every byte written so far.
    const QByteArray &bytes() const { return buffer.data(); }
    QBuffer buffer;
};

// Fails the test if the function returns normally. Any exception other than EReadError propagates,
// and gtest reports it as a failure.
template<typename Function>
void expectReadError(Function function)
{
    try {
        function();
        FAIL() << "no EReadError";
    } catch (const EReadError &error) {
        EXPECT_EQ(error.Message(), u"Stream read error"_s);
    }
}

// Fills the array with bytes of step 7 from 3, giving 3, 10, 17 and so on. Because 7 is odd, every
// run of 256 bytes holds all 256 values, so a key applied at the wrong offset changes the output.
QByteArray countingBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0xFF);
    return bytes;
}

} // namespace

TEST(OXAStream, EmptyStringAndEmptyBlockAreFourZeroBytes)
{
    Output out;
    // Each empty write returns 0 and emits only a four-byte zero length, so the three writes
    // together give 12 zero bytes.
    EXPECT_EQ(WriteString(QString(), out.buffer), 0);
    EXPECT_EQ(WriteScrambledBlock(QByteArray(), out.buffer), 0);
    QBuffer emptySource;
    emptySource.open(QIODevice::ReadWrite);
    EXPECT_EQ(WriteBlock(emptySource, out.buffer), 0);
    EXPECT_EQ(out.bytes(), QByteArray(12, '\0'));

    Input in(QByteArray(8, '\0'));
    EXPECT_EQ(ReadString(in.buffer), QString());
    QByteArray target("keep");
    // A zero-length block consumes only its four length bytes and leaves the target as it was,
    // without clearing it.
    EXPECT_EQ(ReadBlock(in.buffer, target), 0);
    EXPECT_EQ(target, QByteArray("keep"));
    EXPECT_TRUE(in.buffer.atEnd());
}

TEST(OXAStream, NegativeLengthReadsAsEmpty)
{
    // Writes four negative lengths followed by one byte. Each negative length reads as an empty
    // field whose payload is never touched.
    const QByteArray minusOne = ByteBuilder().int32(-1).int32(-7).int32(-1).int32(-2).raw("X").data();
    Input in(minusOne);
    QByteArray target("keep");
    QBuffer bufferTarget;
    bufferTarget.setData("also");
    bufferTarget.open(QIODevice::ReadWrite);
    bufferTarget.seek(2);
    // The read returns the negative length itself. Both targets keep their contents, and the
    // QBuffer target also keeps its position of 2.
    EXPECT_EQ(ReadBlock(in.buffer, target), -1);
    EXPECT_EQ(ReadScrambledBlock(in.buffer, bufferTarget), -7);
    EXPECT_EQ(target, QByteArray("keep"));
    EXPECT_EQ(bufferTarget.data(), QByteArray("also"));
    EXPECT_EQ(bufferTarget.pos(), 2);
    // SkipBlock and ReadString each consume only a four-byte length, so the position moves to 12
    // and then 16, leaving "X" unread.
    SkipBlock(in.buffer);
    EXPECT_EQ(in.buffer.pos(), 12);
    EXPECT_EQ(ReadString(in.buffer), QString());
    EXPECT_EQ(in.buffer.pos(), 16);
}

TEST(OXAStream, AbcPlainAndScrambled)
{
    Output out;
    // The return value counts payload bytes only, not the four-byte length prefix.
    EXPECT_EQ(WriteScrambledString(u"abc"_s, out.buffer), 3);
    EXPECT_EQ(WriteString(u"abc"_s, out.buffer), 3);
    EXPECT_EQ(out.bytes(), ByteBuilder::hex("03000000 616361 03000000 616263"));

    Input in(out.bytes());
    EXPECT_EQ(ReadScrambledString(in.buffer), u"abc"_s);
    QString plain;
    ReadString(in.buffer, plain);
    EXPECT_EQ(plain, u"abc"_s);
}

TEST(OXAStream, StringsUseWindows1252)
{
    const QString text = u"caf\u00e9 \u20ac"_s;
    Output out;
    // "é" and "€" each take one byte in Windows-1252, so six characters become six bytes after the
    // prefix.
    EXPECT_EQ(WriteString(text, out.buffer), 6);
    EXPECT_EQ(out.bytes().mid(4), ByteBuilder::hex("636166e9 2080"));
    Input in(out.bytes());
    EXPECT_EQ(ReadString(in.buffer), text);

    Output refused;
    // A character with no Windows-1252 code raises EWriteError instead of writing a substitute.
    EXPECT_THROW(WriteString(u"\u4e2d"_s, refused.buffer), EWriteError);
}

TEST(OXAStream, ScramblerKeyIsOffsetModulo256)
{
    QByteArray bytes(300, '\0');
    // Scrambling zero bytes exposes the key itself: byte i becomes i mod 256, so the key at offset
    // 256 starts again at 0.
    ScrambleBuffer(bytes);
    EXPECT_EQ(quint8(bytes[255]), 255);
    EXPECT_EQ(quint8(bytes[256]), 0);
    EXPECT_EQ(quint8(bytes[257]), 1);
    UnscrambleBuffer(bytes);
    EXPECT_EQ(bytes, QByteArray(300, '\0'));

    const QByteArray original = countingBytes(1000);
    QByteArray twice = original;
    // This uses the pointer-and-size overload. Scrambling is its own inverse, so applying it twice
    // restores the input.
    ScrambleBuffer(twice.data(), twice.size());
    EXPECT_NE(twice, original);
    ScrambleBuffer(twice.data(), twice.size());
    EXPECT_EQ(twice, original);
}

TEST(OXAStream, CopyScrambledKeepsKeyAcrossChunks)
{
    // With 61441 bytes the copy crosses the 61440 mark. The last byte sits at offset 61440, which
    // is 240 × 256, so its key is 0. It therefore stays unchanged only if the key counts from the
    // start of the whole payload and not from each chunk.
    const QByteArray payload = countingBytes(61441);
    Input source(payload);
    Output dest;
    EXPECT_EQ(CopyScrambled(dest.buffer, source.buffer, payload.size()), 61441);
    EXPECT_EQ(dest.bytes(), ByteBuilder::scramble(payload));
    EXPECT_EQ(dest.bytes().back(), payload.back()); // offset 61440 is XORed with 0

    Input back(dest.bytes());
    Output restored;
    // A count of 0 copies the whole source from its start, so all 61441 bytes are returned.
    EXPECT_EQ(CopyUnscrambled(restored.buffer, back.buffer, 0), 61441);
    EXPECT_EQ(restored.bytes(), payload);
}

TEST(OXAStream, CopyCountZeroRewindsSource)
{
    Input source(QByteArray("abc"));
    source.buffer.seek(3);
    Output dest;
    // The source sits at its end, but a count of 0 rewinds it and copies all 3 bytes.
    EXPECT_EQ(CopyScrambled(dest.buffer, source.buffer, 0), 3);
    EXPECT_EQ(dest.bytes(), ByteBuilder::scramble("abc"));
}

TEST(OXAStream, CopyPastEndOfSourceRaises)
{
    Input source(QByteArray("abc"));
    Output dest;
    // A count of 4 asks for one byte more than the source holds.
    expectReadError([&] { CopyScrambled(dest.buffer, source.buffer, 4); });
}

TEST(OXAStream, WriteBlockWritesWholeSourceFromStart)
{
    QBuffer source;
    source.open(QIODevice::ReadWrite);
    source.write("hello");
    ASSERT_TRUE(source.atEnd());
    Output out;
    // The source sits at its end after being written, yet WriteBlock still writes all 5 bytes from
    // the start and leaves the source at its end.
    EXPECT_EQ(WriteBlock(source, out.buffer), 5);
    EXPECT_EQ(out.bytes(), ByteBuilder().block("hello").data());
    EXPECT_EQ(source.pos(), 5);

    // Starting at position 1 still writes the whole source, not 4 bytes.
    source.seek(1);
    Output scrambled;
    EXPECT_EQ(WriteScrambledBlock(source, scrambled.buffer), 5);
    EXPECT_EQ(scrambled.bytes(), ByteBuilder().block("hello", true).data());
    EXPECT_EQ(source.pos(), 5);
}

TEST(OXAStream, ReadBlockReplacesAndRewindsTarget)
{
    Input in(ByteBuilder().block("xyz", true).block("12"));
    QBuffer target;
    target.setData("old contents");
    target.open(QIODevice::ReadWrite);
    target.seek(4);
    // The QBuffer target's old contents are replaced entirely, not overwritten from position 4,
    // and the target is rewound to 0.
    EXPECT_EQ(ReadScrambledBlock(in.buffer, target), 3);
    EXPECT_EQ(target.data(), QByteArray("xyz"));
    EXPECT_EQ(target.pos(), 0);
    QByteArray bytes("old");
    EXPECT_EQ(ReadBlock(in.buffer, bytes), 2);
    EXPECT_EQ(bytes, QByteArray("12"));
}

TEST(OXAStream, FixedWidthFields)
{
    Output out;
    // Each write returns its field width: 4, 1, 1, 1, 8 and 4 bytes.
    EXPECT_EQ(WriteInteger(out.buffer, -2), 4);
    EXPECT_EQ(WriteByte(out.buffer, 0xAB), 1);
    EXPECT_EQ(WriteBoolean(out.buffer, true), 1);
    EXPECT_EQ(WriteBoolean(out.buffer, false), 1);
    EXPECT_EQ(WriteDouble(out.buffer, 1.5), 8);
    EXPECT_EQ(WriteUInt32(out.buffer, 0xCAFEBABEu), 4);
    EXPECT_EQ(out.bytes(), ByteBuilder::hex("FEFFFFFF AB 01 00 000000000000F83F BEBAFECA"));

    QByteArray bytes = out.bytes();
    // Offset 6 is the false boolean, after 4 integer bytes, 1 byte field and 1 true boolean.
    bytes[6] = char(0x7F); // any non-zero byte reads as true
    Input in(bytes);
    EXPECT_EQ(ReadInteger(in.buffer), -2);
    EXPECT_EQ(ReadByte(in.buffer), 0xAB);
    EXPECT_TRUE(ReadBoolean(in.buffer));
    EXPECT_TRUE(ReadBoolean(in.buffer));
    EXPECT_EQ(ReadDouble(in.buffer), 1.5);
    EXPECT_EQ(ReadUInt32(in.buffer), 0xCAFEBABEu);
}

TEST(OXAStream, SkipsMoveByFieldWidth)
{
    Input in(ByteBuilder().int32(1).byte(2).boolean(true).float64(3.0).string("abc").byte(9));
    SkipInteger(in.buffer);
    EXPECT_EQ(in.buffer.pos(), 4);
    SkipByte(in.buffer);
    SkipBoolean(in.buffer);
    SkipDouble(in.buffer);
    // The skips cover 4 + 1 + 1 + 8 = 14 bytes.
    EXPECT_EQ(in.buffer.pos(), 14);
    // SkipString skips the length prefix and all three characters, so the next read returns the
    // byte 9.
    SkipString(in.buffer);
    EXPECT_EQ(ReadByte(in.buffer), 9);
}

TEST(OXAStream, ReadsPastEndRaiseReadError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::function<void(QIODevice &)> read;
    };
    // Each input is at least one byte short of what the read needs. A huge declared length with
    // only two bytes present must still end in EReadError.
    const std::vector<Case> cases = {
        {"integer from 3 bytes", ByteBuilder::hex("010203"), [](QIODevice &s) { ReadInteger(s); }},
        {"byte from nothing", QByteArray(), [](QIODevice &s) { ReadByte(s); }},
        {"boolean from nothing", QByteArray(), [](QIODevice &s) { ReadBoolean(s); }},
        {"double from 7 bytes", QByteArray(7, '\0'), [](QIODevice &s) { ReadDouble(s); }},
        {"uint32 from 2 bytes", QByteArray(2, '\0'), [](QIODevice &s) { ReadUInt32(s); }},
        {"string of 10 bytes with 6 present", ByteBuilder().int32(10).raw("abcdef"),
         [](QIODevice &s) { ReadString(s); }},
        {"scrambled string cut", ByteBuilder().int32(2).raw("a"), [](QIODevice &s) { ReadScrambledString(s); }},
        {"block length in 2 bytes", ByteBuilder::hex("0500"),
         [](QIODevice &s) { QByteArray t; ReadBlock(s, t); }},
        {"huge block length", ByteBuilder().int32(0x7FFFFFFF).raw("ab"),
         [](QIODevice &s) { QByteArray t; ReadScrambledBlock(s, t); }},
        {"skip block past end", ByteBuilder().int32(100).raw("ab"), [](QIODevice &s) { SkipBlock(s); }},
        {"skip double past end", QByteArray(4, '\0'), [](QIODevice &s) { SkipDouble(s); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Input in(c.bytes);
        expectReadError([&] { c.read(in.buffer); });
    }
}

TEST(OXAStream, HugeLengthOnSequentialDeviceFailsWithoutAllocatingAhead)
{
    // A sequential device cannot tell its size, so the reader grows in small steps.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The declared length is close to 2 GiB, but only three bytes follow it.
    file.write(ByteBuilder().int32(0x7FFFFFF0).raw("abc"));
    file.close();
    QFile pipeLike(file.fileName());
    ASSERT_TRUE(pipeLike.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    // Sequential forwards reads to the file but reports itself as sequential, so the reader cannot
    // rely on the device's size.
    struct Sequential : QIODevice
    {
        explicit Sequential(QIODevice &inner)
            : m_inner(inner)
        {
            open(QIODevice::ReadOnly);
        }
        bool isSequential() const override { return true; }
        qint64 readData(char *data, qint64 size) override { return m_inner.read(data, size); }
        qint64 writeData(const char *, qint64) override { return -1; }
        QIODevice &m_inner;
    } sequential(pipeLike);
    expectReadError([&] { ReadString(sequential); });
}

TEST(OXAStream, ShortWriteRaisesWriteError)
{
    QBuffer readOnly;
    // The buffer is open read-only, so every write to it fails.
    readOnly.open(QIODevice::ReadOnly);
    try {
        WriteString(u"abc"_s, readOnly);
        FAIL() << "no EWriteError";
    } catch (const EWriteError &error) {
        EXPECT_EQ(error.Message(), u"Stream write error"_s);
    }
    // Fixed-width writes raise EWriteError as well, not only string writes.
    EXPECT_THROW(WriteInteger(readOnly, 1), EWriteError);
}

// Blocks and strings around the sizes where the readers and writers change how they move the
// bytes (stack or array, one write or chunks, small or huge pages) come back as written, with
// the key of each byte its offset in the whole payload.
TEST(OXAStream, BlocksAndStringsKeepTheirBytesAcrossChunkSizes)
{
    // The sizes sit on and around 256, 8192 and 61440, plus one byte past 4 MiB. The expected
    // bytes are a prefix with the scrambled payload, then a prefix with the plain payload.
    for (const qsizetype size : {1, 255, 256, 257, 8191, 8192, 8193, 61440, 61441, 70000, 4194305}) {
        SCOPED_TRACE(size);
        const QByteArray payload = countingBytes(size);
        Output out;
        EXPECT_EQ(WriteScrambledBlock(payload, out.buffer), size);
        EXPECT_EQ(WriteBlock(payload, out.buffer), size);
        const QByteArray expected = ByteBuilder().int32(qint32(size)).data() + ByteBuilder::scramble(payload)
            + ByteBuilder().int32(qint32(size)).data() + payload;
        EXPECT_EQ(out.bytes(), expected);

        Input in(out.bytes());
        QByteArray scrambled;
        QByteArray plain;
        EXPECT_EQ(ReadScrambledBlock(in.buffer, scrambled), size);
        EXPECT_EQ(ReadBlock(in.buffer, plain), size);
        EXPECT_EQ(scrambled, payload);
        EXPECT_EQ(plain, payload);
    }
    for (const qsizetype size : {0, 1, 255, 256, 257, 1000}) {
        SCOPED_TRACE(size);
        QString text;
        for (qsizetype i = 0; i < size; ++i)
            text += QChar(i % 3 == 0 ? u'\u00e9' : i % 3 == 1 ? u'\u20ac' : char16_t(u'a' + i % 26));
        Output out;
        WriteScrambledString(text, out.buffer);
        WriteString(text, out.buffer);
        const QByteArray bytes = *CodePage::encodeAnsi(text);
        EXPECT_EQ(out.bytes(), ByteBuilder().int32(qint32(size)).data() + ByteBuilder::scramble(bytes)
                                   + ByteBuilder().int32(qint32(size)).data() + bytes);
        Input in(out.bytes());
        EXPECT_EQ(ReadScrambledString(in.buffer), text);
        EXPECT_EQ(ReadString(in.buffer), text);
        EXPECT_TRUE(in.buffer.atEnd());
    }
}

TEST(OXAStream, StringLongerThanWhatIsLeftRaisesBeforeReading)
{
    // Both declared lengths exceed the 9 bytes that follow the prefix.
    for (const qint32 length : {10, 300}) {
        SCOPED_TRACE(length);
        Input in(ByteBuilder().int32(length).data() + QByteArray(9, 'x'));
        expectReadError([&] { ReadScrambledString(in.buffer); });
        // The position stays just past the prefix, so the reader compares the declared length with
        // what is left before it consumes any payload.
        EXPECT_EQ(in.buffer.pos(), 4);
    }
}
