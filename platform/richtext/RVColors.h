#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colors of the style table as the file stores them: 0x00BBGGRR for fixed colors,
// 0x80000000 + a system-color index for the colors of the desktop scheme, and the two
// special values clNone and clDefault. Also the identifier tables through which colors,
// character sets and cursors are written by name in property lists.
using TColor = qint32;

constexpr TColor colorValue(quint32 stored) { return static_cast<TColor>(stored); }

constexpr TColor clBlack = colorValue(0x000000);
constexpr TColor clMaroon = colorValue(0x000080);
constexpr TColor clGreen = colorValue(0x008000);
constexpr TColor clNavy = colorValue(0x800000);
constexpr TColor clGray = colorValue(0x808080);
constexpr TColor clSilver = colorValue(0xC0C0C0);
constexpr TColor clRed = colorValue(0x0000FF);
constexpr TColor clBlue = colorValue(0xFF0000);
constexpr TColor clWhite = colorValue(0xFFFFFF);
constexpr TColor clNone = colorValue(0x1FFFFFFF);
constexpr TColor clDefault = colorValue(0x20000000);
constexpr TColor clBtnFace = colorValue(0x8000000F);
constexpr TColor clBtnShadow = colorValue(0x80000010);
constexpr TColor clHighlight = colorValue(0x8000000D);
constexpr TColor clHighlightText = colorValue(0x8000000E);
constexpr TColor clInfoBk = colorValue(0x80000018);
constexpr TColor clWindow = colorValue(0x80000005);
constexpr TColor clWindowText = colorValue(0x80000008);

namespace RVIdentifiers {

// Each table answers the name of a value and the value of a name. Names are written in the
// case of the table and compare case-insensitively when read, so a stored file whose writer
// spelled them otherwise still reads.
std::optional<QString> colorToIdent(TColor color);
std::optional<TColor> identToColor(const QString &name);
std::optional<QString> charsetToIdent(int charset);
std::optional<int> identToCharset(const QString &name);
std::optional<QString> cursorToIdent(int cursor);
std::optional<int> identToCursor(const QString &name);

} // namespace RVIdentifiers

// The screen color of a stored color: system colors through the application palette.
// clNone and clDefault give an invalid QColor.
QColor toQColor(TColor color);
