/*
 * Turns the colours and list formats that the RTF reader gives into style-table colours and
 * list-marker items; the functions share no state.
 */
#include "RtfStyles.h"

#include "BuiltInStyles.h"

TColor colorOfRgb(QRgb rgb)
{
    // Red goes to the low byte and blue to the high one, and alpha is dropped: qRgb(0x12, 0x34,
    // 0x56) gives 0x563412.
    return colorValue(quint32(qBlue(rgb)) << 16 | quint32(qGreen(rgb)) << 8 | quint32(qRed(rgb)));
}

void setRtfColors(TFontInfo &font, const RtfCharFormat &format)
{
    font.Color = format.color ? colorOfRgb(*format.color) : clWindowText;
    font.BackColor = format.background ? colorOfRgb(*format.background) : clNone;
}

std::optional<RVItem> rtfListMarker(const RtfListFormat &list, int paraNo)
{
    switch (list.kind) {
    case RtfListFormat::Kind::Bullet:
        return RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, paraNo);
    case RtfListFormat::Kind::Numbered:
        return RVItem::makeListMarker(RVBuiltIn::Numbering, 0, list.startAt, list.startsList, paraNo);
    case RtfListFormat::Kind::None:
        break;
    }
    return std::nullopt;
}
