/*
 * Implements the cursor's refills and final seek, plus free helpers that read or skip the file's
 * integers, bytes, booleans and length-prefixed blocks. The device is touched only in refill and
 * Finish, and a refill's chunk grows from 4 KiB, doubling up to 256 KiB.
 */
#include "ByteCursor.h"

#include <algorithm>

namespace {

constexpr qint64 firstChunk = 4 * 1024;
// As large as the file's own read window, so that a refill reads straight into our buffer.
constexpr qint64 largestChunk = 256 * 1024;

} // namespace

ByteCursor::ByteCursor(QIODevice &device)
    : m_device(device)
    , m_size(device.size())
    , m_pos(device.pos())
    , m_chunk(firstChunk)
{
}

void ByteCursor::refill(qint64 count)
{
    if (count > bytesLeft())
        throw EReadError();
    // Takes at least count bytes and at least one chunk, but never more than what is left: with a
    // 4096 chunk and 100 bytes left, wanted is 100.
    const qint64 wanted = std::min(std::max(m_chunk, count), bytesLeft());
    m_chunk = std::min(m_chunk * 2, largestChunk);
    if (qint64(m_buffer.size()) < wanted)
        m_buffer.resize(std::size_t(wanted));
    // Emptied before the read, so a failed read leaves no stale bytes that a later take could
    // return.
    m_filled = 0;
    m_bufferStart = m_pos;
    if (!m_device.seek(m_pos) || m_device.read(m_buffer.data(), wanted) != wanted)
        throw EReadError();
    m_filled = std::size_t(wanted);
}

void ByteCursor::Finish()
{
    if (!m_device.seek(m_pos))
        throw EReadError();
}

qint32 ReadInteger(ByteCursor &cursor)
{
    return cursor.readInt32();
}

quint8 ReadByte(ByteCursor &cursor)
{
    return cursor.readByte();
}

void SkipInteger(ByteCursor &cursor)
{
    cursor.skip(4);
}

void SkipByte(ByteCursor &cursor)
{
    cursor.skip(1);
}

void SkipBoolean(ByteCursor &cursor)
{
    cursor.skip(1);
}

void SkipBlock(ByteCursor &cursor)
{
    cursor.skip(cursor.readInt32());
}

void SkipString(ByteCursor &cursor)
{
    SkipBlock(cursor);
}
