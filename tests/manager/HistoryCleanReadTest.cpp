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
#include <QtEndian>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Texts a candidate or an exam's author can choose so that their stored bytes hold a whole
// record: every text field is scrambled by its position in its payload (the byte at position p
// is XORed with p mod 256), so the text is worked out from the record wanted there. The
// history holding such texts must read exactly as it was written.

namespace {

// What can be typed into a name or a title: printable Latin-1.
bool isTypableByte(quint8 c)
{
    return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
}

// Whether the byte stored at payload position `key` is the stored form of a typable character.
bool storesTypableByte(quint8 stored, qint64 key)
{
    return isTypableByte(quint8(stored ^ quint8(key & 0xFF)));
}

bool storesTypableByte(const QByteArray &bytes, qint64 key)
{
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
        std::optional<std::optional<T>> &known = m_known[std::size_t(key & 0xFF)];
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
    for (qint32 day = 1; day <= 2958465; day += 997)
        days.push_back(double(day));
    return days;
}

std::vector<double> plantableTimes()
{
    std::vector<double> times{0.0};
    for (int k = 1; k < 4000; ++k)
        times.push_back(std::fmod(k * 0.6180339887498949, 1.0));
    return times;
}

std::vector<qint32> plantableScores()
{
    std::vector<qint32> scores;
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

ByScramblerKey<double> typableDayOf([](int key) { return firstTypableValue(plantableDays(), key); });
ByScramblerKey<double> typableTimeOf([](int key) { return firstTypableValue(plantableTimes(), key); });
ByScramblerKey<qint32> typableScoreOf([](int key) { return firstTypableValue(plantableScores(), key); });

// The shortest record by the reader's rules whose every byte, lying at payload position `key`
// on, is the stored form of a typable character; none when the generator finds none.
std::optional<QByteArray> shortestTypableRecordAt(qint64 key)
{
    for (int total = 0; total <= 40; ++total) {
        for (int titleSize = 0; titleSize <= total; ++titleSize) {
            for (int numberSize = 0; titleSize + numberSize <= total; ++numberSize) {
                const int candidateSize = total - titleSize - numberSize;
                QByteArray record;
                bool isTypableSoFar = true;
                const auto add = [&](const QByteArray &bytes) {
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
                if (!isTypableSoFar)
                    continue;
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
                add(QByteArray(1, char(*score >= *passing ? 1 : 0)));
                add(littleEndianBytes<qint32>(0)); // no sections
                add(QByteArray(1, '\0'));      // no answers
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
    if (!record || record->size() > room)
        return std::nullopt;
    // The record's own texts were worked out for this key: only its value mod 256 counts.
    return record;
}

// A text of `length` typable characters whose stored bytes, the text starting at payload
// position keyBase, hold a whole record at `offset`; none when the generator finds none.
std::optional<QString> plantedRecordText(qint64 keyBase, int length, int offset)
{
    const std::optional<QByteArray> record = typableRecordWithin(keyBase + offset, length - offset);
    if (!record)
        return std::nullopt;
    QByteArray text(length, 'x');
    for (qsizetype i = 0; i < record->size(); ++i)
        text[offset + i] = char(quint8((*record)[i]) ^ quint8((keyBase + offset + i) & 0xFF));
    return QString::fromLatin1(text);
}

THistoryItem plainFailingRecord(int number)
{
    THistoryItem item;
    item.ExamTitle = u"Networking Essentials"_s;
    item.ExamNumber = u"070-210"_s;
    item.Candidate = u"Bob"_s;
    item.Date = DelphiDate(QDate(2026, 3, 5));
    item.Time = DelphiTime(QTime(9, number % 60));
    item.Elapsed = 600;
    item.PassingScore = 700;
    item.Score = 333;
    item.Sections = {{u"Routing"_s, 3, 67}};
    return item;
}

// What one record of a planted history holds: its fields and its answers block's exam path
// and candidate name, each the given text or a plain one.
struct PlantedTexts
{
    std::optional<QString> title, number, section, path, blockCandidate;
};

constexpr int plantedTitleLength = 200;
constexpr int plantedNumberLength = 120;
constexpr int plantedSectionLength = 150;
constexpr int plantedPathLength = 160;
constexpr int plantedCandidateLength = 60; // the longest the Exam Mode dialog takes

// The record of a planted history and its answers block.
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
    item.Candidate = block.StartOptions.CandidateName;
    return {item, AnswersBlockBytes(block, false)};
}

// Payload position of the candidate name in an answers block whose exam path has pathSize
// characters: the path's length and characters, the checksum, two flags, the name's length.
qint64 answersCandidateKey(int pathSize)
{
    return 4 + pathSize + 4 + 1 + 1 + 4;
}

// One record per offset of the longest texts, each text holding a record at that offset
// wherever the generator finds one; counts how many texts hold one.
std::vector<PlantedTexts> plantedRecordsByOffset(int &plantedTexts)
{
    std::vector<PlantedTexts> records;
    plantedTexts = 0;
    for (int offset = 0; offset < plantedTitleLength; ++offset) {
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
    PlantedHistoryFile() : fileName(home.dataPath() + u"/Orvanta Suite/history.dat"_s), history(fileName)
    {
        int number = 0;
        const auto append = [&](const THistoryItem &item, const QByteArray &answers) {
            history.Items().push_back(item);
            history.AppendHistoryFile(answers);
            ++number;
        };
        for (const PlantedTexts &planted : plantedRecordsByOffset(plantedTexts)) {
            const auto [item, answers] = plantedHistoryRecord(number, planted);
            append(item, answers);
            if (number % 8 == 1)
                append(plainFailingRecord(number), AnswersBlockBytes(TAnswersBlock{}, false));
        }
        bytes = readTestFile(fileName);
    }

    TempHome home;
    QString fileName;
    ScoreHistory history;
    QByteArray bytes;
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
    // The texts would fool a search: it finds records that are not the ones written.
    const HistoryRecordRun run = ReadHistoryRecordRun(w.bytes, 3);
    ASSERT_TRUE(run.reachesEnd);
    ASSERT_EQ(int(run.records.size()), w.history.Count());
    EXPECT_NE(FindHistoryRecords(w.bytes, 3), run.records);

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
        {"a pasted name of 49 characters",
         []() -> std::optional<PlantedTexts> {
             for (int pathSize = 1; pathSize <= 200; ++pathSize) {
                 if (auto name = plantedRecordText(answersCandidateKey(pathSize), 49, 0))
                     return PlantedTexts{{}, {}, {}, u"/"_s + QString(pathSize - 1, u'p'), name};
             }
             return std::nullopt;
         }},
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
        ASSERT_TRUE(planted.has_value());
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

// The last record, whose title, exam number and section name hold whole records, torn at every
// byte (a crash in its append, before the index beside the file took it in): the records before
// it are kept exactly, and nothing of the torn record's texts is taken for a record.
TEST(HistoryCleanRead, ALastRecordHoldingRecordsTornAnywhereLeavesExactlyTheOthers)
{
    PlantedTexts planted;
    for (int offset = 0; offset < 60 && !(planted.title && planted.number && planted.section); ++offset) {
        if (!planted.title)
            planted.title = plantedRecordText(0, 103, offset);
        if (!planted.number)
            planted.number = plantedRecordText(0, plantedNumberLength, offset);
        if (!planted.section)
            planted.section = plantedRecordText(0, plantedSectionLength, offset);
    }
    ASSERT_TRUE(planted.title && planted.number && planted.section);

    TempHome home;
    const QString fileName = home.dataPath() + u"/Orvanta Suite/history.dat"_s;
    ScoreHistory written(fileName);
    for (int number = 1; number <= 2; ++number) {
        written.Items().push_back(plainFailingRecord(number));
        written.AppendHistoryFile(AnswersBlockBytes(TAnswersBlock{}, false));
    }
    const std::vector<THistoryItem> before = written.Items();
    const QByteArray index = readTestFile(HistoryIndexFileName(fileName));
    const qint64 lastStart = QFileInfo(fileName).size();
    const auto [item, answers] = plantedHistoryRecord(3, planted);
    written.Items().push_back(item);
    written.AppendHistoryFile(answers);
    const QByteArray whole = readTestFile(fileName);

    for (qint64 cut = lastStart + 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        TempHome torn;
        const QString tornName = torn.dataPath() + u"/Orvanta Suite/history.dat"_s;
        writeTestFile(tornName, whole.left(cut));
        writeTestFile(HistoryIndexFileName(tornName), index);
        ScoreHistory loaded(tornName);
        ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        ASSERT_TRUE(loaded.Items() == before);
        ASSERT_EQ(QFileInfo(tornName).size(), lastStart);
    }
}
