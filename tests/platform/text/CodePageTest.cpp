#include <CodePage.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray all;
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
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(CodePage::decodeByte(c.byte).unicode(), c.character);
        EXPECT_EQ(CodePage::encodeChar(QChar(c.character)), c.byte);
    }
}

TEST(CodePage, RefusesCharactersOutsideThePage)
{
    EXPECT_FALSE(CodePage::canEncodeAnsi(u"caf\u00e9 \u0416"_s));
    EXPECT_FALSE(CodePage::encodeChar(QChar(char16_t(0x0080))).has_value());
    EXPECT_TRUE(CodePage::canEncodeAnsi(u"caf\u00e9 \u20ac"_s));
}
