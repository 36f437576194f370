/*
 * Checks which controls ComputeScreenControls derives from an ExamRunState at each stage of a run:
 * intro, question frame, review grid, score report and answer view. ScreenRun starts a timed
 * 60-minute run on a fake source built from the given question headers, so each test only changes
 * options or clicks before reading the controls.
 */
#include "FakeExamSource.h"
#include "FakeRunHost.h"

#include <ExamRunState.h>
#include <ExamScreen.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Area = ExamScreenControls::WorkArea;

struct ScreenRun
{
    // The third header field is the complexity; the description flag decides whether the run opens
    // on the intro screen.
    explicit ScreenRun(std::vector<QuestionHeader> questions, TManagerOptions options = {}, bool description = false)
        : source({questions})
        , state(host)
    {
        state.setOptions(options);
        state.setFileProperties(u"1"_s, u"T"_s, 500, 60, description);
        TStartExamOptions start;
        start.TimerOn = true;
        start.TimeLimit = 60;
        state.ApplyStartOptions(start, source);
    }
    ExamScreenControls controls() const { return ComputeScreenControls(state); }

    FakeExamSource source;
    FakeRunHost host;
    ExamRunState state;
};

} // namespace

TEST(ExamScreen, StartScreenShowsOnlyBegin)
{
    // Before Begin only the Previous button, captioned Begin, is shown.
    ScreenRun run({{0, -1, 1}}, {}, true);
    const ExamScreenControls c = run.controls();
    EXPECT_EQ(c.workArea, Area::Intro);
    EXPECT_TRUE(c.previousVisible);
    EXPECT_EQ(c.previousCaption, u"&Begin"_s);
    EXPECT_EQ(c.commentText, u"Click the Begin button to start the exam."_s);
    EXPECT_FALSE(c.nextVisible);
    EXPECT_FALSE(c.endVisible);
    EXPECT_FALSE(c.pauseVisible);
    EXPECT_FALSE(c.clockVisible);
    EXPECT_FALSE(c.markVisible);
}

TEST(ExamScreen, QuestionScreenFollowsTheOptions)
{
    TManagerOptions options;
    options.EnablePreviousAndReview = false;
    options.EnablePause = false;
    ScreenRun run({{0, -1, 1}, {0, -1, 1}}, options);
    ExamScreenControls c = run.controls();
    EXPECT_EQ(c.workArea, Area::Frame);
    EXPECT_FALSE(c.previousVisible);
    EXPECT_FALSE(c.reviewVisible);
    EXPECT_TRUE(c.nextVisible);
    // With Previous hidden, Next moves to the left edge; with defaults Previous is shown but off
    // on the first item.
    EXPECT_TRUE(c.nextAtLeftEdge);
    EXPECT_FALSE(c.pauseVisible);
    EXPECT_TRUE(c.clockVisible);
    EXPECT_TRUE(c.markEnabled);
    EXPECT_EQ(c.commentText, u"comment 0"_s);
    EXPECT_EQ(c.endCaption, u"&End Exam"_s);

    ScreenRun withDefaults({{0, -1, 1}, {0, -1, 1}});
    c = withDefaults.controls();
    EXPECT_TRUE(c.previousVisible);
    EXPECT_FALSE(c.previousEnabled);
    EXPECT_TRUE(c.reviewVisible);
    EXPECT_TRUE(c.pauseVisible);
    EXPECT_FALSE(c.nextAtLeftEdge);
}

TEST(ExamScreen, KindsWithResetShowTheInstructionsBar)
{
    // Each showable kind shows exactly one of the case-study bar and the comment bar, as
    // HasResetBar decides.
    for (quint8 kind : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
        SCOPED_TRACE(int(kind));
        ScreenRun run({{kind, -1, 1}});
        const ExamScreenControls c = run.controls();
        EXPECT_EQ(c.caseStudyBarVisible, HasResetBar(kind));
        EXPECT_EQ(c.commentBarVisible, !HasResetBar(kind));
    }
}

TEST(ExamScreen, ReviewGridAndScoreScreen)
{
    TManagerOptions options;
    options.DisablePrintScoreReport = true;
    // Item 0 is kind 9, marked and answered; item 1 stays unanswered, which enables Review
    // Incomplete.
    ScreenRun run({{9, -1, 1}, {0, -1, 1}}, options);
    run.state.setMarkChecked(true);
    run.host.answer(1, u"x"_s);
    run.state.cmdReviewClick();
    ExamScreenControls c = run.controls();
    EXPECT_EQ(c.workArea, Area::ReviewGrid);
    EXPECT_TRUE(c.legendVisible);
    EXPECT_TRUE(c.reviewMarkedEnabled);
    EXPECT_TRUE(c.reviewIncompleteEnabled) << "row 1 was never answered";
    EXPECT_FALSE(c.previousVisible);
    EXPECT_FALSE(c.scoreReportVisible);
    EXPECT_TRUE(c.endVisible);

    run.host.answers = {true};
    run.state.cmdEndExamClick();
    c = run.controls();
    EXPECT_EQ(c.workArea, Area::ScoreReport);
    // DisablePrintScoreReport hides the print button on the score report.
    EXPECT_FALSE(c.printReportVisible);
    EXPECT_TRUE(c.viewAnswersVisible);
    EXPECT_EQ(c.commentText, u"To view the correct answers, click the View Answers button."_s);
    EXPECT_FALSE(c.pauseVisible);
    EXPECT_EQ(c.endCaption, u"E&xit"_s);

    // In answer view item 0 loses its case-study bar to the response line, and marking is off.
    run.state.cmdViewAnswersClick();
    c = run.controls();
    EXPECT_FALSE(c.caseStudyBarVisible) << "answers are shown with the response line";
    EXPECT_TRUE(c.userResponseVisible);
    EXPECT_FALSE(c.markEnabled);
    EXPECT_TRUE(c.printItemVisible);
    EXPECT_TRUE(c.scoreReportVisible);
    EXPECT_TRUE(c.previousVisible);
}
