#pragma once

#include <QString>

class ExamRunState;

// Which controls of the exam window a screen shows, with their captions and enabling. The
// window applies it after every change of the run; tests read it without a window.
struct ExamScreenControls
{
    enum class WorkArea { None, Intro, Frame, ReviewGrid, ScoreReport };

    WorkArea workArea = WorkArea::None;
    // Top bar.
    bool markVisible = false;
    bool markEnabled = false;
    bool clockVisible = false;
    // Comment bar.
    bool commentBarVisible = false;
    bool commentVisible = false;
    QString commentText;
    bool legendVisible = false;
    bool userResponseVisible = false;
    // Case-study bar of the kinds with a Reset (create a tree, build list, drop and connect,
    // hot area): "&Instructions" and "&Reset".
    bool caseStudyBarVisible = false;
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

// The controls of the run's current screen (standard exams: screens 1 to 4 and 9).
ExamScreenControls ComputeScreenControls(const ExamRunState &run);

// Kinds whose question screen shows "&Instructions" and "&Reset" instead of the comment line.
bool HasResetBar(quint8 kind);
