#pragma once

#include <QtGlobal>

class ByteCursor;
class QIODevice;

// Checks the exam model applies to counts read from a file, so that a forged count can
// neither start a long loop nor size an allocation beyond what the file can hold.
namespace OXAReadChecks {

// Reads an Int32 count of records that take at least minimumRecordSize bytes each. A count
// the bytes left cannot hold is a corrupt file; a count below 0 is returned as read (it
// stands for no records).
// throws EReadError, EIncorrectFileFormat
qint32 ReadCount(QIODevice &stream, qint64 minimumRecordSize);

// Reads a question's ExhibitCount: an Int32 in the file, a byte in the model. Values outside
// 0..255 are a corrupt file, so reading, skipping and writing always agree on whether the
// exhibits block follows.
// throws EReadError, EIncorrectFileFormat
quint8 ReadExhibitCount(QIODevice &stream);
quint8 ReadExhibitCount(ByteCursor &cursor);

// The smallest section record: its id and the length of an empty name.
constexpr qint64 minimumSectionRecord = 4 + 4;

// The deepest nesting of case-study tabs a file may hold; the editor writes two levels.
constexpr int maximumTabDepth = 16;

} // namespace OXAReadChecks
