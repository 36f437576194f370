#pragma once

#include "ExamClock.h"
#include "ExamScoring.h"
#include "ExamTable.h"
#include "ItemReviewRows.h"
#include "ManagerOptions.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class CaseStudyBlockSource;
class CaseStudyRunHost;

// A finished case-study run rebuilt from the score history.
struct StoredCaseStudyRun
{
    TStartExamOptions StartOptions;
    bool ShuffleChoices = false;
    bool CalculatorButton = false;
    std::vector<TQuestionTableItemArray> BlockItems;
    std::vector<QList<qint32>> BlockOrder;
    ExamResult Result;   // the record's report; its ElapsedSeconds go to the clock label
    QString Caption;
    QString EndCaption;
};

// The run of a case-study exam without its widgets: its blocks (question sets and testlets)
// taken one after another, each with its own item table, display order, review rows and clock,
// the testlet screens and the parts of a testlet question's work area. The exam window turns
// clicks into calls here and shows the state after CaseStudyRunHost::refresh().
//
// Screens: 1 idle, 2 start screen, 3 question-set question, 5 testlet overview, 6 case study,
// 7 testlet question, 8 review grid of the block, 9 score report.
// Positions in a block: 0..N-1; in a testlet -2 is the overview and -1 the case study; -3 right
// after a block was opened.
class CaseStudyRunState
{
public:
    enum class EndResult { Stayed, BlockEnded, Finished, CloseWindow };
    using Shuffle = std::function<void(QList<qint32> &)>;

    CaseStudyRunState(CaseStudyRunHost &host, CaseStudyBlockSource &source);
    CaseStudyRunState(const CaseStudyRunState &) = delete;
    CaseStudyRunState &operator=(const CaseStudyRunState &) = delete;

    void setFileProperties(const QString &examNumber, const QString &examTitle, qint32 passingScore,
                           bool showDescription);
    void setOptions(const TManagerOptions &options) { m_options = options; }
    // The order of randomized blocks; the program's one generator unless replaced.
    void setShuffle(Shuffle shuffle) { m_shuffle = std::move(shuffle); }

    // Starts the exam of options.ExamIndex; false when it has no block or its first block
    // cannot be opened (nothing is then shown).
    // throws the reader's errors
    bool StartCaseStudyExam(const TStartExamOptions &options);
    // Shows a stored run in answer-viewing mode from block 0's first screen; false when that
    // block cannot be opened. throws what showing the item throws
    bool ShowStoredRun(StoredCaseStudyRun run);

    bool OpenBlock(int block);
    void ShowCaseStudyItem(int position);
    void SaveCurrentItem();
    void EndBlock();
    void NextBlock();
    void PreviousBlock();
    void FinishExam();
    void ClearBlockItems();
    void SetScreen(int state);

    // Commands of the window.
    void cmdPreviousClick();
    void cmdNextClick();
    void cmdReviewClick();
    void ItemReviewActivate(int row);
    void cmdReviewAllClick();
    void cmdReviewMarkedClick();
    void cmdReviewIncompleteClick();
    void cmdViewAnswersClick();
    void cmdScoreReportClick() { SetScreen(9); }
    EndResult cmdEndExamClick();
    void cmdPauseClick();
    void tmTimeLimitTimer();
    void cmdInstructionsClick();
    void cmdCaseStudyClick();
    void cmdQuestionClick();
    void cmdExhibitsClick();
    void cmdResetClick();
    void setMarkChecked(bool value) { m_markChecked = value; }
    bool FormCloseQuery();
    void CloseRun();

    // State the window shows.
    int Screen() const { return m_screen; }
    bool ViewAnswers() const { return m_viewAnswers; }
    int ExamIndex() const { return m_examIndex; }
    int BlockCount() const { return m_blockCount; }
    int CurrentBlock() const { return m_currentBlock; }
    quint8 BlockKind() const { return m_blockKind; }
    bool isTestlet() const { return m_blockKind == 1; }
    int CurrentItem() const { return m_currentItem; }
    bool SubsetActive() const { return m_subsetActive; }
    int SubsetPosition() const { return m_subsetPosition; }
    const QList<qint32> &ReviewSubset() const { return m_reviewSubset; }
    int SubView() const { return m_subView; }
    // The block position of the item shown (-2/-1 the testlet pages), -3 none.
    int shownPosition() const;
    // The number of items of the open block.
    int blockItemCount() const;
    // The item shown, or null on the testlet pages and the other screens.
    const TQuestionTableItem *shownItem() const;
    int gridSelection() const { return m_gridSelection; }
    bool isMarkChecked() const { return m_markChecked; }
    bool isPreviousEnabled() const { return m_previousEnabled; }
    bool isNextEnabled() const { return m_nextEnabled; }
    const QString &counterText() const { return m_counterText; }
    const QString &frameCaption() const { return m_frameCaption; }
    const QString &endExamCaption() const { return m_endExamCaption; }
    const QString &caption() const { return m_caption; }
    const QString &commentLine() const { return m_commentLine; }
    const QString &userResponseText() const { return m_userResponseText; }
    bool isUserResponseCorrect() const { return m_userResponseCorrect; }
    qint32 ExhibitCount() const { return m_exhibitCount; }
    const QString &caseStudyTitle() const { return m_caseStudyTitle; }
    // The work area of a testlet: IntroView with instructions, the pane and which tabs it shows.
    bool isIntroVisible() const { return m_introVisible; }
    bool isCaseStudyPaneVisible() const { return m_paneVisible; }
    int ExhibitsShown() const { return m_exhibitsShown; }
    const TStartExamOptions &StartOptions() const { return m_startOptions; }
    const TManagerOptions &options() const { return m_options; }

    const std::vector<TQuestionTableItemArray> &BlockItems() const { return m_blockItems; }
    const std::vector<QList<qint32>> &BlockOrder() const { return m_blockOrder; }
    // Every item of every block, in block order (scoring).
    TQuestionTableItemArray allItems() const;
    ItemReviewRows &rows() { return m_rows; }
    const ItemReviewRows &rows() const { return m_rows; }
    ExamClock &clock() { return m_clock; }
    const ExamClock &clock() const { return m_clock; }
    const ExamResult &result() const { return m_result; }

private:
    int firstPosition() const { return isTestlet() ? -2 : 0; }
    int rowOf(int position) const { return isTestlet() ? position + 2 : position; }
    void showFirstScreen() { ShowCaseStudyItem(firstPosition()); }
    void showTestletPage(int position);
    void applyEnabling(int position);
    bool showPositionChecked(int position);
    TQuestionTableItem &itemAtPosition(int position);
    void fillBlockItems(int block, int count);
    void fillRowsFromItems(int block);
    void startSubset(bool marked);
    // Asks a question of the running block; false unless Yes was answered and the same block
    // of the same run is still going (a clock expiry may have ended it while the box was open).
    bool confirmWhileRunning(const QString &text);
    void expire();
    void putAwaySubView();

    CaseStudyRunHost &m_host;
    CaseStudyBlockSource &m_source;
    TManagerOptions m_options;
    Shuffle m_shuffle;
    ItemReviewRows m_rows;
    ExamClock m_clock;
    TStartExamOptions m_startOptions;
    ExamResult m_result;
    std::vector<TQuestionTableItemArray> m_blockItems;
    std::vector<QList<qint32>> m_blockOrder;

    QString m_examNumber;
    QString m_examTitle;
    qint32 m_passingScore = 0;
    bool m_showDescription = false;

    int m_screen = 1;
    int m_examIndex = 0;
    int m_blockCount = 0;
    int m_currentBlock = 0;
    quint8 m_blockKind = 0;
    int m_currentItem = -3;
    QList<qint32> m_reviewSubset;
    int m_subsetPosition = -1;
    bool m_subsetActive = false;
    bool m_viewAnswers = false;
    int m_subView = 2;
    bool m_introVisible = false;
    bool m_paneVisible = false;
    int m_exhibitsShown = 0;
    qint32 m_exhibitCount = 0;
    QString m_caseStudyTitle;
    quint64 m_runSerial = 0; // moves at every start, block change, end and close
    int m_gridSelection = -1;
    bool m_markChecked = false;
    bool m_previousEnabled = false;
    bool m_nextEnabled = false;
    QString m_counterText;
    QString m_frameCaption;
    QString m_endExamCaption;
    QString m_caption;
    QString m_commentLine;
    QString m_userResponseText;
    bool m_userResponseCorrect = false;
};
