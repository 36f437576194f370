/*
 * Drives the manager main window's score history against a temporary home folder. It covers
 * loading the file at construction and reporting damage or a refused file in one error box on
 * first activation. It also covers the Score History dialog with its password and clear options,
 * replaying stored answers through a replay host, and recording a run through the real exam
 * window. Dialogs and message boxes go to a RecordingMessageService: its handler plays the user
 * and queued answers reply to boxes, so tests read back box texts, owners and flags. Written files
 * are checked by loading them into a fresh ScoreHistory.
 */
#include "../core/ReaderFixtures.h"
#include "PlantedRecords.h"
#include "ViewFrameFixtures.h"

#include <AnswersBlock.h>
#include <ByteBuilder.h>
#include <ExamFormUnit.h>
#include <ExamModeLauncher.h>
#include <FileLock.h>
#include <FrameCollection.h>
#include <HistoryFile.h>
#include <HistoryFormUnit.h>
#include <HistoryIndex.h>
#include <HistoryReplay.h>
#include <ManagerMainFormUnit.h>
#include <ManagerProgram.h>
#include <MessageService.h>
#include <OXACrc.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <NonRegularFiles.h>
#include <StartExamFormUnit.h>
#include <TempHome.h>
#include <TextQuestionViewFrameUnit.h>
#include <TypedInput.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using ViewFrameFixtures::richText;
using namespace ReaderFixtures;

namespace {

// One exam of one single-answer choice question, B right, 3 points; number "070-210".
QByteArray choiceExamFile(const char *correct = "B")
{
    // Four choices with answer data "B" by default, so a run answered B earns the question;
    // passing "C" gives a file whose bytes, and so whose CRC, differ.
    auto question = std::make_unique<TMultipleChoiceQuestion>(0);
    question->SetNumberOfChoices(4);
    question->SetComplexity(3);
    ChoiceQuestionData data;
    data.QuestionText = richText(u"Which of these is right?"_s);
    for (int i = 1; i <= 4; ++i)
        data.ChoiceTexts.append(richText(u"Choice %1"_s.arg(i)));
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(QByteArray(correct));
    TExamCollection exams;
    auto exam = std::make_unique<TExam>(0);
    exam->AddQuestion(std::move(question));
    exams.Add(std::move(exam));
    return withExams(FileOptions{}, exams);
}

// The answers block of a mode-0 run of choiceExamFile with its one item answered B.
TAnswersBlock answeredBlock(const QString &examPath, quint32 checksum)
{
    // ExamPath and Checksum are what a replay compares with the file on disk; the replay test
    // varies them to reach the not-found and changed-since boxes.
    TAnswersBlock block;
    block.ExamPath = examPath;
    block.Checksum = checksum;
    block.StartOptions.CandidateName = u"Ann"_s;
    AnswersBlockItem item;
    item.EarnedPoints = 3;
    item.Text = u"B"_s;
    block.Items.push_back(item);
    return block;
}

// The exam window's side of a replay, as the main window calls it: the file is opened as a run
// opens it and kept while the replay is shown.
class RecordingReplayHost : public ReplayHost
{
public:
    std::unique_ptr<OpenedExamFile> openExamFile(const QString &path) override { return OpenExamFileForRun(path); }
    void errorBox(const QString &text) override { errors.append(text); }
    bool showReplay(std::unique_ptr<OpenedExamFile> file, ReplayRun run) override
    {
        shownPaths.append(run.ExamPath);
        m_file = std::move(file);
        return true;
    }

    QStringList shownPaths;
    QStringList errors;

private:
    std::unique_ptr<OpenedExamFile> m_file;
};

class StandInExamWindow : public ManagerExamWindow
{
public:
    // OpenExam always fails and ExamWindow hands out a plain widget, so the tests can watch the
    // exam window's visibility without it running an exam.
    bool OpenExam(const QString &) override { return false; }
    QWidget *ExamWindow() override { return &window; }

    QWidget window;
};

class ManagerMainFormHistoryTest : public ::testing::Test
{
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The file lands in the temporary folder; a failed open only fails the expectation, and
        // the path is returned anyway.
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Two records without answers: Ann passed 070-210 Networks, Bob failed Routing (no number).
    static void seedHistory()
    {
        // Each AppendHistoryFile writes the record just added. Passing no answers leaves both
        // records without answers. The exam number keeps its surrounding spaces as stored.
        ScoreHistory history;
        history.AddHistoryRecord(u"Ann"_s, u" 070-210 "_s, 800, 700, true, u"Networks"_s,
                                 QDateTime(QDate(2004, 3, 5), QTime(12, 5)));
        history.AppendHistoryFile(std::nullopt);
        history.AddHistoryRecord(u"Bob"_s, QString(), 400, 700, false, u"Routing"_s,
                                 QDateTime(QDate(2004, 3, 6), QTime(9, 0)));
        history.AppendHistoryFile(std::nullopt);
    }

    static void recordAnswers(const QByteArray &answers)
    {
        ScoreHistory history;
        // Loading first keeps the records of earlier calls, so each call adds one record and row
        // numbers in the replay test follow the call order.
        history.LoadHistory();
        history.AddHistoryRecord(u"Ann"_s, u"070-210"_s, 1000, 700, true, QString());
        history.AppendHistoryFile(answers);
    }

    static QAction *action(const QWidget &owner, const QString &name) { return owner.findChild<QAction *>(name); }

    TempHome home;
    QTemporaryDir folder;
    RecordingMessageService service;
    // Declared after service, because members are built in declaration order and the scope refers
    // to service; it is also destroyed before it.
    ScopedMessageService scope{service};
};

} // namespace

TEST_F(ManagerMainFormHistoryTest, StartUpLoadsTheHistoryAndTheHistoryCommandListsItsRecords)
{
    seedHistory();
    // Construction alone loads the file. Boxes about loading wait for FormActivate, and a sound
    // file gives none.
    TOXAManagerMainForm form({});
    ASSERT_EQ(form.History().Count(), 2);
    EXPECT_EQ(form.History().FileName(), home.dataPath() + u"/Orvanta Suite/history.dat"_s);
    form.FormActivate();
    EXPECT_TRUE(service.requests().isEmpty());

    int shown = 0;
    // The handler stands in for the modal loop: it inspects the dialog and closes it with
    // Rejected.
    service.setDialogHandler([&](QDialog &dialog) {
        auto *history = qobject_cast<THistoryForm *>(&dialog);
        EXPECT_NE(history, nullptr);
        if (!history)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(history->parentWidget(), &form);
        EXPECT_EQ(history->windowTitle(), u"Score History"_s);
        const QAbstractItemModel *rows = history->findChild<QTreeView *>(u"lvHistory"_s)->model();
        const auto text = [rows](int row, int column) { return rows->index(row, column).data().toString(); };
        EXPECT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(text(0, 2), u"Ann"_s);
        // Column 3 joins number and title, with the spaces of the seeded number gone; Bob, who has
        // no number, shows only the title.
        EXPECT_EQ(text(0, 3), u"070-210 Networks"_s);
        EXPECT_EQ(text(0, 6), u"Pass"_s);
        EXPECT_EQ(text(1, 3), u"Routing"_s);
        EXPECT_EQ(text(1, 6), u"Fail"_s);
        EXPECT_TRUE(action(*history, u"acClear"_s)->isEnabled());
        // Both records were appended without answers, and View Answers is expected off.
        EXPECT_FALSE(action(*history, u"acViewAnswers"_s)->isEnabled());
        return int(QDialog::Rejected);
    });
    action(form, u"acExamHistory"_s)->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ManagerMainFormHistoryTest, HistoryCommandFollowsThePasswordAndClearOptions)
{
    seedHistory();
    TOXAManagerMainForm form({});
    form.Options().UseAdminPassword = true;
    form.Options().AdminPassword = u"Secret"_s;
    int asked = 0;
    int shown = 0;
    QString typed;
    std::function<void(THistoryForm &)> inDialog;
    service.setDialogHandler([&](QDialog &dialog) {
        // The password prompt is told apart from the history dialog by its txtPassword field.
        if (auto *password = dialog.findChild<QLineEdit *>(u"txtPassword"_s)) {
            ++asked;
            password->setText(typed);
            dialog.accept();
            return dialog.result();   // a wrong password keeps the dialog open: Rejected
        }
        if (auto *history = qobject_cast<THistoryForm *>(&dialog)) {
            ++shown;
            if (inDialog)
                inDialog(*history);
        }
        return int(QDialog::Rejected);
    });

    // Only PasswordToViewHistory puts the history behind the password.
    form.acExamHistoryExecute();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(shown, 1);

    form.Options().PasswordToViewHistory = true;
    // The typed password differs from the stored one only in case and is refused: the prompt is
    // asked, the history not shown.
    typed = u"secret"_s;
    form.acExamHistoryExecute();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown, 1);
    typed = u"Secret"_s;
    form.Options().DisableClearHistory = true;
    inDialog = [&](THistoryForm &history) { EXPECT_FALSE(action(history, u"acClear"_s)->isEnabled()); };
    form.acExamHistoryExecute();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shown, 2);

    // The dialog works on the main window's records: clearing empties them and the file.
    form.Options().UseAdminPassword = false;
    form.Options().DisableClearHistory = false;
    // The Yes answers the confirmation Clear History asks; afterwards the file holds only the
    // magic bytes.
    service.queueAnswer(IDYES);
    inDialog = [&](THistoryForm &history) { action(history, u"acClear"_s)->trigger(); };
    form.acExamHistoryExecute();
    EXPECT_EQ(form.History().Count(), 0);
    EXPECT_EQ(readFile(form.History().FileName()), HistoryMagic());
}

TEST_F(ManagerMainFormHistoryTest, DamagedHistoryShowsItsBoxOnceAndTheNextAppendIsReadable)
{
    const THistoryItem first{.ExamTitle = u"Networks"_s, .Candidate = u"Ann"_s, .Date = 38051, .Time = 0.5, .Score = 800};
    const THistoryItem second{.ExamTitle = u"Routing"_s, .Candidate = u"Bob"_s, .Date = 38052, .Time = 0.25, .Score = 300};
    const QByteArray records = HistoryRecordBytes(first, nullptr) + HistoryRecordBytes(second, nullptr);
    ByteBuilder earlierPayload;
    earlierPayload.int32(2);
    // The earlier layout is a record count, then each record's fields in fixed order, all wrapped
    // in one block. Loading it converts the file to the current layout.
    earlierPayload.float64(38051).float64(0.5).string("Ann", true).string("Networks", true).boolean(true).int32(700)
        .int32(800);
    earlierPayload.float64(38052).float64(0.25).string("Bob", true).string("Routing", true).boolean(false)
        .int32(700).int32(300);
    const QByteArray earlier = ByteBuilder().block(earlierPayload.data(), true).data();

    struct Case
    {
        const char *name;
        std::optional<QByteArray> bytes; // none: no file
        int records;
        bool box;
        bool fileKept;                   // the load leaves the file as it was (else it cuts
                                         // the damage, or converts, keeping the file beside)
    };
    // A torn record or an unreadable earlier file gives the box and a .damaged copy of the bytes
    // as found. A file shorter than the magic loads as empty, silently and untouched.
    const Case cases[] = {
        {"no file", std::nullopt, 0, false, true},
        {"complete records", HistoryMagic() + records, 2, false, true},
        {"torn last record", HistoryMagic() + records.left(records.size() - 5), 1, true, false},
        {"torn magic", HistoryMagic().left(2), 0, false, true},
        {"earlier layout", earlier, 2, false, false},
        {"unreadable earlier layout", ByteBuilder().int32(50).raw("short").data(), 0, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.clear();
        const QString fileName = ScoreHistory::DefaultFileName();
        // Removing the folder each time drops the previous case's file, its .damaged copy and
        // anything else written beside it.
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        if (c.bytes) {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.bytes);
        }

        TOXAManagerMainForm form({});
        EXPECT_EQ(form.History().Count(), c.records);
        EXPECT_TRUE(service.requests().isEmpty());   // not before the window is first activated
        // Activating twice checks that the box comes at most once.
        form.FormActivate();
        form.FormActivate();
        if (c.box) {
            ASSERT_EQ(service.requests().size(), 1);
            EXPECT_EQ(service.requests().first().text,
                      u"An error occurred while loading the score history data.\n\nThe file as it was is kept in "_s
                          + fileName + u".damaged."_s);
            EXPECT_EQ(service.requests().first().owner, &form);
            EXPECT_EQ(service.requests().first().flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconError);
        } else {
            EXPECT_TRUE(service.requests().isEmpty());
        }
        if (c.bytes && c.fileKept) {
            EXPECT_EQ(readFile(fileName), *c.bytes);
        }
        // A cut or converted file must start with the current magic, so appends go behind a
        // readable header.
        if (!c.fileKept) {
            EXPECT_TRUE(readFile(fileName).startsWith(HistoryMagic()));
        }
        if (c.box) {
            EXPECT_EQ(readFile(fileName + u".damaged"_s), *c.bytes);
        }

        // A finished exam is still recorded where every record can be read again.
        form.AddHistoryRecord(u"Cy"_s, u"070-210"_s, 900, 700, true, u"Networks"_s);
        form.AppendHistoryFile(std::nullopt);
        ScoreHistory reread;
        EXPECT_EQ(reread.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        ASSERT_EQ(reread.Count(), c.records + 1);
        EXPECT_EQ(reread.Items().back().Candidate, u"Cy"_s);
    }
}

// A history without its index (written before the index was, or the index lost) whose last
// record was torn, its title, exam number, section name and exam path holding whole records,
// torn at several places: the window starts with the records before it, says so once with the
// copy's name, lists only them in the History; a finished exam is appended behind them, each
// answers block still reads, and Clear History empties the history and its index.
TEST_F(ManagerMainFormHistoryTest, ATornRecordWithoutItsIndexGivesNoRecordFromItsTextsAnywhere)
{
    const QString fileName = ScoreHistory::DefaultFileName();
    // Two plain records with their own answers, each written by a fresh ScoreHistory; the size
    // afterwards marks where the third record begins.
    for (int number = 1; number <= 2; ++number) {
        ScoreHistory written(fileName);
        written.LoadHistory();
        written.Items().push_back(plainFailingRecord(number));
        written.AppendHistoryFile(QByteArray("answers %1").replace("%1", QByteArray::number(number)));
    }
    const qint64 lastStart = QFileInfo(fileName).size();
    {
        ScoreHistory written(fileName);
        written.LoadHistory();
        // The third record carries planted texts in every text field. The cuts below tear it at
        // points from its first byte to its last.
        const auto [item, answers] = plantedHistoryRecord(3, plantedInEveryText());
        written.Items().push_back(item);
        written.AppendHistoryFile(answers);
    }
    const QByteArray whole = readFile(fileName);
    const QByteArray before = whole.left(lastStart);
    const qint64 recordSize = whole.size() - lastStart;

    for (const qint64 cut : {lastStart + 1, lastStart + 60, lastStart + recordSize / 3, lastStart + recordSize / 2,
                             whole.size() - 40, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        service.clear();
        // Emptying the folder removes anything written beside the history, so the start sees only
        // the torn history file.
        QDir(QFileInfo(fileName).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        writeFile(u"torn.dat"_s, whole.left(cut));
        ASSERT_TRUE(QFile::copy(QDir(folder.path()).filePath(u"torn.dat"_s), fileName));

        TOXAManagerMainForm form({});
        // For every cut, only the two complete records survive. The box names the load error and
        // the copy, and the file is cut back to exactly the bytes before the torn record.
        ASSERT_EQ(form.History().Count(), 2);
        form.FormActivate();
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests().first().text,
                  ScoreHistory::LoadErrorText() + u"\n\nThe file as it was is kept in "_s + fileName + u".damaged."_s);
        EXPECT_EQ(readFile(fileName + u".damaged"_s), whole.left(cut));
        EXPECT_EQ(readFile(fileName), before);

        int shown = 0;
        service.setDialogHandler([&shown](QDialog &dialog) {
            auto *history = qobject_cast<THistoryForm *>(&dialog);
            if (!history)
                return int(QDialog::Rejected);
            ++shown;
            const QAbstractItemModel *rows = history->findChild<QTreeView *>(u"lvHistory"_s)->model();
            EXPECT_EQ(rows->rowCount(), 2);
            // Each row must be one of the two plain records; a row made from planted texts would
            // show other values.
            for (int row = 0; row < rows->rowCount(); ++row) {
                EXPECT_EQ(rows->index(row, 2).data().toString(), u"Bob"_s);
                EXPECT_EQ(rows->index(row, 3).data().toString(), u"070-210 Networking Essentials"_s);
                EXPECT_EQ(rows->index(row, 4).data().toString(), u"333"_s);
                EXPECT_EQ(rows->index(row, 6).data().toString(), u"Fail"_s);
            }
            return int(QDialog::Rejected);
        });
        form.acExamHistoryExecute();
        EXPECT_EQ(shown, 1);

        form.AddHistoryRecord(u"Cy"_s, u"070-210"_s, 900, 700, true, u"Networks"_s);
        form.AppendHistoryFile(QByteArray("answers of cy"));
        // A fresh load finds three records whose answers read back by index, and the index read
        // for the file's current size has three entries.
        ScoreHistory reread;
        ASSERT_EQ(reread.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        ASSERT_EQ(reread.Count(), 3);
        EXPECT_EQ(reread.ReadAnswers(0), QByteArray("answers 1"));
        EXPECT_EQ(reread.ReadAnswers(1), QByteArray("answers 2"));
        EXPECT_EQ(reread.ReadAnswers(2), QByteArray("answers of cy"));
        EXPECT_TRUE(readFile(fileName).startsWith(before));
        const std::optional<HistoryIndex> index = ReadHistoryIndex(fileName, QFileInfo(fileName).size());
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(index->entries.size(), 3u);

        // Clear History cuts the file to the magic alone, and a reload finds nothing.
        form.History().ClearHistory();
        EXPECT_EQ(readFile(fileName), HistoryMagic());
        ScoreHistory cleared;
        EXPECT_EQ(cleared.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        EXPECT_EQ(cleared.Count(), 0);
    }
}

// A pipe in the history's place once froze the start in its open. Now the window comes up
// empty, says once what the name is, and leaves it as it was.
TEST_F(ManagerMainFormHistoryTest, AHistoryThatIsAPipeIsRefusedAtStartUpWithItsName)
{
    const QString folderPath = QFileInfo(ScoreHistory::DefaultFileName()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folderPath));
    // The first special file made under the history's name is the pipe, and it sits at the default
    // path.
    const SpecialFile pipe = makeSpecialFiles(folderPath, u"history.dat"_s).front();
    ASSERT_EQ(pipe.path, ScoreHistory::DefaultFileName());

    TOXAManagerMainForm form({});
    // Start-up loads nothing from the pipe: one error box carries the pipe's refusal text, the
    // pipe stays in place, and no .damaged copy appears.
    EXPECT_EQ(form.History().Count(), 0);
    form.FormActivate();
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().first().text, pipe.refusal());
    EXPECT_EQ(service.requests().first().flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconError);
    EXPECT_TRUE(QFileInfo(pipe.path).exists());
    EXPECT_FALSE(QFileInfo(pipe.path).isFile());
    EXPECT_FALSE(QFileInfo::exists(pipe.path + u".damaged"_s));
}

TEST_F(ManagerMainFormHistoryTest, ReplayResultsMapToTheirBoxes)
{
    // changed.oxa differs only in its correct answer, which changes its CRC as the assertion
    // checks. locked.oxa has the same bytes as exam.oxa but is locked below.
    const QString exam = writeFile(u"exam.oxa"_s, choiceExamFile());
    const QString changed = writeFile(u"changed.oxa"_s, choiceExamFile("C"));
    const QString locked = writeFile(u"locked.oxa"_s, choiceExamFile());
    const QString moved = QDir(folder.path()).filePath(u"moved.oxa"_s);
    const quint32 crc = Crc32File(exam);
    ASSERT_NE(crc, Crc32File(changed));
    // Rows 0 to 4: a path never written, a locked file, one byte that is no answers block, the
    // right file with a checksum one bit off, and the right file with its own checksum.
    recordAnswers(AnswersBlockBytes(answeredBlock(moved, crc), false));            // 0
    recordAnswers(AnswersBlockBytes(answeredBlock(locked, crc), false));           // 1
    recordAnswers(QByteArrayLiteral("\x01"));                                      // 2
    recordAnswers(AnswersBlockBytes(answeredBlock(exam, crc ^ 1), false));         // 3
    recordAnswers(AnswersBlockBytes(answeredBlock(exam, crc), false));             // 4

    TOXAManagerMainForm form({});
    StandInExamWindow examWindow;
    RecordingReplayHost host;
    form.SetExamWindow(&examWindow);
    form.SetReplayHost(&host);
    form.show();
    FileLock designer;
    // The exclusive lock held here makes opening locked.oxa for a run fail.
    ASSERT_TRUE(designer.Lock(locked, FileLock::Mode::Exclusive));

    int row = 0;
    int dialogResult = -1;
    service.setDialogHandler([&](QDialog &dialog) {
        // When a replay asks for the missing file, the open dialog picks changed.oxa, whose
        // checksum does not match.
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            EXPECT_EQ(files->windowTitle(), u"Open Exam File"_s);
            files->selectFile(changed);
            return int(QDialog::Accepted);
        }
        auto *history = qobject_cast<THistoryForm *>(&dialog);
        if (!history)
            return int(QDialog::Rejected);
        auto *list = history->findChild<QTreeView *>(u"lvHistory"_s);
        // Selects the case's row and triggers View Answers; the dialog's own result shows whether
        // the replay closed it with OK.
        list->setCurrentIndex(list->model()->index(row, 0));
        action(*history, u"acViewAnswers"_s)->trigger();
        dialogResult = history->result();
        return history->result();
    });

    struct Case
    {
        int row;
        QList<int> answers;   // of the boxes, in order
        QStringList texts;    // the boxes' texts
    };
    // Row 0 with Yes goes through the file dialog to the changed-file box; with No it stops after
    // asking. Row 2's bad block gives the format box, then a cannot-open box with an empty name.
    // Row 3 only reports the change.
    const Case cases[] = {
        // Missing, then the candidate finds a file that is not the one of the exam.
        {0, {IDYES}, {u"File %1 was not found. Do you want to find this file yourself?"_s.arg(moved),
                      u"File %1 was changed since the examination."_s.arg(changed)}},
        {0, {IDNO}, {u"File %1 was not found. Do you want to find this file yourself?"_s.arg(moved)}},
        {2, {}, {u"Invalid file format or corrupted file."_s, u"Cannot open file ."_s}},
        {3, {}, {u"File %1 was changed since the examination."_s.arg(exam)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        service.clear();
        for (int answer : c.answers)
            service.queueAnswer(answer);
        row = c.row;
        form.acExamHistoryExecute();
        // In every case the dialog is not accepted, no run starts and the main window stays shown.
        EXPECT_NE(dialogResult, int(QDialog::Accepted));
        EXPECT_EQ(service.texts(), c.texts);
        EXPECT_FALSE(form.ExamRunning());
        EXPECT_TRUE(form.isVisible());
    }
    // No case reached the host, so no replay was shown.
    EXPECT_TRUE(host.shownPaths.isEmpty());

    // A file the Designer holds: the box of the replay itself says so, owned by the main window.
    service.clear();
    row = 1;
    form.acExamHistoryExecute();
    // The locked file gives two boxes: first the error from opening it, owned by the main window
    // with the error icon, then the cannot-open box naming the file.
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_TRUE(service.requests().first().text.endsWith(u". It may be opened in Orvanta Designer."_s));
    EXPECT_EQ(service.requests().first().owner, &form);
    EXPECT_EQ(service.requests().first().flags & MessageBoxFlags::IconMask, MessageBoxFlags::IconError);
    EXPECT_EQ(service.requests().last().text, u"Cannot open file %1."_s.arg(locked));
    EXPECT_FALSE(form.ExamRunning());

    // Shown: the dialog closes with OK and the exam window takes the screen.
    service.clear();
    // The matching record opens with no box. OK closes the dialog, the host shows the exam path
    // and the exam window replaces the main window. ExamWindowClosed brings it back.
    row = 4;
    form.acExamHistoryExecute();
    EXPECT_TRUE(service.requests().isEmpty()) << service.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dialogResult, int(QDialog::Accepted));
    EXPECT_EQ(host.shownPaths, QStringList{exam});
    EXPECT_TRUE(form.ExamRunning());
    EXPECT_TRUE(examWindow.window.isVisible());
    EXPECT_FALSE(form.isVisible());

    form.ExamWindowClosed();
    EXPECT_FALSE(form.ExamRunning());
    EXPECT_TRUE(form.isVisible());
}

// The candidate name of the Exam Mode dialog takes only what the history and the options
// store: typed, pasted or dropped, the rest is refused where it enters. The finished exam is
// then in the history exactly as the name was shown, and Exit stores the options without a word.
TEST_F(ManagerMainFormHistoryTest, TheCandidateNameHoldsWhatTheHistoryHolds)
{
    const QString path = writeFile(u"net.oxa"_s, choiceExamFile());
    QString shownName;
    {
        // StandardManagerDialogs and a real exam window joined by ConnectExamWindow take the run
        // through the same paths as the program.
        TOXAManagerMainForm mainForm({path}, StandardManagerDialogs());
        TExamForm examForm(&mainForm);
        ExamModeLauncher launcher(mainForm);
        ConnectExamWindow(mainForm, launcher, examForm);
        mainForm.show();
        service.setDialogHandler([&](QDialog &dialog) {
            if (!qobject_cast<TStartExamForm *>(&dialog))
                return int(QDialog::Rejected);
            // The dialog is shown so the line edit can take focus and real key, paste and drop
            // events.
            dialog.show();
            auto *name = dialog.findChild<QLineEdit *>(u"txtCandidateName"_s);
            name->setFocus();
            name->clear();
            // é and the space are kept while each Cyrillic letter is refused. The pasted Japanese
            // and dropped Greek are refused whole, and the pasted Müller is accepted.
            typeText(name, u"Café Жизнь"_s);
            EXPECT_EQ(name->text(), u"Café "_s);
            pasteText(name, u"日本"_s);
            dropText(name, u"Ωmega"_s);
            EXPECT_EQ(name->text(), u"Café "_s);
            pasteText(name, u"Müller"_s);
            shownName = name->text();
            dialog.accept();
            return dialog.result();
        });
        mainForm.acExamBeginExecute();
        ASSERT_TRUE(mainForm.ExamRunning()) << service.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(shownName, u"Café Müller"_s);
        // From screen 2, Previous is clicked, so the answer below goes to the text frame of screen
        // 3, which the next test asserts.
        if (examForm.run().Screen() == 2)
            examForm.cmdPrevious->click();
        examForm.Frames().TextFrame()->SetSelectedLetters(u"B"_s);
        service.clear();
        // Yes answers the question whether to end the exam.
        service.queueAnswer(IDYES);
        examForm.cmdEndExam->click();
        ASSERT_EQ(examForm.run().Screen(), 9);
        // Only the question whether to end: no box about the record.
        EXPECT_EQ(service.requests().size(), 1) << service.texts().join(u" | "_s).toStdString();
        service.clear();
        // The second click exits, and closing the main window stores the options; neither may
        // raise a box.
        examForm.cmdEndExam->click();   // Exit
        mainForm.close();
        EXPECT_TRUE(service.requests().isEmpty()) << service.texts().join(u" | "_s).toStdString();
    }

    // The closing brace destroyed both windows, so the history and options are read back from disk
    // by new instances and must match the name exactly as shown.
    ScoreHistory reread;
    ASSERT_EQ(reread.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Items()[0].Candidate, shownName);
    TOXAManagerMainForm restarted({});
    EXPECT_EQ(restarted.Options().LastCandidateName, shownName);
}

TEST_F(ManagerMainFormHistoryTest, FinishedExamIsRecordedAndReplayedThroughTheMainWindow)
{
    const QString path = writeFile(u"net.oxa"_s, choiceExamFile());
    TOXAManagerMainForm mainForm({path}, StandardManagerDialogs());
    TExamForm examForm(&mainForm);
    ExamModeLauncher launcher(mainForm);
    ConnectExamWindow(mainForm, launcher, examForm);
    mainForm.show();
    // The exam passed on the command line is selected, so Begin starts it.
    ASSERT_EQ(mainForm.selectedRow(), 0);

    std::function<int(THistoryForm &)> inHistory;
    service.setDialogHandler([&](QDialog &dialog) {
        if (qobject_cast<TStartExamForm *>(&dialog)) {
            dialog.accept();
            return dialog.result();
        }
        if (auto *history = qobject_cast<THistoryForm *>(&dialog))
            return inHistory ? inHistory(*history) : int(QDialog::Rejected);
        return int(QDialog::Rejected);
    });

    // The candidate answers the one question right and ends the exam.
    mainForm.acExamBeginExecute();
    ASSERT_TRUE(mainForm.ExamRunning()) << service.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(examForm.isVisible());
    if (examForm.run().Screen() == 2)
        examForm.cmdPrevious->click();
    ASSERT_EQ(examForm.run().Screen(), 3);
    examForm.Frames().TextFrame()->SetSelectedLetters(u"B"_s);
    service.queueAnswer(IDYES);
    // Yes confirms the end. B matches the answer data, so the record below scores 1000.
    examForm.cmdEndExam->click();
    ASSERT_EQ(examForm.run().Screen(), 9) << service.texts().join(u" | "_s).toStdString();

    // The record is in the main window's history and on disk, with its answers.
    ASSERT_EQ(mainForm.History().Count(), 1);
    // The record in memory must equal what a fresh load reads, the answers flag included.
    const THistoryItem record = mainForm.History().Items()[0];
    EXPECT_EQ(record.Score, 1000);
    EXPECT_EQ(record.ExamNumber, u"070-210"_s);
    EXPECT_TRUE(record.HasAnswers);
    ScoreHistory reread;
    ASSERT_EQ(reread.LoadHistory(), ScoreHistory::LoadResult::Loaded);
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Items()[0], record);

    examForm.cmdEndExam->click();   // Exit
    EXPECT_FALSE(mainForm.ExamRunning());
    EXPECT_TRUE(mainForm.isVisible());
    EXPECT_FALSE(examForm.isExamOpen());

    // Its answers are replayed from the Score History dialog.
    int dialogResult = -1;
    inHistory = [&](THistoryForm &history) {
        EXPECT_TRUE(action(history, u"acViewAnswers"_s)->isEnabled());
        action(history, u"acViewAnswers"_s)->trigger();
        dialogResult = history.result();
        return dialogResult;
    };
    service.clear();
    mainForm.Options().TextSize = 3;   // changed since the exam: the replay uses the options in force
    mainForm.acExamHistoryExecute();
    EXPECT_TRUE(service.requests().isEmpty()) << service.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(dialogResult, int(QDialog::Accepted));
    EXPECT_EQ(examForm.run().options().TextSize, 3);
    EXPECT_TRUE(mainForm.ExamRunning());
    EXPECT_FALSE(mainForm.isVisible());
    EXPECT_TRUE(examForm.isVisible());
    // The replay runs in view-answers mode with the recorded selection B restored in the text
    // frame.
    EXPECT_TRUE(examForm.Replaying());
    EXPECT_TRUE(examForm.run().ViewAnswers());
    EXPECT_EQ(examForm.Frames().TextFrame()->State().SelectedLetters(), u"B"_s);

    // Closing the exam window ends the replay and shows the main window again.
    examForm.close();
    EXPECT_FALSE(mainForm.ExamRunning());
    EXPECT_TRUE(mainForm.isVisible());
    EXPECT_EQ(mainForm.History().Count(), 1);   // a replay records nothing
}
