#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// The fewest bytes a section row of a record takes: the name's length, items and percentage.
constexpr qint64 HistorySectionMinimumSize = 4 + 4 + 4;

// Where one record of the current layout lies in the bytes of a history file: [start, end).
struct HistoryRecordSpan
{
    qint64 start = 0;
    qint64 end = 0;

    bool operator==(const HistoryRecordSpan &) const = default;
};

// Finds the records of the current layout in the bytes of a history file, from `from` on.
//
// Records carry no frame, so a damaged byte can make a record unreadable, or make it read
// with a wrong length so that the next one starts in the wrong place. The records are read
// one after another as the file is read (a length below zero or a flag other than 0 or 1,
// which no record ever written holds, counts as damage too); where one does not read, the search for the next
// good record starts one byte after the start of the last record read (it may be the one the
// damage made too long), and a position is taken when a record there reads whole with
// believable values (a whole day number, a time of day, scores from 0 to 1000, flags of 0 or
// 1...) and either ends the file or is followed by another such record. A record the found
// position falls inside is dropped. searchFirst: the bytes at `from` are not known to start
// a record (the file's header is damaged); the search starts there at once.
//
// The search costs a bounded number of steps in all (a small multiple of the size): on
// hostile bytes it gives up and leaves the rest as damage rather than take quadratic time.
std::vector<HistoryRecordSpan> FindHistoryRecords(QByteArrayView data, qint64 from, bool searchFirst = false);

// Whether the records cover every byte from `from` to the end.
bool HistoryRecordsCoverAll(const std::vector<HistoryRecordSpan> &records, qint64 from, qint64 size);
