/*
 * Scripts the exam window's side of a plain exam run, with settings a test can set: question
 * indexes whose showing throws, the testlet the pane loads, the clock and the yes/no replies. The
 * frame's response lives in `current`. It is loaded from the item's "points|summary" bytes when a
 * question is shown and written back in that form on save. `log`, `questions`, `results` and the
 * counters record what the run asked of the window and in what order.
 */
#pragma once

#include <ExamRunHost.h>
#include <ExamScoring.h>
#include <ExamTable.h>
#include <Exceptions.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// The exam window's side of a run, scripted: one pretend view frame whose response is a pair
// (points, summary) stored as "points|summary", and message boxes that answer from a queue.
class FakeRunHost : public ExamRunHost
{
public:
    struct Response
    {
        qint32 earned = 0;
        QString summary;
    };

    void applyFrameOptions(bool shuffleChoices, bool showAnswerButton, bool calculatorButton) override
    {
        frameOptions = {shuffleChoices, showAnswerButton, calculatorButton};
    }
    QString showQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers) override
    {
        // Throws before any field changes, so after a failing question the shown* fields and the
        // response still describe the question shown before it.
        if (failingQuestions.contains(item.QuestionIndex))
            throw EReadError();
        shownBlock = item.BlockIndex;
        shownQuestion = item.QuestionIndex;
        shownCaption = caption;
        shownWithAnswers = viewAnswers;
        frameVisible = true;
        // Reset so a question with no stored bytes starts unanswered. Stored "3|x" would load 3
        // points and the summary "x".
        current = {};
        if (item.ResponseStream) {
            const QString stored = QString::fromUtf8(*item.ResponseStream);
            current.earned = stored.section(u'|', 0, 0).toInt();
            current.summary = stored.section(u'|', 1);
        }
        log.append(QStringLiteral("show %1").arg(item.QuestionIndex));
        return QStringLiteral("comment %1").arg(item.QuestionIndex);
    }
    void saveResponse(quint8, QByteArray &stream, qint32 &earnedPoints, QString &summary) override
    {
        stream = QString::number(current.earned).toUtf8() + '|' + current.summary.toUtf8();
        earnedPoints = current.earned;
        summary = current.summary;
        log.append(QStringLiteral("save %1").arg(shownQuestion));
    }
    QString activeResponseSummary() override { return current.summary; }
    QString activeResponseText() override
    {
        return current.summary.isEmpty() ? QStringLiteral("[None]") : current.summary;
    }
    void focusQuestion() override { ++focusCount; }
    void hideFrame() override { frameVisible = false; }
    void showAnswersInFrames() override { log.append(QStringLiteral("answers shown")); }

    // The defaultNo of each call is kept beside its text, so a test can check which button a box
    // would preselect. Replies come from `answers` in order, and No once it is empty.
    bool askYesNo(const QString &text, bool defaultNo) override
    {
        questions.append(text);
        defaultNoAnswers.append(defaultNo);
        if (whileAsking) {
            // Cleared before the action runs, so it fires once and may set a new action for a
            // later box.
            auto action = std::move(whileAsking);
            whileAsking = nullptr;
            action();
        }
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void information(const QString &text) override
    {
        log.append(QStringLiteral("info ") + text);
        informations.append(text);
    }
    void closeChildDialogs() override { log.append(QStringLiteral("close dialogs")); }
    void examFinished(const ExamResult &result) override
    {
        // Only the score goes into `results`, one entry per finished run; the whole result is kept
        // just for the last one.
        results.append(result.Score);
        lastResult = result;
    }
    // Returns the configured limit and exhibit flag for any block, and remembers the block so
    // caseStudyTitle can answer.
    qint32 loadTestlet(int, int block, bool &hasExhibits) override
    {
        paneBlock = block;
        hasExhibits = testletHasExhibits;
        log.append(QStringLiteral("testlet %1").arg(block));
        return testletLimit;
    }
    void clearCaseStudyPane() override { paneBlock = -1; }
    // The title exists only while the pane holds a block; after clearCaseStudyPane it is empty.
    QString caseStudyTitle() override { return paneBlock >= 0 ? testletTitle : QString(); }
    void showInstructionsForm(quint8 kind) override { log.append(QStringLiteral("instructions form %1").arg(kind)); }
    void loadInstructions(quint8 kind) override { log.append(QStringLiteral("instructions %1").arg(kind)); }
    void activateFrame(quint8) override { frameVisible = true; }
    void resetActiveResponse() override
    {
        current = {};
        ++resetCount;
    }
    bool askYesNoCaptioned(const QString &caption, const QString &text) override
    {
        captions.append(caption);
        // Goes through askYesNo with defaultNo false, so captioned boxes use the same reply queue
        // and also show up in `questions` and `defaultNoAnswers`.
        return askYesNo(text, false);
    }
    void refresh() override { ++refreshCount; }
    QDateTime currentDateTime() override { return now; }

    // The candidate answers the shown question.
    void answer(qint32 earned, const QString &summary) { current = {earned, summary}; }

    struct FrameOptions { bool shuffle = false, showAnswer = false, calculator = false; } frameOptions;
    int shownBlock = -1;
    int shownQuestion = -1;
    QString shownCaption;
    bool shownWithAnswers = false;
    bool frameVisible = false;
    Response current;
    // QuestionIndex values for which showQuestion throws EReadError.
    QList<int> failingQuestions;
    QStringList log;
    QStringList questions;
    QList<bool> defaultNoAnswers;
    QList<bool> answers;
    std::function<void()> whileAsking;
    QStringList informations;
    QList<qint32> results;
    ExamResult lastResult;
    int focusCount = 0;
    int resetCount = 0;
    QStringList captions;   // of the captioned questions
    // The testlet the pretend case-study pane loads, and the block it holds (-1 empty).
    QString testletTitle = QStringLiteral("Contoso Case");
    qint32 testletLimit = 20;
    bool testletHasExhibits = true;
    int paneBlock = -1;
    int refreshCount = 0;
    // A fixed clock a test may change, so times written into results are predictable.
    QDateTime now = QDateTime(QDate(2004, 3, 5), QTime(12, 5));
};
