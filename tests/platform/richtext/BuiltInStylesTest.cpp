/*
 * Checks the fixed style table that makeBuiltInStyleTable builds: seventeen text styles, seventeen
 * paragraph styles and five list styles, in a set order and with only a few fields changed from
 * the defaults. RestoreBuiltInStyles is checked to cut a grown table back to exactly that content.
 * FindOrAddTextStyle and findOrAppendTextStyle are checked to append a wanted text style only when
 * no entry matches it and otherwise to return the index that already holds it.
 */
#include <BuiltInStyles.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(BuiltInStyles, NamesAndOrderAreFixed)
{
    const TRVStyle styles = makeBuiltInStyleTable();
    const QStringList textNames = {u"Main Text"_s, u"Main Text Bold"_s, u"Monowidth Font"_s,
                                   u"Main Text Hightlight"_s, u"Monowidth Bold"_s, u"Print Title"_s, u"Underline"_s,
                                   u"Reserved 1"_s, u"Reserved 2"_s, u"Reserved 3"_s, u"Reserved 4"_s,
                                   u"Reserved 5"_s, u"Reserved 6"_s, u"Reserved 7"_s, u"Reserved 8"_s,
                                   u"Reserved 9"_s, u"Reserved 10"_s};
    const QStringList paraNames = {u"Normal Text"_s, u"Item Number"_s, u"NoBreak"_s, u"ProtectedData"_s,
                                   u"Case Study Header"_s, u"Case Study Header With Subitem"_s,
                                   u"Case Study SubHeader"_s, u"Explanation"_s, u"InteractiveButton"_s,
                                   u"No Return"_s, u"ExplanationPara"_s, u"Print Title"_s, u"Reserved 1"_s,
                                   u"Reserved 2"_s, u"Reserved 3"_s, u"Reserved 4"_s, u"Reserved 5"_s};
    const QStringList listNames = {u"Numbering"_s, u"Bullets"_s, u"CaseStudySubHeader"_s, u"Choices"_s,
                                   u"Instructions"_s};
    // The sizes are asserted, not just expected, so the indexed loops below can never read past
    // the end of a table.
    ASSERT_EQ(styles.TextStyles().size(), 17u);
    ASSERT_EQ(styles.ParaStyles().size(), 17u);
    ASSERT_EQ(styles.ListStyles().size(), 5u);
    for (int index = 0; index < 17; ++index) {
        EXPECT_EQ(styles.TextStyles()[index].StyleName, textNames[index]);
        // The bool index < 4 makes the first four text styles Unicode and every later one,
        // including the reserved ones, single-byte.
        EXPECT_EQ(styles.TextStyles()[index].Unicode, index < 4) << index;
        EXPECT_EQ(styles.ParaStyles()[index].StyleName, paraNames[index]);
    }
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(styles.ListStyles()[index].StyleName, listNames[index]);
    // Text styles 0 to 6 carry the only changes; no other test entry compares a whole style.
    EXPECT_EQ(styles.SpacesInTab(), 4);
}

TEST(BuiltInStyles, DifferencesFromTheDefaults)
{
    using namespace RVParaOptions;
    const TRVStyle styles = makeBuiltInStyleTable();
    const auto &text = styles.TextStyles();
    EXPECT_EQ(text[1].Style, RVFontStyle::fsBold);
    EXPECT_EQ(text[2].FontName, u"Courier New"_s);
    EXPECT_EQ(text[3].Color, clHighlightText);
    EXPECT_EQ(text[4].FontName, u"Courier New"_s);
    EXPECT_EQ(text[4].Style, RVFontStyle::fsBold);
    EXPECT_EQ(text[5].Size, 12);
    EXPECT_EQ(text[6].Style, RVFontStyle::fsUnderline);
    // A default-built TFontInfo with only its name set must equal the last reserved style, so that
    // entry holds nothing beyond its name.
    TFontInfo reserved;
    reserved.StyleName = u"Reserved 10"_s;
    EXPECT_EQ(text[16], reserved);
    const auto &paras = styles.ParaStyles();
    EXPECT_EQ(paras[1].Options, rvpaoNoWrap);
    EXPECT_EQ(paras[2].Options, rvpaoNoWrap | rvpaoReadOnly | rvpaoStyleProtect);
    EXPECT_EQ(paras[3].Options, rvpaoReadOnly | rvpaoStyleProtect);
    EXPECT_EQ(paras[5].SpaceBefore, 12);
    EXPECT_EQ(paras[5].SpaceAfter, 2);
    EXPECT_EQ(paras[8].Alignment, TRVAlignment::rvaCenter);
    EXPECT_EQ(paras[8].Options, rvpaoReadOnly);
    EXPECT_EQ(paras[9].Options, rvpaoDoNotWantReturns);
    EXPECT_EQ(paras[10].LeftIndent, 30);
    EXPECT_EQ(paras[11].Alignment, TRVAlignment::rvaCenter);
    const auto &instructions = styles.ListStyles()[4].Levels;
    ASSERT_EQ(instructions.size(), 2u);
    EXPECT_EQ(instructions[1].LeftIndent, 60);
    EXPECT_EQ(instructions[1].MarkerIndent, 40);
    EXPECT_EQ(styles.ListStyles()[3].Levels[0].FormatString, u"%S."_s);
}

TEST(BuiltInStyles, RestoreCutsBackToSeventeen)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const TRVStyle builtIn = styles;
    RestoreBuiltInStyles(styles);
    EXPECT_EQ(styles, builtIn);
    // Growing both tables adds default entries past index 16; restoring must drop them and leave a
    // table equal to the untouched copy.
    styles.TextStyles().resize(25);
    styles.ParaStyles().resize(20);
    RestoreBuiltInStyles(styles);
    EXPECT_EQ(styles, builtIn);
}

TEST(BuiltInStyles, FindOrAddTextStyleAppendsOnceAndReuses)
{
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo red = styles.TextStyles()[RVBuiltIn::MainText];
    red.Color = clRed;
    // The red copy of Main Text matches no built-in style, so it lands at 17, the first index
    // after the built-ins; the second call finds it there and appends nothing, which keeps the
    // size at 18.
    EXPECT_EQ(FindOrAddTextStyle(styles, RVBuiltIn::MainText, red), 17);
    EXPECT_EQ(FindOrAddTextStyle(styles, RVBuiltIn::MainText, red), 17);
    EXPECT_EQ(styles.TextStyles().size(), 18u);
    // The appended entry is not marked Standard but keeps the Unicode flag of the Main Text entry
    // it was copied from.
    EXPECT_FALSE(styles.TextStyles()[17].Standard);
    EXPECT_TRUE(styles.TextStyles()[17].Unicode);

    // A font equal to Main Text Bold returns index 1 even though style 5 is passed as the base, so
    // an exact match wins over the base.
    EXPECT_EQ(FindOrAddTextStyle(styles, 5, styles.TextStyles()[RVBuiltIn::MainTextBold]), RVBuiltIn::MainTextBold);
}

TEST(BuiltInStyles, FormattingReusesItsStyle)
{
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo bold = styles.TextStyles()[RVBuiltIn::MainText];
    bold.Style |= RVFontStyle::fsBold;
    EXPECT_EQ(findOrAppendTextStyle(styles, bold), 17);
    EXPECT_EQ(findOrAppendTextStyle(styles, bold), 17);
    TFontInfo plainAgain = styles.TextStyles()[17];
    plainAgain.Style = 0;
    // Clearing the bold bit on the copy read back from entry 17 gives Main Text again, so the
    // lookup returns 0 instead of appending another entry.
    EXPECT_EQ(findOrAppendTextStyle(styles, plainAgain), RVBuiltIn::MainText);
}
