/*
 * Translates between the toolkit's numeric colour, charset and cursor values and their identifier
 * names, and turns a colour value into a QColor. Each direction is a linear scan of a constant
 * table of value-name pairs, answering nothing when no entry matches. Colour values with the top
 * bit set are resolved through the application's current palette; the others are read as packed
 * red, green and blue bytes.
 */
#include "RVColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct NamedValue
{
    qint32 value;
    const char *name;
};

// Plain colours keep red in the low byte, as toQColor reads them, so 0x0000FF is clRed and
// 0xFF0000 is clBlue; clDefault and clNone are literal values that toQColor turns into an invalid
// QColor.
constexpr std::array<NamedValue, 52> kColors = {{
    {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
    {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {colorValue(0x8000000A), "clActiveBorder"}, {colorValue(0x80000002), "clActiveCaption"},
    {colorValue(0x8000000C), "clAppWorkSpace"}, {colorValue(0x80000001), "clBackground"},
    {colorValue(0x8000000F), "clBtnFace"}, {colorValue(0x80000014), "clBtnHighlight"},
    {colorValue(0x80000010), "clBtnShadow"}, {colorValue(0x80000012), "clBtnText"},
    {colorValue(0x80000009), "clCaptionText"}, {0x20000000, "clDefault"},
    {colorValue(0x8000001B), "clGradientActiveCaption"},
    {colorValue(0x8000001C), "clGradientInactiveCaption"},
    {colorValue(0x80000011), "clGrayText"}, {colorValue(0x8000000D), "clHighlight"},
    {colorValue(0x8000000E), "clHighlightText"}, {colorValue(0x8000001A), "clHotLight"},
    {colorValue(0x8000000B), "clInactiveBorder"}, {colorValue(0x80000003), "clInactiveCaption"},
    {colorValue(0x80000013), "clInactiveCaptionText"}, {colorValue(0x80000018), "clInfoBk"},
    {colorValue(0x80000017), "clInfoText"}, {colorValue(0x80000004), "clMenu"},
    {colorValue(0x8000001E), "clMenuBar"}, {colorValue(0x8000001D), "clMenuHighlight"},
    {colorValue(0x80000007), "clMenuText"}, {0x1FFFFFFF, "clNone"},
    {colorValue(0x80000000), "clScrollBar"}, {colorValue(0x80000015), "cl3DDkShadow"},
    {colorValue(0x80000016), "cl3DLight"}, {colorValue(0x80000005), "clWindow"},
    {colorValue(0x80000006), "clWindowFrame"}, {colorValue(0x80000008), "clWindowText"},
}};

constexpr std::array<NamedValue, 18> kCharsets = {{
    {0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"}, {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"}, {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"}, {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
}};

// Cursor values are zero or negative; crSize has no entry here, but identToCursor still accepts
// it.
constexpr std::array<NamedValue, 21> kCursors = {{
    {0, "crDefault"}, {-2, "crArrow"}, {-3, "crCross"}, {-4, "crIBeam"}, {-6, "crSizeNESW"},
    {-7, "crSizeNS"}, {-8, "crSizeNWSE"}, {-9, "crSizeWE"}, {-10, "crUpArrow"},
    {-11, "crHourGlass"}, {-12, "crDrag"}, {-13, "crNoDrop"}, {-14, "crHSplit"},
    {-15, "crVSplit"}, {-16, "crMultiDrag"}, {-17, "crSQLWait"}, {-18, "crNo"},
    {-19, "crAppStart"}, {-20, "crHelp"}, {-21, "crHandPoint"}, {-22, "crSizeAll"},
}};

// The first entry in table order with an equal value wins, so a value listed twice always gets the
// earlier name.
template<std::size_t N>
std::optional<QString> nameOf(const std::array<NamedValue, N> &table, qint32 value)
{
    for (const NamedValue &entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return std::nullopt;
}

// Names match without regard to case, so "CLRED" and "clred" both give the value of clRed.
template<std::size_t N>
std::optional<qint32> valueOf(const std::array<NamedValue, N> &table, const QString &name)
{
    for (const NamedValue &entry : table) {
        if (name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

// Maps the low byte of a system colour to a palette role; indexes with no case, such as 1 or 2,
// come back as WindowText.
QPalette::ColorRole roleOfSystemColor(int index)
{
    switch (index) {
    case 5: return QPalette::Base;            // clWindow
    case 8: return QPalette::Text;            // clWindowText
    case 13: return QPalette::Highlight;      // clHighlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // clBtnFace
    case 16: return QPalette::Mid;            // clBtnShadow
    case 17: return QPalette::PlaceholderText; // clGrayText
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;          // clBtnHighlight
    case 21: return QPalette::Shadow;         // cl3DDkShadow
    case 22: return QPalette::Midlight;       // cl3DLight
    case 23: return QPalette::ToolTipText;    // clInfoText
    case 24: return QPalette::ToolTipBase;    // clInfoBk
    case 26: return QPalette::Link;           // clHotLight
    default: return QPalette::WindowText;
    }
}

} // namespace

namespace RVIdentifiers {

// Each conversion answers nothing for a value or name that its table lacks, and the caller has to
// handle that case.
std::optional<QString> colorToIdent(TColor color) { return nameOf(kColors, color); }
std::optional<TColor> identToColor(const QString &name) { return valueOf(kColors, name); }
std::optional<QString> charsetToIdent(int charset) { return nameOf(kCharsets, charset); }
std::optional<int> identToCharset(const QString &name) { return valueOf(kCharsets, name); }
std::optional<QString> cursorToIdent(int cursor) { return nameOf(kCursors, cursor); }

std::optional<int> identToCursor(const QString &name)
{
    // "crSize" is taken as crSizeAll (-22), but cursorToIdent(-22) gives back "crSizeAll", so that
    // spelling does not survive a round trip.
    if (name.compare("crSize"_L1, Qt::CaseInsensitive) == 0)
        return -22;
    return valueOf(kCursors, name);
}

} // namespace RVIdentifiers

QColor toQColor(TColor color)
{
    // Both special values give a default-constructed, invalid QColor rather than black.
    if (color == clNone || color == clDefault)
        return {};
    const auto bits = static_cast<quint32>(color);
    // With the top bit set, only the low byte is used, as a system colour index looked up in the
    // active group of the palette current at call time, so the result follows palette changes.
    if (bits & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        return palette.color(QPalette::Active, roleOfSystemColor(int(bits & 0xFF)));
    }
    // Otherwise the bytes are red, green and blue from low to high and the top byte is ignored;
    // 0x008080 (clOlive) gives QColor(128, 128, 0).
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}
