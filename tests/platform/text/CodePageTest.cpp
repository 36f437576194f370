/*
 * Checks CodePage's single-byte mapping, decoding bytes to characters and encoding them back, both
 * byte by byte and for whole texts. It checks that all 256 bytes survive a round trip and that
 * chosen bytes map both ways to fixed characters. It also checks that characters off the page are
 * refused, and that long texts agree with the per-byte mapping wherever an unusual byte or
 * character sits.
 */
#include <CodePage.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray all;
    // Every byte value appears once, so a decoded size of 256 shows each byte became exactly one
    // character.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::decodeAnsi(all);
    ASSERT_EQ(text.size(), 256);
    const std::optional<QByteArray> back = CodePage::encodeAnsi(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(CodePage, MapsTheHighControlRange)
{
    struct Case { quint8 byte; char16_t character; };
    const Case cases[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
        {0x9D, 0x009D}, {0x93, 0x201C}, {0x9F, 0x0178}, {0xE9, 0x00E9}, {0x41, 0x0041},
    };
    // Each case is checked both ways: 0x81 keeps its own value, while 0x80 decodes to U+20AC and
    // U+20AC encodes back to 0x80.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(CodePage::decodeByte(c.byte).unicode(), c.character);
        EXPECT_EQ(CodePage::encodeChar(QChar(c.character)), c.byte);
    }
}

TEST(CodePage, RefusesCharactersOutsideThePage)
{
    EXPECT_FALSE(CodePage::canEncodeAnsi(u"caf\u00e9 \u0416"_s));
    // U+0080 has no byte, because 0x80 already stands for U+20AC.
    EXPECT_FALSE(CodePage::encodeChar(QChar(char16_t(0x0080))).has_value());
    EXPECT_TRUE(CodePage::canEncodeAnsi(u"caf\u00e9 \u20ac"_s));
}

// Long texts go through the block-wise path for runs shared with Latin-1 and through the
// table elsewhere: a character of the high control range, or one outside the page, at any
// place of a block must be seen.
TEST(CodePage, LongTextsAgreeWithTheCharacterByCharacterMapping)
{
    // Lengths 15, 16 and 17 sit around 16, and every place is tried, so an odd byte at a run's
    // start, middle or end is met.
    for (int length : {15, 16, 17, 40, 100}) {
        for (int place = 0; place < length; ++place) {
            for (const quint8 odd : {quint8(0x80), quint8(0x9F), quint8(0xE9), quint8(0x00)}) {
                QByteArray bytes(length, 'a');
                bytes[place] = char(odd);
                const QString text = CodePage::decodeAnsi(bytes);
                ASSERT_EQ(text.size(), length);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(text[i], CodePage::decodeByte(quint8(bytes[i]))) << length << ' ' << place << ' ' << i;
                ASSERT_EQ(CodePage::encodeAnsi(text), bytes) << length << ' ' << place;
            }
            QString outside(length, u'a');
            outside[place] = QChar(0x0416);
            EXPECT_FALSE(CodePage::canEncodeAnsi(outside)) << length << ' ' << place;
            // U+0085 must be refused even though U+0081 and U+008D encode to themselves.
            outside[place] = QChar(0x0085);
            EXPECT_FALSE(CodePage::canEncodeAnsi(outside)) << length << ' ' << place;
            outside[place] = QChar(0x0100);
            EXPECT_FALSE(CodePage::canEncodeAnsi(outside)) << length << ' ' << place;
        }
    }
}
