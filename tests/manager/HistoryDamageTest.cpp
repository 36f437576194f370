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

// One damage of the written file: count bytes at `at` replaced by `bytes` (an insertion when
// count is 0, a cut when bytes is empty).
struct Edit
{
    qint64 at = 0;
    qint64 count = 0;
    QByteArray bytes{};
};

// Whether the search finds the records the edits (given in the file's order, apart from each
// other) left whole, where they now lie, and no damaged bytes read as a record. A damaged record
// may still be found at its own start when the damage only moved the bytes of its last field
// (a byte inserted into its last section's name or its answers block): it then ends inside its
// own bytes and shows what was written, but for that field. A changed letter of a name reads as
// a record too, as it must: checkingDamage false looks at the whole records only.
testing::AssertionResult findsTheWholeRecords(const WrittenHistory &w, const std::vector<Edit> &edits,
                                              bool checkingDamage = true)
{
    QByteArray bytes = w.bytes;
    for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        bytes.replace(e->at, e->count, e->bytes);
    std::vector<HistoryRecordSpan> whole;
    std::vector<std::pair<int, HistoryRecordSpan>> damaged;
    for (int j = 0; j < recordCount; ++j) {
        qint64 shift = 0;
        bool touched = false;
        for (const Edit &e : edits) {
            if (e.count == 0 ? e.at <= w.starts[j] : e.at + e.count <= w.starts[j])
                shift += e.bytes.size() - e.count;
            else if (e.at < w.starts[j + 1])
                touched = true;
        }
        const HistoryRecordSpan span{w.starts[j] + shift, w.starts[j + 1] + shift};
        if (touched)
            damaged.emplace_back(j, span);
        else
            whole.push_back(span);
    }
    const std::vector<HistoryRecordSpan> found = FindHistoryRecords(bytes, 3);
    testing::AssertionResult failure = testing::AssertionFailure();
    bool failed = false;
    for (const HistoryRecordSpan &span : whole) {
        if (std::find(found.begin(), found.end(), span) == found.end()) {
            failure << "lost [" << span.start << ", " << span.end << ") ";
            failed = true;
        }
    }
    for (const HistoryRecordSpan &span : found) {
        if (!checkingDamage || std::find(whole.begin(), whole.end(), span) != whole.end())
            continue;
        const auto own = std::find_if(damaged.begin(), damaged.end(), [&span](const auto &d) {
            return d.second.start == span.start && span.end <= d.second.end + 1;
        });
        bool showsWhatWasWritten = false;
        if (own != damaged.end()) {
            QByteArray record = bytes.mid(span.start, span.end - span.start);
            QBuffer stream(&record);
            stream.open(QIODevice::ReadOnly);
            const THistoryItem read = ReadHistoryRecord(stream);
            const THistoryItem written = numbered(own->first);
            showsWhatWasWritten = read.ExamTitle == written.ExamTitle && read.ExamNumber == written.ExamNumber
                                  && read.Candidate == written.Candidate && read.Date == written.Date
                                  && read.Time == written.Time && read.Elapsed == written.Elapsed
                                  && read.Score == written.Score && read.PassingScore == written.PassingScore
                                  && read.Sections.size() == written.Sections.size()
                                  && read.Sections.front() == written.Sections.front();
        }
        if (!showsWhatWasWritten) {
            failure << "read damage as [" << span.start << ", " << span.end << ") ";
            failed = true;
        }
    }
    return failed ? failure : testing::AssertionSuccess();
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
        {"a byte inserted before the first record", [](QByteArray &b) { b.insert(3, char(0xBE)); }, {}},
        {"a byte inserted into a length of record 9",
         [&w](QByteArray &b) { b.insert(w.lengthFieldsOf(9)[1] + 1, char(0x02)); }, {9}},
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

// One byte inserted into or beside any length field of any record: the damaged record goes,
// every other one stays, and no damaged bytes read as a record: not a long string that takes
// the records after it along, nor one that ends where a real record ends.
TEST(HistoryDamage, AByteInsertedAroundAnyLengthFieldLosesNoOtherRecordAndReadsNoDamage)
{
    const WrittenHistory w;
    int failures = 0;
    for (int i = 0; i < recordCount; ++i) {
        for (const qint64 field : w.lengthFieldsOf(i)) {
            for (qint64 at = field; at <= field + 4; ++at) {
                for (const int value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xBE, 0xFF}) {
                    const testing::AssertionResult result = findsTheWholeRecords(w, {{at, 0, QByteArray(1, char(value))}});
                    if (!result && ++failures <= 10)
                        ADD_FAILURE() << "record " << i << ", byte " << value << " at " << at << ": " << result.message();
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// One byte changed or cut anywhere in the file: every record it does not touch stays.
TEST(HistoryDamage, AByteChangedOrCutAnywhereLosesNoOtherRecord)
{
    const WrittenHistory w;
    int failures = 0;
    for (qint64 at = 3; at < w.bytes.size(); ++at) {
        for (const Edit &edit : {Edit{at, 1, QByteArray(1, char(w.bytes[at] ^ 0xFF))}, Edit{at, 1, {}}}) {
            const testing::AssertionResult result = findsTheWholeRecords(w, {edit}, false);
            if (!result && ++failures <= 10)
                ADD_FAILURE() << "byte at " << at << (edit.bytes.isEmpty() ? " cut: " : " changed: ") << result.message();
        }
    }
    EXPECT_EQ(failures, 0);
}

// The longest texts a record can hold: a title, an exam number and section names as long as an
// exam file made elsewhere holds them (the Designer's section names have no limit either), a
// candidate name as long as the Exam Mode dialog takes, more sections than any exam needs and a
// passing score such a file may hold. Damage elsewhere leaves the record as it was.
TEST(HistoryDamage, ARecordWithTheLongestTextsSurvivesDamageElsewhere)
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
    };
    const Case cases[] = {
        {"the last record torn", [](QByteArray &b) { b.chop(10); }},
        {"a byte inserted before it", [&](QByteArray &b) { b.insert(starts[1] - 2, char(0xBE)); }},
        {"the record before it cut short", [&](QByteArray &b) { b.remove(starts[1] - 40, 20); }},
        {"the record after it", [&](QByteArray &b) { b[starts[2] + 1] = 0x7F; }},
        {"the header", [](QByteArray &b) { b[0] = 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = written;
        c.damage(damaged);
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        writeTestFile(fileName, damaged);
        ScoreHistory history(fileName);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        const auto kept = std::find_if(history.Items().begin(), history.Items().end(),
                                       [](const THistoryItem &item) { return item.Candidate.size() == LongestCandidateName; });
        ASSERT_NE(kept, history.Items().end());
        THistoryItem expected = longest;
        expected.HasAnswers = true;
        expected.AnswersOffset = kept->AnswersOffset;
        EXPECT_EQ(*kept, expected);
        EXPECT_EQ(history.ReadAnswers(int(kept - history.Items().begin())), QByteArray(300, 'a'));
    }
}

// A record between two damaged ones stays, whatever the two damages: one that makes its record
// too long or too short, cuts it, or leaves bytes that read as no record.
TEST(HistoryDamage, ARecordBetweenTwoDamagedOnesStays)
{
    const WrittenHistory w;
    // Damages of record j, by where they lie in it.
    const std::vector<std::function<Edit(int)>> damages = {
        [&w](int j) { return Edit{w.lengthFieldsOf(j)[0], 0, QByteArray(1, char(0xBE))}; },
        [&w](int j) { return Edit{w.lengthFieldsOf(j)[2] + 1, 0, QByteArray(1, 0x02)}; },
        [&w](int j) { return Edit{w.sectionCountAt(j) + 3, 1, QByteArray(1, 0x7F)}; },
        [&w](int j) { return Edit{w.sectionCountAt(j) - 9, 1, {}}; },
        [&w](int j) { return Edit{w.lengthFieldsOf(j)[4] + 2, 0, QByteArray(1, 0x40)}; },
        [&w](int j) { return Edit{w.starts[j + 1] - 20, 15, {}}; },
        [&w](int j) { return Edit{w.sectionCountAt(j) - 22, 1, QByteArray(1, 0x7F)}; },
    };
    int failures = 0;
    for (int i = 1; i + 1 < recordCount; ++i) {
        for (std::size_t before = 0; before < damages.size(); ++before) {
            for (std::size_t after = 0; after < damages.size(); ++after) {
                const testing::AssertionResult result = findsTheWholeRecords(w, {damages[before](i - 1), damages[after](i + 1)});
                if (!result && ++failures <= 10)
                    ADD_FAILURE() << "record " << i << ", damages " << before << " and " << after << ": " << result.message();
            }
        }
    }
    EXPECT_EQ(failures, 0);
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


