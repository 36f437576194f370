#include "HistoryEdits.h"
#include "PlantedRecords.h"

#include <AnswersBlock.h>
#include <HistoryFile.h>
#include <HistoryIndex.h>
#include <HistoryScan.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// The history holding texts whose stored bytes hold whole records (PlantedRecords.h) must
// read exactly as it was written.

namespace {

// One record per offset of the longest texts (every offsetStep-th), each text holding a record
// at that offset wherever the generator finds one; counts how many texts hold one.
std::vector<PlantedTexts> plantedRecordsByOffset(int &plantedTexts, int offsetStep)
{
    std::vector<PlantedTexts> records;
    plantedTexts = 0;
    for (int offset = 0; offset < plantedTitleLength; offset += offsetStep) {
        PlantedTexts planted;
        const auto plant = [&](std::optional<QString> &field, qint64 keyBase, int length) {
            if (offset < length)
                field = plantedRecordText(keyBase, length, offset);
            plantedTexts += field.has_value();
        };
        plant(planted.title, 0, plantedTitleLength);
        plant(planted.number, 0, plantedNumberLength);
        plant(planted.section, 0, plantedSectionLength);
        plant(planted.path, 4, plantedPathLength);
        // The name lies in the block behind the path: a path of the right length puts the key
        // of its characters where zero bytes store typable ones.
        for (int pathSize = 1; pathSize <= 120 && !planted.blockCandidate && offset < plantedCandidateLength; ++pathSize) {
            planted.blockCandidate = plantedRecordText(answersCandidateKey(pathSize), plantedCandidateLength, offset);
            if (planted.blockCandidate)
                planted.path = u"/"_s + QString(pathSize - 1, u'e');
        }
        plantedTexts += planted.blockCandidate.has_value();
        if (planted.title || planted.number || planted.section || planted.path || planted.blockCandidate)
            records.push_back(planted);
    }
    return records;
}

// How many places hold bytes that read as a record inside the written records.
int recordsReadInsideRecords(const QByteArray &bytes, const std::vector<HistoryRecordSpan> &written)
{
    int inside = 0;
    VisitHistoryRecordSpans(bytes, 3, [&](HistoryRecordSpan span) {
        inside += std::none_of(written.begin(), written.end(), [&span](const HistoryRecordSpan &w) { return w.start == span.start; });
        return true;
    });
    return inside;
}

ino_t historyInode(const QString &fileName)
{
    struct stat info {};
    return ::stat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_ino : 0;
}

QStringList historyFolderFiles(const QString &fileName)
{
    return QDir(QFileInfo(fileName).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A history the Manager wrote whose records hold the planted texts, between plain records.
struct PlantedHistoryFile
{
    explicit PlantedHistoryFile(int offsetStep = 1)
        : fileName(home.dataPath() + u"/Orvanta Suite/history.dat"_s), history(fileName)
    {
        int number = 0;
        const auto append = [&](const THistoryItem &item, const QByteArray &answers) {
            written.starts.push_back(number == 0 ? HistoryMagic().size() : QFileInfo(fileName).size());
            history.Items().push_back(item);
            history.AppendHistoryFile(answers);
            ++number;
        };
        for (const PlantedTexts &planted : plantedRecordsByOffset(plantedTexts, offsetStep)) {
            const auto [item, answers] = plantedHistoryRecord(number, planted);
            append(item, answers);
            if (number % 8 == 1)
                append(plainFailingRecord(number), AnswersBlockBytes(TAnswersBlock{}, false));
        }
        bytes = readTestFile(fileName);
        written.bytes = bytes;
        written.starts.push_back(bytes.size());
    }

    TempHome home;
    QString fileName;
    ScoreHistory history;
    QByteArray bytes;
    WrittenRecords written;
    int plantedTexts = 0;
};

} // namespace

// The generator works: its texts are typable and their stored bytes read as a record where it
// put one.
TEST(HistoryCleanRead, PlantedTextsHoldAWholeRecord)
{
    int found = 0;
    for (int offset = 0; offset < plantedTitleLength; offset += 7) {
        const std::optional<QString> text = plantedRecordText(0, plantedTitleLength, offset);
        if (!text)
            continue;
        ++found;
        ASSERT_EQ(text->size(), plantedTitleLength);
        QByteArray stored = text->toLatin1();
        for (qsizetype i = 0; i < stored.size(); ++i) {
            ASSERT_TRUE(isTypableByte(quint8(stored[i])));
            stored[i] = char(quint8(stored[i]) ^ quint8(i & 0xFF));
        }
        const std::optional<qint64> end = HistoryRecordEnd(stored, offset);
        ASSERT_TRUE(end.has_value()) << offset;
        EXPECT_LE(*end, plantedTitleLength);
    }
    EXPECT_GE(found, 5);
}

// Titles, exam numbers, section names, exam paths and candidate names in the answers block
// that hold the bytes of a whole record at each offset where one can be typed: the history
// reads exactly as written, with and without its index, with no copy set aside and no
// rewrite; the next record is appended behind the others.
TEST(HistoryCleanRead, TextsHoldingRecordsReadAsWritten)
{
    PlantedHistoryFile w;
    ASSERT_GE(w.plantedTexts, 150);
    // The texts would fool a search: records read at places where none was written.
    const HistoryRecordRun run = ReadHistoryRecordRun(w.bytes, 3);
    ASSERT_TRUE(run.reachesEnd);
    ASSERT_EQ(int(run.records.size()), w.history.Count());
    EXPECT_GE(recordsReadInsideRecords(w.bytes, run.records), w.plantedTexts);

    const ino_t inode = historyInode(w.fileName);
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "with its index" : "without an index");
        if (!withIndex)
            ASSERT_TRUE(QFile::remove(HistoryIndexFileName(w.fileName)));
        ScoreHistory loaded(w.fileName);
        ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_TRUE(loaded.Items() == w.history.Items());
        EXPECT_EQ(loaded.DamagedCopy(), QString());
        EXPECT_EQ(readTestFile(w.fileName), w.bytes);
        EXPECT_EQ(historyInode(w.fileName), inode);
        EXPECT_EQ(historyFolderFiles(w.fileName), QStringList({u"history.dat"_s, u"history.dat.index"_s}));
        for (int i = 0; i < loaded.Count(); i += 9)
            EXPECT_EQ(loaded.ReadAnswers(i), w.history.ReadAnswers(i));
    }

    w.history.Items().push_back(plainFailingRecord(0));
    w.history.AppendHistoryFile(std::nullopt);
    EXPECT_EQ(historyInode(w.fileName), inode);
    EXPECT_TRUE(readTestFile(w.fileName).startsWith(w.bytes));
    ScoreHistory appended(w.fileName);
    ASSERT_EQ(appended.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    EXPECT_TRUE(appended.Items() == w.history.Items());
}

// A byte changed, cut or inserted anywhere in a history whose texts hold whole records, or the
// history torn anywhere. With the index, the records taken are exactly those the damage did not
// touch, where they now lie. Without it, those written before the damage, each where it was
// written, and behind it only the damaged record where it starts and written records where they
// now lie; torn, exactly those before the tear. What the texts hold is never taken for a
// record, but where a damaged length still reads (an answers block grown by 256 bytes into the
// next record's title, found here): from there on only the index tells.
TEST(HistoryCleanRead, DamageAnywhereInTextsHoldingRecordsTakesOnlyTheRecordsWritten)
{
    const PlantedHistoryFile w(16);
    ASSERT_GE(w.plantedTexts, 12);
    ASSERT_GE(recordsReadInsideRecords(w.bytes, ReadHistoryRecordRun(w.bytes, 3).records), w.plantedTexts);
    const std::optional<HistoryIndex> index = ParseHistoryIndex(readTestFile(HistoryIndexFileName(w.fileName)));
    ASSERT_TRUE(index.has_value());
    int failures = 0;
    const auto expectTaken = [&failures](const testing::AssertionResult &result, const char *how, const HistoryEdit &edit) {
        if (!result && ++failures <= 10)
            ADD_FAILURE() << how << ", at " << edit.at << ", " << edit.count << " bytes replaced by " << edit.bytes.size()
                          << ": " << result.message();
    };
    for (qint64 at = 3; at <= w.bytes.size(); ++at) {
        for (const HistoryEdit &edit : historyEditsAt(w.bytes, at)) {
            const QByteArray edited = editedBytes(w.bytes, edit);
            const std::vector<HistoryRecordSpan> run = ReadHistoryRecordRun(edited, 3).records;
            expectTaken(takesOnlyWrittenRecords(w.written, edit, run, true), "without an index", edit);
            if (edit.at + edit.count == w.bytes.size() && edit.bytes.isEmpty() && int(run.size()) != firstTouchedRecord(w.written, edit))
                expectTaken(testing::AssertionFailure() << "torn: other records than those before", "without an index", edit);
            // The index's look for moved records is the slow part: every eleventh offset.
            if (at % 11 != 0)
                continue;
            const IndexedRecords found = FindIndexedRecords(edited, *index);
            expectTaken(takesOnlyWrittenRecords(w.written, edit, found.records), "with the index", edit);
            if (int(found.records.size()) < untouchedRecordCount(w.written, edit))
                expectTaken(testing::AssertionFailure() << "records the damage did not touch are lost", "with the index", edit);
        }
    }
    EXPECT_EQ(failures, 0);
}

// The repeated cases: a 49-character name in the answers block and a printable title that
// hold a passing record. Bob's failing record stays, nothing else is listed.
TEST(HistoryCleanRead, ANameOrTitleHoldingAPassingRecordShowsNoPass)
{
    struct Case
    {
        const char *name;
        std::function<std::optional<PlantedTexts>()> plant;
    };
    const Case cases[] = {
        {"a pasted name of 49 characters", [] { return std::optional(plantedInTheAnswersName()); }},
        {"a printable title of 103 characters",
         []() -> std::optional<PlantedTexts> {
             for (int offset = 0; offset < 60; ++offset) {
                 if (auto title = plantedRecordText(0, 103, offset))
                     return PlantedTexts{title, {}, {}, {}, {}};
             }
             return std::nullopt;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PlantedTexts> planted = c.plant();
        ASSERT_TRUE(planted && (planted->title || planted->blockCandidate));
        TempHome home;
        ScoreHistory history(home.dataPath() + u"/Orvanta Suite/history.dat"_s);
        const auto [item, answers] = plantedHistoryRecord(1, *planted);
        history.Items().push_back(item);
        history.AppendHistoryFile(answers);
        for (const bool withIndex : {true, false}) {
            if (!withIndex)
                QFile::remove(HistoryIndexFileName(history.FileName()));
            ScoreHistory restarted(history.FileName());
            ASSERT_EQ(restarted.LoadHistory(), ScoreHistory::LoadResult::Loaded);
            ASSERT_EQ(restarted.Count(), 1);
            EXPECT_TRUE(restarted.Items().front() == history.Items().front());
            EXPECT_FALSE(restarted.Items().front().Passed);
            EXPECT_EQ(restarted.Items().front().Score, 333);
        }
    }
}

// What may lie beside a history whose last record was torn: its index from before that
// append (the Manager killed before it wrote the index again), none (a history from before the
// index, or the index lost), its index damaged, the index of another history, its index with
// the torn record (the history put back from elsewhere), an index of no records.
enum class IndexBeside { Behind, None, Damaged, OfAnotherHistory, WithTheTornRecord, Empty };

struct IndexCase
{
    const char *name;
    IndexBeside index;
    bool isCounted; // the index tells the records kept and the one that could not be read
};

const IndexCase indexCases[] = {
    {"its index from before", IndexBeside::Behind, true},
    {"no index", IndexBeside::None, false},
    {"its index damaged", IndexBeside::Damaged, false},
    {"the index of another history", IndexBeside::OfAnotherHistory, false},
    {"its index with the torn record", IndexBeside::WithTheTornRecord, true},
    {"an index of no records", IndexBeside::Empty, true},
};

// A history of two plain records and a last one whose texts hold whole records, with the
// indexes that may lie beside it.
struct TornHistory
{
    explicit TornHistory(const PlantedTexts &planted) : fileName(home.dataPath() + u"/Orvanta Suite/history.dat"_s)
    {
        ScoreHistory written(fileName);
        for (int number = 1; number <= 2; ++number) {
            written.Items().push_back(plainFailingRecord(number));
            written.AppendHistoryFile(AnswersBlockBytes(TAnswersBlock{}, false));
        }
        before = written.Items();
        indexBefore = readTestFile(HistoryIndexFileName(fileName));
        lastStart = QFileInfo(fileName).size();
        const auto [item, answers] = plantedHistoryRecord(3, planted);
        written.Items().push_back(item);
        written.AppendHistoryFile(answers);
        whole = readTestFile(fileName);
        indexAfter = readTestFile(HistoryIndexFileName(fileName));

        TempHome other;
        ScoreHistory another(other.dataPath() + u"/Orvanta Suite/history.dat"_s);
        for (int number = 4; number <= 6; ++number) {
            another.Items().push_back(plainFailingRecord(number));
            another.AppendHistoryFile(std::nullopt);
        }
        indexOfAnother = readTestFile(HistoryIndexFileName(another.FileName()));
    }

    std::optional<QByteArray> index(IndexBeside kind) const
    {
        switch (kind) {
        case IndexBeside::Behind:
            return indexBefore;
        case IndexBeside::None:
            return std::nullopt;
        case IndexBeside::Damaged: {
            QByteArray damaged = indexBefore;
            damaged[20] = char(damaged[20] ^ 0x04);
            return damaged;
        }
        case IndexBeside::OfAnotherHistory:
            return indexOfAnother;
        case IndexBeside::WithTheTornRecord:
            return indexAfter;
        case IndexBeside::Empty:
            return HistoryIndexBytes({});
        }
        return std::nullopt;
    }

    // Puts the history torn at `cut` in place, alone with the index beside it.
    void putTorn(qint64 cut, IndexBeside kind) const
    {
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        writeTestFile(fileName, whole.left(cut));
        if (const std::optional<QByteArray> bytes = index(kind))
            writeTestFile(HistoryIndexFileName(fileName), *bytes);
    }


    QString damageMessage(const IndexCase &c, bool isCopied) const
    {
        return ScoreHistory::LoadErrorText() + (c.isCounted ? u"\n\n2 records were kept and 1 could not be read."_s : QString())
               + (isCopied ? u"\n\nThe file as it was is kept in "_s + fileName + u".damaged."_s : QString());
    }

    TempHome home;
    QString fileName;
    std::vector<THistoryItem> before; // the two plain records, as written
    qint64 lastStart = 0;
    QByteArray whole;
    QByteArray indexBefore;
    QByteArray indexAfter;
    QByteArray indexOfAnother;
};

// The last record, whose title, exam number, section name and answers hold whole records, torn
// at every byte (a crash in its append), whatever index lies beside it: the records before it
// are kept exactly and nothing of the torn record's texts is taken for a record. The history is
// read torn at each byte while another Manager holds it, so that the load writes nothing
// (where an index could tell, at every seventh byte); at every hundredth byte the load also
// takes the torn record out: the torn file is kept whole in the damaged copy, and the next
// start reads the two records as written.
TEST(HistoryCleanRead, ALastRecordHoldingRecordsTornAnywhereLeavesExactlyTheOthersWhateverIndexLiesBeside)
{
    for (const PlantedTexts &planted : {plantedInEveryText(), plantedInTheAnswersName()}) {
        ASSERT_TRUE(planted.title || planted.blockCandidate);
        SCOPED_TRACE(planted.title ? "every text" : "the answers' name");
        const TornHistory t(planted);
        for (const IndexCase &c : indexCases) {
            SCOPED_TRACE(c.name);
            const qint64 stride = c.index == IndexBeside::None || c.index == IndexBeside::Behind ? 1 : 7;
            t.putTorn(t.whole.size(), c.index);
            {
                const OtherProcessLock reader(t.fileName, OtherProcessLock::Mode::Shared);
                ASSERT_TRUE(reader.IsHeld());
                QFile torn(t.fileName);
                ASSERT_TRUE(torn.open(QIODevice::ReadWrite));
                qint64 lastCut = t.whole.size();
                for (qint64 cut = t.whole.size() - 1; cut > t.lastStart; cut -= stride) {
                    SCOPED_TRACE(cut);
                    ASSERT_TRUE(torn.resize(cut));
                    lastCut = cut;
                    ScoreHistory loaded(t.fileName);
                    ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Damaged);
                    ASSERT_TRUE(loaded.Items() == t.before);
                    ASSERT_EQ(loaded.DamageMessage(), t.damageMessage(c, false));
                }
                ASSERT_EQ(readTestFile(t.fileName), t.whole.left(lastCut));
            }
            for (qint64 cut = t.lastStart + 1; cut < t.whole.size(); cut += 100) {
                SCOPED_TRACE(cut);
                t.putTorn(cut, c.index);
                ScoreHistory loaded(t.fileName);
                ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Damaged);
                ASSERT_TRUE(loaded.Items() == t.before);
                ASSERT_EQ(loaded.DamageMessage(), t.damageMessage(c, true));
                ASSERT_EQ(readTestFile(t.fileName), t.whole.left(t.lastStart));
                ASSERT_EQ(readTestFile(t.fileName + u".damaged"_s), t.whole.left(cut));
                ScoreHistory again(t.fileName);
                ASSERT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
                ASSERT_TRUE(again.Items() == t.before);
            }
        }
    }
}
