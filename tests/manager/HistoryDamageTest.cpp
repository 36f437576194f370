#include "HistoryEdits.h"

#include <HistoryFile.h>
#include <HistoryScan.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int recordCount = 22;

THistoryItem numbered(int number)
{
    THistoryItem item;
    item.ExamTitle = u"Networking"_s;
    item.ExamNumber = u"070-210"_s;
    item.Candidate = u"R"_s + QString::number(number);
    item.Date = DelphiDate(QDate(2024, 3, 5).addDays(number));
    item.Time = DelphiTime(QTime(9, number));
    item.Elapsed = 60 * number;
    item.PassingScore = 700;
    item.Score = 500 + 10 * number;
    item.Passed = item.Score >= 700;
    item.Sections = {{u"Routing"_s, 3, 67}, {u"Switching"_s, 1, number % 2 ? 100 : 0}};
    return item;
}

// Every other record has answers, of a length of its own.
std::optional<QByteArray> answersOf(int number)
{
    if (number % 2)
        return std::nullopt;
    return QByteArray(40 + 7 * number, char('a' + number));
}

// A history of numbered records as the Manager writes them, with where each record lies.
struct WrittenHistory
{
    WrittenHistory() : fileName(home.dataPath() + u"/Orvanta Suite/history.dat"_s)
    {
        ScoreHistory history(fileName);
        for (int i = 0; i < recordCount; ++i) {
            starts.push_back(QFileInfo::exists(fileName) ? QFileInfo(fileName).size() : 3);
            history.Items().push_back(numbered(i));
            history.AppendHistoryFile(answersOf(i));
            answerOffsets.push_back(history.Items().back().AnswersOffset);
        }
        bytes = readTestFile(fileName);
        starts.push_back(bytes.size());
    }
    QByteArray recordBytes(int i) const { return bytes.mid(starts[i], starts[i + 1] - starts[i]); }
    WrittenRecords records() const { return {bytes, starts}; }
    // Where the length fields of record i lie: its title, number and candidate, its section
    // count (after 29 bytes of fields), its section names and its answers block.
    std::vector<qint64> lengthFieldsOf(int i) const
    {
        const THistoryItem item = numbered(i);
        std::vector<qint64> fields;
        qint64 at = starts[i];
        for (const QString &text : {item.ExamTitle, item.ExamNumber, item.Candidate}) {
            fields.push_back(at);
            at += 4 + text.size();
        }
        at += 8 + 8 + 4 + 4 + 4 + 1;
        fields.push_back(at);
        at += 4;
        for (const TSectionHistoryItem &section : item.Sections) {
            fields.push_back(at);
            at += 4 + section.Name.size() + 4 + 4;
        }
        if (answerOffsets[i])
            fields.push_back(answerOffsets[i]);
        return fields;
    }
    qint64 sectionCountAt(int i) const { return lengthFieldsOf(i)[3]; }

    TempHome home;
    QString fileName;
    QByteArray bytes;
    std::vector<qint64> starts;        // of each record, and the end of the file last
    std::vector<qint64> answerOffsets; // of each record's answers block; 0 none
};

void putInt32(QByteArray &bytes, qint64 at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

qint32 int32At(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Checks that the history holds exactly the numbered records but the lost ones, each with its
// answers, in the file as in memory; and, when damagedStillReads, the first lost one behind
// them as its damaged bytes read (its texts as written).
void expectRecordsBut(const WrittenHistory &w, const ScoreHistory &history, const std::set<int> &lost,
                      bool damagedStillReads = false)
{
    std::vector<int> kept;
    QByteArray file = HistoryMagic();
    for (int i = 0; i < recordCount; ++i) {
        if (!lost.count(i)) {
            kept.push_back(i);
            file += w.recordBytes(i);
        }
    }
    ASSERT_EQ(history.Count(), int(kept.size()) + (damagedStillReads ? 1 : 0));
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int i = kept[k];
        SCOPED_TRACE(i);
        THistoryItem expected = numbered(i);
        const THistoryItem &item = history.Items()[k];
        EXPECT_EQ(item.Candidate, expected.Candidate);
        EXPECT_EQ(item.Sections, expected.Sections);
        EXPECT_EQ(item.Score, expected.Score);
        EXPECT_EQ(item.HasAnswers, answersOf(i).has_value());
        if (item.HasAnswers)
            EXPECT_EQ(history.ReadAnswers(int(k)), *answersOf(i));
    }
    if (!damagedStillReads) {
        EXPECT_EQ(readTestFile(w.fileName), file);
        return;
    }
    EXPECT_EQ(history.Items().back().Candidate, numbered(*lost.begin()).Candidate);
    EXPECT_TRUE(readTestFile(w.fileName).startsWith(file));
}

// The records from `first` on.
std::set<int> recordsFrom(int first)
{
    std::set<int> records;
    for (int i = first; i < recordCount; ++i)
        records.insert(i);
    return records;
}

} // namespace

// One damage somewhere in a history of many records, without its index (a history written
// before the index was, or whose index is lost): the records before the damaged one stay, in
// the file and in the list; nothing behind it is taken, for no place there is known to start a
// record (the damaged record itself stays where its bytes still read as one: nothing tells it
// from a record written so). The file as it was, with every record, is kept in a copy that
// the message names.
TEST(HistoryDamage, WithoutAnIndexTheRecordsBeforeTheDamageStayAndTheFileAsItWasIsCopied)
{
    const WrittenHistory w;
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        int firstLost;
        bool damagedStillReads = false; // the damaged record, as its bytes now read, is kept
    };
    const Case cases[] = {
        {"body: section count of record 1", [&w](QByteArray &b) { b[w.sectionCountAt(1) + 3] = 0x7F; }, 1},
        {"body: a flag of record 5", [&w](QByteArray &b) { b[w.sectionCountAt(5) - 1] = 0x7F; }, 5},
        {"body: first record", [&w](QByteArray &b) { b[w.sectionCountAt(0)] = char(0xFF); }, 0},
        {"length: answers of record 2 longer by 256",
         [&w](QByteArray &b) { putInt32(b, w.answerOffsets[2], int32At(b, w.answerOffsets[2]) + 256); }, 2, true},
        {"length: answers of record 6 past the end", [&w](QByteArray &b) { b[w.answerOffsets[6] + 3] = 0x7F; }, 6},
        {"length: title of record 9", [&w](QByteArray &b) { b[w.starts[9]] = 0x7F; }, 9},
        {"length: candidate of the last record", [&w](QByteArray &b) { b[w.starts[21] + 4 + 10 + 4 + 7] = 0x40; },
         21},
        {"header: one bit", [](QByteArray &b) { b[1] = char(b[1] ^ 0x10); }, recordCount},
        {"header: all three bytes", [](QByteArray &b) { b.replace(0, 3, "xyz"); }, recordCount},
        {"header: gone", [](QByteArray &b) { b.remove(0, 3); }, 0},
        {"header and a torn tail", [](QByteArray &b) { b[0] = 'S'; b.chop(17); }, 0},
        {"torn tail", [](QByteArray &b) { b.chop(17); }, 21},
        {"bytes between two records", [&w](QByteArray &b) { b.insert(w.starts[11], "\x01\x02\x03\x04\x05"); }, 11},
        {"a byte inserted before the first record", [](QByteArray &b) { b.insert(3, char(0xBE)); }, 0},
        {"a byte inserted into a length of record 9",
         [&w](QByteArray &b) { b.insert(w.lengthFieldsOf(9)[1] + 1, char(0x02)); }, 9},
        {"two records apart",
         [&w](QByteArray &b) {
             b[w.sectionCountAt(3) + 3] = 0x7F;
             b[w.starts[12]] = 0x7F;
         },
         3},
        {"two records side by side",
         [&w](QByteArray &b) {
             b[w.sectionCountAt(7) + 3] = 0x7F;
             b[w.starts[8] + 1] = 0x7F;
         },
         7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = w.bytes;
        c.damage(damaged);
        QDir(QFileInfo(w.fileName).absolutePath()).removeRecursively();
        writeTestFile(w.fileName, damaged);

        ScoreHistory history(w.fileName);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        expectRecordsBut(w, history, recordsFrom(c.firstLost), c.damagedStillReads);
        const QString copy = w.fileName + u".damaged"_s;
        EXPECT_EQ(history.DamagedCopy(), copy);
        EXPECT_EQ(readTestFile(copy), damaged);
        EXPECT_EQ(history.DamageMessage(), ScoreHistory::LoadErrorText() + u"\n\nThe file as it was is kept in "_s + copy + u"."_s);

        ScoreHistory again(w.fileName);
        EXPECT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_EQ(again.Items(), history.Items());
    }
}

// A byte changed, cut or inserted anywhere, or the file torn anywhere, without an index: the
// records read are exactly those written before the damage, each where it was written; behind
// it, nothing but the damaged record itself where it starts (a changed letter of a name still
// reads) and the written records where they now lie. Bytes inside a record never read as one.
TEST(HistoryDamage, DamageAnywhereWithoutAnIndexReadsOnlyTheRecordsWritten)
{
    const WrittenHistory w;
    const WrittenRecords written = w.records();
    int failures = 0;
    for (qint64 at = 3; at <= w.bytes.size(); ++at) {
        for (const HistoryEdit &edit : historyEditsAt(w.bytes, at)) {
            const HistoryRecordRun run = ReadHistoryRecordRun(editedBytes(w.bytes, edit), 3);
            const testing::AssertionResult result = takesOnlyWrittenRecords(written, edit, run.records);
            if (!result && ++failures <= 10)
                ADD_FAILURE() << "at " << at << ", " << edit.count << " bytes replaced by " << edit.bytes.size() << ": "
                              << result.message();
        }
    }
    EXPECT_EQ(failures, 0);
}

// The longest texts a record can hold: a title, an exam number and section names as long as an
// exam file made elsewhere holds them (the Designer's section names have no limit either), a
// candidate name as long as the Exam Mode dialog takes, more sections than any exam needs and a
// passing score such a file may hold. Damage behind it (or in the magic) leaves the record as
// it was; damage before it, without an index, sets it aside in the copy with the rest.
TEST(HistoryDamage, ARecordWithTheLongestTextsStaysBeforeDamageAndIsSetAsideBehindIt)
{
    TempHome home;
    const QString fileName = home.dataPath() + u"/Orvanta Suite/history.dat"_s;
    const auto text = [](int length, int first) {
        QString result;
        for (int k = 0; k < length; ++k)
            result += QChar(char16_t(u'!' + (first + k) % 90));
        return result;
    };
    THistoryItem longest = numbered(1);
    longest.ExamTitle = text(70000, 'T');
    longest.ExamNumber = text(3000, 'N');
    longest.Candidate = text(LongestCandidateName, 'C');
    longest.PassingScore = 5000;
    longest.Score = 1000;
    longest.Passed = false;
    longest.Sections.clear();
    for (int k = 0; k < 1200; ++k)
        longest.Sections.push_back({text(k == 7 ? 5000 : k % 40, k), k, k % 101});
    QByteArray written = HistoryMagic();
    std::vector<qint64> starts;
    for (const THistoryItem &item : {numbered(0), longest, numbered(2), numbered(3)}) {
        starts.push_back(written.size());
        const QByteArray answers(300, 'a');
        written += HistoryRecordBytes(item, &answers);
    }

    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        bool isKept;
    };
    const Case cases[] = {
        {"the last record torn", [](QByteArray &b) { b.chop(10); }, true},
        {"the record after it", [&](QByteArray &b) { b[starts[2] + 1] = 0x7F; }, true},
        {"the header", [](QByteArray &b) { b[0] = 0; }, true},
        {"a byte inserted before it", [&](QByteArray &b) { b.insert(starts[1] - 2, char(0xBE)); }, false},
        {"the record before it cut short", [&](QByteArray &b) { b.remove(starts[1] - 40, 20); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = written;
        c.damage(damaged);
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        writeTestFile(fileName, damaged);
        ScoreHistory history(fileName);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        EXPECT_EQ(readTestFile(history.DamagedCopy()), damaged);
        const auto kept = std::find_if(history.Items().begin(), history.Items().end(),
                                       [](const THistoryItem &item) { return item.Candidate.size() == LongestCandidateName; });
        if (!c.isKept) {
            // The record before it, damaged, may still read where it starts.
            EXPECT_EQ(kept, history.Items().end());
            EXPECT_LE(history.Count(), 1);
            continue;
        }
        ASSERT_NE(kept, history.Items().end());
        EXPECT_EQ(kept - history.Items().begin(), 1);
        THistoryItem expected = longest;
        expected.HasAnswers = true;
        expected.AnswersOffset = kept->AnswersOffset;
        EXPECT_EQ(*kept, expected);
        EXPECT_EQ(history.ReadAnswers(int(kept - history.Items().begin())), QByteArray(300, 'a'));
    }
}

// Damage after damage: each load keeps a copy of its own, none replaces an earlier one, and
// the records of both loads and the appends between them all stay.
TEST(HistoryDamage, DamagesInARowKeepEveryCopyAndEveryRecord)
{
    const WrittenHistory w;
    QByteArray damaged = w.bytes;
    damaged[w.sectionCountAt(1) + 3] = 0x7F;
    writeTestFile(w.fileName, damaged);
    ScoreHistory first(w.fileName);
    ASSERT_EQ(first.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    expectRecordsBut(w, first, {1});
    first.Items().push_back(numbered(30));
    first.AppendHistoryFile(QByteArray("thirty"));

    const QByteArray beforeTear = readTestFile(w.fileName);
    writeTestFile(w.fileName, beforeTear + QByteArray("\x07\x00\x00", 3));
    ScoreHistory second(w.fileName);
    ASSERT_EQ(second.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    EXPECT_EQ(second.DamagedCopy(), w.fileName + u".damaged.1"_s);
    ASSERT_EQ(second.Count(), recordCount);
    EXPECT_EQ(second.Items().back().Candidate, u"R30"_s);
    EXPECT_EQ(second.ReadAnswers(recordCount - 1), QByteArray("thirty"));
    EXPECT_EQ(readTestFile(w.fileName), beforeTear);

    EXPECT_EQ(readTestFile(w.fileName + u".damaged"_s), damaged);
    EXPECT_EQ(readTestFile(w.fileName + u".damaged.1"_s), beforeTear + QByteArray("\x07\x00\x00", 3));
}

// A damage the load could not take out (another Manager read the file at that moment) is taken
// out by the next append: the records in memory take their new places, so the answers of every
// one of them still read.
TEST(HistoryDamage, AnAppendToADamagedFileMovesTheRecordsAndKeepsTheirAnswers)
{
    const WrittenHistory w;
    QByteArray damaged = w.bytes;
    damaged[w.sectionCountAt(2) + 3] = 0x7F;
    writeTestFile(w.fileName, damaged);
    ScoreHistory history(w.fileName);
    {
        const OtherProcessLock reader(w.fileName, OtherProcessLock::Mode::Shared);
        ASSERT_TRUE(reader.IsHeld());
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        EXPECT_TRUE(history.DamagedCopy().isEmpty());
        EXPECT_EQ(readTestFile(w.fileName), damaged);
    }
    EXPECT_EQ(history.DamageMessage(),
              ScoreHistory::LoadErrorText() + u"\n\n21 records were kept and 1 could not be read."_s);
    history.Items().push_back(numbered(30));
    history.AppendHistoryFile(QByteArray("thirty"));
    EXPECT_EQ(readTestFile(w.fileName + u".damaged"_s), damaged);
    ASSERT_EQ(history.Count(), recordCount);
    for (int k = 0; k < history.Count(); ++k) {
        if (history.Items()[std::size_t(k)].HasAnswers)
            EXPECT_NO_THROW(history.ReadAnswers(k)) << k;
    }
    EXPECT_EQ(history.ReadAnswers(recordCount - 1), QByteArray("thirty"));
    EXPECT_EQ(history.Items()[3].Candidate, u"R4"_s);
    EXPECT_EQ(history.ReadAnswers(3), *answersOf(4));
}


