#pragma once

#include <QString>

class ExamRunState;

// Which controls of the exam window a screen shows, with their captions and enabling. The
// window applies it after every change of the run; tests read it without a window.
struct ExamScreenControls
{
    enum class WorkArea { None, Intro, Frame, ReviewGrid, ScoreReport, Overview, CaseStudy, Exhibits };

    struct Button
    {
        bool visible = false;
        bool enabled = false;
        QString caption;
    };

    WorkArea workArea = WorkArea::None;
    // Top bar.
    bool markVisible = false;
    bool markEnabled = false;
    bool clockVisible = false;
    bool counterVisible = false;   // the item counter of a case-study block
    QString counterText;
    // Comment bar.
    bool commentBarVisible = false;
    bool commentVisible = false;
    QString commentText;
    bool legendVisible = false;
    bool userResponseVisible = false;
    // Case-study bar of the kinds with a Reset (create a tree, build list, drop and connect,
    // hot area): "&Instructions" and "&Reset".
    bool caseStudyBarVisible = false;
    Button instructions;   // cmdInstructions
    Button caseStudy;      // cmdCaseStudy
    Button question;       // cmdQuestion
    Button exhibits;       // cmdExhibits
    Button reset;          // cmdReset
    // Bottom bar.
    bool previousVisible = false;
    bool previousEnabled = false;
    QString previousCaption;
    bool nextVisible = false;
    bool nextEnabled = false;
    bool nextAtLeftEdge = false; // Next takes the place of a Previous that never shows
    bool reviewVisible = false;
    bool printItemVisible = false;
    bool reviewMarkedVisible = false;
    bool reviewMarkedEnabled = false;
    bool reviewIncompleteVisible = false;
    bool reviewIncompleteEnabled = false;
    bool reviewAllVisible = false;
    bool printReportVisible = false;
    bool viewAnswersVisible = false;
    bool scoreReportVisible = false;
    bool pauseVisible = false;
    bool endVisible = false;
    QString endCaption;
};

// The controls of the run's current screen.
ExamScreenControls ComputeScreenControls(const ExamRunState &run);

// Kinds whose question screen shows "&Instructions" and "&Reset" instead of the comment line.
bool HasResetBar(quint8 kind);
