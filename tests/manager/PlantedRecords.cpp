/*
 * Builds texts that someone could type into a history record or an answers block so that the bytes
 * stored for them, read back by position, hold a whole history record. shortestTypableRecordAt
 * searches text sizes and fixed lists of dates, times and scores for the shortest record whose
 * every stored byte unscrambles to a typable one, and checks that HistoryRecordEnd reads it whole.
 * ByScramblerKey caches each search by key mod 256, because the search depends on nothing else.
 * plantedRecordText XORs that record with its positions to get the text, padding the rest with
 * 'x'. plantedInEveryText and plantedInTheAnswersName try offsets or path lengths until a record
 * fits.
 */
#include "PlantedRecords.h"

#include <AnswersBlock.h>
#include <HistoryScan.h>

#include <QtEndian>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

bool isTypableByte(quint8 c)
{
    // Accepts 0x20–0x7E and 0xA0–0xFF, so control bytes, 0x7F and 0x80–0x9F are refused.
    return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
}

namespace {

// Whether the byte stored at payload position `key` is the stored form of a typable character.
bool storesTypableByte(quint8 stored, qint64 key)
{
    // The stored byte is XORed with the position's low byte to recover the typed character; e.g.
    // stored 0x21 at position 1 gives 0x20, a space.
    return isTypableByte(quint8(stored ^ quint8(key & 0xFF)));
}

bool storesTypableByte(const QByteArray &bytes, qint64 key)
{
    // Byte i lies at position key + i; an empty array passes.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!storesTypableByte(quint8(bytes[i]), key + i))
            return false;
    }
    return true;
}

template<typename T>
QByteArray littleEndianBytes(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The first value of candidates whose stored bytes at `key` are typable; only key mod 256 counts.
template<typename T>
std::optional<T> firstTypableValue(const std::vector<T> &candidates, qint64 key)
{
    // Candidates are tried in list order, so the earliest typable one wins, e.g. the smallest
    // score.
    for (const T value : candidates) {
        if (storesTypableByte(littleEndianBytes(value), key))
            return value;
    }
    return std::nullopt;
}

// Per key mod 256, worked out once.
template<typename T>
class ByScramblerKey
{
public:
    explicit ByScramblerKey(std::function<std::optional<T>(int)> make) : m_make(std::move(make)) {}
    const std::optional<T> &operator()(qint64 key)
    {
        // The outer optional records whether this residue was already worked out and the inner one
        // holds the result, so a cached "none" is never searched again.
        std::optional<std::optional<T>> &known = m_known[std::size_t(key & 0xFF)];
        // Only the low byte of the key reaches m_make, so what m_make returns may depend on
        // nothing else.
        if (!known)
            known = m_make(int(key & 0xFF));
        return *known;
    }

private:
    std::function<std::optional<T>(int)> m_make;
    std::array<std::optional<std::optional<T>>, 256> m_known{};
};

std::vector<double> plantableDays()
{
    std::vector<double> days;
    // 1, 998, 1995, … in steps of 997, 2968 values in all.
    for (qint32 day = 1; day <= 2958465; day += 997)
        days.push_back(double(day));
    return days;
}

std::vector<double> plantableTimes()
{
    std::vector<double> times{0.0};
    // 0 followed by 3999 fractional parts of multiples of a fixed step, all in [0, 1).
    for (int k = 1; k < 4000; ++k)
        times.push_back(std::fmod(k * 0.6180339887498949, 1.0));
    return times;
}

std::vector<qint32> plantableScores()
{
    std::vector<qint32> scores;
    // All 1001 whole scores from 0 to 1000.
    for (qint32 score = 0; score <= 1000; ++score)
        scores.push_back(score);
    return scores;
}

// A 32-bit number of at least 0 whose stored bytes at `key` are typable, built byte by byte.
std::optional<qint32> typableNonNegative(qint64 key)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        std::optional<quint8> chosen;
        // Each byte takes the smallest value whose stored form is typable at its position; the top
        // byte stays below 0x80, so the sign bit is clear. E.g. key 0 gives bytes 0x20, 0x21,
        // 0x22, 0x23, the value 0x23222120.
        for (int b = 0; b < (i == 3 ? 0x80 : 0x100) && !chosen; ++b) {
            if (storesTypableByte(quint8(b), key + i))
                chosen = quint8(b);
        }
        if (!chosen)
            return std::nullopt;
        value |= quint32(*chosen) << (8 * i);
    }
    return qint32(value);
}

// Each candidate list is built only on a residue's first lookup.
ByScramblerKey<double> typableDayOf([](int key) { return firstTypableValue(plantableDays(), key); });
ByScramblerKey<double> typableTimeOf([](int key) { return firstTypableValue(plantableTimes(), key); });
ByScramblerKey<qint32> typableScoreOf([](int key) { return firstTypableValue(plantableScores(), key); });

// The shortest record by the reader's rules whose every byte, lying at payload position `key`
// on, is the stored form of a typable character; none when the generator finds none.
std::optional<QByteArray> shortestTypableRecordAt(qint64 key)
{
    // Text sizes are tried by their sum, smallest first, and the fixed part is 46 bytes (three
    // 4-byte lengths, 28 number bytes, the flag, a 4-byte section count, the answers byte), so the
    // first record found has 46 + total bytes and is the shortest.
    for (int total = 0; total <= 40; ++total) {
        for (int titleSize = 0; titleSize <= total; ++titleSize) {
            for (int numberSize = 0; titleSize + numberSize <= total; ++numberSize) {
                const int candidateSize = total - titleSize - numberSize;
                QByteArray record;
                bool isTypableSoFar = true;
                const auto add = [&](const QByteArray &bytes) {
                    // Each piece is checked at the position it will take, key plus the bytes
                    // already added, before it is appended.
                    isTypableSoFar = isTypableSoFar && storesTypableByte(bytes, key + record.size());
                    record += bytes;
                };
                for (const int length : {titleSize, numberSize, candidateSize}) {
                    add(littleEndianBytes<qint32>(length));
                    QByteArray text;
                    for (int i = 0; i < length; ++i)
                        text += char('a' ^ quint8((key + record.size() + i) & 0xFF));
                    add(text);
                }
                // A length that isn't typable rules out this split; other sizes move the later
                // fixed bytes to other positions.
                if (!isTypableSoFar)
                    continue;
                // Positions are worked out before anything is added: date at 0, time at 8, elapsed
                // at 16, passing score at 20 and score at 24 past the texts.
                const auto date = typableDayOf(key + record.size());
                const auto time = typableTimeOf(key + record.size() + 8);
                const auto elapsed = typableNonNegative(key + record.size() + 16);
                const auto passing = typableNonNegative(key + record.size() + 20);
                const auto score = typableScoreOf(key + record.size() + 24);
                if (!date || !time || !elapsed || !passing || !score)
                    continue;
                add(littleEndianBytes(*date));
                add(littleEndianBytes(*time));
                add(littleEndianBytes(*elapsed));
                add(littleEndianBytes(*passing));
                add(littleEndianBytes(*score));
                // The flag is 1 exactly when the score reaches the passing score, so it agrees
                // with the record's own numbers.
                add(QByteArray(1, char(*score >= *passing ? 1 : 0)));
                add(littleEndianBytes<qint32>(0)); // no sections
                add(QByteArray(1, '\0'));      // no answers
                // Every byte being typable isn't enough: HistoryRecordEnd, reading from 0, must
                // end exactly at the record's last byte.
                if (isTypableSoFar && HistoryRecordEnd(record, 0) == record.size())
                    return record;
            }
        }
    }
    return std::nullopt;
}

ByScramblerKey<QByteArray> shortestRecordOf(shortestTypableRecordAt);

// The record typableRecordWithin finds, within `room` bytes.
std::optional<QByteArray> typableRecordWithin(qint64 key, qint64 room)
{
    const std::optional<QByteArray> &record = shortestRecordOf(key);
    // None when no record was found or when it is longer than the text has room for.
    if (!record || record->size() > room)
        return std::nullopt;
    // The record's own texts were worked out for this key: only its value mod 256 counts.
    return record;
}

} // namespace

std::optional<QString> plantedRecordText(qint64 keyBase, int length, int offset)
{
    // The room is what is left of the text after offset.
    const std::optional<QByteArray> record = typableRecordWithin(keyBase + offset, length - offset);
    if (!record)
        return std::nullopt;
    // Bytes outside the record are 'x', which is itself typable.
    QByteArray text(length, 'x');
    for (qsizetype i = 0; i < record->size(); ++i)
        text[offset + i] = char(quint8((*record)[i]) ^ quint8((keyBase + offset + i) & 0xFF));
    // Latin-1 keeps each byte as one character.
    return QString::fromLatin1(text);
}

THistoryItem plainFailingRecord(int number)
{
    THistoryItem item;
    item.ExamTitle = u"Networking Essentials"_s;
    item.ExamNumber = u"070-210"_s;
    item.Candidate = u"Bob"_s;
    item.Date = DelphiDate(QDate(2026, 3, 5));
    // Taking number mod 60 as the minute makes records numbered 0 to 59 differ in time.
    item.Time = DelphiTime(QTime(9, number % 60));
    item.Elapsed = 600;
    item.PassingScore = 700;
    // 333 is below the passing score of 700, so the record fails.
    item.Score = 333;
    item.Sections = {{u"Routing"_s, 3, 67}};
    return item;
}

std::pair<THistoryItem, QByteArray> plantedHistoryRecord(int number, const PlantedTexts &planted)
{
    THistoryItem item = plainFailingRecord(number);
    if (planted.title)
        item.ExamTitle = *planted.title;
    if (planted.number)
        item.ExamNumber = *planted.number;
    if (planted.section)
        item.Sections.push_back({*planted.section, 2, 50});
    TAnswersBlock block;
    block.ExamPath = planted.path.value_or(u"/home/bob/Exams/Networking.oxa"_s);
    block.Checksum = 0x12345678;
    block.StartOptions.CandidateName = planted.blockCandidate.value_or(item.Candidate);
    // The record's candidate is copied from the block, so both hold the same name, planted or
    // plain.
    item.Candidate = block.StartOptions.CandidateName;
    return {item, AnswersBlockBytes(block, false)};
}

qint64 answersCandidateKey(int pathSize)
{
    // E.g. a path of 10 characters puts the name at 24.
    return 4 + pathSize + 4 + 1 + 1 + 4;
}

PlantedTexts plantedInEveryText()
{
    PlantedTexts planted;
    // Only the key mod 256 counts, so 60 offsets give each field 60 residues to try; a field keeps
    // the first offset that works and isn't searched again.
    for (int offset = 0; offset < 60; ++offset) {
        if (!planted.title)
            planted.title = plantedRecordText(0, 103, offset);
        if (!planted.number)
            planted.number = plantedRecordText(0, plantedNumberLength, offset);
        if (!planted.section)
            planted.section = plantedRecordText(0, plantedSectionLength, offset);
        // The path's text starts at key 4, past its 4-byte length.
        if (!planted.path)
            planted.path = plantedRecordText(4, plantedPathLength, offset);
    }
    return planted;
}

PlantedTexts plantedInTheAnswersName()
{
    for (int pathSize = 1; pathSize <= 200; ++pathSize) {
        // 49 characters leave room only for records of at most 49 bytes, that is texts of at most
        // 3 characters in all; each longer path moves the name's start key by one.
        if (auto name = plantedRecordText(answersCandidateKey(pathSize), 49, 0))
            return PlantedTexts{{}, {}, {}, u"/"_s + QString(pathSize - 1, u'p'), name};
    }
    // When no path length works, every field is left empty.
    return {};
}
