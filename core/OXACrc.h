#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

class QIODevice;

// The CRC-32 of ISO 3309 / ITU-T V.42 as zlib computes it (reflected polynomial 0xEDB88320,
// initial value and final complement 0xFFFFFFFF). An answers block keeps this value of its
// exam file so that a later replay can tell whether the file has changed.

using TCrc32Table = std::array<quint32, 256>;

// The byte-wise table of the polynomial.
TCrc32Table Crc32Table();
// One byte through the table: Table[(Crc XOR Byte) AND 0xFF] XOR (Crc SHR 8). The running
// value starts at 0xFFFFFFFF and is complemented at the end.
quint32 Crc32Update(const TCrc32Table &table, quint8 byte, quint32 crc);

// The CRC-32 of some bytes; 0 for none.
quint32 Crc32Bytes(QByteArrayView bytes);

// The CRC-32 of a whole stream from its first byte, read in large chunks; the stream's
// position is left where it was. Used on the exam reader's open (and locked) file.
// throws EInOutError
quint32 Crc32Stream(QIODevice &stream);

// Opens the file read-only and returns the CRC-32 of all its bytes, read within the size the
// file gives (readFileWithinSize).
// throws EInOutError (missing or unreadable file, a name that is no file, or one that goes on
// past its size)
quint32 Crc32File(const QString &fileName);
