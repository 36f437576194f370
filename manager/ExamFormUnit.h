#pragma once

#include "ExamRunHost.h"
#include "ExamRunState.h"
#include "HistoryReplay.h"
#include "ManagerOptions.h"

#include <OXAReader.h>
#include <OwnFiles.h>
#include <RVStyle.h>
#include <UIStateForm.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CaseStudyBlockSource;
class IQuestionFrame;
class QCheckBox;
class ScoreHistory;
class QFrame;
class QLabel;
class QPushButton;
class QTextDocument;
class QTimer;
class RichTextPagedView;
class RichTextView;
class TCaseStudyViewFrame;
class TItemReview;
class TManagerFrameCollection;
class TScoreReportFrame;
class TreePicturePainter;

// The window in which a candidate takes an exam, reviews it and reads the result. The program
// makes one and reuses it for every exam; it is hidden between exams. The run itself (tables,
// screens, subset, clock) is ExamRunState; this window turns clicks into calls on it, shows its
// state after each change and gives it the view frames, the reader and the message boxes.
class TExamForm : public TUIStateMainForm, public ExamRunHost, public ReplayHost
{
    Q_OBJECT

public:
    // What the end of an exam hands on: the score report, the history record, the answers block.
    using FinishHandler = std::function<void(TExamForm &form, const ExamResult &result)>;

    explicit TExamForm(QWidget *parent = nullptr);
    ~TExamForm() override;
    TExamForm(const TExamForm &) = delete;
    TExamForm &operator=(const TExamForm &) = delete;

    // The Manager's options in force for the next exam.
    void SetManagerOptions(const TManagerOptions &options) { m_managerOptions = options; }
    void SetFinishHandler(FinishHandler handler) { m_onFinished = std::move(handler); }
    // Run when the window has closed and discarded its run (the main window shows itself again).
    void SetClosedHandler(std::function<void()> handler) { m_onClosed = std::move(handler); }
    // The clock of the report's date and time; the system clock unless replaced.
    void SetClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // Starts the exam the Exam Mode dialog chose over the file the reader holds open (read and
    // indexed as far as the trailer): the window reads the file's styles, description and
    // sections, builds the item table and shows the start screen or the first item. The
    // reader is kept until the window closes; on false it is freed (the file is closed) after
    // the reason was shown in a box.
    bool StartExam(const QString &path, std::unique_ptr<TOXAReader> reader, const TStartExamOptions &options);
    bool isExamOpen() const { return m_reader != nullptr; }
    bool Replaying() const { return m_replaying; }
    // The window became the active one: the work area takes the focus, so no button of the bars
    // holds it (a view inside the work area that has it keeps it); a replay does this only on
    // its first activation.
    void FormActivate();

    // ReplayHost: a stored result shown again over its unchanged exam file.
    // throws as OpenExamFileForRun
    std::unique_ptr<OpenedExamFile> openExamFile(const QString &path) override;
    void errorBox(const QString &text) override;
    bool showReplay(std::unique_ptr<OpenedExamFile> file, ReplayRun run) override;

    // Commands; each is what its button does.
    void cmdPreviousClick();
    void cmdNextClick();
    void cmdReviewClick();
    void cmdReviewAllClick();
    void cmdReviewMarkedClick();
    void cmdReviewIncompleteClick();
    void cmdEndExamClick();
    void cmdViewAnswersClick();
    void cmdScoreReportClick();
    void cmdPauseClick();
    void cmdPrintReportClick();
    void cmdPrintAnswerClick();
    // The printed form of the shown item with its answer and the candidate's response; false
    // when no item is shown. throws the reader's errors, PictureError
    bool BuildPrintItemDocument(QTextDocument &document);
    void cmdInstructionsClick();
    void cmdCaseStudyClick();
    void cmdQuestionClick();
    void cmdExhibitsClick();
    void cmdResetClick();
    void stMarkClick();
    void ItemReviewActivate(int row);
    // The clock's tick; the timer calls it every interval.
    void tmTimeLimitTimer();
    // What the timer runs: a tick that ends the time while a dialog of this window is open
    // first closes the dialog and comes back once its modal loop has returned, so that the end
    // of the exam never clears a frame under a live dialog.
    void timerTimeout();
    // A nesting lock of the work area's repainting around item changes.
    void BeginRedraw();
    void EndRedraw();

    void SetCaption(const QString &text);

    ExamRunState &run() { return m_run; }
    const ExamRunState &run() const { return m_run; }
    TManagerFrameCollection &Frames() { return *m_frames; }
    TRVStyle &Styles() { return rvsMain; }
    const QByteArray &RawBlock() const { return m_rawBlock; }
    const QString &ExamPath() const { return m_examPath; }
    // The program's own files, which no printout may replace (borrowed; null: the exam file
    // being taken only).
    void SetOwnFiles(const OwnFiles *files) { m_ownFiles = files; }
    // The reason a printout onto the exam file being taken is refused.
    static QString ExamFileRefusal();
    // The open exam file while a run or replay is shown; null otherwise.
    TOXAReader *Reader() const { return m_reader.get(); }

    // ExamRunHost.
    void applyFrameOptions(bool shuffleChoices, bool showAnswerButton, bool calculatorButton) override;
    QString showQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers) override;
    void saveResponse(quint8 kind, QByteArray &stream, qint32 &earnedPoints, QString &summary) override;
    QString activeResponseSummary() override;
    QString activeResponseText() override;
    void focusQuestion() override;
    void hideFrame() override;
    void showAnswersInFrames() override;
    bool askYesNo(const QString &text, bool defaultNo) override;
    void information(const QString &text) override;
    void closeChildDialogs() override;
    void examFinished(const ExamResult &result) override;
    qint32 loadTestlet(int exam, int block, bool &hasExhibits) override;
    void clearCaseStudyPane() override;
    QString caseStudyTitle() override;
    void showInstructionsForm(quint8 kind) override;
    void loadInstructions(quint8 kind) override;
    void activateFrame(quint8 kind) override;
    void resetActiveResponse() override;
    bool askYesNoCaptioned(const QString &caption, const QString &text) override;
    void refresh() override;
    QDateTime currentDateTime() override;

    // Controls, named as the window definition names them.
    QCheckBox *chkMark = nullptr;
    QLabel *stMark = nullptr;
    QLabel *stCaseStudyItemNumber = nullptr;
    QLabel *stTime = nullptr;
    QFrame *pnlOwner = nullptr;
    QFrame *pnlCaseStudyButtons = nullptr;
    QPushButton *cmdInstructions = nullptr;
    QPushButton *cmdCaseStudy = nullptr;
    QPushButton *cmdQuestion = nullptr;
    QPushButton *cmdExhibits = nullptr;
    QPushButton *cmdReset = nullptr;
    QFrame *pnlComment = nullptr;
    QLabel *stComment = nullptr;
    QFrame *pnlLegend = nullptr;
    QLabel *stUserResponse = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *cmdPrevious = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdReview = nullptr;
    QPushButton *cmdPrintAnswer = nullptr;
    QPushButton *cmdReviewMarked = nullptr;
    QPushButton *cmdReviewIncomplete = nullptr;
    QPushButton *cmdReviewAll = nullptr;
    QPushButton *cmdPrintReport = nullptr;
    QPushButton *cmdViewAnswers = nullptr;
    QPushButton *cmdScoreReport = nullptr;
    QPushButton *cmdPause = nullptr;
    QPushButton *cmdEndExam = nullptr;
    QTimer *tmTimeLimit = nullptr;
    RichTextView *IntroView = nullptr;
    RichTextView *OverviewView = nullptr;
    // Shows a long overview a part at a time instead of OverviewView.
    RichTextPagedView *PagedOverview = nullptr;
    TItemReview *ReviewGrid = nullptr;
    TScoreReportFrame *ScoreReport = nullptr;
    TCaseStudyViewFrame *CaseStudyPane = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A letter pressed while the work area itself holds the focus answers the shown
    // multiple-choice question, as it does with the focus inside the question.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QFrame *createBar(const QString &name, int height);
    QPushButton *createButton(QWidget *bar, const QString &name, const QString &caption, int left, int width,
                              void (TExamForm::*handler)());
    void placeButtons();
    void fitWorkArea();
    // Runs a command; what it throws is shown in an error box over this window.
    void runGuarded(const std::function<void()> &work);
    void FormClose();
    void deferTick(int attempt);
    // The report of the run's result in the score report frame.
    void fillScoreReport(const ExamResult &result);
    // Reads the records before the exams again, into the window: the data block, the styles
    // (with the text size of the options), the description and the sections.
    // throws EReadError, EIncorrectFileFormat, EUnknownExamType
    ReaderProperties readFileRecords(TOXAReader &file, std::vector<ExamSection> &sections);
    void discardExam();

    TRVStyle rvsMain;
    BuiltInTextSizes m_savedTextSizes{};
    ExamRunState m_run;
    std::unique_ptr<TManagerFrameCollection> m_frames;
    std::unique_ptr<TOXAReader> m_reader;
    std::unique_ptr<CaseStudyBlockSource> m_blockSource;
    IQuestionFrame *m_questionFrame = nullptr; // the frame that holds the shown question
    std::unique_ptr<TreePicturePainter> m_treePainter; // tree pictures of a printed item
    TManagerOptions m_managerOptions;
    QString m_examPath;
    OwnFiles m_examFiles;
    const OwnFiles *m_ownFiles = nullptr;
    quint8 m_fileKind = 0;
    QByteArray m_rawBlock;
    int m_shownRowCount = -1;
    bool m_replaying = false;
    bool m_firstActivationDone = false;
    std::vector<QPushButton *> m_barButtons; // the buttons of the bars, in the window's order
    int m_redrawLock = 0;
    bool m_isTickPending = false;
    int m_tickLoopLevel = 0;
    FinishHandler m_onFinished;
    std::function<void()> m_onClosed;
    std::function<QDateTime()> m_now;
};

// The history record of a finished standard run with its answers block (the options in force,
// the choices of the Exam Mode dialog, every item with its grid row and the file's CRC-32), as
// the finish handler of the program writes it. A failed append is shown over the window, and
// so is a record kept without its answers (AnswersNotKeptText).
void RecordFinishedRun(TExamForm &form, ScoreHistory &history, const ExamResult &result);
// The end of an exam whose record was kept without its answers block, for reason.
QString AnswersNotKeptText(const QString &reason);
