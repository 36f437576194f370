#pragma once

#include "RVColors.h"
#include "RVStyleEntries.h"

#include <QString>

#include <vector>

// The style table that every rich-text view and editor of a program shares: text styles,
// paragraph styles and list styles, referred to by index from stored documents. Entries are
// plain values; the table owns them in index order (text and paragraph styles as entries that
// may share equal values, since a file may add millions of them).

// Set members of TFontInfo.Style.
namespace RVFontStyle {
constexpr int fsBold = 1;
constexpr int fsItalic = 2;
constexpr int fsUnderline = 4;
constexpr int fsStrikeOut = 8;
} // namespace RVFontStyle

namespace RVFontStyleEx {
constexpr int rvfsOverline = 1;
constexpr int rvfsAllCaps = 2;
} // namespace RVFontStyleEx

namespace RVProtection {
constexpr int rvprStyleProtect = 1;
constexpr int rvprModifyProtect = 2;
constexpr int rvprDeleteProtect = 4;
constexpr int rvprConcateProtect = 8;
constexpr int rvprRVFInsertProtect = 16;
constexpr int rvprDoNotAutoSwitch = 32;
constexpr int rvprParaStartProtect = 64;
constexpr int rvprSticking = 128;
} // namespace RVProtection

namespace RVTextOptions {
constexpr int rvteoHTMLCode = 1;
constexpr int rvteoRTFCode = 2;
} // namespace RVTextOptions

namespace RVParaOptions {
constexpr int rvpaoNoWrap = 1;
constexpr int rvpaoReadOnly = 2;
constexpr int rvpaoStyleProtect = 4;
constexpr int rvpaoDoNotWantReturns = 8;
} // namespace RVParaOptions

enum class TRVBiDiMode { rvbdUnspecified, rvbdLeftToRight, rvbdRightToLeft };
enum class TRVAlignment { rvaLeft, rvaRight, rvaCenter, rvaJustify };
enum class TRVBorderStyle { rvbNone, rvbSingle, rvbDouble, rvbTriple, rvbThickInside, rvbThickOutside };
enum class TRVLineSpacingType { rvlsPercent, rvlsSpaceBetween };

// Sides of a border, for visible flags and offsets.
template<typename T>
struct RVSides
{
    T Left;
    T Right;
    T Top;
    T Bottom;
    bool operator==(const RVSides &) const = default;
};

// The largest size, in points, a font is shown at: what a size taken from RTF is held to. A style
// table may store any size; it is kept as stored (saving loses nothing) and shown within this.
constexpr int LargestFontSize = 1638;

// The point size a stored size is shown at: at least 1 and at most LargestFontSize.
constexpr int shownFontSize(int size) { return size < 1 ? 1 : size > LargestFontSize ? LargestFontSize : size; }

class TFontInfo
{
public:
    // Equal in every property that shows or behaves; Standard is left out, since appending a
    // copy marks it as not standard.
    bool isEqual(const TFontInfo &other) const;
    bool operator==(const TFontInfo &) const = default;

    int BaseStyleNo = -1;
    QString StyleName;
    bool Standard = true;
    int Charset = 1;
    QString FontName = QStringLiteral("Arial");
    int Size = 10;              // points
    int Style = 0;              // RVFontStyle bits
    int VShift = 0;             // percent
    TColor Color = clWindowText;
    TColor BackColor = clNone;
    TColor HoverBackColor = clNone;
    TColor HoverColor = clNone;
    int StyleEx = 0;            // RVFontStyleEx bits
    bool Jump = false;
    int JumpCursor = 101;
    int CharScale = 100;        // percent
    int CharSpacing = 0;
    int NextStyleNo = -1;
    TRVBiDiMode BiDiMode = TRVBiDiMode::rvbdUnspecified;
    bool Unicode = false;
    int Protection = 0;         // RVProtection bits
    int Options = 0;            // RVTextOptions bits
};

struct TRVBorder
{
    int Width = 1;
    int InternalWidth = 1;
    TColor Color = clWindowText;
    TRVBorderStyle Style = TRVBorderStyle::rvbNone;
    RVSides<bool> VisibleBorders{true, true, true, true};
    RVSides<int> BorderOffsets{0, 0, 0, 0};
    bool operator==(const TRVBorder &) const = default;
};

struct TRVBackground
{
    TColor Color = clNone;
    RVSides<int> BorderOffsets{0, 0, 0, 0};
    bool operator==(const TRVBackground &) const = default;
};

class TParaInfo
{
public:
    bool isEqual(const TParaInfo &other) const;
    bool operator==(const TParaInfo &) const = default;

    int BaseStyleNo = -1;
    QString StyleName;
    bool Standard = true;
    int FirstIndent = 0;        // pixels
    int LeftIndent = 0;
    int RightIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    TRVAlignment Alignment = TRVAlignment::rvaLeft;
    TRVBorder Border;
    TRVBackground Background;
    int NextParaNo = -1;
    int LineSpacing = 100;
    TRVLineSpacingType LineSpacingType = TRVLineSpacingType::rvlsPercent;
    int Options = 0;            // RVParaOptions bits
    TRVBiDiMode BiDiMode = TRVBiDiMode::rvbdUnspecified;
};

enum class TRVListType { rvlstDecimal, rvlstBullet, rvlstPicture, rvlstUpperAlpha };

struct TRVListLevel
{
    TRVListType ListType = TRVListType::rvlstDecimal;
    QString FormatString;       // "%s." with %s the number, %S the upper-case letter
    int LeftIndent = 0;         // pixels
    int FirstIndent = 0;
    int MarkerIndent = 0;
    int FontHeight = 13;        // pixels of the marker font
    bool operator==(const TRVListLevel &) const = default;
};

struct TRVListInfo
{
    QString StyleName;
    std::vector<TRVListLevel> Levels;
    bool operator==(const TRVListInfo &) const = default;
};

class TRVStyle
{
public:
    RVStyleEntries<TFontInfo> &TextStyles() { return m_textStyles; }
    const RVStyleEntries<TFontInfo> &TextStyles() const { return m_textStyles; }
    RVStyleEntries<TParaInfo> &ParaStyles() { return m_paraStyles; }
    const RVStyleEntries<TParaInfo> &ParaStyles() const { return m_paraStyles; }
    std::vector<TRVListInfo> &ListStyles() { return m_listStyles; }
    const std::vector<TRVListInfo> &ListStyles() const { return m_listStyles; }

    // Spaces per tab stop.
    int SpacesInTab() const { return m_spacesInTab; }
    void SetSpacesInTab(int spaces) { m_spacesInTab = spaces; }

    // The entry of an index, or the first entry when the index is out of range (a table
    // always has its built-in styles).
    const TFontInfo &textStyle(int index) const;
    const TParaInfo &paraStyle(int index) const;

    bool operator==(const TRVStyle &) const = default;

private:
    RVStyleEntries<TFontInfo> m_textStyles;
    RVStyleEntries<TParaInfo> m_paraStyles;
    std::vector<TRVListInfo> m_listStyles;
    int m_spacesInTab = 4;
};
