#pragma once

#include "RVDocument.h"
#include "RVStyle.h"
#include "RtfReader.h"

#include <optional>

// How what the RTF reader gives stands in the style table and the document model, for the
// readers of pasted and imported RTF alike.

// A colour of an RTF run as the style table stores it.
TColor colorOfRgb(QRgb rgb);

// Gives font the colours of an RTF run: its text colour (the window text colour when the run
// has the automatic one) and its background (none when the run has none).
void setRtfColors(TFontInfo &font, const RtfCharFormat &format);

// The list marker that opens a list paragraph read from RTF: the built-in numbering for
// numbered items, which starts anew at a list's first item, and the built-in bullets for
// bullets; nothing for a paragraph outside a list.
std::optional<RVItem> rtfListMarker(const RtfListFormat &list, int paraNo);
