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
    c.previousVisible = true;
    c.previousEnabled = true;
    c.endVisible = false;
}

void questionScreen(const ExamRunState &run, Controls &c)
{
    const bool viewAnswers = run.ViewAnswers();
    const bool previousAndReview = run.options().EnablePreviousAndReview || viewAnswers;
    c.workArea = Controls::WorkArea::Frame;
    c.markVisible = true;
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
    const int shown = run.shownPosition();
    if (shown >= 0 && !viewAnswers && shown < run.table().count()
        && HasResetBar(run.table().itemAt(shown).QuestionType)) {
        c.commentBarVisible = false;
        c.caseStudyBarVisible = true;
    }
}

void reviewScreen(const ExamRunState &run, Controls &c)
{
    c.workArea = Controls::WorkArea::ReviewGrid;
    c.commentBarVisible = true;
    c.legendVisible = true;
    c.reviewMarkedVisible = true;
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
    c.nextAtLeftEdge = !run.options().EnablePreviousAndReview && !run.ViewAnswers();
    c.clockVisible = run.clock().TimerOn() && screen != 1 && screen != 2;
    c.pauseVisible = run.options().EnablePause && run.clock().TimerOn() && !run.ViewAnswers();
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
        reviewScreen(run, c);
        break;
    case 9:
        scoreScreen(run, c);
        break;
    default:
        c.clockVisible = false;
        c.pauseVisible = false;
        break;
    }
    return c;
}
