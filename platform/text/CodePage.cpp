#include "CodePage.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Characters of the bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every byte's character, for decoding whole strings without a branch per byte.
constexpr std::array<char16_t, 256> kDecodeTable = [] {
    std::array<char16_t, 256> table {};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
    return table;
}();

} // namespace

namespace CodePage {

QChar decodeByte(quint8 byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString decodeAnsi(const QByteArray &bytes)
{
    return decodeAnsi(bytes.constData(), bytes.size());
}

QString decodeAnsi(const char *bytes, qsizetype count)
{
    // An empty result is the shared empty string, never a null one.
    QString text = count > 0 ? QString(count, Qt::Uninitialized) : QString(u""_s);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < count; ++i)
        out[i] = kDecodeTable[quint8(bytes[i])];
    return text;
}

std::optional<quint8> encodeChar(QChar character)
{
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return quint8(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == code)
            return quint8(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QByteArray> encodeAnsi(const QString &text)
{
    QByteArray bytes = text.isEmpty() ? QByteArray("") : QByteArray(text.size(), Qt::Uninitialized);
    if (!encodeAnsi(text, bytes.data()))
        return std::nullopt;
    return bytes;
}

bool encodeAnsi(const QString &text, char *out)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = in[i];
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out[i] = char(code);
            continue;
        }
        const std::optional<quint8> byte = encodeChar(QChar(code));
        if (!byte)
            return false;
        out[i] = char(*byte);
    }
    return true;
}

bool canEncodeAnsi(const QString &text)
{
    return encodeAnsi(text).has_value();
}

} // namespace CodePage
