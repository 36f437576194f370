#pragma once

#include <Exceptions.h>

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <vector>

// Reads the fields of many small records from a random-access device through a buffer of
// its own, with no call into the device per field: the walk over every record of an index
// reads the file in large pieces and moves past the blocks it skips without reading them.
// The cursor reads ahead, so the device's position means nothing until Finish() puts it
// after the last field read. Shortages and skips past the end throw EReadError, as the device's own reads do.
class ByteCursor
{
public:
    // The device must be random-access and open for reading.
    explicit ByteCursor(QIODevice &device);
    ByteCursor(const ByteCursor &) = delete;
    ByteCursor &operator=(const ByteCursor &) = delete;

    qint64 pos() const { return m_pos; }
    qint64 bytesLeft() const { return m_size - m_pos; }

    quint8 readByte()
    {
        const char *bytes = take(1);
        return quint8(bytes[0]);
    }
    qint32 readInt32()
    {
        return qFromLittleEndian<qint32>(take(4));
    }
    // throws EReadError when fewer bytes are left
    void skip(qint64 count)
    {
        if (count <= 0)
            return;
        if (count > bytesLeft())
            throw EReadError();
        m_pos += count;
    }
    // Puts the device's position after the last field read.
    void Finish();

private:
    const char *take(qint64 count)
    {
        if (m_pos < m_bufferStart || m_pos + count > m_bufferStart + qint64(m_filled))
            refill(count);
        const char *bytes = m_buffer.data() + (m_pos - m_bufferStart);
        m_pos += count;
        return bytes;
    }
    void refill(qint64 count);

    QIODevice &m_device;
    qint64 m_size;
    qint64 m_pos;
    qint64 m_bufferStart = 0;
    std::size_t m_filled = 0;
    // Grows from small to large, so that a walk over a few records reads little.
    qint64 m_chunk;
    std::vector<char> m_buffer;
};

qint32 ReadInteger(ByteCursor &cursor);
quint8 ReadByte(ByteCursor &cursor);
void SkipInteger(ByteCursor &cursor);
void SkipByte(ByteCursor &cursor);
void SkipBoolean(ByteCursor &cursor);
// A length-prefixed block or string: the length, then as many bytes. throws EReadError
void SkipBlock(ByteCursor &cursor);
void SkipString(ByteCursor &cursor);
