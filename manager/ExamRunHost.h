#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ExamResult;
struct TQuestionTableItem;

// What the run of a standard exam needs of its window: the view frames, the window's message
// boxes, the report and the history. The exam window implements it over its frame collection,
// its reader and its message service; tests implement it with scripted answers.
class ExamRunHost
{
public:
    virtual ~ExamRunHost() = default;

    // The options of the frames for a new exam.
    virtual void applyFrameOptions(bool shuffleChoices, bool showAnswerButton, bool calculatorButton) = 0;
    // Loads the item's question and resolves the frame of its kind first, then clears the
    // active frame and closes its calculator, shows the question in the new frame (with the
    // item's response, the caption, and the answer shown exactly in viewAnswers) and makes that
    // frame the active one. Returns the question's comment line. A failure before the frames
    // change leaves them as they were.
    // throws the reader's errors and EUnknownQuestionType
    virtual QString showQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers) = 0;
    // The frame of the kind saves its response into the stream and tells its points and summary.
    virtual void saveResponse(quint8 kind, QByteArray &stream, qint32 &earnedPoints, QString &summary) = 0;
    virtual QString activeResponseSummary() = 0;
    virtual QString activeResponseText() = 0;
    virtual void focusQuestion() = 0;
    // A screen without question: the active frame becomes none (it keeps its question).
    virtual void hideFrame() = 0;
    // The end of an exam: calculators closed, every frame cleared and switched to show the
    // correct answer and its Show Answer button.
    virtual void showAnswersInFrames() = 0;

    // Yes/No warning of the exam window captioned "Orvanta Manager"; true for Yes.
    virtual bool askYesNo(const QString &text, bool defaultNo) = 0;
    // Information box of the exam window captioned "Orvanta Manager".
    virtual void information(const QString &text) = 0;
    // Closes every dialog open over the exam window (confirmations, answer dialogs) so that
    // nothing is left working on a frame the end of the exam clears.
    virtual void closeChildDialogs() = 0;

    // The result of a finished exam: the score report is built from it, the history record
    // appended and the answers block written.
    virtual void examFinished(const ExamResult &result) = 0;
    // Case-study exams: loads a testlet block, its overview into the overview view and its case
    // study into the case-study pane; tells whether it has exhibit tabs and returns its limit in
    // minutes. throws the reader's errors
    virtual qint32 loadTestlet(int exam, int block, bool &hasExhibits)
    {
        Q_UNUSED(exam);
        Q_UNUSED(block);
        hasExhibits = false;
        return 0;
    }
    virtual void clearCaseStudyPane() {}
    // The title of the testlet in the pane: the caption of its questions.
    virtual QString caseStudyTitle() { return QString(); }

    // The case-study bar. The modal instructions window of the kind (a question screen).
    virtual void showInstructionsForm(quint8 kind) = 0;
    // IntroView receives the instructions of the kind (the instructions part of a testlet
    // question); the window shows it when the run's screen asks for it.
    virtual void loadInstructions(quint8 kind) = 0;
    // The frame of the kind becomes the active frame again, showing its question as it was left.
    virtual void activateFrame(quint8 kind) = 0;
    // The active frame's ResetResponse.
    virtual void resetActiveResponse() = 0;
    // Yes/No warning of the exam window with the given caption; true for Yes.
    virtual bool askYesNoCaptioned(const QString &caption, const QString &text) = 0;

    // Called whenever the visible state changed (screen, shown item, clock label).
    virtual void refresh() = 0;
    virtual QDateTime currentDateTime() = 0;
};
