/*
 * Reads a low-then-high byte length (for example 0x05 0x01 gives 261), clamped to the bytes left.
 */
#include "InputCursor.h"

#include <algorithm>

QByteArray InputCursor::stream()
{
    std::size_t length = byte();
    length |= std::size_t(byte()) << 8;
    length = std::min(length, m_size - m_position);
    const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_position), qsizetype(length));
    m_position += length;
    return bytes;
}
