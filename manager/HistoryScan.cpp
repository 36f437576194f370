#include "HistoryScan.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr double lastDay = 2958465; // 31 December 9999
constexpr qint32 highestScore = 1000;
constexpr qint32 highestPercent = 100;
// Steps the search may take per byte of the file, and at least.
constexpr qint64 stepsPerByte = 32;
constexpr qint64 leastSteps = 1 << 16;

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
    // A length-prefixed string or block; answers its length.
    qint32 skipCounted()
    {
        const qint32 length = int32();
        if (length < 0)
            m_ok = false;
        else if (length > 0)
            skip(length);
        return length;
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

// Reads records at places of the bytes, and looks for the places where one reads, within a
// budget of steps in proportion to the bytes.
class RecordSearch
{
public:
    explicit RecordSearch(QByteArrayView data)
        : m_data(data), m_stepsLeft(stepsPerByte * data.size() + leastSteps)
    {
    }

    // The end of the record that starts at start, when it reads whole and holds what a record
    // the suite writes holds.
    std::optional<qint64> endOf(qint64 start)
    {
        --m_stepsLeft;
        FieldReader r(m_data, start);
        r.skipCounted();
        r.skipCounted();
        const qint32 candidateLength = r.skipCounted();
        const double date = r.float64();
        const double time = r.float64();
        const qint32 elapsed = r.int32();
        r.int32(); // the passing score: any number an exam file holds
        const qint32 score = r.int32();
        const quint8 passed = r.byte();
        const qint32 sectionCount = r.int32();
        if (!(IsHistoryRecord(candidateLength, date, time, elapsed, score) && passed <= 1 && sectionCount >= 0
              && qint64(sectionCount) * HistorySectionMinimumSize <= r.bytesLeft()))
            r.fail();
        for (qint32 i = 0; i < sectionCount && r.ok(); ++i) {
            --m_stepsLeft;
            r.skipCounted();
            const qint32 items = r.int32();
            const qint32 percent = r.int32();
            if (!IsHistorySection(items, percent))
                r.fail();
        }
        const quint8 hasAnswers = r.byte();
        if (hasAnswers > 1)
            r.fail();
        if (hasAnswers != 0)
            r.skipCounted();
        return r.ok() ? std::optional<qint64>(r.pos()) : std::nullopt;
    }

    // Every position from `from` on where a record reads, until visit answers false.
    void visitFrom(qint64 from, const std::function<bool(HistoryRecordSpan)> &visit)
    {
        for (qint64 q = from;;) {
            const std::optional<qint64> found = firstWithin(q, m_data.size());
            if (!found || !visit({*found, *endOf(*found)}))
                return;
            q = *found + 1;
        }
    }

private:
    // The first position in [from, to) where a record starts that ends by `to`.
    std::optional<qint64> firstWithin(qint64 from, qint64 to)
    {
        for (qint64 q = from; q + HistoryRecordMinimumSize <= to && m_stepsLeft > 0; ++q) {
            --m_stepsLeft;
            // Most positions fail at once: the title's length does not fit in the bytes there. A
            // length below 2^24 has a high byte of 0: scrambled text and answers hold few zeros.
            if (to - q <= 1 << 24) {
                const void *zero = std::memchr(m_data.data() + q + 3, 0, std::size_t(to - q - 3));
                if (!zero)
                    return std::nullopt;
                const qint64 next = static_cast<const char *>(zero) - m_data.data() - 3;
                m_stepsLeft -= (next - q) / 64;
                q = next;
                if (q + HistoryRecordMinimumSize > to)
                    return std::nullopt;
            }
            const qint32 titleLength = qFromLittleEndian<qint32>(m_data.data() + q);
            if (titleLength < 0 || titleLength > to - q - HistoryRecordMinimumSize)
                continue;
            const std::optional<qint64> end = endOf(q);
            if (end && *end <= to)
                return q;
        }
        return std::nullopt;
    }

    QByteArrayView m_data;
    qint64 m_stepsLeft;
};

} // namespace

bool IsHistoryRecord(qint64 candidateLength, double date, double time, qint32 elapsed, qint32 score)
{
    return candidateLength <= LongestCandidateName && std::isfinite(date) && date >= 1 && date <= lastDay
           && std::trunc(date) == date && std::isfinite(time) && time >= 0 && time < 1 && elapsed >= 0 && score >= 0
           && score <= highestScore;
}

bool IsHistorySection(qint32 items, qint32 percent)
{
    return items >= 0 && percent >= 0 && percent <= highestPercent;
}

std::optional<qint64> HistoryRecordEnd(QByteArrayView data, qint64 start)
{
    if (start < 0 || start > data.size())
        return std::nullopt;
    return RecordSearch(data).endOf(start);
}

HistoryRecordRun ReadHistoryRecordRun(QByteArrayView data, qint64 from)
{
    RecordSearch reader(data);
    HistoryRecordRun run;
    qint64 pos = from;
    while (pos < data.size()) {
        const std::optional<qint64> end = reader.endOf(pos);
        if (!end)
            return run;
        run.records.push_back({pos, *end});
        pos = *end;
    }
    run.reachesEnd = pos == data.size();
    return run;
}

void VisitHistoryRecordSpans(QByteArrayView data, qint64 from, const std::function<bool(HistoryRecordSpan)> &visit)
{
    RecordSearch(data).visitFrom(from, visit);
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
