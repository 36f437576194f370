#pragma once

#include "RVStyle.h"

#include <QByteArray>

class QIODevice;

// Style-table entries as property lists in the component-streaming format ("TPF0", named
// values, a zero byte), and the styles record of the exam file built from them.

// Writes the entry's properties that differ from their defaults, in the fixed order.
void WriteItemProperties(const TFontInfo &Item, QIODevice &Stream);
void WriteItemProperties(const TParaInfo &Item, QIODevice &Stream);

// Reads one list into the entry, leaving absent properties as they are.
// throws EReadError ("Invalid stream format" without the signature; a list past the end, an
// unknown property or a value of the wrong type)
void ReadItemProperties(TFontInfo &Item, QIODevice &Stream);
void ReadItemProperties(TParaInfo &Item, QIODevice &Stream);

// The styles added to the built-in ones, as a styles record holds them.
struct RVAddedStyles
{
    RVStyleEntries<TFontInfo> textStyles;
    RVStyleEntries<TParaInfo> paraStyles;
};

// The payload of a styles record (already unscrambled). throws EReadError
RVAddedStyles readStylesRecord(const QByteArray &payload);
// The payload of the styles record of a table: the text and paragraph styles from index 17.
QByteArray writeStylesRecord(const TRVStyle &styles);
// Cuts the table back to its built-in styles and appends the record's styles; the table is
// left unchanged when the record cannot be read. throws EReadError
void loadStylesRecord(TRVStyle &styles, const QByteArray &payload);
