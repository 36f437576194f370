/*
 * Checks the property-list form that ReadItemProperties and the written and readBack helpers use
 * for TFontInfo and TParaInfo, and the styles record that writeStylesRecord and loadStylesRecord
 * build from a style table. Each list is expected as the signature TPF0, then a name and a tagged
 * value for each property written, then a zero end byte. A styles record holds a count and lists
 * of text styles, then a count and lists of paragraph styles, for the styles past the built-in
 * table. The tests pin written bytes exactly, read them back to equal values, and check that
 * faulty input raises EReadError and leaves a table as it was.
 */
#include "PropertyListBytes.h"

#include <BuiltInStyles.h>
#include <RVPropertyList.h>

#include <ByteBuilder.h>
#include <Exceptions.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Property names are stored as short strings, the same form as short string values; this alias
// only makes entry names read as such.
QByteArray name(const char *text) { return shortString(text); }

// The FontName entry that every written TFontInfo carries in these tests, a default font included:
// the name, the string tag 0x06 and the value Arial.
const QByteArray kArial = name("FontName") + "\x06" + shortString("Arial");

} // namespace

TEST(RVPropertyList, ColorIsWrittenAsIdentifierOrNarrowestInteger)
{
    struct Case
    {
        const char *name;
        TColor color;
        QByteArray entry;
    };
    // The default clWindowText writes no entry at all, and a named colour becomes an identifier.
    // Any other value takes the narrowest integer form, little-endian after its tag byte, so
    // 0x1235 is written 03 35 12 and 0x50 is written 02 50.
    const Case cases[] = {
        {"clWindowText left out", clWindowText, QByteArray()},
        {"0x123456 as Int32", 0x123456, name("Color") + ByteBuilder::hex("04 56 34 12 00")},
        {"clRed as identifier", clRed, name("Color") + ident("clRed")},
        {"system color as identifier", clHighlightText, name("Color") + ident("clHighlightText")},
        {"small value as Int8", 0x50, name("Color") + ByteBuilder::hex("02 50")},
        {"two-byte value as Int16", 0x1235, name("Color") + ByteBuilder::hex("03 35 12")},
    };
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        TFontInfo font;
        font.Color = example.color;
        // The expected list is the signature, the FontName entry, the Color entry if there is one,
        // and the end byte.
        const QByteArray bytes = "TPF0" + kArial + example.entry + QByteArray(1, '\0');
        // Comparing hex dumps makes a mismatch show which byte differs.
        EXPECT_EQ(written(font).toHex(' '), bytes.toHex(' '));
        // Reading the same bytes must give back an equal font, so each form is checked in both
        // directions.
        EXPECT_EQ(readBack<TFontInfo>(bytes), font);
    }
}

TEST(RVPropertyList, TextStyleEntriesInTheirOrder)
{
    TFontInfo font;
    font.StyleName = u"Red"_s;
    font.Standard = false;
    font.Color = clRed;
    font.Style = RVFontStyle::fsBold | RVFontStyle::fsUnderline;
    font.Size = 300;
    font.Unicode = true;
    // Entries come in a fixed order whatever order they were assigned in: StyleName, Standard,
    // FontName, Size, Style, Color, Unicode. Size 300 is 0x012C and so an Int16 (03 2C 01). The
    // Style set lists its element names and closes with an empty name before the list's own end
    // byte. False and true have tag bytes of their own and carry no value.
    const QByteArray bytes = "TPF0" + name("StyleName") + "\x06" + shortString("Red") + name("Standard") + "\x08"
                             + kArial + name("Size") + ByteBuilder::hex("03 2C 01") + name("Style") + "\x0B"
                             + shortString("fsBold") + shortString("fsUnderline") + QByteArray(1, '\0')
                             + name("Color") + ident("clRed") + name("Unicode") + "\x09" + QByteArray(1, '\0');
    EXPECT_EQ(written(font).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(readBack<TFontInfo>(bytes), font);
}

TEST(RVPropertyList, ParagraphOptionsAreAlwaysWritten)
{
    const TParaInfo plain;
    // Even a default paragraph writes Options: the set tag, the empty name that closes the set,
    // and the list's end byte.
    EXPECT_EQ(written(plain), "TPF0" + name("Options") + ByteBuilder::hex("0B 00 00"));

    TParaInfo para;
    para.LeftIndent = 30;
    para.Border.Style = TRVBorderStyle::rvbSingle;
    para.Border.VisibleBorders.Top = false;
    para.Options = RVParaOptions::rvpaoReadOnly;
    // Nested fields are written under dotted names such as Border.Style, and only the changed
    // ones; LeftIndent 30 fits one byte (02 1E). The two zero bytes at the end close the Options
    // set and then the list.
    const QByteArray bytes = "TPF0" + name("LeftIndent") + ByteBuilder::hex("02 1E") + name("Border.Style")
                             + ident("rvbSingle") + name("Border.VisibleBorders.Top") + "\x08" + name("Options")
                             + "\x0B" + shortString("rvpaoReadOnly") + QByteArray(1, '\0') + QByteArray(1, '\0');
    EXPECT_EQ(written(para).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(readBack<TParaInfo>(bytes), para);
}

TEST(RVPropertyList, EveryPropertyRoundTrips)
{
    TFontInfo font;
    font.BaseStyleNo = 3;
    font.StyleName = u"\u0416\u0417"_s; // two-byte UTF-8 characters: WString
    font.Charset = 204;
    font.FontName = u"Caf\u00e9 Sans"_s;  // UTF8String
    font.VShift = -30;
    font.BackColor = clWhite;
    font.HoverBackColor = 0x102030;
    font.HoverColor = clBlue;
    font.StyleEx = RVFontStyleEx::rvfsAllCaps;
    font.Jump = true;
    font.JumpCursor = -21;
    font.CharScale = 90;
    font.CharSpacing = 2;
    font.NextStyleNo = 5;
    font.BiDiMode = TRVBiDiMode::rvbdRightToLeft;
    font.Protection = RVProtection::rvprSticking | RVProtection::rvprStyleProtect;
    font.Options = RVTextOptions::rvteoRTFCode;
    // Only a round trip is checked here; the bytes of these properties are not pinned.
    EXPECT_EQ(readBack<TFontInfo>(written(font)), font);

    TParaInfo para;
    para.BaseStyleNo = 2;
    para.StyleName = QString(300, u'p'); // LString
    para.FirstIndent = -10;
    para.RightIndent = 5;
    para.SpaceBefore = 12;
    para.SpaceAfter = 8;
    para.Alignment = TRVAlignment::rvaJustify;
    para.Border = {2, 3, clGray, TRVBorderStyle::rvbDouble, {false, true, false, true}, {1, 2, 3, 4}};
    para.Background = {clInfoBk, {5, 6, 7, 8}};
    para.NextParaNo = 1;
    para.LineSpacing = 150;
    para.LineSpacingType = TRVLineSpacingType::rvlsSpaceBetween;
    para.Options = RVParaOptions::rvpaoNoWrap | RVParaOptions::rvpaoDoNotWantReturns;
    para.BiDiMode = TRVBiDiMode::rvbdLeftToRight;
    EXPECT_EQ(readBack<TParaInfo>(written(para)), para);
}

TEST(RVPropertyList, ReaderAcceptsOtherOrdersAndValueTypes)
{
    // Only reading is checked. The name unicode differs in case from Unicode, the boolean comes as
    // an identifier, Size comes as a four-byte integer, and JumpCursor and Charset come as
    // identifiers. SingleSymbols is accepted and turns into two Protection flags.
    const QByteArray bytes = "TPF0" + name("unicode") + ident("True") + name("Size") + ByteBuilder::hex("04 0C 00 00 00")
                             + name("JumpCursor") + ident("crSize") + name("Charset") + ident("RUSSIAN_CHARSET")
                             + name("SingleSymbols") + "\x09" + QByteArray(1, '\0');
    const TFontInfo font = readBack<TFontInfo>(bytes);
    EXPECT_TRUE(font.Unicode);
    EXPECT_EQ(font.Size, 12);
    // The cursor identifier crSize reads as -22.
    EXPECT_EQ(font.JumpCursor, -22);
    // RUSSIAN_CHARSET reads as 204.
    EXPECT_EQ(font.Charset, 204);
    EXPECT_EQ(font.Protection, RVProtection::rvprStyleProtect | RVProtection::rvprDoNotAutoSwitch);
    // A list with no FontName entry leaves the default font name.
    EXPECT_EQ(font.FontName, u"Arial"_s);
}

TEST(RVPropertyList, FaultsRaiseReadErrors)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString message;
    };
    // An empty expected message means only the exception type is checked.
    const QString anyMessage;
    // Each case breaks one thing: the signature, a property the font does not take, a value of the
    // wrong type, a name outside its enumeration or set, an unknown tag, a missing end byte, or a
    // long string whose length runs past the data or is negative.
    const Case cases[] = {
        {"no signature", "TPF1" + QByteArray(1, '\0'), u"Invalid stream format"_s},
        {"too short for the signature", "TP", u"Invalid stream format"_s},
        {"unknown property", "TPF0" + name("Border.Width") + ByteBuilder::hex("02 01 00"), anyMessage},
        {"string for an integer", "TPF0" + name("Size") + "\x06" + shortString("x") + QByteArray(1, '\0'), anyMessage},
        {"unknown identifier", "TPF0" + name("Color") + ident("clPink") + QByteArray(1, '\0'), anyMessage},
        {"unknown set element", "TPF0" + name("Style") + "\x0B" + shortString("fsBlink") + QByteArray(2, '\0'), anyMessage},
        {"unknown value type", "TPF0" + name("Size") + ByteBuilder::hex("05 00 00"), anyMessage},
        {"no end byte", "TPF0" + name("Size") + ByteBuilder::hex("02 0C"), u"Stream read error"_s},
        {"long string past the end", "TPF0" + name("FontName") + ByteBuilder::hex("0C FF FF 00 00 41"),
         u"Stream read error"_s},
        {"negative long string", "TPF0" + name("FontName") + ByteBuilder::hex("14 FF FF FF FF"), u"Stream read error"_s},
    };
    for (const Case &fault : cases) {
        SCOPED_TRACE(fault.name);
        QBuffer buffer;
        buffer.setData(fault.bytes);
        // A read-only QBuffer over the case bytes, opened before ReadItemProperties reads from it.
        buffer.open(QIODevice::ReadOnly);
        TFontInfo font;
        try {
            ReadItemProperties(font, buffer);
            // Reached only when the reader returns instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const EReadError &error) {
            if (!fault.message.isEmpty()) {
                EXPECT_EQ(error.Message(), fault.message);
            }
        }
    }
}

TEST(RVPropertyList, EmptyStylesRecordIsTwoZeroCounts)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    // With no styles past the built-in ones, the record is just two zero Int32 counts, one for
    // text styles and one for paragraph styles: eight bytes in all.
    EXPECT_EQ(writeStylesRecord(styles), QByteArray(8, '\0'));
}

TEST(RVPropertyList, StylesRecordRoundTripsAndReplacesAddedStyles)
{
    TRVStyle styles = makeBuiltInStyleTable();
    // A copy of the first built-in text style with another colour, so that it differs from the
    // built-in one.
    TFontInfo red = styles.TextStyles()[0];
    red.Color = clRed;
    FindOrAddTextStyle(styles, 0, red);
    TParaInfo indented = styles.ParaStyles()[0];
    indented.LeftIndent = 10;
    findOrAppendParaStyle(styles, indented);
    const QByteArray record = writeStylesRecord(styles);

    TRVStyle other = makeBuiltInStyleTable();
    TFontInfo stale;
    stale.StyleName = u"stale"_s;
    // Two extra entries are put in the table being loaded; the sizes below show that the load
    // drops them rather than appending after them.
    other.TextStyles().push_back(stale);
    other.TextStyles().push_back(stale);
    loadStylesRecord(other, record);
    EXPECT_EQ(other.TextStyles().size(), 18u);
    EXPECT_EQ(other.ParaStyles().size(), 18u);
    EXPECT_EQ(other, styles);
    // Writing the loaded table again gives the very same record bytes.
    EXPECT_EQ(writeStylesRecord(other), record);
}

TEST(RVPropertyList, BrokenStylesRecordLeavesTheTableAlone)
{
    TRVStyle styles = makeBuiltInStyleTable();
    styles.TextStyles().push_back(TFontInfo());
    const TRVStyle before = styles;
    // Records broken in four ways: one text style whose list stops after the signature, a count
    // far beyond the data, a paragraph list with a bad signature, and two bytes, too few for the
    // first count.
    const QByteArray records[] = {
        ByteBuilder().int32(1).raw("TPF0").data(),
        ByteBuilder().int32(0x7FFFFFFF).data(),
        ByteBuilder().int32(0).int32(1).raw("TPFX").byte(0).data(),
        QByteArray("\x01\x00", 2),
    };
    for (const QByteArray &record : records) {
        EXPECT_THROW(loadStylesRecord(styles, record), EReadError);
        // After each failure the table, with its extra text style, is unchanged, so a failed load
        // takes no effect at all.
        EXPECT_EQ(styles, before);
    }
}

namespace {

// A styles record of one text style or one paragraph style made of the given list entries.
QByteArray oneTextStyleRecord(const QByteArray &entries)
{
    // Layout: a text count of one, the list with its end byte, then a paragraph count of zero.
    return ByteBuilder().int32(1).raw("TPF0").data() + entries + QByteArray(1, '\0') + ByteBuilder().int32(0).data();
}

QByteArray oneParaStyleRecord(const QByteArray &entries)
{
    // Layout: a text count of zero, a paragraph count of one, then the list with its end byte.
    return ByteBuilder().int32(0).int32(1).raw("TPF0").data() + entries + QByteArray(1, '\0');
}

QByteArray wideString(const QString &text)
{
    ByteBuilder out;
    // Tag 18, the count of UTF-16 code units, then each unit low byte first. This lets the cases
    // below write lone surrogates and U+0000.
    out.byte(18).int32(qint32(text.size()));
    for (const QChar character : text)
        out.byte(quint8(character.unicode() & 0xFF)).byte(quint8(character.unicode() >> 8));
    return out.data();
}

QByteArray utf8String(const QByteArray &bytes)
{
    // Tag 20, the byte count, then the bytes as given, so any bytes, even a zero byte, can be put
    // in a name.
    return ByteBuilder().byte(20).int32(qint32(bytes.size())).data() + bytes;
}

} // namespace

// Whatever the reader accepts reads the same again after it is written back: names keep no
// character a name cannot hold, and an empty font name is the default one.
TEST(RVPropertyList, AcceptedStyleRecordsSurviveAWriteBack)
{
    struct Case
    {
        const char *name;
        QByteArray record;
        QString styleName;
        QString fontName;
    };
    // The reader drops U+0000 and lone surrogates from names and keeps a surrogate pair. A font
    // name that is given empty or emptied this way reads as Arial. The paragraph case names its
    // style twice and the later entry wins: p, U+0000 and a lone low surrogate give p.
    const Case cases[] = {
        {"explicit empty font name", oneTextStyleRecord(name("FontName") + "\x06" + shortString("")), QString(),
         u"Arial"_s},
        {"font name of U+0000 only", oneTextStyleRecord(name("FontName") + wideString(QString(1, QChar(0)))),
         QString(), u"Arial"_s},
        {"style name with U+0000", oneTextStyleRecord(name("StyleName") + utf8String(QByteArray("\xC3\xA9\0x", 4))),
         u"\u00E9x"_s, u"Arial"_s},
        {"style name with a lone high surrogate",
         oneTextStyleRecord(name("StyleName") + wideString(u"ab"_s + QChar(0xD800))), u"ab"_s, u"Arial"_s},
        {"style name with a lone low surrogate first",
         oneTextStyleRecord(name("StyleName") + wideString(QChar(0xDC00) + u"cd"_s)), u"cd"_s, u"Arial"_s},
        {"surrogate pair kept", oneTextStyleRecord(name("StyleName") + wideString(u"a\U0001F600"_s)),
         u"a\U0001F600"_s, u"Arial"_s},
        {"paragraph style name with U+0000",
         oneParaStyleRecord(name("StyleName") + "\x06" + shortString("") + name("StyleName")
                            + wideString(u"p"_s + QChar(0) + QChar(0xDFFF))),
         u"p"_s, QString()},
    };
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        TRVStyle styles = makeBuiltInStyleTable();
        loadStylesRecord(styles, example.record);
        // An empty expected font name marks the paragraph-style case.
        if (example.fontName.isEmpty()) {
            EXPECT_EQ(styles.ParaStyles().back().StyleName, example.styleName);
        } else {
            EXPECT_EQ(styles.TextStyles().back().StyleName, example.styleName);
            EXPECT_EQ(styles.TextStyles().back().FontName, example.fontName);
        }
        const QByteArray written = writeStylesRecord(styles);
        TRVStyle again = makeBuiltInStyleTable();
        loadStylesRecord(again, written);
        // Writing the loaded table and loading it into a fresh table must give an equal table, and
        // writing that again must give the same bytes.
        EXPECT_EQ(again, styles);
        EXPECT_EQ(writeStylesRecord(again), written);
    }
}
