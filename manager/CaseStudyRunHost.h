#pragma once

#include "ExamRunHost.h"
#include "CaseStudySource.h"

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
