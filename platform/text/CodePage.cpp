#include "CodePage.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Widens and narrows runs of characters that the page shares with Latin-1 (all but the
// bytes 0x80..0x9F) sixteen code units at a time; returns how many leading units were
// done, always a multiple of sixteen, stopping before the first block that holds another.
#if defined(__SSE2__)
qsizetype widenLatin(const char *bytes, qsizetype count, char16_t *out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i topBits = _mm_set1_epi8(char(0xE0));
    const __m128i controls = _mm_set1_epi8(char(0x80));
    qsizetype i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, topBits), controls)) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(block, zero));
    }
    return i;
}

// Whether all eight units of a half block are characters of the shared range.
bool isLatinHalf(__m128i units)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i inByte = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(qint16(0xFF00))), zero);
    const __m128i isControl = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(0x00E0)), _mm_set1_epi16(0x0080));
    return _mm_movemask_epi8(_mm_andnot_si128(isControl, inByte)) == 0xFFFF;
}

qsizetype narrowLatin(const char16_t *units, qsizetype count, char *out)
{
    qsizetype i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        if (!isLatinHalf(first) || !isLatinHalf(second))
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(first, second));
    }
    return i;
}
#else
qsizetype widenLatin(const char *, qsizetype, char16_t *) { return 0; }
qsizetype narrowLatin(const char16_t *, qsizetype, char *) { return 0; }
#endif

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
    qsizetype i = 0;
    while (i < count) {
        i += widenLatin(bytes + i, count - i, out + i);
        // Up to the end of the block that stopped the run, through the table.
        const qsizetype stop = std::min(count, i + 16);
        for (; i < stop; ++i)
            out[i] = kDecodeTable[quint8(bytes[i])];
    }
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
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        i += narrowLatin(in + i, count - i, out + i);
        if (i >= count)
            break;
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
