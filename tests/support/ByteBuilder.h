#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

// Builds small byte fixtures for tests: little-endian fields as the exam file stores them.
class ByteBuilder
{
public:
    ByteBuilder &bytes(std::initializer_list<int> values);
    ByteBuilder &raw(const QByteArray &data);
    ByteBuilder &int32(qint32 value);
    ByteBuilder &uint32(quint32 value);
    ByteBuilder &byte(int value);
    ByteBuilder &boolean(bool value);
    ByteBuilder &float64(double value);
    // Length-prefixed block; scrambled XORs payload byte i with i mod 256.
    ByteBuilder &block(const QByteArray &payload, bool scrambled = false);
    // Latin-1 text as a length-prefixed string (tests use ASCII).
    ByteBuilder &string(const char *text, bool scrambled = false);

    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }
    operator QByteArray() const { return m_data; }

    static QByteArray scramble(QByteArray payload);
    // Parses "03 00 00 00 61" into bytes.
    static QByteArray hex(const char *spaced);

private:
    QByteArray m_data;
};

// Int32 fields one after another.
QByteArray ints(std::initializer_list<qint32> values);
// The bytes followed by their length as an Int32, as a whole exam file ends.
QByteArray withTrailer(const QByteArray &bytes);
