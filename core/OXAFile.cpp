/*
 * Reads and writes the file-level records of an exam file: a four-byte header of signature and
 * version, the properties record, a plain block, scrambled styles and description blocks, and a
 * trailer that stores its own position. TOXALoader and TOXAWriter each work on one stream the
 * caller keeps open, and are called in the order the records lie in the file; the trailer check
 * depends on that order. The loader reports progress after each record through an optional
 * handler. Counting added styles walks the styles payload in a memory buffer, passing over each
 * property list value by value without interpreting it.
 */
#include "OXAFile.h"

#include "OXAExceptions.h"
#include "OXAReadChecks.h"
#include "OXAStream.h"
#include "OXAUtils.h"
#include "StoredText.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint8 signature0 = 0x85;
constexpr quint8 signature1 = 0xA8;
// The header stores major and minor as two bytes; version 1.2 gives 12, above 11, and is refused
// as a newer format, while 1.1 (what the writer writes) gives 11 and is read.
constexpr int highestVersion = 11; // major × 10 + minor
// A property list is at least its signature and its end byte.
constexpr qint64 minimumPropertyList = 5;

// A one-byte length, then that many bytes; a zero length gives an empty array, which ends a set or
// a property list.
QByteArray readShortString(QIODevice &stream)
{
    return readExactly(stream, ReadByte(stream));
}

// Only the value's size is read, never its content; an unknown type code throws, because the
// length of what follows cannot be known and the list cannot be passed.
void skipValue(QIODevice &stream, quint8 type)
{
    switch (type) {
    case 0: // Null
    case 8: // False
    case 9: // True
    case 13: // Nil
        return;
    case 2: // Int8
        SkipByte(stream);
        return;
    case 3: // Int16
        readExactly(stream, 2);
        return;
    case 4: // Int32
    case 15: // Single
        SkipInteger(stream);
        return;
    case 5: // Extended
        readExactly(stream, 10);
        return;
    case 6: // String
    case 7: // Ident
        readShortString(stream);
        return;
    case 10: // Binary
    case 12: // LString
    case 20: // UTF8String
        SkipBlock(stream);
        return;
    case 11: // Set
        // A set is a run of names ended by an empty one.
        while (!readShortString(stream).isEmpty()) {
        }
        return;
    case 16: // Currency
    case 17: // Date
    case 19: // Int64
        SkipDouble(stream);
        return;
    case 18: { // WString: length in UTF-16 code units
        // Two bytes per code unit: a length of 5 skips 10 bytes; zero or a negative length skips
        // nothing.
        const qint32 length = ReadInteger(stream);
        if (length > 0)
            readExactly(stream, qint64(length) * 2);
        return;
    }
    default:
        throw EReadError(u"Invalid stream format"_s);
    }
}

} // namespace

// ---- properties record ----------------------------------------------------------------

TFileProperties ReadFileProperties(QIODevice &stream)
{
    TFileProperties properties;
    properties.FileKind = ReadByte(stream);
    // Only kinds 0 and 1 exist, so any other byte means a corrupt file.
    if (properties.FileKind > 1)
        throw EIncorrectFileFormat();
    properties.ExamNumber = ReadScrambledString(stream);
    properties.ExamTitle = ReadScrambledString(stream);
    properties.PassingScore = ReadInteger(stream);
    properties.TimeLimit = ReadInteger(stream);
    properties.FileVersion = ReadScrambledString(stream);
    properties.CreatedDate = ReadDouble(stream);
    properties.CreatedTime = ReadDouble(stream);
    properties.ModifiedDate = ReadDouble(stream);
    properties.ModifiedTime = ReadDouble(stream);
    properties.ShowDescription = ReadBoolean(stream);
    properties.HasPassword = ReadBoolean(stream);
    if (properties.HasPassword) {
        // The password lives in its own scrambled block: it is unscrambled into a memory buffer,
        // which is rewound before the string is read back from it, since writing left its position
        // at the end.
        QBuffer block;
        block.open(QIODevice::ReadWrite);
        ReadScrambledBlock(stream, block);
        block.seek(0);
        properties.Password = ReadScrambledString(block);
    }
    return properties;
}

void WriteFileProperties(QIODevice &stream, const TFileProperties &properties)
{
    WriteByte(stream, properties.FileKind);
    WriteScrambledField(u"Number"_s, TrimBlanksAndControls(properties.ExamNumber), stream);
    WriteScrambledField(u"Title"_s, TrimBlanksAndControls(properties.ExamTitle), stream);
    WriteInteger(stream, properties.PassingScore);
    WriteInteger(stream, properties.TimeLimit);
    WriteScrambledField(u"File version"_s, TrimBlanksAndControls(properties.FileVersion), stream);
    WriteDouble(stream, properties.CreatedDate);
    WriteDouble(stream, properties.CreatedTime);
    WriteDouble(stream, properties.ModifiedDate);
    WriteDouble(stream, properties.ModifiedTime);
    WriteBoolean(stream, properties.ShowDescription);
    WriteBoolean(stream, properties.HasPassword);
    if (properties.HasPassword) {
        // The password string goes to a memory buffer first and is then written scrambled as one
        // block, the layout the reader expects; unlike the three texts above, it is not trimmed.
        QBuffer block;
        block.open(QIODevice::ReadWrite);
        WriteScrambledField(u"Password"_s, properties.Password, block);
        WriteScrambledBlock(block, stream);
    }
}

std::pair<double, double> CurrentFileDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Days are counted from 30 December 1899, so 31 December 1899 is 1; noon gives a fraction of
    // 43200000 / 86400000 = 0.5.
    const double days = double(QDate(1899, 12, 30).daysTo(now.date()));
    const double fraction = double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    return {days, fraction};
}

// ---- styles record --------------------------------------------------------------------

void SkipPropertyList(QIODevice &stream)
{
    if (readExactly(stream, 4) != "TPF0")
        throw EReadError(u"Invalid stream format"_s);
    while (true) {
        const QByteArray name = readShortString(stream);
        // The end byte reads as a zero-length name.
        if (name.isEmpty())
            return;
        skipValue(stream, ReadByte(stream));
    }
}

TAddedStyleCounts CountAddedStyles(const QByteArray &stylesPayload)
{
    QBuffer stream;
    stream.setData(stylesPayload);
    stream.open(QIODevice::ReadOnly);
    TAddedStyleCounts counts;
    // The text style count and its lists come first, then the paragraph count and its lists; the
    // counts are kept, the lists only skipped.
    counts.TextStyles = OXAReadChecks::ReadCount(stream, minimumPropertyList);
    for (qint32 i = 0; i < counts.TextStyles; ++i)
        SkipPropertyList(stream);
    counts.ParaStyles = OXAReadChecks::ReadCount(stream, minimumPropertyList);
    for (qint32 i = 0; i < counts.ParaStyles; ++i)
        SkipPropertyList(stream);
    return counts;
}

QByteArray EmptyStylesPayload()
{
    // Eight zero bytes, read back by CountAddedStyles as two zero counts.
    return QByteArray(8, '\0');
}

// ---- TOXALoader -----------------------------------------------------------------------

TOXALoader::TOXALoader(QIODevice &stream)
    : m_stream(stream)
{
}

void TOXALoader::DoProgress() const
{
    // Without a handler, progress is simply not reported.
    if (m_onProgress)
        m_onProgress(m_stream.size(), m_stream.pos());
}

void TOXALoader::ReadHeader()
{
    if (ReadByte(m_stream) != signature0)
        throw EIncorrectFileFormat();
    if (ReadByte(m_stream) != signature1)
        throw EIncorrectFileFormat();
    const int major = ReadByte(m_stream);
    const int minor = ReadByte(m_stream);
    if (major * 10 + minor > highestVersion)
        throw ENextFileFormatVersion();
    DoProgress();
}

void TOXALoader::ReadRawBlock(QByteArray &target)
{
    target.clear();
    ReadBlock(m_stream, target);
    DoProgress();
}

QByteArray TOXALoader::ReadStyles()
{
    QByteArray payload;
    ReadScrambledBlock(m_stream, payload);
    DoProgress();
    return payload;
}

QByteArray TOXALoader::ReadDescription()
{
    QByteArray description;
    ReadScrambledBlock(m_stream, description);
    DoProgress();
    return description;
}

void TOXALoader::ReadTrailer()
{
    const qint32 trailer = ReadInteger(m_stream);
    // The trailer holds the position it was written at, so reading it must leave the stream 4
    // bytes past that value: a trailer written at 1000 is read when the position is 1004. Any
    // other value means bytes were lost or added before it.
    if (m_stream.pos() - 4 != qint64(trailer))
        throw EIncorrectFileFormat();
}

// ---- TOXAWriter -----------------------------------------------------------------------

TOXAWriter::TOXAWriter(QIODevice &stream)
    : m_stream(stream)
{
    if (auto *file = qobject_cast<QFileDevice *>(&m_stream)) {
        // A file is cut to nothing and rewound, and failing to do so throws; a buffer is emptied
        // in place. Other devices are written from where they stand.
        if (!file->resize(0) || !file->seek(0))
            throw EWriteError();
    } else if (auto *buffer = qobject_cast<QBuffer *>(&m_stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    }
}

void TOXAWriter::WriteHeader()
{
    WriteByte(m_stream, signature0);
    WriteByte(m_stream, signature1);
    WriteByte(m_stream, 1);
    WriteByte(m_stream, 1);
}

void TOXAWriter::WriteRawBlock(const QByteArray &source)
{
    WriteBlock(source, m_stream);
}

void TOXAWriter::WriteStyles(const QByteArray &stylesPayload)
{
    WriteScrambledBlock(stylesPayload, m_stream);
}

void TOXAWriter::WriteDescription(const QByteArray &description)
{
    WriteScrambledBlock(description, m_stream);
}

void TOXAWriter::WriteTrailer()
{
    // Writes the position before the integer itself, which ReadTrailer compares on loading.
    WriteInteger(m_stream, qint32(m_stream.pos()));
}
