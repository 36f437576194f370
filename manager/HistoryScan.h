#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

// The fewest bytes a record takes: three empty strings, the fields up to the section count,
// the count and the answers flag.
constexpr qint64 HistoryRecordMinimumSize = 3 * 4 + 8 + 8 + 4 + 4 + 4 + 1 + 4 + 1;

// The fewest bytes a section row of a record takes: the name's length, items and percentage.
constexpr qint64 HistorySectionMinimumSize = 4 + 4 + 4;

// The longest candidate name: the Exam Mode dialog's field, where the name of every record is
// typed or shown, holds no more.
constexpr int LongestCandidateName = 60;

// What every record the suite writes holds, and so every record the history takes: a candidate
// name of at most LongestCandidateName bytes, the day it was added (a whole day number), its
// time of day, an elapsed time of no less than 0 and a score from 0 to 1000; per section an item
// count of no less than 0 and a percentage. Titles, exam numbers and section names come from
// exam files, whose strings have no limit but their bytes; the passing score is any number an
// exam file holds; a record has as many sections as its bytes hold.
bool IsHistoryRecord(qint64 candidateLength, double date, double time, qint32 elapsed, qint32 score);
bool IsHistorySection(qint32 items, qint32 percent);

// Where one record of the current layout lies in the bytes of a history file: [start, end).
struct HistoryRecordSpan
{
    qint64 start = 0;
    qint64 end = 0;

    bool operator==(const HistoryRecordSpan &) const = default;
};

// The end of the record of the current layout that starts at `start`, when it reads whole by
// the rules above (flags of 0 or 1, every length within the bytes); none otherwise.
std::optional<qint64> HistoryRecordEnd(QByteArrayView data, qint64 start);

// The records read one after another from `from`, each by the rules above, up to the first
// that does not read. reachesEnd: the last one ends exactly where the bytes end (also when
// there are none to read). Nothing is searched: what lies inside a record is never looked at.
//
// Without the index this is all that is known of a history: records carry no frame, so the
// place of a record is known only as the end of the one before it. A place found by looking
// past bytes that do not read may lie inside a title, a name, a section name or an answers
// block, whose bytes anyone can choose so that they read as a record.
struct HistoryRecordRun
{
    std::vector<HistoryRecordSpan> records;
    bool reachesEnd = false;
};
HistoryRecordRun ReadHistoryRecordRun(QByteArrayView data, qint64 from);

// Hands visit every place from `from` on where a record reads by the rules above (also inside
// other records, for the texts of a record can hold the bytes of one), in order, until visit
// answers false. Only the index's look for records it knows asks this, comparing each place
// with the bytes the Manager wrote (HistoryIndex.h). It costs a bounded number of steps in all
// (a small multiple of the size): on hostile bytes it stops early.
void VisitHistoryRecordSpans(QByteArrayView data, qint64 from, const std::function<bool(HistoryRecordSpan)> &visit);

// Whether the records cover every byte from `from` to the end.
bool HistoryRecordsCoverAll(const std::vector<HistoryRecordSpan> &records, qint64 from, qint64 size);
