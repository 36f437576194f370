#pragma once

#include <HistoryScan.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

// A history as the Manager wrote it: its bytes and where each record starts, the end of the
// file last.
struct WrittenRecords
{
    QByteArray bytes;
    std::vector<qint64> starts;

    int count() const { return int(starts.size()) - 1; }
    HistoryRecordSpan span(int i) const { return {starts[std::size_t(i)], starts[std::size_t(i) + 1]}; }
};

// One damage of a history's bytes: count bytes at `at` replaced by `bytes` (an insertion when
// count is 0, a cut when bytes is empty).
struct HistoryEdit
{
    qint64 at = 0;
    qint64 count = 0;
    QByteArray bytes{};
};

QByteArray editedBytes(const QByteArray &bytes, const HistoryEdit &edit);

// The damages the sweeps make at one offset: the byte changed (every bit, the lowest bit),
// cut, a byte inserted before it (0x00, 0x01, 0x7F, 0xBE, 0xFF) and the file torn there.
std::vector<HistoryEdit> historyEditsAt(const QByteArray &bytes, qint64 at);

// The first record the edit touches: the one whose bytes it changes or cuts, or before whose
// first byte it inserts; count() when it only adds bytes behind the last.
int firstTouchedRecord(const WrittenRecords &written, const HistoryEdit &edit);

// How many records the edit leaves whole: all their bytes before or behind it.
int untouchedRecordCount(const WrittenRecords &written, const HistoryEdit &edit);

// Whether the records taken from the edited bytes are the written records before the first
// one the edit touches, each where it was written, followed by nothing but records taken where
// the Manager wrote one: the touched record's own start (its bytes, damaged, may still read),
// or a later record's start (moved by the edit) with its bytes as written. Nothing may be
// taken from a place inside a record, whatever its texts hold.
//
// Read without an index, a touched record whose damage changed one of its lengths but still
// reads ends at another place than the one the Manager wrote: nothing in the bytes tells, and
// what follows is read from there. withoutAnIndex: such a read ends what can be checked.
testing::AssertionResult takesOnlyWrittenRecords(const WrittenRecords &written, const HistoryEdit &edit,
                                                 const std::vector<HistoryRecordSpan> &taken, bool withoutAnIndex = false);
