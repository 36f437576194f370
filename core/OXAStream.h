#pragma once

#include <QByteArray>
#include <QString>

class QBuffer;
class QIODevice;

// The free routines through which every persistent byte passes: little-endian fixed-width
// fields, length-prefixed blocks and strings, and the keyless scrambler (payload byte i is
// XORed with i mod 256; the length prefix stays plain). Every routine works at the stream's
// current position and keeps no state.
//
// Untrusted input: a fixed-width read past the end raises EReadError, and a block or string
// length larger than the bytes left in the stream raises EReadError before anything is
// allocated. Writes raise EWriteError when the stream takes fewer bytes than given, so a
// failed save is never reported as a success. Skips raise EReadError when they would move
// past the end of a stream whose size is known.

// ---- scrambling and copying -----------------------------------------------------------

// XORs byte i of the buffer with i mod 256 for i = 0 .. count - 1; returns the buffer.
char *ScrambleBuffer(char *buffer, qsizetype count);
// The same operation; the reading side uses this name.
char *UnscrambleBuffer(char *buffer, qsizetype count);
void ScrambleBuffer(QByteArray &bytes);
void UnscrambleBuffer(QByteArray &bytes);

// Copies count bytes from source's position to dest's position, scrambling them on the
// way; a count of 0 rewinds source and copies all of it. Returns the count asked for.
// throws EReadError (source ran short), EWriteError
qint64 CopyScrambled(QIODevice &dest, QIODevice &source, qint64 count);
// throws EReadError, EWriteError
qint64 CopyUnscrambled(QIODevice &dest, QIODevice &source, qint64 count);

// ---- fixed-width fields (each write returns the width of its field) ---------------------

// throws EReadError at the end of the stream
qint32 ReadInteger(QIODevice &stream);
quint8 ReadByte(QIODevice &stream);
bool ReadBoolean(QIODevice &stream);   // any non-zero byte is true
double ReadDouble(QIODevice &stream);
quint32 ReadUInt32(QIODevice &stream);

// throws EWriteError
int WriteInteger(QIODevice &stream, qint32 value);
int WriteByte(QIODevice &stream, quint8 value);
int WriteBoolean(QIODevice &stream, bool value);
int WriteDouble(QIODevice &stream, double value);
int WriteUInt32(QIODevice &stream, quint32 value);

// throws EReadError when the skip would pass the end
void SkipInteger(QIODevice &stream);
void SkipByte(QIODevice &stream);
void SkipBoolean(QIODevice &stream);
void SkipDouble(QIODevice &stream);

// ---- length-prefixed blocks and strings -----------------------------------------------

// Reads the length N. When N > 0 the target is replaced by the N payload bytes (a QBuffer
// target is reopened read-write at position 0); when N <= 0 the target is left as it was.
// Returns N. throws EReadError
qint32 ReadBlock(QIODevice &stream, QByteArray &target);
qint32 ReadBlock(QIODevice &stream, QBuffer &target);
qint32 ReadScrambledBlock(QIODevice &stream, QByteArray &target);
qint32 ReadScrambledBlock(QIODevice &stream, QBuffer &target);

// Writes the whole source (from position 0, whatever the buffer's position) as a block and
// returns its length; a QBuffer source is left at its end. throws EWriteError
qint32 WriteBlock(const QByteArray &source, QIODevice &stream);
qint32 WriteBlock(QBuffer &source, QIODevice &stream);
qint32 WriteScrambledBlock(const QByteArray &source, QIODevice &stream);
qint32 WriteScrambledBlock(QBuffer &source, QIODevice &stream);

// Reads the length N and moves past N payload bytes when N > 0. throws EReadError
void SkipBlock(QIODevice &stream);

// Single-byte (Windows-1252) text. A length below 1 gives the empty string.
// throws EReadError
QString ReadString(QIODevice &stream);
void ReadString(QIODevice &stream, QString &text);
QString ReadScrambledString(QIODevice &stream);
void ReadScrambledString(QIODevice &stream, QString &text);

// Writes the length in bytes, then the bytes; returns the length. Text the code page cannot
// hold is refused where it is typed; reaching the writer with such text raises EWriteError.
// throws EWriteError
qint32 WriteString(const QString &text, QIODevice &stream);
qint32 WriteScrambledString(const QString &text, QIODevice &stream);

// throws EReadError
void SkipString(QIODevice &stream);

// ---- helpers of our own ---------------------------------------------------------------

// Bytes between the position and the end, or -1 for a sequential device.
qint64 bytesLeft(const QIODevice &stream);
// Raises EReadError unless at least count bytes are left (sequential devices pass).
void requireBytesLeft(const QIODevice &stream, qint64 count);
// Reads exactly count bytes, never allocating more than the stream can deliver.
// throws EReadError
QByteArray readExactly(QIODevice &stream, qint64 count);
// throws EWriteError
void writeExactly(QIODevice &stream, const char *data, qint64 count);
void writeExactly(QIODevice &stream, const QByteArray &data);
