#include "HistoryIndex.h"

#include "HistoryFile.h"

#include <Exceptions.h>
#include <OXACrc.h>
#include <OXAStream.h>
#include <ReadLockedFile.h>
#include <SafeSave.h>

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray historyIndexMagic = QByteArrayLiteral("OXAHIDX\x01");
constexpr qint64 indexCountSize = 4;
constexpr qint64 indexEntrySize = 8 + 8 + 4;
constexpr qint64 indexChecksumSize = 4;
// Bytes the look for moved records may run through the checksum, per byte of the history and at least.
constexpr qint64 indexCheckedBytesPerByte = 8;
constexpr qint64 indexLeastCheckedBytes = 1 << 20;
constexpr qint64 indexedMagicSize = 3;

template<typename T>
void appendLittleEndian(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

template<typename T>
T littleEndianAt(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<T>(bytes.data() + offset);
}

// Whether the entry's record lies at `at` in data as it was written.
bool isRecordAt(QByteArrayView data, const HistoryIndexEntry &entry, qint64 at)
{
    if (at < 0 || at > data.size() || entry.length > data.size() - at)
        return false;
    if (Crc32Bytes(data.sliced(at, entry.length)) != entry.checksum)
        return false;
    const std::optional<qint64> end = HistoryRecordEnd(data, at);
    return end && *end == at + entry.length;
}

// Where the records of the index read anywhere in the bytes, by length and checksum, for
// records that are no longer where the index puts them (bytes inserted or cut before them).
class MovedHistoryRecords
{
public:
    // Looks from `from` on: no later question asks about an earlier place.
    MovedHistoryRecords(QByteArrayView data, const HistoryIndex &index, qint64 from)
    {
        std::set<qint64> lengths;
        for (const HistoryIndexEntry &entry : index.entries)
            lengths.insert(entry.length);
        qint64 budget = indexCheckedBytesPerByte * data.size() + indexLeastCheckedBytes;
        VisitHistoryRecordSpans(data, from, [&](HistoryRecordSpan span) {
            const qint64 length = span.end - span.start;
            if (!lengths.count(length))
                return true;
            budget -= length;
            if (budget < 0)
                return false;
            m_places[{length, Crc32Bytes(data.sliced(span.start, length))}].push_back(span.start);
            return true;
        });
    }

    // The first place at or after `from` where the entry's record reads as it was written.
    std::optional<qint64> firstFrom(const HistoryIndexEntry &entry, qint64 from) const
    {
        const auto found = m_places.find({entry.length, entry.checksum});
        if (found == m_places.end())
            return std::nullopt;
        const auto place = std::lower_bound(found->second.begin(), found->second.end(), from);
        if (place == found->second.end())
            return std::nullopt;
        return *place;
    }

private:
    std::map<std::pair<qint64, quint32>, std::vector<qint64>> m_places; // ascending
};

} // namespace

QString HistoryIndexFileName(const QString &historyFileName)
{
    return historyFileName + u".index"_s;
}

HistoryIndexEntry HistoryIndexEntryOf(QByteArrayView recordBytes, qint64 offset)
{
    return {offset, recordBytes.size(), Crc32Bytes(recordBytes)};
}

HistoryIndex HistoryIndexOf(QByteArrayView data, const std::vector<HistoryRecordSpan> &spans)
{
    HistoryIndex index;
    index.entries.reserve(spans.size());
    for (const HistoryRecordSpan &span : spans)
        index.entries.push_back(HistoryIndexEntryOf(data.sliced(span.start, span.end - span.start), span.start));
    return index;
}

QByteArray HistoryIndexBytes(const HistoryIndex &index)
{
    QByteArray bytes = historyIndexMagic;
    bytes.reserve(historyIndexMagic.size() + indexCountSize + indexEntrySize * qint64(index.entries.size()) + indexChecksumSize);
    appendLittleEndian<quint32>(bytes, quint32(index.entries.size()));
    for (const HistoryIndexEntry &entry : index.entries) {
        appendLittleEndian<qint64>(bytes, entry.offset);
        appendLittleEndian<qint64>(bytes, entry.length);
        appendLittleEndian<quint32>(bytes, entry.checksum);
    }
    appendLittleEndian<quint32>(bytes, Crc32Bytes(bytes));
    return bytes;
}

std::optional<HistoryIndex> ParseHistoryIndex(QByteArrayView bytes)
{
    const qint64 fixedSize = historyIndexMagic.size() + indexCountSize + indexChecksumSize;
    if (bytes.size() < fixedSize || !bytes.startsWith(historyIndexMagic))
        return std::nullopt;
    const qint64 count = littleEndianAt<quint32>(bytes, historyIndexMagic.size());
    if ((bytes.size() - fixedSize) % indexEntrySize != 0 || (bytes.size() - fixedSize) / indexEntrySize != count)
        return std::nullopt;
    const qint64 checked = bytes.size() - indexChecksumSize;
    if (Crc32Bytes(bytes.first(checked)) != littleEndianAt<quint32>(bytes, checked))
        return std::nullopt;
    HistoryIndex index;
    index.entries.reserve(std::size_t(count));
    qint64 next = indexedMagicSize;
    for (qint64 pos = historyIndexMagic.size() + indexCountSize; pos < checked; pos += indexEntrySize) {
        const HistoryIndexEntry entry{littleEndianAt<qint64>(bytes, pos), littleEndianAt<qint64>(bytes, pos + 8), littleEndianAt<quint32>(bytes, pos + 16)};
        // The records lie one after another behind the magic, as the Manager writes them.
        if (entry.offset != next || entry.length < HistoryRecordMinimumSize || entry.length > (qint64(1) << 48))
            return std::nullopt;
        next += entry.length;
        index.entries.push_back(entry);
    }
    return index;
}

std::optional<HistoryIndex> ReadHistoryIndex(const QString &historyFileName, qint64 historySize)
{
    // No more entries than records fit in the history, and never more bytes than those.
    const qint64 largest = historyIndexMagic.size() + indexCountSize + indexChecksumSize
                           + indexEntrySize * (std::max<qint64>(historySize, 0) / HistoryRecordMinimumSize + 1);
    QFile file(HistoryIndexFileName(historyFileName));
    try {
        if (!QFile::exists(file.fileName()))
            return std::nullopt;
        openForReading(file);
    } catch (const Exception &) {
        return std::nullopt;
    }
    if (file.size() > largest)
        return std::nullopt;
    const QByteArray bytes = file.read(largest + 1);
    return ParseHistoryIndex(bytes);
}

void WriteHistoryIndex(const QString &historyFileName, const HistoryIndex &index)
{
    const QByteArray bytes = HistoryIndexBytes(index);
    SafeSave save(HistoryIndexFileName(historyFileName), SafeSave::ScoreHistoryWrite());
    RestrictHistoryFileToOwner(save.Handle());
    save.Write([&bytes](QIODevice &device) { writeExactly(device, bytes); });
    save.Commit();
}

IndexedRecords FindIndexedRecords(QByteArrayView data, const HistoryIndex &index)
{
    IndexedRecords result;
    std::optional<MovedHistoryRecords> moved;
    const std::vector<HistoryIndexEntry> &entries = index.entries;
    qint64 shift = 0; // of the records found last against where the index puts them
    qint64 from = 0;
    bool isLastFound = true;
    bool isInPlace = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryIndexEntry &entry = entries[i];
        std::optional<qint64> found;
        if (entry.offset + shift >= from && isRecordAt(data, entry, entry.offset + shift)) {
            found = entry.offset + shift;
        } else {
            if (!moved)
                moved.emplace(data, index, from);
            found = moved->firstFrom(entry, from);
            // The next record follows this one: bytes of this record found only behind the
            // next one are a copy inside a later record's text, not the record.
            if (found && i + 1 < entries.size()) {
                const std::optional<qint64> next = moved->firstFrom(entries[i + 1], from);
                if (next && *next <= *found)
                    found.reset();
            }
        }
        isLastFound = found.has_value();
        if (!found) {
            ++result.unreadable;
            isInPlace = false;
            continue;
        }
        isInPlace = isInPlace && *found == entry.offset;
        shift = *found - entry.offset;
        result.records.push_back({*found, *found + entry.length});
        from = *found + entry.length;
    }
    result.isKnown = !result.records.empty() || (entries.empty() && data.startsWith(HistoryMagic()));
    if (!result.isKnown)
        return result;
    // Records appended after the index was last written follow its last one.
    if (isLastFound) {
        const qint64 tailStart = result.records.empty() ? indexedMagicSize : result.records.back().end;
        const HistoryRecordRun run = ReadHistoryRecordRun(data, tailStart);
        if (!run.reachesEnd)
            ++result.unreadable;
        isInPlace = isInPlace && run.records.empty();
        result.records.insert(result.records.end(), run.records.begin(), run.records.end());
    }
    result.isCurrent = isInPlace && result.unreadable == 0;
    return result;
}
