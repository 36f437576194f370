/*
 * Wraps a QBuffer for reading or writing one inner layout stream of a question. The reader checks
 * every count against the bytes left, so a damaged count fails early.
 */
#include "LayoutIO.h"

#include "OXAStream.h"

#include <Exceptions.h>

LayoutReader::LayoutReader(const QByteArray &bytes)
{
    m_buffer.setData(bytes);
    m_buffer.open(QIODevice::ReadOnly);
}

qint64 LayoutReader::left() const
{
    return bytesLeft(m_buffer);
}

qint32 LayoutReader::readCount(qint64 minimumEntryBytes)
{
    return checkCount(ReadInteger(m_buffer), minimumEntryBytes);
}

qint32 LayoutReader::checkCount(qint32 count, qint64 minimumEntryBytes) const
{
    if (count < 1)
        return 0;
    // The product is taken in 64 bits, so even the largest Int32 count times 4 cannot overflow.
    requireBytesLeft(m_buffer, static_cast<qint64>(count) * minimumEntryBytes);
    return count;
}

QByteArray LayoutReader::takeRest()
{
    return readExactly(m_buffer, left());
}

LayoutWriter::LayoutWriter(qsizetype expectedSize)
{
    if (expectedSize > 0)
        m_buffer.buffer().reserve(expectedSize);
    m_buffer.open(QIODevice::WriteOnly);
}

void LayoutWriter::writeRaw(const QByteArray &bytes)
{
    writeExactly(m_buffer, bytes);
}
