/*
 * Computes CRC-32 checksums with zlib over byte views, whole streams and whole files, each fed in
 * chunks of at most 1 MB. It also builds a 256-entry table for updating a CRC one byte at a time.
 * Read and open failures surface as EInOutError.
 */
#include "OXACrc.h"

#include "FileErrors.h"
#include "ReadLockedFile.h"


#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

// zlib's crc32 takes a uInt length, so input is fed in pieces of this size to keep each call
// within that range.
constexpr qint64 chunkSize = 1 << 20;

quint32 crcOfRead(QIODevice &stream)
{
    std::vector<char> buffer(static_cast<size_t>(chunkSize));
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 count = stream.read(buffer.data(), chunkSize);
        if (count < 0)
            throw EInOutError(stream.errorString());
        // A read of zero bytes marks the end of the stream.
        if (count == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), uInt(count));
    }
    return quint32(crc);
}

} // namespace

TCrc32Table Crc32Table()
{
    TCrc32Table table{};
    // Each entry is its index shifted right eight times, with the constant XORed in whenever a 1
    // bit drops out.
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[n] = c;
    }
    return table;
}

quint32 Crc32Update(const TCrc32Table &table, quint8 byte, quint32 crc)
{
    // The low byte of the running CRC, XORed with the new byte, picks the table entry, which is
    // then combined with the CRC shifted right by one byte.
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

quint32 Crc32Bytes(QByteArrayView bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qsizetype step = std::min<qsizetype>(bytes.size() - done, chunkSize);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.data() + done), uInt(step));
        done += step;
    }
    return quint32(crc);
}

quint32 Crc32Stream(QIODevice &stream)
{
    const qint64 position = stream.pos();
    // The whole stream is checked from its start, whatever the current position.
    if (!stream.seek(0))
        throw EInOutError(stream.errorString());
    const quint32 crc = crcOfRead(stream);
    // The caller's position is put back after the read.
    stream.seek(position);
    return crc;
}

quint32 Crc32File(const QString &fileName)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    try {
        readFileWithinSize(fileName, [&crc](QByteArrayView chunk) {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(chunk.data()), uInt(chunk.size()));
        });
    } catch (const EFOpenError &error) {
        // A file that cannot be opened is reported as EInOutError, so callers catch a single error
        // type.
        throw EInOutError(error.Message());
    }
    return quint32(crc);
}
