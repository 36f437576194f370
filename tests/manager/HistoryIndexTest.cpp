#include <HistoryFile.h>
#include <HistoryIndex.h>
#include <HistoryScan.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int longRecordCount = 12;
constexpr int longRecordSections = 120;

// Long records: long titles and section names, answers of many lengths, one record with
// many sections.
THistoryItem longRecord(int number)
{
    THistoryItem item;
    item.ExamTitle = u"Designing and Implementing Networks, Practice Exam Part %1 of the Enterprise Track"_s.arg(number);
    item.ExamNumber = u"OXA-%1"_s.arg(100 + number);
    item.Candidate = u"Candidate Name %1"_s.arg(number);
    item.Date = DelphiDate(QDate(2026, 1, 1).addDays(number));
    item.Time = DelphiTime(QTime(8, number * 3));
    item.Elapsed = 100 * number;
    item.PassingScore = 700;
    item.Score = 300 + 50 * number;
    item.Passed = item.Score >= item.PassingScore;
    const int sections = number == 4 ? longRecordSections : 2 + number % 4;
    for (int s = 0; s < sections; ++s) {
        const QString name = sections == longRecordSections ? u"S%1"_s : u"Section %1 of the exam: routing and switching"_s;
        item.Sections.push_back({name.arg(s), s % 7, (s * 13) % 101});
    }
    return item;
}

std::optional<QByteArray> longAnswers(int number)
{
    if (number % 3 == 1)
        return std::nullopt;
    QByteArray answers;
    for (int i = 0; i < 120 + 37 * number; ++i)
        answers += char((i * 7 + number) & 0xFF);
    return answers;
}

// A history of long records as the Manager writes them, with its index.
struct IndexedHistory
{
    IndexedHistory() : fileName(home.dataPath() + u"/Orvanta Suite/history.dat"_s)
    {
        ScoreHistory history(fileName);
        for (int i = 0; i < longRecordCount; ++i) {
            starts.push_back(QFileInfo::exists(fileName) ? QFileInfo(fileName).size() : 3);
            history.Items().push_back(longRecord(i));
            history.AppendHistoryFile(longAnswers(i));
        }
        items = history.Items();
        bytes = readTestFile(fileName);
        starts.push_back(bytes.size());
        indexBytes = readTestFile(HistoryIndexFileName(fileName));
        index = *ParseHistoryIndex(indexBytes);
    }
    QByteArray recordBytes(int i) const { return bytes.mid(starts[i], starts[i + 1] - starts[i]); }
    // Puts the history's folder back to the given files.
    void put(const QByteArray &history, const std::optional<QByteArray> &indexFile) const
    {
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        writeTestFile(fileName, history);
        if (indexFile)
            writeTestFile(HistoryIndexFileName(fileName), *indexFile);
    }

    TempHome home;
    QString fileName;
    std::vector<THistoryItem> items; // as written, with their answers' offsets
    QByteArray bytes;
    std::vector<qint64> starts; // of each record, and the end of the file last
    QByteArray indexBytes;
    HistoryIndex index;
};

// One damage: count bytes at `at` replaced by `bytes` (an insertion when count is 0, a cut
// when bytes is empty).
struct ByteEdit
{
    qint64 at = 0;
    qint64 count = 0;
    QByteArray bytes{};
};

QByteArray afterEdit(const QByteArray &bytes, const ByteEdit &e)
{
    QByteArray result = bytes;
    result.replace(e.at, e.count, e.bytes);
    return result;
}

// The records an edit leaves whole, where they now lie, and how many it touches. A record is
// whole where its bytes are still all there: before the edit, behind it, or around it when the
// edit only looks like one inside it (a byte inserted beside an equal one, a copy of the bytes
// that follow).
std::vector<HistoryRecordSpan> wholeAfterEdit(const IndexedHistory &w, const ByteEdit &e, int &touched)
{
    const QByteArray bytes = afterEdit(w.bytes, e);
    std::vector<HistoryRecordSpan> whole;
    touched = 0;
    const qint64 shift = e.bytes.size() - e.count;
    for (int j = 0; j < longRecordCount; ++j) {
        const QByteArray record = w.recordBytes(j);
        if (e.at >= w.starts[j + 1] || (e.at > w.starts[j] && bytes.mid(w.starts[j], record.size()) == record))
            whole.push_back({w.starts[j], w.starts[j + 1]});
        else if (w.starts[j] + shift >= 0 && bytes.mid(w.starts[j] + shift, record.size()) == record)
            whole.push_back({w.starts[j] + shift, w.starts[j + 1] + shift});
        else
            ++touched;
    }
    return whole;
}

// Whether the index finds exactly the records the edit left whole and counts the others lost.
testing::AssertionResult indexFindsTheWholeRecords(const IndexedHistory &w, const ByteEdit &e)
{
    int touched = 0;
    const std::vector<HistoryRecordSpan> whole = wholeAfterEdit(w, e, touched);
    const IndexedRecords found = FindIndexedRecords(afterEdit(w.bytes, e), w.index);
    // With no record left whole, nothing of the index is found: the file is searched then.
    if (!found.isKnown)
        return whole.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << "index not taken";
    if (found.records != whole)
        return testing::AssertionFailure() << "found " << found.records.size() << " records, " << whole.size()
                                           << " whole";
    // A tail of bytes behind the last record reads as one record that could not be read.
    if (found.unreadable != touched && found.unreadable != touched + 1)
        return testing::AssertionFailure() << found.unreadable << " unreadable, " << touched << " touched";
    return testing::AssertionSuccess();
}

// Edits at every stride-th offset from `first` on (sweeps of several kinds take turns).
void expectIndexSweep(const IndexedHistory &w, qint64 first, qint64 stride,
                      const std::function<std::optional<ByteEdit>(qint64 at)> &editAt)
{
    int failures = 0;
    for (qint64 at = first; at <= w.bytes.size(); at += stride) {
        const std::optional<ByteEdit> edit = editAt(at);
        if (!edit)
            continue;
        const testing::AssertionResult result = indexFindsTheWholeRecords(w, *edit);
        if (!result && ++failures <= 10)
            ADD_FAILURE() << "at " << at << ": " << result.message();
    }
    EXPECT_EQ(failures, 0);
}

THistoryItem withoutAnswersOffset(THistoryItem item)
{
    item.AnswersOffset = 0;
    return item;
}

QString countedDamageMessage(const QString &counts, const QString &copy)
{
    return u"An error occurred while loading the score history data.\n\n"_s + counts + u"\n\nThe file as it was is kept in "_s
           + copy + u"."_s;
}

// Whether the index beside the file describes its records exactly.
bool hasCurrentIndex(const QString &fileName)
{
    const QByteArray bytes = readTestFile(fileName);
    const std::optional<HistoryIndex> index = ParseHistoryIndex(readTestFile(HistoryIndexFileName(fileName)));
    return index && *index == HistoryIndexOf(bytes, ReadHistoryRecordRun(bytes, 3).records);
}

} // namespace

// Bytes changed, cut or inserted (one of a few values, four zero bytes, or 2 to 16 bytes; a cut
// of 1 to 16 bytes as the cut of eleven bytes of an exam number that once dropped the record
// before it), and the file cut short: the index finds every record the damage did not touch,
// where it now is, and nothing else. Each kind takes every sixth offset, the kinds in turn, so
// that every offset of the file meets one.
TEST(HistoryIndex, EveryDamageOfOneRecordKeepsExactlyTheOthers)
{
    const IndexedHistory w;
    const qint64 size = w.bytes.size();
    const char values[] = {'\x00', '\x01', '\x7F', '\xBE', '\xFF'};
    constexpr qint64 stride = 6;
    SCOPED_TRACE("changed");
    expectIndexSweep(w, 3, stride, [&](qint64 at) -> std::optional<ByteEdit> {
        if (at == size)
            return std::nullopt;
        return ByteEdit{at, 1, QByteArray(1, char(w.bytes[at] ^ values[1 + at % 4]))};
    });
    SCOPED_TRACE("a byte inserted");
    expectIndexSweep(w, 4, stride, [&](qint64 at) { return ByteEdit{at, 0, QByteArray(1, values[at % 5])}; });
    SCOPED_TRACE("four zero bytes inserted");
    expectIndexSweep(w, 5, stride, [](qint64 at) { return ByteEdit{at, 0, QByteArray(4, '\0')}; });
    SCOPED_TRACE("cut short");
    expectIndexSweep(w, 6, stride, [&](qint64 at) { return ByteEdit{at, size - at, {}}; });
    SCOPED_TRACE("cut");
    expectIndexSweep(w, 7, stride, [&](qint64 at) -> std::optional<ByteEdit> {
        const qint64 count = 1 + at % 16;
        if (at + count > size)
            return std::nullopt;
        return ByteEdit{at, count, {}};
    });
    SCOPED_TRACE("inserted");
    expectIndexSweep(w, 8, stride, [&](qint64 at) {
        return ByteEdit{at, 0, w.bytes.mid(at % (size - 16), 2 + at % 15)};
    });
}

// A record's bytes copied whole into a later record do not stand for it: the copy lies behind
// the next record's place, so a damaged record is not listed from it.
TEST(HistoryIndex, ACopyOfARecordLaterInTheFileIsNotTakenForIt)
{
    const IndexedHistory w;
    QByteArray bytes = w.bytes;
    // Record 2's bytes inside record 8 (which is then damaged too), record 2 itself damaged.
    bytes.insert(w.starts[8] + 200, w.recordBytes(2));
    bytes[w.starts[2] + 1] = char(bytes[w.starts[2] + 1] ^ 0x40);
    const IndexedRecords found = FindIndexedRecords(bytes, w.index);
    ASSERT_TRUE(found.isKnown);
    EXPECT_EQ(found.unreadable, 2);
    ASSERT_EQ(found.records.size(), std::size_t(longRecordCount - 2));
    const qint64 moved = w.recordBytes(2).size();
    for (int j = 0, k = 0; j < longRecordCount; ++j) {
        const qint64 shift = j > 8 ? moved : 0;
        if (j != 2 && j != 8)
            EXPECT_EQ(found.records[std::size_t(k++)], (HistoryRecordSpan{w.starts[j] + shift, w.starts[j + 1] + shift}));
    }
}

// Through the load: the records the damage did not touch are kept exactly, with their answers;
// the file is rewritten with them alone after a copy of it as it was; the message counts the
// records kept and those that could not be read; the next start reads the file as written.
TEST(HistoryIndex, ADamagedHistoryKeepsItsWholeRecordsAndCountsTheOthers)
{
    const IndexedHistory w;
    struct Case
    {
        const char *name;
        std::function<QByteArray()> damage;
        std::set<int> lost;
    };
    const auto edit = [&w](const ByteEdit &e) { return [&w, e] { return afterEdit(w.bytes, e); }; };
    const qint64 numberOf5 = w.starts[5] + 4 + longRecord(5).ExamTitle.size();
    const qint64 candidateEndOf7 = w.starts[7] + 12 + longRecord(7).ExamTitle.size() + longRecord(7).ExamNumber.size()
                                   + longRecord(7).Candidate.size();
    const Case cases[] = {
        {"eleven bytes cut from an exam number", edit({numberOf5, 11, {}}), {5}},
        {"a byte inserted into the next record's title", edit({w.starts[5] + 9, 0, "\x02"}), {5}},
        {"a byte cut from the record with many sections", edit({w.starts[4] + 300, 1, {}}), {4}},
        {"four zero bytes after a candidate", edit({candidateEndOf7, 0, QByteArray(4, '\0')}), {7}},
        {"a torn last record", edit({w.bytes.size() - 17, 17, {}}), {longRecordCount - 1}},
        {"the header", edit({0, 3, "xyz"}), {}},
        {"two records apart",
         [&w] {
             QByteArray b = w.bytes;
             b[w.starts[1] + 50] = char(b[w.starts[1] + 50] ^ 1);
             b.remove(w.starts[9] + 3, 2);
             return b;
         },
         {1, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.damage();
        w.put(damaged, w.indexBytes);
        ScoreHistory history(w.fileName);
        ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        QByteArray expected = HistoryMagic();
        std::vector<int> kept;
        for (int i = 0; i < longRecordCount; ++i) {
            if (!c.lost.count(i)) {
                kept.push_back(i);
                expected += w.recordBytes(i);
            }
        }
        ASSERT_EQ(history.Count(), int(kept.size()));
        for (std::size_t k = 0; k < kept.size(); ++k) {
            EXPECT_EQ(withoutAnswersOffset(history.Items()[k]), withoutAnswersOffset(w.items[std::size_t(kept[k])])) << kept[k];
            if (const auto answers = longAnswers(kept[k]))
                EXPECT_EQ(history.ReadAnswers(int(k)), *answers);
        }
        EXPECT_EQ(readTestFile(w.fileName), expected);
        const QString copy = w.fileName + u".damaged"_s;
        EXPECT_EQ(readTestFile(copy), damaged);
        const QString counts = c.lost.empty() ? u"%1 records were kept."_s.arg(kept.size())
                                              : u"%1 records were kept and %2 could not be read."_s.arg(kept.size()).arg(c.lost.size());
        EXPECT_EQ(history.DamageMessage(), countedDamageMessage(counts, copy));
        EXPECT_TRUE(hasCurrentIndex(w.fileName));

        ScoreHistory again(w.fileName);
        EXPECT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_TRUE(again.Items() == history.Items());
    }
}

// An index that is lost, damaged anywhere, cut short or written for other records is not
// used: a damaged history is read as without one, its records from the first up to the damage
// (the message has no counts), a whole one is read as written and gets its index back.
TEST(HistoryIndex, AnIndexThatCannotBeUsedLeavesTheRecordsReadFromTheStart)
{
    const IndexedHistory w;
    std::vector<std::pair<std::string, std::optional<QByteArray>>> indexes{{"lost", std::nullopt}};
    // The magic, the count, an entry's offset, length and checksum, the file's checksum (every
    // byte of the form is changed in ReadsBackWhatItWritesAndNothingElse).
    for (const qsizetype at : {qsizetype(0), qsizetype(9), qsizetype(12 + 20 * 5), qsizetype(12 + 20 * 5 + 9),
                               qsizetype(12 + 20 * 5 + 17), w.indexBytes.size() - 1}) {
        QByteArray changed = w.indexBytes;
        changed[at] = char(changed[at] ^ 0x08);
        indexes.emplace_back("changed at " + std::to_string(at), changed);
    }
    indexes.emplace_back("cut short", w.indexBytes.chopped(20));
    indexes.emplace_back("empty", QByteArray());
    {
        // A whole index, of a history whose records are not these.
        HistoryIndex other = w.index;
        for (HistoryIndexEntry &entry : other.entries)
            entry.checksum ^= 1;
        indexes.emplace_back("of other records", HistoryIndexBytes(other));
    }
    QByteArray damaged = w.bytes;
    damaged[w.starts[3] + 2] = char(damaged[w.starts[3] + 2] ^ 0x7F);
    std::vector<THistoryItem> beforeTheDamage;
    for (int i = 0; i < 3; ++i)
        beforeTheDamage.push_back(withoutAnswersOffset(w.items[std::size_t(i)]));
    for (const auto &[name, index] : indexes) {
        SCOPED_TRACE(name);
        w.put(damaged, index);
        ScoreHistory history(w.fileName);
        ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        std::vector<THistoryItem> loaded;
        for (const THistoryItem &item : history.Items())
            loaded.push_back(withoutAnswersOffset(item));
        EXPECT_TRUE(loaded == beforeTheDamage);
        EXPECT_EQ(history.DamageMessage(), ScoreHistory::LoadErrorText() + u"\n\nThe file as it was is kept in "_s + w.fileName
                                               + u".damaged."_s);

        w.put(w.bytes, index);
        ScoreHistory whole(w.fileName);
        ASSERT_EQ(whole.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_TRUE(whole.Items() == w.items);
        EXPECT_EQ(readTestFile(w.fileName), w.bytes);
        EXPECT_EQ(readTestFile(HistoryIndexFileName(w.fileName)), w.indexBytes);
    }
}

// A Manager killed between writing a record and writing the index leaves the index behind the
// file: the records after its last one are read on from there, also when an indexed record is
// damaged, and the next start brings the index up to date. An index ahead of the file (records
// cut off whole at its end) counts the records that are gone.
TEST(HistoryIndex, AnIndexBehindOrAheadOfTheFile)
{
    const IndexedHistory w;
    HistoryIndex behind = w.index;
    behind.entries.resize(longRecordCount - 3);

    w.put(w.bytes, HistoryIndexBytes(behind));
    ScoreHistory history(w.fileName);
    ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    EXPECT_TRUE(history.Items() == w.items);
    EXPECT_EQ(readTestFile(HistoryIndexFileName(w.fileName)), w.indexBytes);

    QByteArray damaged = w.bytes;
    damaged.insert(w.starts[2] + 30, 'Q');
    w.put(damaged, HistoryIndexBytes(behind));
    ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    ASSERT_EQ(history.Count(), longRecordCount - 1);
    EXPECT_EQ(history.Items().back().Candidate, w.items.back().Candidate);
    EXPECT_TRUE(history.DamageMessage().contains(u"11 records were kept and 1 could not be read."_s));
    EXPECT_TRUE(hasCurrentIndex(w.fileName));

    w.put(w.bytes.first(w.starts[longRecordCount - 2]), w.indexBytes);
    ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    EXPECT_EQ(history.Count(), longRecordCount - 2);
    EXPECT_TRUE(history.DamageMessage().contains(u"10 records were kept and 2 could not be read."_s));
}

// Every way the Manager writes the history leaves an index of exactly its records: appends,
// the conversion of the earlier layout, a clear and the append after it.
TEST(HistoryIndex, EveryWriteLeavesTheIndexOfTheFile)
{
    const IndexedHistory w;
    EXPECT_TRUE(hasCurrentIndex(w.fileName));
    ScoreHistory history(w.fileName);
    ASSERT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    history.ClearHistory();
    EXPECT_EQ(ParseHistoryIndex(readTestFile(HistoryIndexFileName(w.fileName))), HistoryIndex{});
    history.Items().push_back(longRecord(3));
    history.AppendHistoryFile(longAnswers(3));
    EXPECT_TRUE(hasCurrentIndex(w.fileName));
    EXPECT_EQ(ParseHistoryIndex(readTestFile(HistoryIndexFileName(w.fileName)))->entries.size(), 1u);
}

// The index's own form: what it writes it reads back, and bytes it did not write are no index.
TEST(HistoryIndex, ReadsBackWhatItWritesAndNothingElse)
{
    const HistoryIndex index{{{3, 100, 0xDEADBEEF}, {103, 50, 7}}};
    const QByteArray bytes = HistoryIndexBytes(index);
    EXPECT_EQ(ParseHistoryIndex(bytes), index);
    EXPECT_EQ(ParseHistoryIndex(HistoryIndexBytes({})), HistoryIndex{});
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ParseHistoryIndex(bytes.first(size)).has_value()) << size;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const int bit : {0x01, 0x80}) {
            QByteArray changed = bytes;
            changed[at] = char(changed[at] ^ bit);
            EXPECT_FALSE(ParseHistoryIndex(changed).has_value()) << at;
        }
    }
    // Entries that do not lie one after another behind the magic, with a right checksum.
    for (const HistoryIndex &wrong : {HistoryIndex{{{0, 100, 1}}}, HistoryIndex{{{3, 100, 1}, {104, 50, 2}}},
                                      HistoryIndex{{{3, 10, 1}}}, HistoryIndex{{{3, -100, 1}}}})
        EXPECT_FALSE(ParseHistoryIndex(HistoryIndexBytes(wrong)).has_value());
}

