#include "HistoryScan.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Believable values of a record the search may start at.
constexpr double lastDay = 2958465;       // 31 December 9999
constexpr qint32 highestScore = 1000;
constexpr qint32 mostSections = 1000;
constexpr qint32 longestName = 1024; // titles, numbers, candidates and section names
// Steps the search may take per byte of the file, and at least.
constexpr qint64 stepsPerByte = 32;
constexpr qint64 leastSteps = 1 << 16;

enum class Check {
    Reading,  // as the reader reads a record, and what every record ever written holds: no
              // length below zero, flags of 0 or 1
    Searching // a position the search may take: every value must be believable too
};

// Reads fields at a position of the bytes; a field past the end makes it fail.
class FieldReader
{
public:
    FieldReader(QByteArrayView data, qint64 pos) : m_data(data), m_pos(pos) {}

    bool ok() const { return m_ok; }
    qint64 pos() const { return m_pos; }
    qint64 bytesLeft() const { return m_data.size() - m_pos; }

    qint32 int32() { return qFromLittleEndian<qint32>(take(4)); }
    quint8 byte() { return quint8(*take(1)); }
    double float64() { return std::bit_cast<double>(qFromLittleEndian<quint64>(take(8))); }
    // A length-prefixed string or block, of at most longest bytes when given.
    void skipCounted(qint32 longest = -1)
    {
        const qint32 length = int32();
        if (length < 0 || (longest >= 0 && length > longest))
            m_ok = false;
        if (length > 0)
            skip(length);
    }
    void fail() { m_ok = false; }

private:
    const char *take(qint64 count)
    {
        static const char zeros[8] = {};
        if (!m_ok || count > bytesLeft()) {
            m_ok = false;
            return zeros;
        }
        const char *bytes = m_data.data() + m_pos;
        m_pos += count;
        return bytes;
    }
    void skip(qint64 count)
    {
        if (count > bytesLeft())
            m_ok = false;
        else
            m_pos += count;
    }

    QByteArrayView m_data;
    qint64 m_pos;
    bool m_ok = true;
};

bool isDayNumber(double date)
{
    return std::isfinite(date) && date >= 1 && date <= lastDay && std::trunc(date) == date;
}

bool isScore(qint32 score)
{
    return score >= 0 && score <= highestScore;
}

class RecordSearch
{
public:
    explicit RecordSearch(QByteArrayView data)
        : m_data(data), m_stepsLeft(stepsPerByte * data.size() + leastSteps)
    {
    }

    // The end of the record that starts at start, when it reads (and, searching, is believable).
    std::optional<qint64> endOf(qint64 start, Check check)
    {
        --m_stepsLeft;
        FieldReader r(m_data, start);
        const qint32 longest = check == Check::Searching ? longestName : -1;
        for (int i = 0; i < 3; ++i)
            r.skipCounted(longest);
        const double date = r.float64();
        const double time = r.float64();
        const qint32 elapsed = r.int32();
        const qint32 passingScore = r.int32();
        const qint32 score = r.int32();
        const quint8 passed = r.byte();
        const qint32 sectionCount = r.int32();
        if (sectionCount < 0 || qint64(sectionCount) * HistorySectionMinimumSize > r.bytesLeft())
            r.fail();
        if (passed > 1)
            r.fail();
        if (check == Check::Searching
            && !(isDayNumber(date) && std::isfinite(time) && time >= 0 && time < 1 && elapsed >= 0
                 && isScore(passingScore) && isScore(score) && sectionCount <= mostSections))
            r.fail();
        for (qint32 i = 0; i < sectionCount && r.ok(); ++i) {
            --m_stepsLeft;
            r.skipCounted(longest);
            const qint32 items = r.int32();
            const qint32 percent = r.int32();
            if (check == Check::Searching && (items < 0 || percent < 0 || percent > 100))
                r.fail();
        }
        const quint8 hasAnswers = r.byte();
        if (hasAnswers > 1)
            r.fail();
        if (hasAnswers != 0)
            r.skipCounted();
        return r.ok() ? std::optional<qint64>(r.pos()) : std::nullopt;
    }

    // The first position from `from` on where a believable record ends the file or is followed
    // by another; none when there is none or the steps are spent.
    std::optional<qint64> nextGoodRecord(qint64 from)
    {
        const qint64 size = m_data.size();
        std::optional<qint64> found = firstChain(from, size, size);
        // A believable record can still be made of damaged bytes whose length field leads into
        // a real record, so that it ends where that one does: one that holds a whole other
        // believable record, followed by a chain, gives way to it. (A record that only
        // overlaps another one, which runs on past its end, stays: that is the false one.)
        while (found) {
            const qint64 end = *endOf(*found, Check::Searching);
            const std::optional<qint64> inner = firstChain(*found + 1, end, end);
            if (!inner)
                break;
            found = inner;
        }
        return found;
    }


private:
    // The first position in [from, to) where a believable record that ends by lastEnd ends the
    // file or is followed by another.
    std::optional<qint64> firstChain(qint64 from, qint64 to, qint64 lastEnd)
    {
        const qint64 size = m_data.size();
        for (qint64 q = from; q < to && m_stepsLeft > 0; ++q) {
            const std::optional<qint64> end = endOf(q, Check::Searching);
            if (end && *end <= lastEnd && (*end == size || endOf(*end, Check::Searching)))
                return q;
        }
        return std::nullopt;
    }

    QByteArrayView m_data;
    qint64 m_stepsLeft;
};

// The records as the reading check takes them, searching past what does not read.
std::vector<HistoryRecordSpan> findRecords(QByteArrayView data, qint64 from, bool searchFirst, Check reading)
{
    RecordSearch search(data);
    std::vector<HistoryRecordSpan> records;
    qint64 pos = from;
    if (searchFirst) {
        const std::optional<qint64> found = search.nextGoodRecord(from);
        if (!found)
            return records;
        pos = *found;
    }
    // The records read since the file's start or the last position the search found.
    std::size_t runStart = 0;
    while (pos < data.size()) {
        if (const std::optional<qint64> end = search.endOf(pos, reading)) {
            records.push_back({pos, *end});
            pos = *end;
            continue;
        }
        // The damage may have let records read wrongly before it: those with values no real
        // record has, and the believable one before them, whose length may be what is damaged.
        std::size_t trusted = records.size();
        while (trusted > runStart && search.endOf(records[trusted - 1].start, Check::Searching)
                                         != records[trusted - 1].end)
            --trusted;
        qint64 searchFrom = pos + 1;
        if (trusted > runStart)
            searchFrom = records[trusted - 1].start + 1;
        else if (runStart < records.size())
            searchFrom = records[runStart].start + 1;
        const std::optional<qint64> found = search.nextGoodRecord(searchFrom);
        if (!found)
            break;
        while (!records.empty() && records.back().end > *found)
            records.pop_back();
        runStart = records.size();
        pos = *found;
    }
    return records;
}

} // namespace

std::vector<HistoryRecordSpan> FindHistoryRecords(QByteArrayView data, qint64 from, bool searchFirst)
{
    std::vector<HistoryRecordSpan> read = findRecords(data, from, searchFirst, Check::Reading);
    if (!searchFirst && HistoryRecordsCoverAll(read, from, data.size()))
        return read;
    // Damaged: damaged bytes can also read as records (a long string taking several real ones
    // with it, a run of zeros) unless every record must be believable. A file whose records
    // were never believable keeps what plain reading found.
    std::vector<HistoryRecordSpan> believable = findRecords(data, from, searchFirst, Check::Searching);
    return believable.empty() ? read : believable;
}

bool HistoryRecordsCoverAll(const std::vector<HistoryRecordSpan> &records, qint64 from, qint64 size)
{
    qint64 pos = from;
    for (const HistoryRecordSpan &record : records) {
        if (record.start != pos)
            return false;
        pos = record.end;
    }
    return pos == size;
}
