#pragma once

#include "HistoryScan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// Where the Manager put each record of "history.dat" and what its bytes were.
//
// The history's layout has no framing: after damage no look at its bytes alone can tell a
// record the Manager wrote from text inside one that reads as a record. So every append and
// every rewrite also writes this small index beside it ("history.dat.index"), while the
// history itself keeps its layout byte for byte. A damaged history is read through the index:
// each record whose bytes are still those the Manager wrote is kept exactly, nothing else is.
//
// The index is its own file with a header and a checksum; one that is damaged, missing or
// written for other bytes is not used: the history is then read as one without an index,
// record after record from the first up to any damage (ReadHistoryRecordRun). The history is
// written first, so after a kill in between the index may end before the history does: what
// follows its last record is read record after record, up to any damage.

struct HistoryIndexEntry
{
    qint64 offset = 0;     // of the record's first byte in the history
    qint64 length = 0;     // bytes
    quint32 checksum = 0;  // CRC-32 of the record's bytes

    bool operator==(const HistoryIndexEntry &) const = default;
};

struct HistoryIndex
{
    std::vector<HistoryIndexEntry> entries; // in file order, one after another behind the magic

    bool operator==(const HistoryIndex &) const = default;
};

// "history.dat.index" beside "history.dat".
QString HistoryIndexFileName(const QString &historyFileName);

// The entry of a record of the given bytes at offset.
HistoryIndexEntry HistoryIndexEntryOf(QByteArrayView recordBytes, qint64 offset);
// The index of the records at spans of data.
HistoryIndex HistoryIndexOf(QByteArrayView data, const std::vector<HistoryRecordSpan> &spans);

// The file's bytes, and the index they hold when they are a whole index of ours (its magic,
// its checksum, entries that lie one after another behind the history's magic).
QByteArray HistoryIndexBytes(const HistoryIndex &index);
std::optional<HistoryIndex> ParseHistoryIndex(QByteArrayView bytes);

// The index beside the history, when there is a whole one that could describe a history of
// historySize bytes. Never throws: an index that cannot be read is no index.
std::optional<HistoryIndex> ReadHistoryIndex(const QString &historyFileName, qint64 historySize);
// Replaces the index beside the history through the suite's writer. throws EWriteError
void WriteHistoryIndex(const QString &historyFileName, const HistoryIndex &index);

// The records of a history's bytes that the index knows.
struct IndexedRecords
{
    // The index describes these bytes: at least one of its records is found (or it lists none
    // and the bytes start with the magic). Otherwise the index is of other bytes and nothing
    // below counts.
    bool isKnown = false;
    std::vector<HistoryRecordSpan> records; // in file order
    qint64 unreadable = 0;  // records of the index not found, and a tail that does not read
    bool isCurrent = false; // the index lists exactly the records found, where they are
};

// Finds each record of the index where its bytes are now (in order, each behind the one
// before; a record whose bytes changed is not found), then reads on record after record behind
// the index's last one when that was found. The look for moved records is bounded in time
// (see VisitHistoryRecordSpans).
IndexedRecords FindIndexedRecords(QByteArrayView data, const HistoryIndex &index);
