/*
 * Builds the fixed table of built-in text, paragraph and list styles whose positions match the
 * RVBuiltIn indexes, cuts a table back to those text and paragraph entries, and finds or appends
 * styles by equality. The builder helpers fill only a few fields of each entry, so every other
 * field keeps its default. The lookup functions scan in index order, so the lowest equal entry
 * wins. They append only when nothing matches, so the index they answer is always valid for the
 * table afterwards.
 */
#include "BuiltInStyles.h"

#include "RVFCodec.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TFontInfo textStyle(const QString &name, const QString &fontName, int size, int style, bool isUnicode,
                    TColor color = clWindowText)
{
    TFontInfo font;
    font.StyleName = name;
    font.FontName = fontName;
    font.Size = size;
    font.Style = style;
    font.Unicode = isUnicode;
    font.Color = color;
    return font;
}

RVStyleEntries<TFontInfo> builtInTextStyles()
{
    using namespace RVFontStyle;
    const QString arial = u"Arial"_s;
    const QString courier = u"Courier New"_s;
    // Order is the contract: seven named styles at 0 to 6 plus ten reserved ones make the 17 of
    // kBuiltInTextStyleCount, and inserting or reordering here shifts every index stored in
    // documents.
    RVStyleEntries<TFontInfo> styles = {
        textStyle(u"Main Text"_s, arial, 10, 0, true),
        textStyle(u"Main Text Bold"_s, arial, 10, fsBold, true),
        textStyle(u"Monowidth Font"_s, courier, 10, 0, true),
        textStyle(u"Main Text Hightlight"_s, arial, 10, 0, true, clHighlightText),
        textStyle(u"Monowidth Bold"_s, courier, 10, fsBold, false),
        textStyle(u"Print Title"_s, arial, 12, fsBold, false),
        textStyle(u"Underline"_s, arial, 10, fsUnderline, false),
    };
    for (int reserved = 1; reserved <= 10; ++reserved)
        styles.push_back(textStyle(u"Reserved %1"_s.arg(reserved), arial, 10, 0, false));
    return styles;
}

TParaInfo paraStyle(const QString &name, int options = 0, int spaceBefore = 0, int spaceAfter = 0)
{
    TParaInfo para;
    para.StyleName = name;
    para.Options = options;
    para.SpaceBefore = spaceBefore;
    para.SpaceAfter = spaceAfter;
    return para;
}

RVStyleEntries<TParaInfo> builtInParaStyles()
{
    using namespace RVParaOptions;
    // Twelve named paragraph styles at 0 to 11 plus five reserved ones give the 17 of
    // kBuiltInParaStyleCount.
    RVStyleEntries<TParaInfo> styles = {
        paraStyle(u"Normal Text"_s),
        paraStyle(u"Item Number"_s, rvpaoNoWrap),
        paraStyle(u"NoBreak"_s, rvpaoNoWrap | rvpaoReadOnly | rvpaoStyleProtect),
        paraStyle(u"ProtectedData"_s, rvpaoReadOnly | rvpaoStyleProtect),
        paraStyle(u"Case Study Header"_s, 0, 12, 8),
        paraStyle(u"Case Study Header With Subitem"_s, 0, 12, 2),
        paraStyle(u"Case Study SubHeader"_s, 0, 6, 6),
        paraStyle(u"Explanation"_s, 0, 0, 3),
        paraStyle(u"InteractiveButton"_s, rvpaoReadOnly),
        paraStyle(u"No Return"_s, rvpaoDoNotWantReturns),
        paraStyle(u"ExplanationPara"_s),
        paraStyle(u"Print Title"_s),
    };
    // Indexes 8, 10 and 11 are InteractiveButton, ExplanationPara and Print Title, so these edits
    // depend on the list above keeping its order.
    styles.edit(8).Alignment = TRVAlignment::rvaCenter;
    styles.edit(10).LeftIndent = 30;
    styles.edit(11).Alignment = TRVAlignment::rvaCenter;
    for (int reserved = 1; reserved <= 5; ++reserved)
        styles.push_back(paraStyle(u"Reserved %1"_s.arg(reserved)));
    return styles;
}

TRVListLevel listLevel(TRVListType type, const QString &format, int leftIndent, int markerIndent)
{
    TRVListLevel level;
    level.ListType = type;
    level.FormatString = format;
    level.LeftIndent = leftIndent;
    level.FirstIndent = 0;
    level.MarkerIndent = markerIndent;
    // Every level gets the same font height and no first-line indent.
    level.FontHeight = 13;
    return level;
}

std::vector<TRVListInfo> builtInListStyles()
{
    const QString number = u"%s."_s;
    // Five lists, matching kBuiltInListStyleCount; only Instructions has a second level, whose
    // left and marker indents are each 20 more than its first level's.
    return {
        {u"Numbering"_s, {listLevel(TRVListType::rvlstDecimal, number, 20, 0)}},
        {u"Bullets"_s, {listLevel(TRVListType::rvlstBullet, QString(), 20, 0)}},
        {u"CaseStudySubHeader"_s, {listLevel(TRVListType::rvlstPicture, QString(), 25, 10)}},
        {u"Choices"_s, {listLevel(TRVListType::rvlstUpperAlpha, u"%S."_s, 20, 0)}},
        {u"Instructions"_s,
         {listLevel(TRVListType::rvlstDecimal, number, 40, 20),
          listLevel(TRVListType::rvlstBullet, QString(), 60, 40)}},
    };
}

} // namespace

TRVStyle makeBuiltInStyleTable()
{
    TRVStyle styles;
    styles.TextStyles() = builtInTextStyles();
    styles.ParaStyles() = builtInParaStyles();
    styles.ListStyles() = builtInListStyles();
    styles.SetSpacesInTab(4);
    return styles;
}

void RestoreBuiltInStyles(TRVStyle &styles)
{
    // Only pops entries past the built-in counts; a shorter table is left as it is, and the first
    // entries are kept as they stand, edited or not.
    while (styles.TextStyles().size() > std::size_t(kBuiltInTextStyleCount))
        styles.TextStyles().pop_back();
    while (styles.ParaStyles().size() > std::size_t(kBuiltInParaStyleCount))
        styles.ParaStyles().pop_back();
}

int FindOrAddTextStyle(TRVStyle &styles, int BaseStyleNo, const TFontInfo &Font)
{
    RVStyleEntries<TFontInfo> &text = styles.TextStyles();
    // A negative or too large BaseStyleNo skips this shortcut and falls through to the full scan.
    if (BaseStyleNo >= 0 && std::size_t(BaseStyleNo) < text.size() && text[std::size_t(BaseStyleNo)].isEqual(Font))
        return BaseStyleNo;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index].isEqual(Font))
            return int(index);
    }
    // Unlike findOrAppendTextStyle, the appended copy is forced to Unicode whatever Font says.
    TFontInfo copy = Font;
    copy.Unicode = true;
    copy.Standard = false;
    text.push_back(copy);
    return int(text.size() - 1);
}

int findOrAppendTextStyle(TRVStyle &styles, const TFontInfo &font)
{
    RVStyleEntries<TFontInfo> &text = styles.TextStyles();
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index].isEqual(font))
            return int(index);
    }
    TFontInfo copy = font;
    copy.Standard = false;
    text.push_back(copy);
    return int(text.size() - 1);
}

int findOrAppendParaStyle(TRVStyle &styles, const TParaInfo &para)
{
    RVStyleEntries<TParaInfo> &paras = styles.ParaStyles();
    for (std::size_t index = 0; index < paras.size(); ++index) {
        if (paras[index].isEqual(para))
            return int(index);
    }
    TParaInfo copy = para;
    copy.Standard = false;
    paras.push_back(copy);
    return int(paras.size() - 1);
}

// Sizes are cast to int; list styles are counted as well, though RestoreBuiltInStyles leaves them
// alone.
RVStyleCounts styleCountsOf(const TRVStyle &styles)
{
    return {int(styles.TextStyles().size()), int(styles.ParaStyles().size()),
            int(styles.ListStyles().size())};
}
