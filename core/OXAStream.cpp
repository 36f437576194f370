#include "OXAStream.h"

#include "HeapPolicy.h"
#include "StoredText.h"

#include <CodePage.h>
#include <Exceptions.h>

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// 240 × 256: every chunk starts at a payload offset that is a multiple of 256, so the key
// of each byte stays its offset within the whole payload.
constexpr qint64 copyChunkSize = 61440;
// Reading from a sequential device, whose length is unknown, grows the target by this much
// at a time so that a forged length cannot make us allocate ahead of the data.
constexpr qint64 sequentialChunkSize = 65536;
// Blocks from this size on are read into huge pages where the system grants them.
constexpr qint64 largeBlockSize = 4 * 1024 * 1024;
// Strings up to this length are read through the stack; longer ones through one array.
constexpr qint64 shortStringSize = 256;
// 32 × 256, so that each chunk of a written payload starts with key 0.
constexpr qint64 writeChunkSize = 8192;

// The scrambler's key for one 256-byte period: byte i is XORed with i.
constexpr std::array<quint8, 256> keyPeriod = [] {
    std::array<quint8, 256> key {};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = quint8(i);
    return key;
}();

// XORs count bytes with the key, byte 0 of the buffer taking key 0. Whole periods go through
// a fixed-length loop the compiler turns into wide-word operations.
void applyKey(char *buffer, qsizetype count)
{
    auto *bytes = reinterpret_cast<quint8 *>(buffer);
    qsizetype done = 0;
    for (; count - done >= qsizetype(keyPeriod.size()); done += qsizetype(keyPeriod.size())) {
        quint8 *period = bytes + done;
        for (std::size_t i = 0; i < keyPeriod.size(); ++i)
            period[i] ^= keyPeriod[i];
    }
    for (qsizetype i = 0; done + i < count; ++i)
        bytes[done + i] ^= keyPeriod[std::size_t(i)];
}

template<typename T>
T readFixed(QIODevice &stream)
{
    char buffer[sizeof(T)];
    if (stream.read(buffer, qint64(sizeof(T))) != qint64(sizeof(T)))
        throw EReadError();
    return qFromLittleEndian<T>(buffer);
}

template<typename T>
int writeFixed(QIODevice &stream, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    writeExactly(stream, buffer, qint64(sizeof(T)));
    return int(sizeof(T));
}

void skipBytes(QIODevice &stream, qint64 count)
{
    if (count <= 0)
        return;
    if (stream.isSequential()) {
        char buffer[4096];
        while (count > 0) {
            const qint64 step = std::min<qint64>(count, qint64(sizeof buffer));
            if (stream.read(buffer, step) != step)
                throw EReadError();
            count -= step;
        }
        return;
    }
    // One query each for the position and the size: a skip is one of the commonest calls of
    // an index walk.
    const qint64 position = stream.pos();
    if (count > std::max<qint64>(0, stream.size() - position) || !stream.seek(position + count))
        throw EReadError();
}

void replaceBuffer(QBuffer &target, const QByteArray &bytes)
{
    if (target.isOpen())
        target.close();
    target.setData(bytes);
    target.open(QIODevice::ReadWrite);
    target.seek(0);
}

qint32 readBlockInto(QIODevice &stream, QByteArray &target, bool scrambled)
{
    const qint32 length = ReadInteger(stream);
    if (length <= 0)
        return length;
    QByteArray payload = readExactly(stream, length);
    if (scrambled)
        applyKey(payload.data(), payload.size());
    target = std::move(payload);
    return length;
}

// Reads the payload of a string whose length was just read and decodes it.
QString readStringPayload(QIODevice &stream, qint32 length, bool scrambled)
{
    if (length <= 0)
        return CodePage::decodeAnsi(nullptr, 0);
    if (length > shortStringSize) {
        QByteArray bytes = readExactly(stream, length);
        if (scrambled)
            applyKey(bytes.data(), bytes.size());
        return CodePage::decodeAnsi(bytes.constData(), bytes.size());
    }
    requireBytesLeft(stream, length);
    char bytes[shortStringSize];
    if (stream.read(bytes, length) != length)
        throw EReadError();
    if (scrambled)
        applyKey(bytes, length);
    return CodePage::decodeAnsi(bytes, length);
}

// Writes the length and the payload, scrambled when asked, through a scratch area on the
// stack: the length and a payload of up to writeChunkSize bytes go out in one write, a longer
// payload in chunks of that size. (A scratch on the heap would be taken and given back once
// per block, which makes the allocator grow and trim the heap over and over.)
qint32 writeLengthAndPayload(QIODevice &stream, const char *payload, qint64 size, bool scrambled)
{
    // The length is the low 32 bits of the size, as the format has always stored it.
    const auto length = qint32(quint32(quint64(size)));
    if (length <= 0) {
        WriteInteger(stream, length);
        return length;
    }
    char scratch[4 + writeChunkSize];
    qToLittleEndian(length, scratch);
    qint64 header = 4;
    for (qint64 offset = 0; offset < length; offset += writeChunkSize) {
        const qint64 step = std::min<qint64>(writeChunkSize, length - offset);
        std::memcpy(scratch + header, payload + offset, std::size_t(step));
        if (scrambled)
            applyKey(scratch + header, step);
        writeExactly(stream, scratch, header + step);
        header = 0;
    }
    return length;
}

qint32 writeBlockFrom(const QByteArray &source, QIODevice &stream, bool scrambled)
{
    return writeLengthAndPayload(stream, source.constData(), source.size(), scrambled);
}

// Text the code page cannot hold: the error names the text (its start, when long) and the
// character, so the author can find it; the callers that know the field and the item add them.
EUnstorableText unstorableText(const QString &text)
{
    constexpr qsizetype shown = 40;
    const QString start = text.size() > shown ? text.left(shown) + u"..."_s : text;
    return EUnstorableText(u"text \"%1\""_s.arg(start), FirstUnstorableCharacter(text));
}

qint32 writeStringFrom(const QString &text, QIODevice &stream, bool scrambled)
{
    const qsizetype size = text.size();
    if (size <= shortStringSize) {
        char bytes[shortStringSize];
        if (!CodePage::encodeAnsi(text, bytes))
            throw unstorableText(text);
        return writeLengthAndPayload(stream, bytes, size, scrambled);
    }
    const std::optional<QByteArray> bytes = CodePage::encodeAnsi(text);
    if (!bytes)
        throw unstorableText(text);
    return writeLengthAndPayload(stream, bytes->constData(), bytes->size(), scrambled);
}

qint64 copyWithKey(QIODevice &dest, QIODevice &source, qint64 count, bool scrambled)
{
    if (count == 0) {
        if (!source.seek(0))
            throw EReadError();
        count = source.size();
    }
    const qint64 asked = count;
    if (count <= 0)
        return asked;
    std::vector<char> buffer(std::size_t(std::min(count, copyChunkSize)));
    while (count > 0) {
        const qint64 n = std::min<qint64>(qint64(buffer.size()), count);
        if (source.read(buffer.data(), n) != n)
            throw EReadError();
        if (scrambled)
            applyKey(buffer.data(), n);
        writeExactly(dest, buffer.data(), n);
        count -= n;
    }
    return asked;
}

} // namespace

// ---- scrambling and copying -----------------------------------------------------------

char *ScrambleBuffer(char *buffer, qsizetype count)
{
    applyKey(buffer, count);
    return buffer;
}

char *UnscrambleBuffer(char *buffer, qsizetype count)
{
    applyKey(buffer, count);
    return buffer;
}

void ScrambleBuffer(QByteArray &bytes)
{
    ScrambleBuffer(bytes.data(), bytes.size());
}

void UnscrambleBuffer(QByteArray &bytes)
{
    UnscrambleBuffer(bytes.data(), bytes.size());
}

qint64 CopyScrambled(QIODevice &dest, QIODevice &source, qint64 count)
{
    return copyWithKey(dest, source, count, true);
}

qint64 CopyUnscrambled(QIODevice &dest, QIODevice &source, qint64 count)
{
    return copyWithKey(dest, source, count, true);
}

// ---- fixed-width fields ---------------------------------------------------------------

qint32 ReadInteger(QIODevice &stream)
{
    return readFixed<qint32>(stream);
}

quint8 ReadByte(QIODevice &stream)
{
    return readFixed<quint8>(stream);
}

bool ReadBoolean(QIODevice &stream)
{
    return readFixed<quint8>(stream) != 0;
}

double ReadDouble(QIODevice &stream)
{
    const auto bits = readFixed<quint64>(stream);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 ReadUInt32(QIODevice &stream)
{
    return readFixed<quint32>(stream);
}

int WriteInteger(QIODevice &stream, qint32 value)
{
    return writeFixed(stream, value);
}

int WriteByte(QIODevice &stream, quint8 value)
{
    return writeFixed(stream, value);
}

int WriteBoolean(QIODevice &stream, bool value)
{
    return writeFixed(stream, quint8(value ? 1 : 0));
}

int WriteDouble(QIODevice &stream, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return writeFixed(stream, bits);
}

int WriteUInt32(QIODevice &stream, quint32 value)
{
    return writeFixed(stream, value);
}

void SkipInteger(QIODevice &stream)
{
    skipBytes(stream, 4);
}

void SkipByte(QIODevice &stream)
{
    skipBytes(stream, 1);
}

void SkipBoolean(QIODevice &stream)
{
    skipBytes(stream, 1);
}

void SkipDouble(QIODevice &stream)
{
    skipBytes(stream, 8);
}

// ---- length-prefixed blocks and strings -----------------------------------------------

qint32 ReadBlock(QIODevice &stream, QByteArray &target)
{
    return readBlockInto(stream, target, false);
}

qint32 ReadBlock(QIODevice &stream, QBuffer &target)
{
    QByteArray bytes;
    const qint32 length = readBlockInto(stream, bytes, false);
    if (length > 0)
        replaceBuffer(target, bytes);
    return length;
}

qint32 ReadScrambledBlock(QIODevice &stream, QByteArray &target)
{
    return readBlockInto(stream, target, true);
}

qint32 ReadScrambledBlock(QIODevice &stream, QBuffer &target)
{
    QByteArray bytes;
    const qint32 length = readBlockInto(stream, bytes, true);
    if (length > 0)
        replaceBuffer(target, bytes);
    return length;
}

qint32 WriteBlock(const QByteArray &source, QIODevice &stream)
{
    return writeBlockFrom(source, stream, false);
}

qint32 WriteBlock(QBuffer &source, QIODevice &stream)
{
    const qint32 length = writeBlockFrom(source.data(), stream, false);
    if (source.isOpen())
        source.seek(source.size());
    return length;
}

qint32 WriteScrambledBlock(const QByteArray &source, QIODevice &stream)
{
    return writeBlockFrom(source, stream, true);
}

qint32 WriteScrambledBlock(QBuffer &source, QIODevice &stream)
{
    const qint32 length = writeBlockFrom(source.data(), stream, true);
    if (source.isOpen())
        source.seek(source.size());
    return length;
}

void SkipBlock(QIODevice &stream)
{
    const qint32 length = ReadInteger(stream);
    if (length > 0)
        skipBytes(stream, length);
}

QString ReadString(QIODevice &stream)
{
    return readStringPayload(stream, ReadInteger(stream), false);
}

void ReadString(QIODevice &stream, QString &text)
{
    text = ReadString(stream);
}

QString ReadScrambledString(QIODevice &stream)
{
    return readStringPayload(stream, ReadInteger(stream), true);
}

void ReadScrambledString(QIODevice &stream, QString &text)
{
    text = ReadScrambledString(stream);
}

qint32 WriteString(const QString &text, QIODevice &stream)
{
    return writeStringFrom(text, stream, false);
}

qint32 WriteScrambledString(const QString &text, QIODevice &stream)
{
    return writeStringFrom(text, stream, true);
}

void SkipString(QIODevice &stream)
{
    SkipBlock(stream);
}

// ---- helpers of our own ---------------------------------------------------------------

qint64 bytesLeft(const QIODevice &stream)
{
    if (stream.isSequential())
        return -1;
    return std::max<qint64>(0, stream.size() - stream.pos());
}

void requireBytesLeft(const QIODevice &stream, qint64 count)
{
    const qint64 left = bytesLeft(stream);
    if (left >= 0 && count > left)
        throw EReadError();
}

QByteArray readExactly(QIODevice &stream, qint64 count)
{
    if (count <= 0)
        return {};
    requireBytesLeft(stream, count);
    if (!stream.isSequential()) {
        // The length is within the bytes left, so the array can take its final size at once.
        QByteArray bytes(count, Qt::Uninitialized);
        // A large block lands in fresh memory, whose first touch, page by page, costs more than
        // reading and unscrambling the bytes.
        if (count >= largeBlockSize)
            preferHugePages(bytes.data(), std::size_t(count));
        if (stream.read(bytes.data(), count) != count)
            throw EReadError();
        return bytes;
    }
    QByteArray bytes;
    while (bytes.size() < count) {
        const qint64 done = bytes.size();
        const qint64 step = std::min<qint64>(sequentialChunkSize, count - done);
        bytes.resize(done + step);
        if (stream.read(bytes.data() + done, step) != step)
            throw EReadError();
    }
    return bytes;
}

void writeExactly(QIODevice &stream, const char *data, qint64 count)
{
    if (count <= 0)
        return;
    if (stream.write(data, count) != count)
        throw EWriteError();
}

void writeExactly(QIODevice &stream, const QByteArray &data)
{
    writeExactly(stream, data.constData(), data.size());
}
