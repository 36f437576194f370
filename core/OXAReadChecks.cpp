/*
 * Applies range checks to counts read from an exam file before the caller loops over or allocates
 * for them. ReadCount compares a record count with the bytes still left in the stream, and the two
 * ReadExhibitCount overloads range-check an exhibit count read from a device or from a ByteCursor.
 */
#include "OXAReadChecks.h"

#include "ByteCursor.h"

#include "OXAExceptions.h"
#include "OXAStream.h"

qint32 OXAReadChecks::ReadCount(QIODevice &stream, qint64 minimumRecordSize)
{
    const qint32 count = ReadInteger(stream);
    const qint64 left = bytesLeft(stream);
    // The product is computed in 64 bits, so even the largest Int32 count cannot overflow. For
    // example, 1000 records of at least 8 bytes with 4000 bytes left throws, because 8000 > 4000.
    // A negative bytes-left value skips the check.
    if (count > 0 && left >= 0 && qint64(count) * minimumRecordSize > left)
        throw EIncorrectFileFormat();
    return count;
}

namespace {

quint8 checkedExhibitCount(qint32 count)
{
    // For example, 256 or -1 throws, and 3 is returned as the byte 3.
    if (count < 0 || count > 255)
        throw EIncorrectFileFormat();
    return quint8(count);
}

} // namespace

quint8 OXAReadChecks::ReadExhibitCount(QIODevice &stream)
{
    return checkedExhibitCount(ReadInteger(stream));
}

quint8 OXAReadChecks::ReadExhibitCount(ByteCursor &cursor)
{
    return checkedExhibitCount(ReadInteger(cursor));
}
