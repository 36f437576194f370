/*
 * Tests the score history file end to end: the byte layout of one record, appends and loads,
 * conversion of the earlier layout with its .bak, and damage handling with numbered .damaged
 * copies. They also cover clearing, the refusal of report output aimed at the history's files,
 * text export, names that are no regular file, owner-only permissions, and writes the disk cannot
 * hold. Each test makes its own TempHome, so every history file starts in an empty data folder.
 * Expected bytes are put together with ByteBuilder, independent of the writer, and compared
 * against what the history writes or reads.
 */
#include <ByteBuilder.h>
#include <Exceptions.h>
#include <FileErrors.h>
#include <FileSizeLimit.h>
#include <HistoryFile.h>
#include <HistoryIndex.h>
#include <NonRegularFiles.h>
#include <ScoreReportFrameUnit.h>
#include <SettingsPipe.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// one.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every record shares one exam, date and time, and only the candidate and score vary; Passed
// follows the score, so 750 passes and 600 fails. withSections false leaves Sections empty.
THistoryItem record(const QString &candidate, qint32 score, bool withSections = true)
{
    THistoryItem item;
    item.ExamTitle = u"Networking"_s;
    item.ExamNumber = u"070-210"_s;
    item.Candidate = candidate;
    item.Date = DelphiDate(QDate(2004, 3, 5));
    item.Time = DelphiTime(QTime(12, 5));
    item.Elapsed = 3725;
    item.PassingScore = 700;
    item.Score = score;
    item.Passed = score >= 700;
    if (withSections)
        item.Sections = {{u"Routing"_s, 3, 67}, {u"Switching"_s, 1, 0}};
    return item;
}

// One record of the earlier layout, and a file of that layout holding such records.
struct EarlierRecord
{
    double date;
    double time;
    const char *candidate;
    const char *title;
    bool passed;
    qint32 passingScore;
    qint32 score;
};

// Writes a record count, then for each record its date, time, candidate, title, passed flag,
// passing score and score, and wraps the whole payload in one block.
QByteArray earlierLayoutFile(std::initializer_list<EarlierRecord> records)
{
    ByteBuilder payload;
    payload.int32(qint32(records.size()));
    for (const EarlierRecord &r : records) {
        payload.float64(r.date).float64(r.time).string(r.candidate, true).string(r.title, true).boolean(r.passed)
            .int32(r.passingScore).int32(r.score);
    }
    return ByteBuilder().block(payload.data(), true).data();
}

// A history whose file holds the given records, appended one by one with answers for each.
struct History
{
    // home is declared before history, so it is built first and dataPath() is ready when the
    // history's file name is formed.
    History() : history(home.dataPath() + u"/Orvanta Suite/history.dat"_s) {}

    // AppendHistoryFile is called after the push, with the answers for the item just pushed.
    void append(const THistoryItem &item, const std::optional<QByteArray> &answers)
    {
        history.Items().push_back(item);
        history.AppendHistoryFile(answers);
    }
    QString fileName() const { return history.FileName(); }

    TempHome home;
    ScoreHistory history;
};

} // namespace

TEST(HistoryFile, DefaultFileLivesInTheDataFolder)
{
    TempHome home;
    EXPECT_EQ(ScoreHistory::DefaultFileName(), home.dataPath() + u"/Orvanta Suite/history.dat"_s);
}

TEST(HistoryFile, RecordLayoutFieldByField)
{
    // Passing an offset pointer makes HistoryRecordBytes report where the answers block lies.
    THistoryItem item = record(u"Ann"_s, 750);
    const QByteArray answers("ANS");
    qint64 offset = 0;
    const QByteArray bytes = HistoryRecordBytes(item, &answers, &offset);

    ByteBuilder expected;
    expected.string("Networking", true).string("070-210", true).string("Ann", true);
    expected.float64(38051).float64(12.0 * 60 + 5).int32(3725).int32(700).int32(750).boolean(true);
    expected.int32(2).string("Routing", true).int32(3).int32(67).string("Switching", true).int32(1).int32(0);
    expected.boolean(true).block("ANS", true);
    // The time is a fraction of a day; compare it apart.
    QByteArray want = expected.data();
    // The time starts after the title (4+10), the number (4+7), the candidate (4+3) and the date
    // (8), at byte 40.
    const qsizetype timeAt = 4 + 10 + 4 + 7 + 4 + 3 + 8;
    // The expected time bytes are taken from the record itself, so only the round trip at the
    // checks below judges the time.
    want.replace(timeAt, 8, bytes.mid(timeAt, 8));
    EXPECT_EQ(bytes.toHex(' '), want.toHex(' '));
    // The offset names the answers block's length field: 4 length bytes plus "ANS" make 7 bytes
    // before the end.
    EXPECT_EQ(offset, bytes.size() - 7);
    EXPECT_DOUBLE_EQ(TimeFromDelphi(item.Time).msecsSinceStartOfDay(), QTime(12, 5).msecsSinceStartOfDay());
    EXPECT_EQ(DateFromDelphi(item.Date), QDate(2004, 3, 5));
}

TEST(HistoryFile, FirstAppendCreatesTheFileWithTheMagicAndRecordsAnswerOffsets)
{
    History h;
    h.append(record(u"Ann"_s, 750), QByteArray("first"));
    // A record appended without answers must get offset 0 and HasAnswers false.
    h.append(record(u"Bob"_s, 600, false), std::nullopt);
    h.append(record(u"Cy"_s, 900), QByteArray("third"));

    const QByteArray bytes = readFile(h.fileName());
    ASSERT_TRUE(bytes.startsWith(HistoryMagic()));
    EXPECT_EQ(h.history.Items()[1].AnswersOffset, 0);
    EXPECT_FALSE(h.history.Items()[1].HasAnswers);

    // A fresh history reads back every field, including the answer offsets recorded by the
    // appends.
    ScoreHistory loaded(h.fileName());
    ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.Items()[size_t(i)], h.history.Items()[size_t(i)]) << i;
    EXPECT_EQ(loaded.ReadAnswers(0), QByteArray("first"));
    EXPECT_EQ(loaded.ReadAnswers(2), QByteArray("third"));
}

TEST(HistoryFile, FileOfOnlyTheMagicLoadsEmptyAndTakesTheRecordRightAfterIt)
{
    History h;
    // A file of only the magic is a valid empty history, and the next record follows it with no
    // bytes between.
    writeTestFile(h.fileName(), HistoryMagic());
    EXPECT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    EXPECT_EQ(h.history.Count(), 0);
    const THistoryItem item = record(u"Ann"_s, 750);
    h.append(item, std::nullopt);
    EXPECT_EQ(readFile(h.fileName()), HistoryMagic() + HistoryRecordBytes(item, nullptr));
}

TEST(HistoryFile, TornOrForeignFilesShorterThanTheMagic)
{
    struct Case
    {
        QByteArray bytes;
        ScoreHistory::LoadResult result;
        bool setAside;
    };
    // Each case pairs a file shorter than the magic with the load result expected and whether a
    // damaged copy is made.
    const Case cases[] = {
        {QByteArray("s"), ScoreHistory::LoadResult::Loaded, false},
        {QByteArray("s#"), ScoreHistory::LoadResult::Loaded, false},
        {QByteArray("xy"), ScoreHistory::LoadResult::Damaged, true},
        {QByteArray(), ScoreHistory::LoadResult::Loaded, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        History h;
        writeTestFile(h.fileName(), c.bytes);
        EXPECT_EQ(h.history.LoadHistory(), c.result);
        EXPECT_EQ(h.history.Count(), 0);
        const THistoryItem item = record(u"Ann"_s, 750);
        h.append(item, std::nullopt);
        // Whatever the short file held, the next append leaves exactly the magic and the new
        // record.
        EXPECT_EQ(readFile(h.fileName()), HistoryMagic() + HistoryRecordBytes(item, nullptr));
        EXPECT_EQ(QFileInfo::exists(h.fileName() + u".damaged"_s), c.setAside);
    }
}

TEST(HistoryFile, EarlierLayoutIsConvertedAtOnceAndKeptAsBackup)
{
    History h;
    const QByteArray earlier = earlierLayoutFile({{38051, 0.5, "Ann", "Networking", true, 700, 800},
                                                  {38052, 0.25, "Bob", "Routing", false, 700, 100}});
    writeTestFile(h.fileName(), earlier);

    // The load rewrites the file at once; fields the earlier layout lacks come back empty or zero.
    ASSERT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Converted);
    ASSERT_EQ(h.history.Count(), 2);
    const THistoryItem &bob = h.history.Items()[1];
    EXPECT_EQ(bob.Candidate, u"Bob"_s);
    EXPECT_EQ(bob.ExamTitle, u"Routing"_s);
    EXPECT_TRUE(bob.ExamNumber.isEmpty());
    EXPECT_EQ(bob.Score, 100);
    EXPECT_EQ(bob.Elapsed, 0);
    EXPECT_TRUE(bob.Sections.empty());
    EXPECT_FALSE(bob.HasAnswers);

    EXPECT_TRUE(readFile(h.fileName()).startsWith(HistoryMagic()));
    // The .bak holds the earlier bytes unchanged, and a second load reports Loaded, because the
    // file now starts with the magic.
    EXPECT_EQ(readFile(h.fileName() + u".bak"_s), earlier);
    ScoreHistory again(h.fileName());
    ASSERT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    EXPECT_EQ(again.Items(), h.history.Items());
}

TEST(HistoryFile, DamagedEarlierLayoutIsSetAsideByTheLoad)
{
    History h;
    // A record count of 50 followed by only five bytes cannot read; the load empties the file to
    // the magic and keeps the original in the copy.
    const QByteArray damaged = ByteBuilder().int32(50).raw("short").data();
    writeTestFile(h.fileName(), damaged);
    EXPECT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    EXPECT_EQ(h.history.Count(), 0);
    EXPECT_EQ(readFile(h.fileName()), HistoryMagic());
    EXPECT_EQ(readFile(h.fileName() + u".damaged"_s), damaged);

    const THistoryItem item = record(u"Ann"_s, 750);
    h.append(item, std::nullopt);
    EXPECT_EQ(readFile(h.fileName()), HistoryMagic() + HistoryRecordBytes(item, nullptr));
    // An append after that leaves the copy untouched.
    EXPECT_EQ(readFile(h.fileName() + u".damaged"_s), damaged);
}

// An earlier-layout record with values no program writes (a day that is no whole day, a
// score past 1000) is damage: the others are converted, and the file as it was is kept in the
// damaged copy, so that no converted record is one the next load cannot take.
TEST(HistoryFile, EarlierLayoutRecordsNoProgramWritesAreDamage)
{
    History h;
    // Bob's date 38051.5 is no whole day and Cy's score 5000 is past 1000; only Ann is kept.
    const QByteArray earlier = earlierLayoutFile({{38051, 0.5, "Ann", "Networking", true, 700, 800},
                                                  {38051.5, 0.5, "Bob", "Routing", true, 700, 800},
                                                  {38052, 0.25, "Cy", "Routing", true, 700, 5000}});
    writeTestFile(h.fileName(), earlier);

    ASSERT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    ASSERT_EQ(h.history.Count(), 1);
    EXPECT_EQ(h.history.Items()[0].Candidate, u"Ann"_s);
    EXPECT_EQ(readFile(h.history.DamagedCopy()), earlier);
    // What was kept loads again as Loaded, with the same items.
    ScoreHistory again(h.fileName());
    ASSERT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    EXPECT_EQ(again.Items(), h.history.Items());
}

TEST(HistoryFile, DamageIsReportedByOneLoadAndEachDamageKeepsACopyOfItsOwn)
{
    History h;
    h.append(record(u"Ann"_s, 750), QByteArray("aa"));
    const QByteArray good = readFile(h.fileName());
    const QString copies[] = {h.fileName() + u".damaged"_s, h.fileName() + u".damaged.1"_s};
    // Two tails, of one and of three bytes, that do not read as a record behind Ann's.
    const QByteArray tails[] = {QByteArray("\x05"), QByteArray("\x07\x00\x00")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        writeTestFile(h.fileName(), good + tails[i]);
        ScoreHistory first(h.fileName());
        EXPECT_EQ(first.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        EXPECT_EQ(first.Count(), 1);
        // Each damaged load takes the next free copy name, first .damaged and then .damaged.1.
        EXPECT_EQ(first.DamagedCopy(), copies[i]);
        // The index tells that bytes behind the record did not read as one.
        EXPECT_EQ(first.DamageMessage(), u"An error occurred while loading the score history data.\n\n"_s
                                             u"1 record was kept and 1 could not be read.\n\n"_s
                                             u"The file as it was is kept in "_s + copies[i] + u"."_s);
        ScoreHistory second(h.fileName());
        // The damaged load cut the tail away, so the next load finds nothing to report and makes
        // no copy.
        EXPECT_EQ(second.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_EQ(second.Items(), first.Items());
        EXPECT_TRUE(second.DamagedCopy().isEmpty());
        EXPECT_EQ(readFile(h.fileName()), good);
    }
    // The first copy was not replaced by the second.
    EXPECT_EQ(readFile(copies[0]), good + tails[0]);
    EXPECT_EQ(readFile(copies[1]), good + tails[1]);
    // entryList sorts by name, so the folder must hold exactly the history, its two copies and its
    // index.
    const QStringList beside = QDir(QFileInfo(h.fileName()).absolutePath()).entryList(QDir::Files);
    EXPECT_EQ(beside, QStringList({u"history.dat"_s, u"history.dat.damaged"_s, u"history.dat.damaged.1"_s,
                                   u"history.dat.index"_s}));
}

TEST(HistoryFile, TornLastRecordKeepsEveryEarlierRecordAndTheLoadRepairs)
{
    History source;
    source.append(record(u"Ann"_s, 750), QByteArray("aa"));
    source.append(record(u"Bob"_s, 600), std::nullopt);
    // The size after two records is where the third record starts.
    const qint64 lastStart = QFileInfo(source.fileName()).size();
    source.append(record(u"Cy"_s, 900), QByteArray("answers of cy"));
    const QByteArray whole = readFile(source.fileName());
    const THistoryItem next = record(u"Dee"_s, 710);

    // Every cut from the third record's start up to its last byte: a cut at the start leaves a
    // clean two-record file, and any later one tears the third record.
    for (qint64 cut = lastStart; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        History h;
        writeTestFile(h.fileName(), whole.left(cut));
        const ScoreHistory::LoadResult result = h.history.LoadHistory();
        EXPECT_EQ(result, cut == lastStart ? ScoreHistory::LoadResult::Loaded : ScoreHistory::LoadResult::Damaged);
        ASSERT_EQ(h.history.Count(), 2);
        EXPECT_EQ(h.history.Items()[0], source.history.Items()[0]);
        EXPECT_EQ(h.history.Items()[1], source.history.Items()[1]);
        // A torn file is cut back to the end of the last whole record.
        EXPECT_EQ(QFileInfo(h.fileName()).size(), lastStart);

        h.append(next, QByteArray("dee"));
        ScoreHistory reread(h.fileName());
        ASSERT_EQ(reread.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        ASSERT_EQ(reread.Count(), 3);
        EXPECT_EQ(reread.Items()[2].Candidate, u"Dee"_s);
        EXPECT_EQ(reread.ReadAnswers(2), QByteArray("dee"));
        // After the repair and the append, old answers still read at their offsets, and the new
        // record's answers read too.
        EXPECT_EQ(reread.ReadAnswers(0), QByteArray("aa"));
        // Only a torn file leaves a copy, holding the torn bytes.
        EXPECT_EQ(QFileInfo::exists(h.fileName() + u".damaged"_s), cut != lastStart);
        if (cut != lastStart) {
            EXPECT_EQ(readFile(h.fileName() + u".damaged"_s), whole.left(cut));
        }
    }
}

TEST(HistoryFile, ClearLeavesOnlyTheMagic)
{
    History h;
    h.append(record(u"Ann"_s, 750), QByteArray("x"));
    h.history.ClearHistory();
    EXPECT_EQ(h.history.Count(), 0);
    // After a clear, the file holds the magic alone, not an empty file.
    EXPECT_EQ(readFile(h.fileName()), HistoryMagic());
}

// The history's own writes (a conversion with its copy, appends, a damage taken out with its
// copy, a clear, the index after each) pass the refusal of the history; no other output does,
// however often the history was opened and written before: a report saved as text or printed
// to a file onto the history, its index, a copy of it or a link to it is refused naming the
// file, and nothing beside the history changes.
TEST(HistoryFile, OnlyTheHistorysOwnWritesPassTheRefusalOfTheHistory)
{
    History h;
    ASSERT_EQ(h.fileName(), ScoreHistory::DefaultFileName());
    QTemporaryDir outside;
    QTextDocument report(u"Score report"_s);
    const auto expectOutputsRefused = [&](const char *step) {
        SCOPED_TRACE(step);
        const QString link = outside.filePath(u"report.rtf"_s);
        // QFile::link fails when the link name exists, so any earlier link is removed first.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(h.fileName(), link));
        // For the link, the third field is the history's own name, not the link's, so the refusal
        // must name the file the link points to.
        const std::vector<SettingsTarget> targets = {
            {"the score history", h.fileName(), h.fileName(), true},
            {"its index", HistoryIndexFileName(h.fileName()), HistoryIndexFileName(h.fileName()), true},
            {"its earlier layout", h.fileName() + u".bak"_s, h.fileName() + u".bak"_s, true},
            {"its damaged copy", h.fileName() + u".damaged"_s, h.fileName() + u".damaged"_s, true},
            {"a link to it", link, h.fileName(), true},
        };
        // A snapshot of every history file before the outputs, compared after them, proves nothing
        // beside the history changed.
        const QMap<QString, QByteArray> before = historyContents();
        for (const SettingsTarget &target : targets) {
            SCOPED_TRACE(target.label);
            try {
                SaveReportRtf(report, target.path);
                // Reaching this line means the save did not throw.
                ADD_FAILURE() << "the report was saved";
            } catch (const EWriteError &error) {
                EXPECT_EQ(error.Message(), target.refusal());
            }
            // The same path is then tried as the output file of a PDF print.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(target.path);
            try {
                PrintScoreReport(report, printer, u"070-210"_s, nullptr);
                ADD_FAILURE() << "the report was printed";
            } catch (const EWriteError &error) {
                EXPECT_EQ(error.Message(), target.refusal());
            }
        }
        EXPECT_EQ(historyContents(), before);
    };

    // Builds every kind of the history's own write: the conversion with its .bak, an append, then
    // a torn tail "xy" whose damaged load writes the copy, and one more append through the
    // reopened history.
    writeTestFile(h.fileName(), earlierLayoutFile({{38051, 0.5, "Ann", "Networking", true, 700, 800}}));
    ASSERT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Converted);
    h.append(record(u"Bob"_s, 600), QByteArray("answers"));
    QFile torn(h.fileName());
    ASSERT_TRUE(torn.open(QIODevice::Append));
    torn.write("xy");
    torn.close();
    ScoreHistory reopened(h.fileName());
    ASSERT_EQ(reopened.LoadHistory(), ScoreHistory::LoadResult::Damaged);
    reopened.Items().push_back(record(u"Carol"_s, 900));
    reopened.AppendHistoryFile(std::nullopt);
    for (const QString &written : {h.fileName(), HistoryIndexFileName(h.fileName()), h.fileName() + u".bak"_s,
                                   h.fileName() + u".damaged"_s})
        EXPECT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    ScoreHistory loaded(h.fileName());
    ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Items()[2].Candidate, u"Carol"_s);
    expectOutputsRefused("after the history was written");

    loaded.ClearHistory();
    EXPECT_EQ(readFile(h.fileName()), HistoryMagic());
    // After a clear, the index still exists and lists no record.
    const std::optional<HistoryIndex> index = ReadHistoryIndex(h.fileName(), HistoryMagic().size());
    ASSERT_TRUE(index.has_value());
    EXPECT_TRUE(index->entries.empty());
    expectOutputsRefused("after the history was cleared");
}

TEST(HistoryFile, ExportWritesTheTextForm)
{
    History h;
    THistoryItem first = record(u"Ann"_s, 750);
    // 3725 seconds are 3600 + 120 + 5, exported as 1 hr 2 min 5 sec; 59 seconds give 0 hr 0 min 59
    // sec.
    first.Elapsed = 3725;
    THistoryItem second = record(u"Bob"_s, 600, false);
    second.Elapsed = 59;
    h.history.Items() = {first, second};
    // A fixed locale keeps the date and time text independent of the machine running the test.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QString exportName = h.home.path() + u"/export.txt"_s;
    h.history.ExportHistory(exportName, locale);

    const QString date = locale.toString(QDate(2004, 3, 5), QLocale::ShortFormat);
    const QString time = locale.toString(QTime(12, 5), QLocale::ShortFormat);
    // Lines end in CRLF, items are split by a blank line, and a record without sections has no
    // section block.
    const QString expected =
        u"[item begin]\r\nCandidate: Ann\r\nExam Title: Networking\r\nExam Number: 070-210\r\n"_s
        + u"Date: "_s + date + u"\r\nTime: "_s + time
        + u"\r\nElapsed Time: 1 hr 2 min 5 sec\r\nPassing Score: 700\r\nCandidate Score: 750\r\nGrade: Pass\r\n"_s
          u"[results by section begin]\r\nSection: Routing; Items: 3; Percent Correct: 67\r\n"
          u"Section: Switching; Items: 1; Percent Correct: 0\r\n[results by section end]\r\n[item end]\r\n\r\n"
          u"[item begin]\r\nCandidate: Bob\r\nExam Title: Networking\r\nExam Number: 070-210\r\n"
        + u"Date: "_s + date + u"\r\nTime: "_s + time
        + u"\r\nElapsed Time: 0 hr 0 min 59 sec\r\nPassing Score: 700\r\nCandidate Score: 600\r\nGrade: Fail\r\n"_s
          u"[item end]\r\n";
    EXPECT_EQ(QString::fromLatin1(readFile(exportName)), expected);
}

TEST(HistoryFile, AddHistoryRecordTakesTheMomentAndNothingElse)
{
    // The path cannot exist, so AddHistoryRecord is shown to touch no file.
    ScoreHistory history(u"/nonexistent/history.dat"_s);
    const int index = history.AddHistoryRecord(u"Ann"_s, u"N1"_s, 650, 700, false, u"Title"_s,
                                               QDateTime(QDate(2024, 1, 2), QTime(18, 0)));
    ASSERT_EQ(index, 0);
    const THistoryItem &item = history.Items()[0];
    EXPECT_EQ(DateFromDelphi(item.Date), QDate(2024, 1, 2));
    // 18:00 is 18/24 of a day, 0.75.
    EXPECT_DOUBLE_EQ(item.Time, 0.75);
    EXPECT_EQ(item.Elapsed, 0);
    EXPECT_FALSE(item.HasAnswers);
    EXPECT_TRUE(item.Sections.empty());
}

// A history that is a pipe, a socket or a device is neither read nor waited on, nor cut and
// copied aside as damaged: the load says what it is and leaves it, and appending, reading
// answers and the next load are refused the same way. (A hang here ends at the test's time
// limit.)
TEST(HistoryFile, ANameThatIsNoFileIsRefusedAndLeftAlone)
{
    TempHome home;
    const QString folder = home.dataPath() + u"/Orvanta Suite"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each special name is tried in turn at the history's place in the folder.
    for (const SpecialFile &special : makeSpecialFiles(folder, u"history.dat"_s)) {
        SCOPED_TRACE(special.label);
        ScoreHistory history(special.path);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::NotAFile);
        EXPECT_EQ(history.RefusalText(), special.refusal());
        EXPECT_EQ(history.Count(), 0);
        // Neither a copy nor a backup appears beside a name that is no file.
        EXPECT_FALSE(QFileInfo::exists(special.path + u".damaged"_s));
        EXPECT_FALSE(QFileInfo::exists(special.path + u".bak"_s));

        history.AddHistoryRecord(u"Ann"_s, u"N"_s, 1, 2, false, u"T"_s);
        try {
            history.AppendHistoryFile(QByteArray("answers"));
            ADD_FAILURE() << "appended";
        } catch (const EFOpenError &error) {
            // The append is refused with the same text as the load.
            EXPECT_EQ(error.Message(), special.refusal());
        }
        // Forcing answers at offset 3 makes ReadAnswers try the file, so its refusal is tested
        // too.
        history.Items().back().HasAnswers = true;
        history.Items().back().AnswersOffset = 3;
        EXPECT_THROW(history.ReadAnswers(0), ENotRegularFile);
        EXPECT_EQ(history.LoadHistory(), ScoreHistory::LoadResult::NotAFile);
    }
    struct stat info {};
    // lstat does not follow a link; the name still holds a FIFO, so no regular file was put in its
    // place.
    ASSERT_EQ(::lstat(QFile::encodeName(folder + u"/history.dat"_s).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The history holds names and answers, its index each record's checksum: every file of it is
// made readable by its owner only, whatever the umask, and a history or an index that others
// could read is closed to them by the next append.
TEST(HistoryFile, FilesOfTheHistoryAreReadableByTheirOwnerOnly)
{
    // With umask 022, new files would be 0644, so 0600 shows the history sets the modes itself.
    const mode_t previousMask = ::umask(022);
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        // A failed stat returns 01000, which no permission bits equal, so a missing file fails the
        // check.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 01000u;
    };
    {
        SCOPED_TRACE("first append, clear");
        History h;
        h.append(record(u"Ann"_s, 750), QByteArray("x"));
        EXPECT_EQ(modeOf(h.fileName()), 0600u);
        EXPECT_EQ(modeOf(HistoryIndexFileName(h.fileName())), 0600u);
        h.history.ClearHistory();
        EXPECT_EQ(modeOf(h.fileName()), 0600u);
        EXPECT_EQ(modeOf(HistoryIndexFileName(h.fileName())), 0600u);
    }
    {
        SCOPED_TRACE("damaged copy");
        History h;
        writeTestFile(h.fileName(), ByteBuilder().int32(50).raw("short").data());
        // The file is opened to others before the damaged load, which must close it again.
        ASSERT_EQ(::chmod(QFile::encodeName(h.fileName()).constData(), 0644), 0);
        EXPECT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        EXPECT_EQ(modeOf(h.fileName() + u".damaged"_s), 0600u);
        EXPECT_EQ(modeOf(h.fileName()), 0600u);
    }
    {
        SCOPED_TRACE("earlier layout and its backup");
        History h;
        ByteBuilder payload;
        payload.int32(1).float64(38051).float64(0.5).string("Ann", true).string("Net", true).boolean(true)
            .int32(700).int32(800);
        writeTestFile(h.fileName(), ByteBuilder().block(payload.data(), true).data());
        ASSERT_EQ(::chmod(QFile::encodeName(h.fileName()).constData(), 0644), 0);
        ASSERT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Converted);
        EXPECT_EQ(modeOf(h.fileName()), 0600u);
        EXPECT_EQ(modeOf(h.fileName() + u".bak"_s), 0600u);
    }
    {
        SCOPED_TRACE("open to others before");
        History h;
        h.append(record(u"Ann"_s, 750), std::nullopt);
        // Both the history and its index are opened to others; the next append must close both.
        ASSERT_EQ(::chmod(QFile::encodeName(h.fileName()).constData(), 0644), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(HistoryIndexFileName(h.fileName())).constData(), 0644), 0);
        h.append(record(u"Bob"_s, 650), std::nullopt);
        EXPECT_EQ(modeOf(h.fileName()), 0600u);
        EXPECT_EQ(modeOf(HistoryIndexFileName(h.fileName())), 0600u);
    }
    ::umask(previousMask);
}

// The record comes at the end of an exam, with no file in sight: the message names the file.
TEST(HistoryFile, AppendToAFileThatCannotBeCreatedRaisesNamingIt)
{
    TempHome home;
    // A regular file used as a folder, and a folder where the history should be: neither can be
    // opened as the history.
    const QString blocker = home.path() + u"/file"_s;
    writeTestFile(blocker, "x");
    const QString folder = home.path() + u"/folder"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"/history.dat"_s));
    for (const QString &fileName : {blocker + u"/history.dat"_s, folder + u"/history.dat"_s}) {
        SCOPED_TRACE(fileName.toStdString());
        ScoreHistory history(fileName);
        history.AddHistoryRecord(u"Ann"_s, u"N"_s, 1, 2, false, u"T"_s);
        try {
            history.AppendHistoryFile(std::nullopt);
            ADD_FAILURE() << "appended";
        } catch (const EFOpenError &error) {
            // The message names the file and ends with a full stop.
            EXPECT_TRUE(error.Message().startsWith(u"Cannot open file \""_s + fileName + u"\". "_s))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().endsWith(u'.'));
        }
    }
    // The failed append leaves the blocking file and the folder as they were.
    EXPECT_EQ(readFile(blocker), "x");
    EXPECT_TRUE(QDir(folder + u"/history.dat"_s).isEmpty());
}

// A record that the disk takes only a part of is taken out again: the file holds every earlier
// record and nothing else (no damage to report at the next start, no copy set aside; no empty
// file where there was none), and the record goes in whole once there is room.
TEST(HistoryFile, AnAppendTheDiskCannotHoldLeavesTheFileAsItWas)
{
    for (const bool isFirst : {false, true}) {
        SCOPED_TRACE(isFirst ? "first record" : "after a record");
        History h;
        if (!isFirst)
            h.append(record(u"Ann"_s, 750), QByteArray(300, 'a'));
        const QByteArray before = readFile(h.fileName());
        h.history.Items().push_back(record(u"Bob"_s, 650));
        try {
            // The file may grow only 20 bytes past its size, too little for the 300 answer bytes;
            // the limit lifts when `full` leaves the try block.
            const FileSizeLimit full(rlim_t(before.size() + 20));
            h.history.AppendHistoryFile(QByteArray(300, 'b'));
            ADD_FAILURE() << "appended";
        } catch (const EWriteError &error) {
            // It comes at the end of an exam: it names the file and what the disk said.
            EXPECT_EQ(error.Message(), u"Cannot write file \"%1\". %2."_s.arg(h.fileName(), SystemErrorText(EFBIG)));
        }
        EXPECT_EQ(readFile(h.fileName()), before);
        ScoreHistory restarted(h.fileName());
        // A later start finds no damage, since the part that was written is gone.
        EXPECT_NE(restarted.LoadHistory(), ScoreHistory::LoadResult::Damaged);
        EXPECT_EQ(restarted.Count(), isFirst ? 0 : 1);
        // For a first record no file was left at all, not even an empty one or an index.
        EXPECT_EQ(QDir(QFileInfo(h.fileName()).path()).entryList(QDir::Files | QDir::Hidden),
                  isFirst ? QStringList{} : QStringList({u"history.dat"_s, u"history.dat.index"_s}));

        // The same item is appended again now that the limit is gone, and a reload finds it whole.
        h.history.AppendHistoryFile(QByteArray(300, 'b'));
        ASSERT_EQ(restarted.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        ASSERT_EQ(restarted.Count(), isFirst ? 1 : 2);
        EXPECT_EQ(restarted.Items().back().Candidate, u"Bob"_s);
        EXPECT_EQ(restarted.ReadAnswers(restarted.Count() - 1), QByteArray(300, 'b'));
    }
}

// A record the reader would take for damage is refused before it is written, with the reason,
// so no later start loses it or sets the file aside: a candidate name longer than the Exam
// Mode dialog lets be typed (a replayed block made elsewhere can hold one).
TEST(HistoryFile, ARecordTheReaderWouldNotTakeBackIsRefusedUnwritten)
{
    History h;
    h.append(record(u"Ann"_s, 750), QByteArray(300, 'a'));
    const QByteArray before = readFile(h.fileName());
    // 61 characters, one past the 60 the history takes; the refusal comes before any byte is
    // written.
    h.history.Items().push_back(record(QString(61, u'n'), 650));
    try {
        h.history.AppendHistoryFile(QByteArray(300, 'b'));
        ADD_FAILURE() << "appended";
    } catch (const EWriteError &error) {
        EXPECT_EQ(error.Message(), u"The candidate name holds more than 60 characters, the most the score history holds."_s);
    }
    EXPECT_EQ(readFile(h.fileName()), before);

    // The longest name the dialog takes is written and read back.
    h.history.Items().back() = record(QString(60, u'n'), 650);
    h.history.AppendHistoryFile(QByteArray(300, 'b'));
    ScoreHistory restarted(h.fileName());
    ASSERT_EQ(restarted.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(restarted.Count(), 2);
    EXPECT_EQ(restarted.Items().back().Candidate, QString(60, u'n'));
}

// A clear that the disk cannot take keeps the records, in the file and in the list.
TEST(HistoryFile, AClearTheDiskCannotHoldKeepsTheRecords)
{
    History h;
    h.append(record(u"Ann"_s, 750), QByteArray(300, 'a'));
    const QByteArray before = readFile(h.fileName());
    {
        // A one-byte limit leaves no room to write even the magic.
        const FileSizeLimit full(1);
        EXPECT_THROW(h.history.ClearHistory(), EWriteError);
    }
    EXPECT_EQ(readFile(h.fileName()), before);
    ASSERT_EQ(h.history.Count(), 1);
    EXPECT_EQ(h.history.ReadAnswers(0), QByteArray(300, 'a'));
    // No temporary file is left beside the history, hidden files included.
    EXPECT_EQ(QDir(QFileInfo(h.fileName()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({u"history.dat"_s, u"history.dat.index"_s}));
}

namespace {

// A record of the current layout put together field by field, independent of the writer.
struct HandRecord
{
    ByteBuilder bytes;
    // Lets a test turn it into a file offset by adding the bytes that come before the record.
    qint64 answersAt = 0; // offset of the answers block's length field within the record
};

// Written field by field with ByteBuilder, never through HistoryRecordBytes; section names go in
// as Latin-1.
HandRecord handRecord(const char *title, const char *number, const char *candidate, double date, double time,
                      qint32 elapsed, qint32 passing, qint32 score, bool passed,
                      std::initializer_list<TSectionHistoryItem> sections, const char *answers)
{
    HandRecord r;
    r.bytes.string(title, true).string(number, true).string(candidate, true);
    r.bytes.float64(date).float64(time).int32(elapsed).int32(passing).int32(score).boolean(passed);
    r.bytes.int32(qint32(sections.size()));
    for (const TSectionHistoryItem &section : sections)
        r.bytes.string(section.Name.toLatin1().constData(), true).int32(section.Items).int32(section.PercentCorrect);
    // Any non-null answers, even empty ones, set the flag and write a block; nullptr writes only a
    // false flag.
    r.bytes.boolean(answers != nullptr);
    if (answers) {
        r.answersAt = r.bytes.size();
        r.bytes.block(QByteArray(answers), true);
    }
    return r;
}

} // namespace

TEST(HistoryFile, HandBuiltFileReadsAndAppendingTheSameRecordsWritesItAgain)
{
    const HandRecord first = handRecord("Networking", "070-210", "Ann", 38051, 0.5, 3725, 700, 750, true,
                                        {{u"Routing"_s, 3, 67}, {u"Switching"_s, 1, 0}}, "first answers");
    const HandRecord second = handRecord("T", "", "Bob", 38052, 0.25, 0, 700, 600, false, {}, nullptr);
    // The title's byte above 0x7F must read as the Latin-1 character of the same value.
    const HandRecord third = handRecord("Exam \xE9", "N", "Cy", 45000, 0.75, 59, 0, 1000, true, {}, "");
    // The magic is given as explicit bytes, so the test does not rest on HistoryMagic().
    const QByteArray file = ByteBuilder().bytes({0x73, 0x23, 0x62}).data() + first.bytes.data()
                            + second.bytes.data() + third.bytes.data();

    std::vector<THistoryItem> expected(3);
    // AnswersOffset counts from the file's start: the 3 magic bytes, then the block's place in the
    // record; for the third record the offset also adds the first and second records' sizes.
    expected[0] = {u"Networking"_s, u"070-210"_s, u"Ann"_s, 38051, 0.5, 3725, 700, 750, true,
                   3 + first.answersAt, true, {{u"Routing"_s, 3, 67}, {u"Switching"_s, 1, 0}}};
    expected[1] = {u"T"_s, QString(), u"Bob"_s, 38052, 0.25, 0, 700, 600, false, 0, false, {}};
    expected[2] = {u"Exam \u00E9"_s, u"N"_s, u"Cy"_s, 45000, 0.75, 59, 0, 1000, true,
                   3 + first.bytes.size() + second.bytes.size() + third.answersAt, true, {}};

    History read;
    writeTestFile(read.fileName(), file);
    ASSERT_EQ(read.history.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(read.history.Count(), 3);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(read.history.Items()[i], expected[i]) << i;
    EXPECT_EQ(read.history.ReadAnswers(0), QByteArray("first answers"));
    // An empty answers block reads back as empty bytes, unlike a record with none.
    EXPECT_EQ(read.history.ReadAnswers(2), QByteArray());

    History written;
    written.append(expected[0], QByteArray("first answers"));
    written.append(expected[1], std::nullopt);
    written.append(expected[2], QByteArray(""));
    // Appending the same items yields the hand-built file byte for byte.
    EXPECT_EQ(readFile(written.fileName()).toHex(' '), file.toHex(' '));
    EXPECT_EQ(written.history.Items(), expected);
}

TEST(HistoryFile, EarlierLayoutIsRewrittenAsCurrentRecordsWithoutAnswers)
{
    ByteBuilder payload;
    payload.int32(2);
    payload.float64(38051).float64(0.5).string("Ann", true).string("Networking", true).boolean(true).int32(700)
        .int32(800);
    payload.float64(38052).float64(0.25).string("Bob", true).string("Routing", true).boolean(false).int32(650)
        .int32(100);
    History h;
    writeTestFile(h.fileName(), ByteBuilder().block(payload.data(), true));
    ASSERT_EQ(h.history.LoadHistory(), ScoreHistory::LoadResult::Converted);

    // The converted file is the magic followed by current-layout records with an empty exam
    // number, zero elapsed time, no sections and no answers.
    const QByteArray expected = ByteBuilder().bytes({0x73, 0x23, 0x62}).data()
                                + handRecord("Networking", "", "Ann", 38051, 0.5, 0, 700, 800, true, {}, nullptr)
                                      .bytes.data()
                                + handRecord("Routing", "", "Bob", 38052, 0.25, 0, 650, 100, false, {}, nullptr)
                                      .bytes.data();
    EXPECT_EQ(readFile(h.fileName()).toHex(' '), expected.toHex(' '));
    const THistoryItem &ann = h.history.Items()[0];
    EXPECT_EQ(ann.Date, 38051);
    EXPECT_EQ(ann.Time, 0.5);
    EXPECT_TRUE(ann.Passed);
    EXPECT_EQ(ann.PassingScore, 700);
    EXPECT_EQ(ann.Score, 800);
}
