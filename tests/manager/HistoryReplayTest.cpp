/*
 * Tests replaying a recorded exam run from the score history. Recorded writes an exam file, takes
 * a randomized run and saves it with its answers, or appends a block built by hand through
 * recordBlock or recordBytes. ReplayHistoryAnswers then rebuilds the last record in a second
 * ExamRunState through TestReplayHost. The replay's return value tells the outcome: 1 when the run
 * is shown, and in these tests -1 for a moved file, -2 for a changed one, -3 for a locked or
 * endless one, and -4 for a missing history or a block that does not fit. Case-study rebuilding
 * and the replayed score report are checked directly, without a file.
 */
#include "../core/ReaderFixtures.h"
#include "FakeExamSource.h"
#include "FakeRunHost.h"

#include <ExamRunState.h>
#include <FileLock.h>
#include <HangGuard.h>
#include <HistoryFile.h>
#include <HistoryReplay.h>
#include <MessageService.h>
#include <NonRegularFiles.h>
#include <OXACrc.h>
#include <OXAReaderItemSource.h>
#include <TempHome.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace ReaderFixtures;

namespace {

// Exam A: kinds 0, 8, 0 in sections 1, 2 and none (complexities 4, 3, 2); exam B: one question
// of kind 9 in section 2 (complexity 5).
QByteArray replayedExamFile()
{
    FileOptions o;
    // Section 3 is declared, but no question uses it, so it gets no history entry.
    o.sections = {{1, "Routing"}, {2, "Switching"}, {3, "Empty"}};
    TExamCollection exams;
    auto a = std::make_unique<TExam>(0);
    a->AddQuestion(question(0, 1, 4));
    a->AddQuestion(question(8, 2, 3));
    a->AddQuestion(question(0, -1, 2));
    exams.Add(std::move(a));
    auto b = std::make_unique<TExam>(0);
    b->AddQuestion(question(9, 2, 5));
    exams.Add(std::move(b));
    // These bytes are what Recorded writes to exam.oxa, so every replay checks its blocks against
    // these two exams.
    return withExams(o, exams);
}

// The exam window's side of a replay: opens the file as a run does and shows a standard run in
// a run state.
class TestReplayHost : public ReplayHost
{
public:
    // Only a reference to the run state is held, so the state must outlive the host; Recorded
    // declares replayState before replayHost for this reason.
    explicit TestReplayHost(ExamRunState &state) : m_state(state) {}

    std::unique_ptr<OpenedExamFile> openExamFile(const QString &path) override
    {
        // Each path is collected so tests can see which files a replay tried to open; the opening
        // itself is done as a real run does it.
        opened.append(path);
        return OpenExamFileForRun(path);
    }
    // Error boxes are collected instead of shown; BlocksThatDoNotFitTheExamFileAreRefused compares
    // this list with the box it expects.
    void errorBox(const QString &text) override { errors.append(text); }
    bool showReplay(std::unique_ptr<OpenedExamFile> file, ReplayRun run) override
    {
        // The caption is kept for every run, but only a run that is not a case study is put into
        // the run state.
        caption = run.Caption;
        if (!run.IsCaseStudy)
            m_state.ShowStoredRun(StoredRunOf(std::move(run)));
        // The opened file is held until closeFile. ChangedMovedAndLockedExamFiles calls closeFile
        // before it appends to the file.
        m_file = std::move(file);
        return true;
    }

    // The exam window closed: the exam file is free again.
    void closeFile() { m_file.reset(); }

    QStringList opened;
    QStringList errors;
    QString caption;

private:
    ExamRunState &m_state;
    std::unique_ptr<OpenedExamFile> m_file;
};

// The same options are used for the original run and for the replay state, so the replayed frames
// report shuffle and calculator as on.
TManagerOptions randomizing()
{
    TManagerOptions options;
    options.RandomizeQuestions = true;
    options.RandomizeChoices = true;
    options.EnableCalculator = true;
    return options;
}

// An exam file on disk, a history beside it, and a finished randomized run of exam A recorded
// with its answers.
struct Recorded
{
    // Members are initialized in declaration order, so home exists before examPath and history
    // take paths from it, and host exists before state binds to it.
    Recorded()
        : examPath(home.path() + u"/exam.oxa"_s)
        , history(home.dataPath() + u"/Orvanta Suite/history.dat"_s)
        , state(host)
    {
        writeTestFile(examPath, replayedExamFile());
    }

    void takeExam()
    {
        auto file = OpenExamFileForRun(examPath);
        state.setOptions(randomizing());
        // The fixed shuffle puts item 2 in row 0, item 0 in row 1 and item 1 in row 2; the answers
        // below follow this order.
        state.setShuffle([](QList<qint32> &order) { order = {2, 0, 1}; });
        state.setFileProperties(file->Properties.ExamNumber, file->Properties.ExamTitle,
                                file->Properties.PassingScore, file->Properties.TimeLimit, false);
        state.SectionList() = file->SectionList;
        OXAReaderItemSource source(*file->Reader);
        TStartExamOptions options;
        options.CandidateName = u"Ann"_s;
        options.TimerOn = true;
        options.TimeLimit = 45;
        // Building the item table must succeed before any answer is given; otherwise the test
        // stops here.
        ASSERT_EQ(state.ApplyStartOptions(options, source), ExamItemTable::BuildResult::Built);
        host.answer(2, u"A"_s);          // item 2, fully right
        state.cmdNextClick();
        host.answer(1, u"B"_s);          // item 0, partly right, marked
        state.setMarkChecked(true);
        state.cmdNextClick();
        host.answer(0, QString());       // item 1, left incomplete
        host.answers = {true};
        ASSERT_EQ(state.cmdEndExamClick(), ExamRunState::EndResult::Finished);
        // The checksum of the file as it was read goes into the block; a later change to the file
        // makes the replay return -2.
        const quint32 crc = file->Reader->Crc32();
        // The block is handed over as a function that makes its bytes. The fixed date and time are
        // what the first test expects back as "March 5, 2004" and "12:05 PM".
        SaveAnswersToHistory(history, state.result(),
                             [&] { return AnswersBlockBytes(AnswersBlockOfRun(state, examPath, crc), false); },
                             QDateTime(QDate(2004, 3, 5), QTime(12, 5)));
    }

    // The bytes of a block of this exam file, with its path and checksum.
    QByteArray blockBytes(TAnswersBlock block) const
    {
        // The block is a copy, so the caller's block is unchanged. Giving it this file's path and
        // checksum lets the file check pass, so only the block's contents decide the result.
        block.ExamPath = examPath;
        block.Checksum = Crc32File(examPath);
        return AnswersBlockBytes(block, false);
    }
    void recordBytes(const QByteArray &answers)
    {
        // The record is added to the list first; AppendHistoryFile then writes it with the given
        // answer bytes. The last argument is the name that replayed captions begin with.
        history.AddHistoryRecord(u"Ann"_s, u"070-210"_s, 500, 700, false, u"Networks"_s);
        history.AppendHistoryFile(answers);
    }
    void recordBlock(const TAnswersBlock &block) { recordBytes(blockBytes(block)); }

    int replay(const QString &path = QString())
    {
        // A fresh history is loaded from disk so that the replay sees only what was written. It
        // replays the last record. An empty path makes the replay try the recorded exam path, and
        // pathTried receives the path that was tried.
        ScoreHistory loaded(history.FileName());
        loaded.LoadHistory();
        replayState.setOptions(randomizing());
        return ReplayHistoryAnswers(loaded, loaded.Count() - 1, path, replayHost, pathTried, nullptr);
    }

    TempHome home;
    QString examPath;
    ScoreHistory history;
    FakeRunHost host;
    ExamRunState state;
    // The replay gets its own frames and state, so the original run stays untouched for
    // comparison.
    FakeRunHost replayFrames;
    ExamRunState replayState{replayFrames};
    TestReplayHost replayHost{replayState};
    QString pathTried;
    RecordingMessageService messages;
    // Declared after messages, so it is built after the service it installs and destroyed before
    // it.
    ScopedMessageService scopedMessages{messages};
};

// The two section flags match the two sections that have questions. The section cases use mode 1
// and the random cases use mode 2.
TAnswersBlock examBlock(QList<AnswersBlockItem> entries, quint8 mode = 0)
{
    TAnswersBlock block;
    block.StartOptions.CandidateName = u"Ann"_s;
    block.StartOptions.Mode = mode;
    block.StartOptions.Sections = {true, true};
    block.Items.assign(entries.begin(), entries.end());
    return block;
}

// A random-mode entry names its exam and question itself; MaxPoints is 3, so an entry that earns 3
// points counts as right.
AnswersBlockItem randomEntry(quint8 kind, qint32 exam, qint32 question)
{
    AnswersBlockItem entry;
    entry.QuestionType = kind;
    entry.ExamIndex = exam;
    entry.QuestionIndex = question;
    entry.MaxPoints = 3;
    return entry;
}

} // namespace

TEST(HistoryReplay, FinishedRunReplaysWithTheSameRowsAndReport)
{
    Recorded r;
    r.takeExam();

    ASSERT_EQ(r.replay(), 1);
    EXPECT_EQ(r.pathTried, r.examPath);
    const ExamRunState &replayed = r.replayState;
    EXPECT_TRUE(replayed.ViewAnswers());
    // The display order comes back from the block, not from a new shuffle.
    EXPECT_EQ(replayed.table().Order(), (QList<qint32>{2, 0, 1}));
    ASSERT_EQ(replayed.rows().ItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Row by row, the replayed text and flags must equal the original run's rows, including
        // the earned points of the item in each row.
        EXPECT_EQ(replayed.rows().GetText(row), r.state.rows().GetText(row));
        EXPECT_EQ(replayed.rows().GetMarked(row), r.state.rows().GetMarked(row));
        EXPECT_EQ(replayed.rows().GetIncomplete(row), r.state.rows().GetIncomplete(row));
        EXPECT_EQ(replayed.rows().GetCorrect(row), r.state.rows().GetCorrect(row));
        EXPECT_EQ(replayed.table().itemAt(row).EarnedPoints, r.state.table().itemAt(row).EarnedPoints);
    }
    EXPECT_TRUE(replayed.rows().GetCorrect(0));
    EXPECT_TRUE(replayed.rows().GetMarked(1));
    EXPECT_TRUE(replayed.rows().GetIncomplete(2));

    // The first display position shows item 2 with the answer it had.
    EXPECT_EQ(r.replayFrames.shownQuestion, 2);
    EXPECT_TRUE(r.replayFrames.shownWithAnswers);
    EXPECT_EQ(replayed.userResponseText(), u"Your Response: A"_s);
    // A replay shows "Re&turn" on the end button in place of the end-exam text.
    EXPECT_EQ(replayed.endExamCaption(), u"Re&turn"_s);
    EXPECT_EQ(replayed.caption(), u"Networks - Exam A - Orvanta Manager"_s);
    EXPECT_EQ(r.replayFrames.frameOptions.shuffle, true);
    EXPECT_EQ(r.replayFrames.frameOptions.calculator, true);
    EXPECT_EQ(replayed.StartOptions().TimeLimit, 45);

    const ExamResult &report = replayed.result();
    const ExamResult &original = r.state.result();
    // The report takes its date and time from the history record, not from the current time.
    EXPECT_EQ(report.DateText, u"March 5, 2004"_s);
    EXPECT_EQ(report.TimeText, u"12:05 PM"_s);
    EXPECT_EQ(report.Score, original.Score);
    EXPECT_EQ(report.CandidateName, u"Ann"_s);
    ASSERT_EQ(report.ReportRows.size(), original.ReportRows.size());
    for (size_t i = 0; i < report.ReportRows.size(); ++i) {
        EXPECT_EQ(report.ReportRows[i].Name, original.ReportRows[i].Name);
        EXPECT_EQ(report.ReportRows[i].ItemCount, original.ReportRows[i].ItemCount);
        EXPECT_EQ(report.ReportRows[i].Percent, original.ReportRows[i].Percent);
    }
    EXPECT_EQ(replayed.clock().labelText(), ExamClock::FormatElapsed(0, true));
}

TEST(HistoryReplay, RecordCarriesElapsedTimeAndSections)
{
    Recorded r;
    r.takeExam();
    ScoreHistory loaded(r.history.FileName());
    ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(loaded.Count(), 1);
    const THistoryItem &item = loaded.Items()[0];
    EXPECT_TRUE(item.HasAnswers);
    EXPECT_EQ(item.Score, r.state.result().Score);
    // Only Routing and Switching are recorded; the unused section 3 and the question without a
    // section give no entry.
    ASSERT_EQ(item.Sections.size(), 2u);
    EXPECT_EQ(item.Sections[0].Name, u"Routing"_s);
    EXPECT_EQ(item.Sections[0].Items, 1);
    // Routing holds only item 0, which earned 1 point, and the record stores it as 25 percent.
    EXPECT_EQ(item.Sections[0].PercentCorrect, 25);

    // The block parses field by field as it was written.
    const TAnswersBlock block = ReadAnswersBlock(loaded.ReadAnswers(0), false);
    EXPECT_EQ(block.ExamPath, r.examPath);
    EXPECT_EQ(block.Checksum, Crc32File(r.examPath));
    EXPECT_TRUE(block.RandomizeQuestions);
    EXPECT_EQ(block.StartOptions.CandidateName, u"Ann"_s);
    EXPECT_EQ(block.Order, (QList<qint32>{2, 0, 1}));
    ASSERT_EQ(block.Items.size(), 3u);
    EXPECT_EQ(block.Items[0].EarnedPoints, 1);   // item 0
    EXPECT_EQ(block.Items[0].Text, u"A"_s);      // row 0
    EXPECT_EQ(block.Items[1].Marked, true);
    EXPECT_EQ(block.Items[0].Stream, QByteArray("1|B"));
    EXPECT_EQ(block.Items[2].Stream, QByteArray("2|A"));
}

TEST(HistoryReplay, ChangedMovedAndLockedExamFiles)
{
    Recorded r;
    r.takeExam();

    {
        FileLock lock;
        // While another holder has the exclusive lock, the replay returns -3 and shows one message
        // that ends with the Designer hint.
        ASSERT_TRUE(lock.Lock(r.examPath, FileLock::Mode::Exclusive));
        EXPECT_EQ(r.replay(), -3);
        ASSERT_EQ(r.messages.requests().size(), 1);
        EXPECT_TRUE(r.messages.requests()[0].text.endsWith(u". It may be opened in Orvanta Designer."_s));
    }

    const QString moved = r.home.path() + u"/moved.oxa"_s;
    ASSERT_TRUE(QFile::rename(r.examPath, moved));
    // Without a path, the replay tries the recorded path, finds nothing there and returns -1;
    // given the new path, it shows the run.
    EXPECT_EQ(r.replay(), -1);
    EXPECT_EQ(r.pathTried, r.examPath);
    EXPECT_EQ(r.replay(moved), 1);
    EXPECT_EQ(r.pathTried, moved);
    r.replayHost.closeFile();

    QFile file(moved);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // One byte appended changes the file's checksum, so the block no longer matches and the replay
    // returns -2.
    file.write("!");
    file.close();
    EXPECT_EQ(r.replay(moved), -2);
    EXPECT_EQ(r.pathTried, moved);
}

// An exam file that became a link to a file of the system that never ends is checked only up
// to the limit for a file that gives no size, then refused by name; the check once took minutes.
TEST(HistoryReplay, ExamFileThatNeverEndsIsRefusedByNameWithinTheLimit)
{
    Recorded r;
    r.takeExam();
    ASSERT_TRUE(QFile::remove(r.examPath));
    if (!linkToEndlessFile(r.examPath))
        GTEST_SKIP() << "no endless file of the system can be read here";
    // The guard limits the whole check to 60 seconds.
    const HangGuard guard(60, "checking a replayed exam file that never ends");
    EXPECT_EQ(r.replay(), -3);
    EXPECT_EQ(r.messages.texts(), QStringList{endlessFileRefusal(r.examPath)});
}

TEST(HistoryReplay, MissingHistoryFileIsMinusFour)
{
    Recorded r;
    r.takeExam();
    // The record is loaded into memory before its file is removed, so the replay finds the record
    // but cannot read its answers, and returns -4.
    ScoreHistory loaded(r.history.FileName());
    loaded.LoadHistory();
    QFile::remove(r.history.FileName());
    EXPECT_EQ(ReplayHistoryAnswers(loaded, 0, QString(), r.replayHost, r.pathTried, nullptr), -4);
}

TEST(HistoryReplay, BlocksThatDoNotFitTheExamFileAreRefused)
{
    AnswersBlockItem e;
    struct Case
    {
        const char *name;
        TAnswersBlock block;
        QString box;
    };
    // All entries are default items. Exam A has three questions, so three entries are needed; an
    // order must use each of 0, 1 and 2 once.
    TAnswersBlock notPermutation = examBlock({e, e, e});
    notPermutation.RandomizeQuestions = true;
    notPermutation.Order = {0, 0, 1};
    TAnswersBlock outOfRangeOrder = notPermutation;
    outOfRangeOrder.Order = {0, 1, 3};
    TAnswersBlock badExam = examBlock({e, e, e});
    // Index 5 with only two exams in the file.
    badExam.StartOptions.ExamIndex = 5;
    TAnswersBlock fewerSections = examBlock({e, e, e}, 1);
    // Mode 1 with one section flag, while the file has two sections.
    fewerSections.StartOptions.Sections = {true};

    // Only the cases that leave no questions show a box; every other refused block is refused
    // without one.
    const Case cases[] = {
        {"order not a permutation", notPermutation, {}},
        {"order index out of range", outOfRangeOrder, {}},
        {"fewer entries than questions", examBlock({e, e}), {}},
        {"exam out of range", badExam, {}},
        {"no entries", examBlock({}), u"The selected exam contains no questions."_s},
        {"sections: count differs", examBlock({e, e}, 1), {}},
        {"sections: list differs", fewerSections, {}},
        {"sections: nothing", examBlock({}, 1), u"No questions match the specified criteria."_s},
        {"random: question out of range", examBlock({randomEntry(0, 0, 3)}, 2), {}},
        {"random: exam out of range", examBlock({randomEntry(0, -1, 0)}, 2), {}},
        {"random: kind differs from the file", examBlock({randomEntry(9, 0, 0)}, 2), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh home and history with its block as the only record, so no case
        // sees another's file.
        Recorded r;
        r.recordBlock(c.block);
        EXPECT_EQ(r.replay(), -4);
        EXPECT_EQ(r.replayHost.errors, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        // A refused block never reaches the run state.
        EXPECT_FALSE(r.replayState.ViewAnswers());
    }
}

TEST(HistoryReplay, SectionsAndRandomRunsReplayTheirOwnItems)
{
    Recorded r;
    AnswersBlockItem right;
    right.EarnedPoints = 3;
    right.Text = u"Fill"_s;
    // Sections 2 ("Switching") only: question 2 of exam A and question 1 of exam B.
    TAnswersBlock sections = examBlock({right, AnswersBlockItem()}, 1);
    // Only Switching is picked, so the table has two items: question index 1 of exam A (kind 8)
    // and question index 0 of exam B (kind 9).
    sections.StartOptions.Sections = {false, true};
    r.recordBlock(sections);
    ASSERT_EQ(r.replay(), 1);
    ASSERT_EQ(r.replayState.table().count(), 2);
    EXPECT_EQ(r.replayState.table().itemAt(1).ExamIndex, 1);
    EXPECT_EQ(r.replayState.table().itemAt(1).QuestionType, 9);
    // Row 0 is right because its entry earned 3 of its 3 points.
    EXPECT_TRUE(r.replayState.rows().GetCorrect(0));
    EXPECT_EQ(r.replayHost.caption, u"Networks - Custom Exam - Orvanta Manager"_s);

    Recorded random;
    // Kind 9 at exam 1, question 0 matches exam B's only question; the second entry names exam A's
    // question index 2, which has kind 0.
    AnswersBlockItem hot = randomEntry(9, 1, 0);
    hot.EarnedPoints = 3;
    random.recordBlock(examBlock({hot, randomEntry(0, 0, 2)}, 2));
    ASSERT_EQ(random.replay(), 1);
    // A random run ends with "E&xit" in place of "Re&turn".
    EXPECT_EQ(random.replayState.endExamCaption(), u"E&xit"_s);
    EXPECT_EQ(random.replayState.table().itemAt(0).QuestionType, 9);
    EXPECT_TRUE(random.replayState.rows().GetCorrect(0));
    EXPECT_FALSE(random.replayState.rows().GetCorrect(1));
}

TEST(HistoryReplay, DamagedAnswersShowTheFormatWarning)
{
    Recorded r;
    const QByteArray bytes = r.blockBytes(examBlock({AnswersBlockItem()}));
    // Cut inside the options, after the path and checksum that the file check reads.
    r.recordBytes(bytes.left(4 + r.examPath.size() + 4 + 6));
    EXPECT_EQ(r.replay(), -4);
    ASSERT_EQ(r.messages.requests().size(), 1);
    // A block cut short gives -4 together with the format warning, unlike the unknown mode below,
    // which shows no message.
    EXPECT_EQ(r.messages.requests()[0].text, u"Invalid file format or corrupted file."_s);
    EXPECT_EQ(r.messages.requests()[0].flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconWarning);
}

TEST(HistoryReplay, UnknownModeIsRefused)
{
    Recorded r;
    QByteArray bytes = r.blockBytes(examBlock({AnswersBlockItem()}));
    // The mode byte follows the path, checksum, two flags and the candidate "Ann".
    bytes[4 + r.examPath.size() + 4 + 2 + 4 + 3] = 7;
    r.recordBytes(bytes);
    EXPECT_EQ(r.replay(), -4);
    // An unknown mode is refused with -4, and no message box is shown.
    EXPECT_TRUE(r.messages.requests().isEmpty());
}

TEST(HistoryReplay, RecordIsWrittenWithoutAnswersWhenTheBlockCannotBeMade)
{
    TempHome home;
    ScoreHistory history(home.dataPath() + u"/history.dat"_s);
    ExamResult result;
    result.CandidateName = u"Ann"_s;
    result.Score = 800;
    result.PassingScore = 700;
    result.Passed = true;
    result.ElapsedSeconds = 310;
    result.HistorySections = {{u"Routing"_s, 2, 50}};
    QString answersProblem = u"left from before"_s;
    // The maker throws, so no block can be made; the record is still written without answers, and
    // the problem text replaces whatever answersProblem held.
    SaveAnswersToHistory(history, result, []() -> QByteArray { throw EWriteError(); }, QDateTime::currentDateTime(),
                         &answersProblem);
    EXPECT_EQ(answersProblem, u"Stream write error"_s);

    ScoreHistory loaded(history.FileName());
    ASSERT_EQ(loaded.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_FALSE(loaded.Items()[0].HasAnswers);
    // Elapsed time and sections come from the result, so they are kept even without answers.
    EXPECT_EQ(loaded.Items()[0].Elapsed, 310);
    EXPECT_EQ(loaded.Items()[0].Sections, (std::vector<TSectionHistoryItem>{{u"Routing"_s, 2, 50}}));
}

namespace {

// Blocks of one case-study exam: per block its question kinds.
class FakeBlockSource : public CaseStudyItemSource
{
public:
    // One exam only; the exam index argument is ignored, and block and question indexes are not
    // checked, so callers must stay in range.
    explicit FakeBlockSource(std::vector<std::vector<quint8>> blocks) : m_blocks(std::move(blocks)) {}
    int ExamCount() const override { return 1; }
    int BlockCount(int) const override { return int(m_blocks.size()); }
    int BlockQuestionCount(int, int block) const override { return int(m_blocks[size_t(block)].size()); }
    QuestionHeader ReadBlockQuestionHeader(int, int block, int question) override
    {
        // Only the kind varies per question; the other two header values are the same for every
        // question.
        return {m_blocks[size_t(block)][size_t(question)], -1, 2};
    }

private:
    std::vector<std::vector<quint8>> m_blocks;
};

AnswersBlockItem caseEntry(qint32 order, qint32 earned)
{
    AnswersBlockItem entry;
    entry.Order = order;
    entry.EarnedPoints = earned;
    // The text records the order, so a test can see which item each entry was given to.
    entry.Text = u"t%1"_s.arg(order);
    return entry;
}

} // namespace

TEST(HistoryReplay, CaseStudyBlocksAreRebuiltAndChecked)
{
    FakeBlockSource source({{0, 8}, {9}});
    ReplayRun run;
    run.Block.RandomizeQuestions = true;
    run.Block.Blocks = {{caseEntry(1, 2), caseEntry(0, 0)}, {caseEntry(0, 1)}};
    // Entries stay with the item at their position, and Order is their display position. In block
    // 0, entry 0 has order 1, so BlockOrder[0] becomes {1, 0}, and item 0 gets the text "t1". Item
    // 1 takes kind 8 from the source.
    ASSERT_TRUE(RestoreCaseStudyItems(run, source));
    ASSERT_EQ(run.BlockItems.size(), 2u);
    EXPECT_EQ(run.BlockOrder[0], (QList<qint32>{1, 0}));
    EXPECT_EQ(run.BlockItems[0][1].QuestionType, 8);
    EXPECT_EQ(run.BlockItems[0][1].BlockIndex, 0);
    EXPECT_EQ(run.BlockItems[1][0].BlockIndex, 1);
    EXPECT_EQ(run.BlockItems[0][0].ResponseText, u"t1"_s);
    EXPECT_EQ(run.EndCaption, u"Re&turn"_s);

    struct Case
    {
        const char *name;
        std::vector<std::vector<AnswersBlockItem>> blocks;
    };
    // Each case breaks one rule: the block count must match the source's two blocks, each block
    // must have one entry per question, and the orders in a block must use each of 0 to n-1 once.
    const Case bad[] = {
        {"fewer blocks", {{caseEntry(0, 0), caseEntry(1, 0)}}},
        {"more blocks", {{caseEntry(0, 0), caseEntry(1, 0)}, {caseEntry(0, 0)}, {}}},
        {"count differs", {{caseEntry(0, 0)}, {caseEntry(0, 0)}}},
        {"order repeats", {{caseEntry(1, 0), caseEntry(1, 0)}, {caseEntry(0, 0)}}},
        {"order out of range", {{caseEntry(0, 0), caseEntry(2, 0)}, {caseEntry(-1, 0)}}},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        ReplayRun badRun;
        badRun.Block.RandomizeQuestions = true;
        badRun.Block.Blocks = c.blocks;
        EXPECT_FALSE(RestoreCaseStudyItems(badRun, source));
    }
}

TEST(HistoryReplay, ReplayedReportUsesTheRecordsOwnDateTimeAndScore)
{
    THistoryItem record;
    record.Date = DelphiDate(QDate(2001, 12, 24));
    record.Time = DelphiTime(QTime(0, 40));
    record.Score = 640;
    record.Elapsed = 310;
    ReaderProperties properties;
    properties.ExamTitle = u"T"_s;
    properties.ExamNumber = u"N"_s;
    properties.PassingScore = 700;
    TQuestionTableItemArray items(2);
    items[0].SectionId = 1;
    items[0].MaxPoints = 3;
    items[0].EarnedPoints = 1;
    items[1].MaxPoints = 2;
    // Item 0 in section "S" earns 1 of 3 points; item 1 has no section.
    const ExamResult result = FillReplayScoreReport(record, properties, u"Ann"_s, items, {{1, u"S"_s, 0}});
    EXPECT_EQ(result.DateText, u"December 24, 2001"_s);
    // The record's time of 0:40 is shown on the 12-hour clock as 12:40 AM.
    EXPECT_EQ(result.TimeText, u"12:40 AM"_s);
    EXPECT_EQ(result.Score, 640);
    // The record's score of 640 is below the passing score of 700.
    EXPECT_FALSE(result.Passed);
    // 310 seconds is 5 minutes and 10 seconds.
    EXPECT_EQ(result.ElapsedText, u"0 hr 5 min 10 sec"_s);
    ASSERT_EQ(result.ReportRows.size(), 2u);
    // 1 of 3 points rounds to 33%.
    EXPECT_EQ(result.ReportRows[0].Percent, u"33%"_s);
    EXPECT_EQ(result.ReportRows[1].Name, u"(none)"_s);
}
