/*
 * Scripts the exam window's side of a case-study run, and supplies a table of blocks for the run
 * to walk. The host keeps one pretend response in `current`. Showing a question loads it from the
 * item's stored "points|summary" bytes, a test changes it with answer(), and saveResponse writes
 * it back in the same form, so a question shown again reads what was saved. Message boxes take
 * their replies from the `answers` queue and can run a one-shot `whileAsking` action first. Each
 * step a test checks the order of is appended to `log`.
 */
#pragma once

#include <CaseStudyRunHost.h>
#include <CaseStudySource.h>
#include <ExamScoring.h>
#include <Exceptions.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The exam window's side of a case-study run, scripted: one pretend view frame whose response is
// "points|summary", a pretend case-study pane, and message boxes answering from a queue.
class FakeCaseStudyHost : public CaseStudyRunHost
{
public:
    struct Response
    {
        qint32 earned = 0;
        QString summary;
    };

    void applyFrameOptions(bool, bool, bool) override {}
    QString showQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers) override
    {
        return showBlockQuestion(item, caption, viewAnswers);
    }
    QString showBlockQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers) override
    {
        shownBlock = item.BlockIndex;
        shownQuestion = item.QuestionIndex;
        shownCaption = caption;
        shownWithAnswers = viewAnswers;
        activeKind = item.QuestionType;
        frameActive = true;
        // Cleared first, so a question with no stored response starts at zero points and an empty
        // summary instead of keeping the previous question's answer.
        current = {};
        if (item.ResponseStream) {
            const QString stored = QString::fromUtf8(*item.ResponseStream);
            // Text up to the first '|' is the points and everything after it is the summary, so
            // "7|a|b" gives 7 and "a|b". A text with no '|' gives an empty summary, and
            // non-numeric points read as 0.
            current.earned = stored.section(u'|', 0, 0).toInt();
            current.summary = stored.section(u'|', 1);
        }
        log.append(QStringLiteral("show %1.%2").arg(item.BlockIndex).arg(item.QuestionIndex));
        // The comment carries the question index, so a test can see which question's comment the
        // run picked up.
        return QStringLiteral("comment %1").arg(item.QuestionIndex);
    }
    void saveResponse(quint8, QByteArray &stream, qint32 &earnedPoints, QString &summary) override
    {
        // Writes the form showBlockQuestion reads: earned 5 with summary "B" is stored as "5|B"
        // and reads back unchanged.
        stream = QString::number(current.earned).toUtf8() + '|' + current.summary.toUtf8();
        earnedPoints = current.earned;
        summary = current.summary;
        log.append(QStringLiteral("save %1.%2").arg(shownBlock).arg(shownQuestion));
    }
    QString activeResponseSummary() override { return current.summary; }
    QString activeResponseText() override
    {
        // An empty summary reads as "[None]" in the displayed text.
        return current.summary.isEmpty() ? QStringLiteral("[None]") : current.summary;
    }
    void focusQuestion() override { ++focusCount; }
    void hideFrame() override { frameActive = false; }
    void showAnswersInFrames() override { log.append(QStringLiteral("answers shown")); }
    bool askYesNo(const QString &text, bool) override { return ask(text); }
    bool askYesNoCaptioned(const QString &caption, const QString &text) override
    {
        captions.append(caption);
        return ask(text);
    }
    void information(const QString &text) override
    {
        log.append(QStringLiteral("info ") + text);
        informations.append(text);
    }
    void closeChildDialogs() override { log.append(QStringLiteral("close dialogs")); }
    void examFinished(const ExamResult &result) override
    {
        ++finishCount;
        lastResult = result;
    }
    void refresh() override {}
    QDateTime currentDateTime() override { return QDateTime(QDate(2004, 3, 5), QTime(12, 5)); }

    // Remembers which block the pane holds and returns the same configured testlet whatever block
    // is asked for.
    LoadedTestlet loadTestletBlock(int, int block) override
    {
        paneBlock = block;
        log.append(QStringLiteral("testlet %1").arg(block));
        return testlet;
    }
    void clearCaseStudyPane() override { paneBlock = -1; }
    void activateFrame(quint8 kind) override
    {
        frameActive = true;
        activeKind = kind;
    }
    void resetActiveResponse() override
    {
        current = {};
        ++resetCount;
    }
    void loadInstructions(quint8 kind) override { log.append(QStringLiteral("instructions %1").arg(kind)); }
    void showInstructionsForm(quint8 kind) override { log.append(QStringLiteral("instructions form %1").arg(kind)); }

    void answer(qint32 earned, const QString &summary) { current = {earned, summary}; }

    // Records the question text and runs any scripted action while the box is open. It then
    // replies with the next queued answer, or No once the queue is empty.
    bool ask(const QString &text)
    {
        questions.append(text);
        if (whileAsking) {
            // Moved out and cleared before it runs, so the action fires once and may set a new
            // whileAsking for a later box.
            auto action = std::move(whileAsking);
            whileAsking = nullptr;
            action();
        }
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    LoadedTestlet testlet{QStringLiteral("Contoso Case"), 20, 1};
    int shownBlock = -1;
    int shownQuestion = -1;
    QString shownCaption;
    bool shownWithAnswers = false;
    bool frameActive = false;
    quint8 activeKind = 0;
    int paneBlock = -1;
    Response current;
    QStringList log;
    QStringList questions;
    QStringList captions;
    QList<bool> answers;
    std::function<void()> whileAsking;
    QStringList informations;
    ExamResult lastResult;
    int finishCount = 0;
    int focusCount = 0;
    int resetCount = 0;
};

// Blocks of one case-study exam as a table: per block its kind, time limit and the
// complexities of its questions (all multiple choice).
class FakeCaseStudySource : public CaseStudyBlockSource
{
public:
    struct Block
    {
        quint8 Kind = 0;
        qint32 TimeLimit = 0;
        std::vector<qint32> Complexities;
        quint8 QuestionKind = 0;
    };

    explicit FakeCaseStudySource(std::vector<Block> blocks) : m_blocks(std::move(blocks)) {}
    int BlockCount(int) const override { return int(m_blocks.size()); }
    // at() throws std::out_of_range for a block or question index outside the table.
    int BlockQuestionCount(int, int block) const override { return int(m_blocks.at(size_t(block)).Complexities.size()); }
    QuestionHeader ReadBlockQuestionHeader(int, int block, int question) override
    {
        const Block &b = m_blocks.at(size_t(block));
        // Each question of a block gets the block's question kind, section id -1 and its own
        // complexity from the list.
        return {b.QuestionKind, -1, b.Complexities.at(size_t(question))};
    }
    quint8 BlockKind(int, int block) const override { return m_blocks.at(size_t(block)).Kind; }
    qint32 BlockTimeLimit(int, int block) override
    {
        const Block &b = m_blocks.at(size_t(block));
        // Only blocks of kind 0 report their time limit; any other kind reports 0 whatever
        // TimeLimit holds.
        return b.Kind == 0 ? b.TimeLimit : 0;
    }

private:
    std::vector<Block> m_blocks;
};
