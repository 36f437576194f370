#include <HistoryFile.h>
#include <HistoryScan.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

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
    // Where the section count of record i lies (after three strings and 29 bytes of fields).
    qint64 sectionCountAt(int i) const
    {
        return starts[i] + 4 + 10 + 4 + 7 + 4 + numbered(i).Candidate.size() + 8 + 8 + 4 + 4 + 4 + 1;
    }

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
// answers, in the file as in memory.
void expectRecordsBut(const WrittenHistory &w, const ScoreHistory &history, const std::set<int> &lost)
{
    std::vector<int> kept;
    QByteArray file = HistoryMagic();
    for (int i = 0; i < recordCount; ++i) {
        if (!lost.count(i)) {
            kept.push_back(i);
            file += w.recordBytes(i);
        }
    }
    ASSERT_EQ(history.Count(), int(kept.size()));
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
    EXPECT_EQ(readTestFile(w.fileName), file);
}

} // namespace

// One damage somewhere in a history of many records: every record that reads whole stays, in
// the file and in the list; only the damaged ones go, and the file as it was is kept in a
// copy that the message names.
TEST(HistoryDamage, EveryRecordThatReadsIsKeptAndTheFileAsItWasIsCopied)
{
    const WrittenHistory w;
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        std::set<int> lost;
    };
    const Case cases[] = {
        {"body: section count of record 1", [&w](QByteArray &b) { b[w.sectionCountAt(1) + 3] = 0x7F; }, {1}},
        {"body: a flag of record 5", [&w](QByteArray &b) { b[w.sectionCountAt(5) - 1] = 0x7F; }, {5}},
        {"body: first record", [&w](QByteArray &b) { b[w.sectionCountAt(0)] = char(0xFF); }, {0}},
        {"length: answers of record 2 longer by 256",
         [&w](QByteArray &b) { putInt32(b, w.answerOffsets[2], int32At(b, w.answerOffsets[2]) + 256); }, {2}},
        {"length: answers of record 6 past the end", [&w](QByteArray &b) { b[w.answerOffsets[6] + 3] = 0x7F; }, {6}},
        {"length: title of record 9", [&w](QByteArray &b) { b[w.starts[9]] = 0x7F; }, {9}},
        {"length: candidate of the last record", [&w](QByteArray &b) { b[w.starts[21] + 4 + 10 + 4 + 7] = 0x40; },
         {21}},
        {"header: one bit", [](QByteArray &b) { b[1] = char(b[1] ^ 0x10); }, {}},
        {"header: gone", [](QByteArray &b) { b.remove(0, 3); }, {}},
        {"torn tail", [](QByteArray &b) { b.chop(17); }, {21}},
        {"bytes between two records", [&w](QByteArray &b) { b.insert(w.starts[11], "\x01\x02\x03\x04\x05"); }, {}},
        {"two records apart",
         [&w](QByteArray &b) {
             b[w.sectionCountAt(3) + 3] = 0x7F;
             b[w.starts[12]] = 0x7F;
         },
         {3, 12}},
        {"two records side by side",
         [&w](QByteArray &b) {
             b[w.sectionCountAt(7) + 3] = 0x7F;
             b[w.starts[8] + 1] = 0x7F;
         },
         {7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = w.bytes;
        c.damage(damaged);
        QDir(QFileInfo(w.fileName).absolutePath()).removeRecursively();
        writeTestFile(w.fileName, damaged);

        ScoreHistory history(w.fileName);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        expectRecordsBut(w, history, c.lost);
        const QString copy = w.fileName + u".damaged"_s;
        EXPECT_EQ(history.DamagedCopy(), copy);
        EXPECT_EQ(readTestFile(copy), damaged);
        EXPECT_TRUE(history.DamageMessage().endsWith(copy + u"."_s));

        ScoreHistory again(w.fileName);
        EXPECT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_EQ(again.Items(), history.Items());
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
    EXPECT_EQ(history.DamageMessage(), ScoreHistory::LoadErrorText());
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

