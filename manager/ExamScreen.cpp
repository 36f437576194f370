/*
 * Derives from an ExamRunState which exam-window controls the current screen shows, with their
 * captions and enabling, without touching any widget. ComputeScreenControls first sets the fields
 * shared by all screens: captions, clock, pause, End and Next placement. Then, for screens 2 to 9,
 * one per-screen helper chosen by the screen number fills in or overrides the rest. Fields that no
 * step sets keep the struct's off defaults. Screens 5, 6 and 7 share testletBottomBar for their
 * bottom row.
 */
#include "ExamScreen.h"

#include "ExamRunState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Controls = ExamScreenControls;

void startScreen(Controls &c)
{
    c.workArea = Controls::WorkArea::Intro;
    c.commentBarVisible = true;
    c.commentVisible = true;
    c.commentText = u"Click the Begin button to start the exam."_s;
    // Previous stays visible and enabled here, with the caption already set by the caller. End is
    // hidden on this screen even though the caller turned it on.
    c.previousVisible = true;
    c.previousEnabled = true;
    c.endVisible = false;
}

void questionScreen(const ExamRunState &run, Controls &c)
{
    const bool viewAnswers = run.ViewAnswers();
    // View-answers mode shows Previous and Review even when the exam options turn them off.
    const bool previousAndReview = run.options().EnablePreviousAndReview || viewAnswers;
    c.workArea = Controls::WorkArea::Frame;
    c.markVisible = true;
    // Marking and the comment line are off while answers are viewed, and the user response shows
    // instead.
    c.markEnabled = !viewAnswers;
    c.commentVisible = !viewAnswers;
    c.commentText = run.commentLine();
    c.userResponseVisible = viewAnswers;
    c.previousVisible = previousAndReview;
    c.previousEnabled = run.isPreviousEnabled();
    c.reviewVisible = previousAndReview;
    c.nextVisible = true;
    c.nextEnabled = run.isNextEnabled();
    c.printItemVisible = viewAnswers;
    c.scoreReportVisible = viewAnswers;

    c.commentBarVisible = true;
    const TQuestionTableItem *shown = run.shownItem();
    // For the kinds with a Reset bar, outside view-answers mode, the comment bar gives way to the
    // case-study bar, with Instructions and Reset both visible and enabled.
    if (shown && !viewAnswers && HasResetBar(shown->QuestionType)) {
        c.commentBarVisible = false;
        c.caseStudyBarVisible = true;
        c.instructions = {true, true, u"&Instructions"_s};
        c.caseStudy = {true, true, u"&Reset"_s};
    }
}

// The bottom bar of the testlet screens (5, 6 and 7).
void testletBottomBar(const ExamRunState &run, Controls &c)
{
    c.previousVisible = true;
    c.previousEnabled = run.isPreviousEnabled();
    c.nextVisible = true;
    c.nextEnabled = run.isNextEnabled();
    c.reviewVisible = true;
    c.scoreReportVisible = run.ViewAnswers();
    c.counterVisible = true;
    c.counterText = run.counterText();
    // Mark is made visible but its enabling is left to the caller. testletQuestionScreen enables
    // it outside view-answers mode, while the overview and case-study screens leave it disabled.
    c.markVisible = true;
}

void overviewScreen(const ExamRunState &run, Controls &c)
{
    c.workArea = Controls::WorkArea::Overview;
    testletBottomBar(run, c);
    c.caseStudyBarVisible = true;
    c.instructions = {true, false, u"&Instructions"_s};
}

void caseStudyScreen(const ExamRunState &run, Controls &c)
{
    // SubView 3 shows the exhibits. The two buttons then swap their enabling, so the button for
    // the view already shown is the disabled one.
    const bool showsExhibits = run.SubView() == 3;
    c.workArea = showsExhibits ? Controls::WorkArea::Exhibits : Controls::WorkArea::CaseStudy;
    testletBottomBar(run, c);
    c.caseStudyBarVisible = true;
    if (run.testletHasExhibits()) {
        c.instructions = {true, showsExhibits, u"&Case Study"_s};
        c.caseStudy = {true, !showsExhibits, u"&Exhibits"_s};
    } else {
        // Without exhibits, only a disabled Instructions button appears, as on the overview
        // screen.
        c.instructions = {true, false, u"&Instructions"_s};
    }
}

void testletQuestionScreen(const ExamRunState &run, Controls &c)
{
    const bool viewAnswers = run.ViewAnswers();
    const int subView = run.SubView();
    // Sub-views 0, 1 and 3 pick the intro, case-study and exhibits areas. Sub-view 2 and any other
    // value show the question frame.
    switch (subView) {
    case 0:
        c.workArea = Controls::WorkArea::Intro;
        break;
    case 1:
        c.workArea = Controls::WorkArea::CaseStudy;
        break;
    case 3:
        c.workArea = Controls::WorkArea::Exhibits;
        break;
    default:
        c.workArea = Controls::WorkArea::Frame;
        break;
    }
    testletBottomBar(run, c);
    c.markEnabled = !viewAnswers;
    c.printItemVisible = viewAnswers;
    c.caseStudyBarVisible = true;
    // Each navigation button is disabled while its own sub-view is showing; on sub-view 1, for
    // example, only Case Study is disabled. Exhibits appears only when the testlet has exhibits.
    c.instructions = {true, subView != 0, u"&Instructions"_s};
    c.caseStudy = {true, subView != 1, u"&Case Study"_s};
    c.question = {true, subView != 2, u"&Question"_s};
    c.exhibits = {run.testletHasExhibits(), subView != 3, u"&Exhibits"_s};
    c.reset = {true, !viewAnswers, u"&Reset"_s};
    // Here the comment bar appears only in view-answers mode, where it carries the user response.
    c.commentBarVisible = viewAnswers;
    c.userResponseVisible = viewAnswers;
}

void reviewScreen(const ExamRunState &run, Controls &c)
{
    c.workArea = Controls::WorkArea::ReviewGrid;
    c.commentBarVisible = true;
    c.legendVisible = true;
    c.reviewMarkedVisible = true;
    // Review Marked and Review Incomplete are always shown but are enabled only when some row is
    // marked or incomplete.
    c.reviewMarkedEnabled = run.rows().MarkedIsPresent();
    c.reviewIncompleteVisible = true;
    c.reviewIncompleteEnabled = run.rows().IncompleteIsPresent();
    c.reviewAllVisible = true;
    c.scoreReportVisible = run.ViewAnswers();
}

void scoreScreen(const ExamRunState &run, Controls &c)
{
    c.workArea = Controls::WorkArea::ScoreReport;
    c.commentBarVisible = true;
    // The comment line and the View Answers button follow the same option. Pause is forced off
    // here, overriding the common default set earlier.
    c.commentVisible = run.options().EnableViewAnswers;
    if (c.commentVisible)
        c.commentText = u"To view the correct answers, click the View Answers button."_s;
    c.printReportVisible = !run.options().DisablePrintScoreReport;
    c.viewAnswersVisible = run.options().EnableViewAnswers;
    c.pauseVisible = false;
}

} // namespace

bool HasResetBar(quint8 kind)
{
    return kind == 4 || kind == 5 || kind == 7 || kind == 9;
}

ExamScreenControls ComputeScreenControls(const ExamRunState &run)
{
    Controls c;
    const int screen = run.Screen();
    c.previousCaption = run.previousCaption();
    c.endCaption = run.endExamCaption();
    // Next moves to the left edge only when Previous cannot appear: the previous-and-review option
    // is off, answers are not being viewed, and the run is not a case study.
    c.nextAtLeftEdge = !run.options().EnablePreviousAndReview && !run.ViewAnswers() && !run.isCaseStudy();
    // The clock hides on screens 1 and 2 even with the timer on. Pause additionally needs the
    // option and is off while answers are viewed.
    c.clockVisible = run.clock().TimerOn() && screen != 1 && screen != 2;
    c.pauseVisible = run.options().EnablePause && run.clock().TimerOn() && !run.ViewAnswers();
    // End is on for every screen but 1, and startScreen turns it off again. This ordering is
    // required: the helpers run after these common values, so their settings win.
    c.endVisible = screen != 1;
    switch (screen) {
    case 2:
        startScreen(c);
        c.pauseVisible = false;
        break;
    case 3:
        questionScreen(run, c);
        break;
    case 4:
    case 8:
        reviewScreen(run, c);
        break;
    case 5:
        overviewScreen(run, c);
        break;
    case 6:
        caseStudyScreen(run, c);
        break;
    case 7:
        testletQuestionScreen(run, c);
        break;
    case 9:
        scoreScreen(run, c);
        break;
    // An unknown screen number keeps only the common fields, with the clock and pause forced off.
    default:
        c.clockVisible = false;
        c.pauseVisible = false;
        break;
    }
    return c;
}
