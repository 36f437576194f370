#pragma once

#include "ExamRunHost.h"
#include "HistoryReplay.h"

#include <QString>

// What the exam window tells about a testlet it has loaded into its overview view and its
// case-study pane.
struct LoadedTestlet
{
    QString Title;
    qint32 TimeLimit = 0;     // minutes
    qint32 ExhibitCount = 0;
};

// What the run of a case-study exam needs of its window beyond a standard run: the testlet
// screens, the case-study pane and the block questions.
class CaseStudyRunHost : public ExamRunHost
{
public:
    // Loads the block's testlet, fills the overview view and the case-study pane from it and
    // frees it again. throws the reader's errors
    virtual LoadedTestlet loadTestletBlock(int exam, int block) = 0;
    // Empties the case-study pane (title, tabs, exhibits, "All").
    virtual void clearCaseStudyPane() = 0;
    // As showQuestion, with the question loaded from its block (item.BlockIndex).
    // throws the reader's errors and EUnknownQuestionType
    virtual QString showBlockQuestion(const TQuestionTableItem &item, const QString &caption,
                                      bool viewAnswers) = 0;
    // The frame of the kind becomes the active frame again, showing its question as it was left.
    virtual void activateFrame(quint8 kind) = 0;
    // The active frame's ResetResponse.
    virtual void resetActiveResponse() = 0;
    // IntroView receives the instructions of the kind (a testlet question's instructions part).
    virtual void loadInstructions(quint8 kind) = 0;
    // The modal instructions window of a question-set question.
    virtual void showInstructionsForm(quint8 kind) = 0;
    // Yes/No warning of the exam window with the given caption (default No); true for Yes.
    virtual bool askYesNoCaptioned(const QString &caption, const QString &text) = 0;
};

// The blocks of a case-study exam as the run reads them from the exam file.
class CaseStudyBlockSource : public CaseStudyItemSource
{
public:
    // 0 question set, 1 testlet; anything else is a block that cannot be taken.
    virtual quint8 BlockKind(int exam, int block) const = 0;
    // A question set's time limit in minutes (0 for a testlet). throws EReadError
    virtual qint32 BlockTimeLimit(int exam, int block) = 0;
};

// The blocks of the open exam file's reader.
class OXAReaderCaseStudySource : public CaseStudyBlockSource
{
public:
    explicit OXAReaderCaseStudySource(TOXAReader &reader) : m_blocks(reader), m_reader(reader) {}

    int ExamCount() const override { return m_blocks.ExamCount(); }
    int BlockCount(int exam) const override { return m_blocks.BlockCount(exam); }
    int BlockQuestionCount(int exam, int block) const override { return m_blocks.BlockQuestionCount(exam, block); }
    QuestionHeader ReadBlockQuestionHeader(int exam, int block, int question) override
    {
        return m_blocks.ReadBlockQuestionHeader(exam, block, question);
    }
    quint8 BlockKind(int exam, int block) const override;
    qint32 BlockTimeLimit(int exam, int block) override;

private:
    OXAReaderBlockSource m_blocks;
    TOXAReader &m_reader;
};
