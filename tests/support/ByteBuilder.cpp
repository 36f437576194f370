/*
 * Appends little-endian fields to one growing byte array, and each call returns the builder so
 * calls can be chained. The block and string calls write an Int32 length, then the payload, which
 * may be scrambled.
 */
#include "ByteBuilder.h"

#include <QtEndian>

#include <cstring>

ByteBuilder &ByteBuilder::bytes(std::initializer_list<int> values)
{
    // Only the low eight bits of each value are kept: 0x1FF and -1 both append 0xFF.
    for (int value : values)
        m_data.append(char(value & 0xFF));
    return *this;
}

ByteBuilder &ByteBuilder::raw(const QByteArray &data)
{
    m_data.append(data);
    return *this;
}

ByteBuilder &ByteBuilder::int32(qint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    m_data.append(buffer, 4);
    return *this;
}

ByteBuilder &ByteBuilder::uint32(quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    m_data.append(buffer, 4);
    return *this;
}

ByteBuilder &ByteBuilder::byte(int value)
{
    m_data.append(char(value & 0xFF));
    return *this;
}

ByteBuilder &ByteBuilder::boolean(bool value)
{
    return byte(value ? 1 : 0);
}

ByteBuilder &ByteBuilder::float64(double value)
{
    // The double's eight bytes are copied into an integer so they can be byte-swapped as a whole
    // and written little-endian.
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char buffer[8];
    qToLittleEndian(bits, buffer);
    m_data.append(buffer, 8);
    return *this;
}

ByteBuilder &ByteBuilder::block(const QByteArray &payload, bool scrambled)
{
    // The prefix is the payload's own size; scrambling never changes the length, so it matches
    // either way.
    int32(qint32(payload.size()));
    m_data.append(scrambled ? scramble(payload) : payload);
    return *this;
}

ByteBuilder &ByteBuilder::string(const char *text, bool scrambled)
{
    return block(QByteArray(text), scrambled);
}

QByteArray ByteBuilder::scramble(QByteArray payload)
{
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(payload[i] ^ char(i % 256));
    return payload;
}

QByteArray ByteBuilder::hex(const char *spaced)
{
    // Spaces are stripped first, so "03 00" and "0300" give the same two bytes.
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray ints(std::initializer_list<qint32> values)
{
    ByteBuilder builder;
    for (const qint32 value : values)
        builder.int32(value);
    return builder;
}

QByteArray withTrailer(const QByteArray &bytes)
{
    // Three bytes in give those three bytes followed by 03 00 00 00.
    return ByteBuilder().raw(bytes).int32(qint32(bytes.size()));
}
