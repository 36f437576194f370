// Property lists of added styles laid down byte by byte: every property of both style classes
// with a value that is not its default, each value type and the identifier tables.
#include "PropertyListBytes.h"

#include <RVPropertyList.h>

#include <ByteBuilder.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A property entry is its name as a short string followed directly by the typed value bytes, which
// start with their type tag.
QByteArray entry(const char *name, const QByteArray &value) { return shortString(name) + value; }
// A set value is tag 0x0B, then each member name as a short string, then a zero byte that ends the
// list. An empty set is just the tag and that zero.
QByteArray set(std::initializer_list<const char *> names)
{
    QByteArray bytes("\x0B");
    for (const char *name : names)
        bytes += shortString(name);
    return bytes + '\0';
}
// Boolean values carry no payload; the tag alone gives the value.
const QByteArray kFalse("\x08");
const QByteArray kTrue("\x09");

} // namespace

// Each property is set away from its default, so every entry must appear in the fixed written
// order between the "TPF0" signature and the closing zero byte.
TEST(StyleListBytes, EveryTextStyleProperty)
{
    const QByteArray bytes = "TPF0" + entry("BaseStyleNo", ByteBuilder::hex("02 03"))
                             + entry("StyleName", "\x06" + shortString("Heading"))
                             + entry("Standard", kFalse)
                             + entry("Charset", ident("RUSSIAN_CHARSET"))
                             + entry("FontName", "\x06" + shortString("Courier New"))
                             + entry("Size", ByteBuilder::hex("03 2C 01"))
                             + entry("Style", set({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}))
                             + entry("VShift", ByteBuilder::hex("02 E2"))
                             + entry("Color", ByteBuilder::hex("04 56 34 12 00"))
                             + entry("BackColor", ident("clWhite"))
                             + entry("HoverBackColor", ByteBuilder::hex("03 81 00"))
                             + entry("HoverColor", ident("clHighlight"))
                             + entry("StyleEx", set({"rvfsOverline", "rvfsAllCaps"}))
                             + entry("Jump", kTrue)
                             + entry("JumpCursor", ident("crHandPoint"))
                             + entry("CharScale", ByteBuilder::hex("02 5A"))
                             + entry("CharSpacing", ByteBuilder::hex("03 38 FF"))
                             + entry("NextStyleNo", ByteBuilder::hex("02 05"))
                             + entry("BiDiMode", ident("rvbdRightToLeft"))
                             + entry("Unicode", kTrue)
                             + entry("Protection", set({"rvprStyleProtect", "rvprModifyProtect", "rvprDeleteProtect",
                                                        "rvprConcateProtect", "rvprRVFInsertProtect",
                                                        "rvprDoNotAutoSwitch", "rvprParaStartProtect",
                                                        "rvprSticking"}))
                             + entry("Options", set({"rvteoHTMLCode", "rvteoRTFCode"})) + '\0';
    // Integers use the narrowest tag that fits: 300 is 0x012C, so it needs Int16 "03 2C 01". -30
    // fits Int8 as E2, and -200 is FF38 stored little-endian as "38 FF".
    TFontInfo font;
    font.BaseStyleNo = 3;
    font.StyleName = u"Heading"_s;
    font.Standard = false;
    font.Charset = 204;
    font.FontName = u"Courier New"_s;
    font.Size = 300;
    font.Style = RVFontStyle::fsBold | RVFontStyle::fsItalic | RVFontStyle::fsUnderline | RVFontStyle::fsStrikeOut;
    font.VShift = -30;
    // 0x123456 exceeds Int16, so it is written as Int32 with the low byte first: "04 56 34 12 00".
    font.Color = 0x123456;
    font.BackColor = clWhite;
    // 0x81 is 129, one past the Int8 range, hence Int16 "03 81 00" rather than Int8.
    font.HoverBackColor = 0x81;
    font.HoverColor = clHighlight;
    font.StyleEx = RVFontStyleEx::rvfsOverline | RVFontStyleEx::rvfsAllCaps;
    font.Jump = true;
    // -21 is written as the identifier crHandPoint, and charset 204 above as RUSSIAN_CHARSET,
    // because both values have names in their tables.
    font.JumpCursor = -21;
    font.CharScale = 90;
    font.CharSpacing = -200;
    font.NextStyleNo = 5;
    font.BiDiMode = TRVBiDiMode::rvbdRightToLeft;
    font.Unicode = true;
    // 0xFF turns on all eight protection flags, and they are listed in that order inside the set.
    font.Protection = 0xFF;
    font.Options = RVTextOptions::rvteoHTMLCode | RVTextOptions::rvteoRTFCode;

    // Both directions are checked: parsing the bytes must give this exact struct, and writing the
    // struct must give the same bytes. Hex strings are compared so a failure shows where the bytes
    // differ.
    EXPECT_EQ(readBack<TFontInfo>(bytes), font);
    EXPECT_EQ(written(font).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
}

TEST(StyleListBytes, IdentifierTablesAndValuesWithoutName)
{
    // A character set, cursor or color without a name in its table is written as an integer.
    struct Case
    {
        const char *name;
        int charset;
        int cursor;
        TColor color;
        QByteArray charsetEntry, colorEntry, cursorEntry;
    };
    // The first case uses values that have names. The second uses values with no name, written as
    // integers of the smallest fitting width, with 0x80000020 little-endian as "20 00 00 80". The
    // last two pin the first and last names of the charset table.
    const Case cases[] = {
        {"named", 238, -22, clNone, entry("Charset", ident("EASTEUROPE_CHARSET")), entry("Color", ident("clNone")),
         entry("JumpCursor", ident("crSizeAll"))},
        {"unnamed", 3, 5, TColor(0x80000020), entry("Charset", ByteBuilder::hex("02 03")),
         entry("Color", ByteBuilder::hex("04 20 00 00 80")), entry("JumpCursor", ByteBuilder::hex("02 05"))},
        {"ANSI, crDefault, clDefault", 0, 0, TColor(0x20000000), entry("Charset", ident("ANSI_CHARSET")),
         entry("Color", ident("clDefault")), entry("JumpCursor", ident("crDefault"))},
        {"OEM, crHelp, cl3DDkShadow", 255, -20, TColor(0x80000015), entry("Charset", ident("OEM_CHARSET")),
         entry("Color", ident("cl3DDkShadow")), entry("JumpCursor", ident("crHelp"))},
    };
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        TFontInfo font;
        font.Charset = example.charset;
        font.JumpCursor = example.cursor;
        font.Color = example.color;
        // Entries must appear in written order: Charset comes before FontName, and Color and
        // JumpCursor come after it.
        const QByteArray bytes = "TPF0" + example.charsetEntry + entry("FontName", "\x06" + shortString("Arial"))
                                 + example.colorEntry + example.cursorEntry + '\0';
        EXPECT_EQ(written(font).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
        EXPECT_EQ(readBack<TFontInfo>(bytes), font);
    }
}

TEST(StyleListBytes, EveryParagraphStyleProperty)
{
    // The paragraph list has its own property order, with Border and Background sub-properties
    // written as dotted names.
    const QByteArray bytes = "TPF0" + entry("BaseStyleNo", ByteBuilder::hex("02 02"))
                             + entry("StyleName", "\x06" + shortString("Body"))
                             + entry("Standard", kFalse)
                             + entry("FirstIndent", ByteBuilder::hex("02 F6"))
                             + entry("LeftIndent", ByteBuilder::hex("03 E8 03"))
                             + entry("RightIndent", ByteBuilder::hex("04 70 11 01 00"))
                             + entry("SpaceBefore", ByteBuilder::hex("02 0C"))
                             + entry("SpaceAfter", ByteBuilder::hex("02 08"))
                             + entry("Alignment", ident("rvaCenter"))
                             + entry("Border.Width", ByteBuilder::hex("02 02"))
                             + entry("Border.InternalWidth", ByteBuilder::hex("02 03"))
                             + entry("Border.Color", ident("clGray"))
                             + entry("Border.Style", ident("rvbThickOutside"))
                             + entry("Border.VisibleBorders.Left", kFalse)
                             + entry("Border.VisibleBorders.Top", kFalse)
                             + entry("Border.VisibleBorders.Bottom", kFalse)
                             + entry("Border.BorderOffsets.Left", ByteBuilder::hex("02 01"))
                             + entry("Border.BorderOffsets.Right", ByteBuilder::hex("02 02"))
                             + entry("Border.BorderOffsets.Top", ByteBuilder::hex("02 03"))
                             + entry("Border.BorderOffsets.Bottom", ByteBuilder::hex("02 04"))
                             + entry("Background.Color", ident("clInfoBk"))
                             + entry("Background.BorderOffsets.Left", ByteBuilder::hex("02 05"))
                             + entry("Background.BorderOffsets.Right", ByteBuilder::hex("02 06"))
                             + entry("Background.BorderOffsets.Top", ByteBuilder::hex("02 07"))
                             + entry("Background.BorderOffsets.Bottom", ByteBuilder::hex("02 08"))
                             + entry("NextParaNo", ByteBuilder::hex("02 01"))
                             + entry("LineSpacing", ByteBuilder::hex("03 96 00"))
                             + entry("LineSpacingType", ident("rvlsSpaceBetween"))
                             + entry("Options", set({"rvpaoNoWrap", "rvpaoReadOnly", "rvpaoStyleProtect",
                                                     "rvpaoDoNotWantReturns"}))
                             + entry("BiDiMode", ident("rvbdLeftToRight")) + '\0';
    TParaInfo para;
    para.BaseStyleNo = 2;
    para.StyleName = u"Body"_s;
    para.Standard = false;
    para.FirstIndent = -10;
    para.LeftIndent = 1000;
    // 70000 is above the Int16 range, so it needs Int32: 0x00011170 becomes "70 11 01 00".
    para.RightIndent = 70000;
    para.SpaceBefore = 12;
    para.SpaceAfter = 8;
    para.Alignment = TRVAlignment::rvaCenter;
    // Only three of the visible-border flags appear in the bytes, each as false; the flag left
    // true produces no entry.
    para.Border = {2, 3, clGray, TRVBorderStyle::rvbThickOutside, {false, true, false, false}, {1, 2, 3, 4}};
    para.Background = {clInfoBk, {5, 6, 7, 8}};
    para.NextParaNo = 1;
    // 150 is above 127, so the line spacing takes Int16 "96 00".
    para.LineSpacing = 150;
    para.LineSpacingType = TRVLineSpacingType::rvlsSpaceBetween;
    para.Options = RVParaOptions::rvpaoNoWrap | RVParaOptions::rvpaoReadOnly | RVParaOptions::rvpaoStyleProtect
                   | RVParaOptions::rvpaoDoNotWantReturns;
    para.BiDiMode = TRVBiDiMode::rvbdLeftToRight;

    EXPECT_EQ(readBack<TParaInfo>(bytes), para);
    EXPECT_EQ(written(para).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
}

// A count of text styles is read as a 32-bit integer, followed by that many complete lists. A
// second count then gives the paragraph lists, which follow with nothing between them.
TEST(StyleListBytes, StylesRecordOfAddedStyles)
{
    // n text style lists, then m paragraph style lists; the lists follow their counts directly.
    const QByteArray textA = "TPF0" + entry("FontName", "\x06" + shortString("Arial")) + '\0';
    const QByteArray textB = "TPF0" + entry("FontName", "\x06" + shortString("Tahoma")) + '\0';
    // Written back, this paragraph list must still contain the empty Options set, which is why it
    // is in the expected bytes.
    const QByteArray para = "TPF0" + entry("Alignment", ident("rvaRight")) + entry("Options", set({})) + '\0';
    // The record holds 2 text lists, then 1 paragraph list, built into one payload in the order
    // the reader consumes it.
    const QByteArray payload = ByteBuilder().int32(2).raw(textA).raw(textB).int32(1).raw(para);
    const RVAddedStyles styles = readStylesRecord(payload);
    ASSERT_EQ(styles.textStyles.size(), 2u);
    EXPECT_EQ(styles.textStyles[0].FontName, u"Arial"_s);
    EXPECT_EQ(styles.textStyles[1].FontName, u"Tahoma"_s);
    ASSERT_EQ(styles.paraStyles.size(), 1u);
    EXPECT_EQ(styles.paraStyles[0].Alignment, TRVAlignment::rvaRight);
    // Re-writing a parsed style must reproduce the exact bytes it was read from.
    EXPECT_EQ(written(styles.textStyles[1]), textB);
    EXPECT_EQ(written(styles.paraStyles[0]), para);
}

// Each case pins where a value moves to a wider integer tag or a different string tag. BaseStyleNo
// -1 and an empty StyleName produce no entry, so each case adds exactly one entry.
TEST(StyleListBytes, IntegerWidthsAndStringTypes)
{
    struct Case
    {
        const char *name;
        qint32 baseStyleNo;
        QString styleName;
        QByteArray entries;
    };
    const QByteArray longName(300, 'n');
    // Int8 holds -128 to 127 and Int16 -32768 to 32767, so 128 and -129 need Int16, and 32768 and
    // -32769 need Int32. -129 is FF7F, stored as "7F FF".
    const Case cases[] = {
        {"127 as Int8", 127, QString(), entry("BaseStyleNo", ByteBuilder::hex("02 7F"))},
        {"128 as Int16", 128, QString(), entry("BaseStyleNo", ByteBuilder::hex("03 80 00"))},
        {"-128 as Int8", -128, QString(), entry("BaseStyleNo", ByteBuilder::hex("02 80"))},
        {"-129 as Int16", -129, QString(), entry("BaseStyleNo", ByteBuilder::hex("03 7F FF"))},
        {"32768 as Int32", 32768, QString(), entry("BaseStyleNo", ByteBuilder::hex("04 00 80 00 00"))},
        {"-32769 as Int32", -32769, QString(), entry("BaseStyleNo", ByteBuilder::hex("04 FF 7F FF FF"))},
        {"255 ASCII characters as String", -1, QString(255, u'n'),
         entry("StyleName", "\x06" + QByteArray(1, char(255)) + QByteArray(255, 'n'))},
        {"256 ASCII characters as LString", -1, QString(256, u'n'),
         entry("StyleName", "\x0C" + ByteBuilder().int32(256).data() + QByteArray(256, 'n'))},
        {"Cyrillic as WString", -1, u"\u0416\u0417"_s,
         entry("StyleName", "\x12" + ByteBuilder().int32(2).data() + ByteBuilder::hex("16 04 17 04"))},
        {"accented Latin as UTF8String", -1, u"Caf\u00e9"_s,
         entry("StyleName", "\x14" + ByteBuilder().int32(5).data() + "Caf\xc3\xa9")},
        {"half two-byte as UTF8String", -1, u"\u0416a"_s,
         entry("StyleName", "\x14" + ByteBuilder().int32(3).data() + "\xd0\x96" "a")},
        {"a leading U+FEFF as UTF8String, kept as read", -1, u"\ufeffab"_s,
         entry("StyleName", "\x14" + ByteBuilder().int32(5).data() + "\xef\xbb\xbf" "ab")},
    };
    // The string cases show the tag choices. Up to 255 ASCII characters use String, with a
    // one-byte length. Longer ASCII uses LString, with a 32-bit length. Text beyond Latin-1 uses
    // WString, counted in UTF-16 units and stored little-endian. Accented Latin uses UTF8String,
    // counted in bytes: "Café" is 5 bytes and "Жa" is 3. A leading U+FEFF is kept as its three
    // bytes in both directions.
    for (const Case &example : cases) {
        SCOPED_TRACE(example.name);
        TFontInfo font;
        font.BaseStyleNo = example.baseStyleNo;
        font.StyleName = example.styleName;
        const QByteArray bytes = "TPF0" + example.entries + entry("FontName", "\x06" + shortString("Arial")) + '\0';
        EXPECT_EQ(written(font).toHex(' ').toStdString(), bytes.toHex(' ').toStdString());
        EXPECT_EQ(readBack<TFontInfo>(bytes), font);
    }
}

// Every name in the colour, charset and cursor tables must map to its value when read. Most must
// also be written back as that same identifier.
TEST(StyleListBytes, EveryNameOfTheIdentifierTables)
{
    struct Named
    {
        qint64 value;
        const char *name;
    };
    const Named colors[] = {
        {0x000000, "clBlack"},
        {0x000080, "clMaroon"},
        {0x008000, "clGreen"},
        {0x008080, "clOlive"},
        {0x800000, "clNavy"},
        {0x800080, "clPurple"},
        {0x808000, "clTeal"},
        {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed"},
        {0x00FF00, "clLime"},
        {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},
        {0xFF00FF, "clFuchsia"},
        {0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite"},
        {0xC0DCC0, "clMoneyGreen"},
        {0xF0CAA6, "clSkyBlue"},
        {0xF0FBFF, "clCream"},
        {0xA4A0A0, "clMedGray"},
        {0x8000000A, "clActiveBorder"},
        {0x80000002, "clActiveCaption"},
        {0x8000000C, "clAppWorkSpace"},
        {0x80000001, "clBackground"},
        {0x8000000F, "clBtnFace"},
        {0x80000014, "clBtnHighlight"},
        {0x80000010, "clBtnShadow"},
        {0x80000012, "clBtnText"},
        {0x80000009, "clCaptionText"},
        {0x20000000, "clDefault"},
        {0x8000001B, "clGradientActiveCaption"},
        {0x8000001C, "clGradientInactiveCaption"},
        {0x80000011, "clGrayText"},
        {0x8000000D, "clHighlight"},
        {0x8000000E, "clHighlightText"},
        {0x8000001A, "clHotLight"},
        {0x8000000B, "clInactiveBorder"},
        {0x80000003, "clInactiveCaption"},
        {0x80000013, "clInactiveCaptionText"},
        {0x80000018, "clInfoBk"},
        {0x80000017, "clInfoText"},
        {0x80000004, "clMenu"},
        {0x8000001E, "clMenuBar"},
        {0x8000001D, "clMenuHighlight"},
        {0x80000007, "clMenuText"},
        {0x1FFFFFFF, "clNone"},
        {0x80000000, "clScrollBar"},
        {0x80000015, "cl3DDkShadow"},
        {0x80000016, "cl3DLight"},
        {0x80000005, "clWindow"},
        {0x80000006, "clWindowFrame"},
        {0x80000008, "clWindowText"},
    };
    const Named charsets[] = {
        {0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"}, {77, "MAC_CHARSET"},
        {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"}, {134, "GB2312_CHARSET"},
        {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"}, {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"},
        {178, "ARABIC_CHARSET"}, {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},
        {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
    };
    const Named cursors[] = {
        {0, "crDefault"}, {-2, "crArrow"}, {-3, "crCross"}, {-4, "crIBeam"}, {-6, "crSizeNESW"},
        {-7, "crSizeNS"}, {-8, "crSizeNWSE"}, {-9, "crSizeWE"}, {-10, "crUpArrow"}, {-11, "crHourGlass"},
        {-12, "crDrag"}, {-13, "crNoDrop"}, {-14, "crHSplit"}, {-15, "crVSplit"}, {-16, "crMultiDrag"},
        {-17, "crSQLWait"}, {-18, "crNo"}, {-19, "crAppStart"}, {-20, "crHelp"}, {-21, "crHandPoint"},
        {-22, "crSizeAll"},
    };
    const QByteArray arial = entry("FontName", "\x06" + shortString("Arial"));
    // Color comes after FontName in the written order, so the Arial entry comes first here.
    for (const Named &color : colors) {
        SCOPED_TRACE(color.name);
        const QByteArray bytes = "TPF0" + arial + entry("Color", ident(color.name)) + '\0';
        TFontInfo font;
        font.Color = TColor(quint32(color.value));
        EXPECT_EQ(readBack<TFontInfo>(bytes).Color, font.Color);
        // clWindowText is checked only on reading; its written bytes are not compared.
        if (font.Color != clWindowText) {
            EXPECT_EQ(written(font), bytes);
        }
    }
    // Charset comes before FontName in the written order, unlike Color and JumpCursor.
    for (const Named &charset : charsets) {
        SCOPED_TRACE(charset.name);
        const QByteArray bytes = "TPF0" + entry("Charset", ident(charset.name)) + arial + '\0';
        TFontInfo font;
        font.Charset = int(charset.value);
        EXPECT_EQ(readBack<TFontInfo>(bytes).Charset, font.Charset);
        // Charset 1, DEFAULT_CHARSET, is checked only on reading.
        if (charset.value != 1) {
            EXPECT_EQ(written(font), bytes);
        }
    }
    // Every cursor name, crDefault included, must be written back as its identifier.
    for (const Named &cursor : cursors) {
        SCOPED_TRACE(cursor.name);
        const QByteArray bytes = "TPF0" + arial + entry("JumpCursor", ident(cursor.name)) + '\0';
        TFontInfo font;
        font.JumpCursor = int(cursor.value);
        EXPECT_EQ(readBack<TFontInfo>(bytes).JumpCursor, font.JumpCursor);
        EXPECT_EQ(written(font), bytes);
    }
}

// The enumeration index passed to each type must match the position of its name in the arrays
// below. Each paragraph list also carries the empty Options set, which a written paragraph always
// includes.
TEST(StyleListBytes, EveryEnumerationIdentifier)
{
    // Paragraph enumerations by name; the first of each is the default and is only read.
    const QByteArray options = entry("Options", set({}));
    const char *alignments[] = {"rvaLeft", "rvaRight", "rvaCenter", "rvaJustify"};
    const char *borderStyles[] = {"rvbNone", "rvbSingle", "rvbDouble", "rvbTriple", "rvbThickInside",
                                  "rvbThickOutside"};
    const char *spacingTypes[] = {"rvlsPercent", "rvlsSpaceBetween"};
    const char *bidiModes[] = {"rvbdUnspecified", "rvbdLeftToRight", "rvbdRightToLeft"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(alignments[index]);
        const QByteArray bytes = "TPF0" + entry("Alignment", ident(alignments[index])) + options + '\0';
        TParaInfo para;
        para.Alignment = TRVAlignment(index);
        EXPECT_EQ(readBack<TParaInfo>(bytes), para);
        // Index 0 is each enumeration's default, so it is only read; writing the default would not
        // produce this entry.
        if (index > 0) {
            EXPECT_EQ(written(para), bytes);
        }
    }
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(borderStyles[index]);
        const QByteArray bytes = "TPF0" + entry("Border.Style", ident(borderStyles[index])) + options + '\0';
        TParaInfo para;
        para.Border.Style = TRVBorderStyle(index);
        EXPECT_EQ(readBack<TParaInfo>(bytes), para);
        if (index > 0) {
            EXPECT_EQ(written(para), bytes);
        }
    }
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(spacingTypes[index]);
        const QByteArray bytes = "TPF0" + entry("LineSpacingType", ident(spacingTypes[index])) + options + '\0';
        TParaInfo para;
        para.LineSpacingType = TRVLineSpacingType(index);
        EXPECT_EQ(readBack<TParaInfo>(bytes), para);
        if (index > 0) {
            EXPECT_EQ(written(para), bytes);
        }
    }
    // BiDiMode exists in both style classes. For paragraphs it is written after Options, and for
    // fonts after FontName, so both lists are built and checked.
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(bidiModes[index]);
        const QByteArray paraBytes = "TPF0" + options + entry("BiDiMode", ident(bidiModes[index])) + '\0';
        TParaInfo para;
        para.BiDiMode = TRVBiDiMode(index);
        EXPECT_EQ(readBack<TParaInfo>(paraBytes), para);
        const QByteArray fontBytes =
            "TPF0" + entry("FontName", "\x06" + shortString("Arial")) + entry("BiDiMode", ident(bidiModes[index])) + '\0';
        TFontInfo font;
        font.BiDiMode = TRVBiDiMode(index);
        EXPECT_EQ(readBack<TFontInfo>(fontBytes), font);
        if (index > 0) {
            EXPECT_EQ(written(para), paraBytes);
            EXPECT_EQ(written(font), fontBytes);
        }
    }
}
