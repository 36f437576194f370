#pragma once

#include "ExamClock.h"
#include "ExamScoring.h"
#include "ExamTable.h"
#include "ItemReviewRows.h"
#include "ManagerOptions.h"

#include <QList>
#include <QString>

#include <vector>

class CaseStudyBlockSource;
class ExamRunHost;

// A finished run rebuilt from the score history, as the exam window shows it again.
struct StoredRun
{
    TStartExamOptions StartOptions;
    bool ShuffleChoices = false;   // the options in force during the exam
    bool CalculatorButton = false;
    TQuestionTableItemArray Items;
    QList<qint32> Order;
    std::vector<ItemForReview> Rows;
    ExamResult Result;             // the record's report; its ElapsedSeconds go to the clock label
    QString Caption;
    QString EndCaption;
};

// The run of a standard exam without its widgets: the item table and display order, the review
// rows, the review subset, the current screen and position, the clock, and every command of the
// exam window that works on them. The window turns clicks into calls here and shows the state
// after ExamRunHost::refresh().
//
// Screens: 1 idle, 2 start screen, 3 question, 4 review grid, 9 score report; case-study exams
// add 5 testlet overview, 6 case-study page, 7 testlet question and 8 the review grid of a block.
//
// A case-study exam runs its blocks (question sets and testlets) one after another, each with
// its own table, review rows and clock. In a testlet, position -2 is the overview and -1 the
// case study; its review rows 0 and 1 stand for them, row P + 2 for position P.
class ExamRunState
{
public:
    enum class EndResult { Stayed, Finished, CloseWindow };

    explicit ExamRunState(ExamRunHost &host);
    ExamRunState(const ExamRunState &) = delete;
    ExamRunState &operator=(const ExamRunState &) = delete;

    // The file's properties, read when the exam file is opened.
    void setFileProperties(const QString &examNumber, const QString &examTitle, qint32 passingScore,
                           qint32 timeLimit, bool showDescription);
    void setOptions(const TManagerOptions &options) { m_options = options; }
    void setShuffle(ExamItemTable::Shuffle shuffle) { m_table.setShuffle(std::move(shuffle)); }
    std::vector<ExamSection> &SectionList() { return m_sections; }

    // Builds the item table for the dialog's choices and starts the exam. Anything but Built
    // leaves no exam running; BuildFailureText gives the box's text.
    // throws UnshowableQuestionError and the reader's errors
    ExamItemTable::BuildResult ApplyStartOptions(const TStartExamOptions &options, ExamItemSource &source);

    // Starts a case-study exam: the dialog's exam, its first block. False when the exam has no
    // block or its first block cannot be opened; nothing runs then.
    // throws UnshowableQuestionError and the reader's errors
    bool ApplyCaseStudyStartOptions(const TStartExamOptions &options, CaseStudyBlockSource &source);

    // Commands of the window.
    void cmdPreviousClick();
    void cmdNextClick();
    void cmdReviewClick();
    void ItemReviewActivate(int row);
    void cmdReviewAllClick();
    void cmdReviewMarkedClick();
    void cmdReviewIncompleteClick();
    void cmdViewAnswersClick();
    void cmdScoreReportClick();
    EndResult cmdEndExamClick();
    void cmdPauseClick();
    void tmTimeLimitTimer();
    void setMarkChecked(bool value) { m_markChecked = value; }
    // The close question; true when the window may close.
    bool FormCloseQuery();
    // Discards the run: clock stopped, tables and rows emptied, idle screen.
    void CloseRun();

    void ShowItem(int position);
    // Case-study exams.
    bool OpenBlock(int block);
    void ShowCaseStudyItem(int position);
    void EndBlock();
    void NextBlock();
    void PreviousBlock();
    void ClearBlockItems();
    // The case-study bar. On a testlet question (screen 7) the four buttons switch the work area
    // between its parts; on the case-study screen (6) Instructions and Case Study (captioned
    // "&Case Study" and "&Exhibits" there) switch between the case-study and the exhibit tabs;
    // on a question screen (3) Instructions opens the instructions window and Case Study is the
    // Reset of the kinds that have one. Reset acts on a testlet question.
    void cmdInstructionsClick();
    void cmdCaseStudyClick();
    void cmdQuestionClick();
    void cmdExhibitsClick();
    void cmdResetClick();
    // The testlet question screen's part: 0 instructions, 1 case study, 2 question, 3 exhibits;
    // on the case-study screen 3 for its exhibit tabs, else 1.
    int SubView() const { return m_subView; }
    void SaveCurrentItem();
    void FinishExam();
    // Shows a stored run in answer-viewing mode from display position 0.
    // throws what showing the item throws
    void ShowStoredRun(StoredRun run);
    // Shows a stored case-study run in answer-viewing mode from block 0's first screen; false
    // when that block cannot be opened over the file. The source must outlive the run.
    // throws what showing the item throws
    bool ShowStoredCaseStudyRun(StoredRun run, std::vector<TQuestionTableItemArray> blockItems,
                                std::vector<QList<qint32>> blockOrder, CaseStudyBlockSource &source);
    void SetScreen(int state);

    // State the window shows.
    int Screen() const { return m_screen; }
    bool ViewAnswers() const { return m_viewAnswers; }
    int CurrentItem() const { return m_currentItem; }
    bool SubsetActive() const { return m_subsetActive; }
    int SubsetPosition() const { return m_subsetPosition; }
    const QList<qint32> &ReviewSubset() const { return m_reviewSubset; }
    // The display position of the item shown, -1 none.
    int shownPosition() const;
    int gridSelection() const { return m_gridSelection; }
    bool isMarkChecked() const { return m_markChecked; }
    bool isPreviousEnabled() const { return m_previousEnabled; }
    bool isNextEnabled() const { return m_nextEnabled; }
    QString previousCaption() const;
    const QString &endExamCaption() const { return m_endExamCaption; }
    const QString &caption() const { return m_caption; }
    const QString &commentLine() const { return m_commentLine; }
    const QString &userResponseText() const { return m_userResponseText; }
    bool isUserResponseCorrect() const { return m_userResponseCorrect; }
    const TStartExamOptions &StartOptions() const { return m_startOptions; }
    const TManagerOptions &options() const { return m_options; }
    // The item shown at the mapped position of the running table, null when none.
    const TQuestionTableItem *shownItem() const;

    bool isCaseStudy() const { return m_isCaseStudy; }
    int ExamIndex() const { return m_examIndex; }
    int BlockCount() const { return m_blockCount; }
    int CurrentBlock() const { return m_currentBlock; }
    int BlockKind() const { return m_blockKind; }
    bool isTestlet() const { return m_isCaseStudy && m_blockKind == 1; }
    bool testletHasExhibits() const { return m_testletHasExhibits; }
    // The block's first position: -2 in a testlet, 0 otherwise.
    int firstPosition() const { return isTestlet() ? -2 : 0; }
    // The review row of a block position.
    int rowOfPosition(int position) const { return position + (isTestlet() ? 2 : 0); }
    int blockItemCount() const;
    const QString &counterText() const { return m_counterText; }
    const std::vector<TQuestionTableItemArray> &BlockItems() const { return m_blockItems; }
    std::vector<TQuestionTableItemArray> &BlockItems() { return m_blockItems; }
    const std::vector<QList<qint32>> &BlockOrder() const { return m_blockOrder; }
    std::vector<QList<qint32>> &BlockOrder() { return m_blockOrder; }

    ExamItemTable &table() { return m_table; }
    const ExamItemTable &table() const { return m_table; }
    ItemReviewRows &rows() { return m_rows; }
    const ItemReviewRows &rows() const { return m_rows; }
    ExamClock &clock() { return m_clock; }
    const ExamClock &clock() const { return m_clock; }
    const ExamResult &result() const { return m_result; }

private:
    void startExam();
    // The first and the last steps of showing a stored run: its options, then its result in
    // answer-viewing mode (the run's result is moved out).
    void beginStoredRun(const StoredRun &run);
    void enterStoredAnswers(StoredRun &run);
    void showPositionChecked(int position);
    // Saves the active frame's response into the item, with its mark, summary and completeness
    // in the review row; true when the response is incomplete. throws what the frame's save throws
    bool saveActiveResponse(TQuestionTableItem &item, int row);
    void startSubset(bool marked);
    // Asks a question of the running exam; false unless Yes was answered and the same run is
    // still going (a clock expiry may have ended it while the box was open).
    bool confirmWhileRunning(const QString &text, bool defaultNo);
    void expire();
    // Asks the Reset question; true for Yes with the same item of the same run still shown.
    bool confirmReset(const QString &caption);
    // The part of a testlet question shown so far goes away before another one is shown.
    void putAwaySubView();
    // Case-study branches of the commands.
    void csPreviousClick();
    void csNextClick();
    EndResult csEndExamClick();
    void csSaveCurrentItem();
    void csShowPositionChecked(int position);
    void csEnableInViewAnswers(int position, int count);
    TQuestionTableItem &blockItemAt(int position);
    TQuestionTableItemArray allItems() const;

    ExamRunHost &m_host;
    TManagerOptions m_options;
    ExamItemTable m_table;
    ItemReviewRows m_rows;
    ExamClock m_clock;
    std::vector<ExamSection> m_sections;
    TStartExamOptions m_startOptions;
    ExamResult m_result;

    QString m_examNumber;
    QString m_examTitle;
    qint32 m_passingScore = 0;
    qint32 m_fileTimeLimit = 0;
    bool m_showDescription = false;

    int m_screen = 1;
    int m_currentItem = -1;
    QList<qint32> m_reviewSubset;
    int m_subsetPosition = -1;
    bool m_subsetActive = false;
    bool m_viewAnswers = false;
    quint64 m_runSerial = 0; // moves at every start, end and close of a run
    int m_gridSelection = -1;
    bool m_markChecked = false;
    bool m_previousEnabled = false;
    bool m_nextEnabled = false;
    QString m_endExamCaption;
    QString m_caption;
    QString m_commentLine;
    QString m_userResponseText;
    bool m_userResponseCorrect = false;

    // Case-study exams.
    bool m_isCaseStudy = false;
    CaseStudyBlockSource *m_blockSource = nullptr; // the window's, for the run's length
    int m_examIndex = 0;
    int m_blockCount = 0;
    int m_currentBlock = 0;
    int m_blockKind = 0;
    bool m_testletHasExhibits = false;
    int m_subView = 2;
    QString m_counterText;
    std::vector<TQuestionTableItemArray> m_blockItems;
    std::vector<QList<qint32>> m_blockOrder;
};
