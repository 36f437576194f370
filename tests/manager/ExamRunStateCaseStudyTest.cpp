/*
 * Drives ExamRunState through case-study exams built from FakeCaseStudySource blocks. FakeRunHost
 * records captions, questions asked, informations, log lines, answers and results. It replies to
 * each question with the next value queued in answers, and it runs whileAsking while a question is
 * open. CaseStudyRun wires the three together, and each tick counts as one second on the block
 * clock. The tests cover runs from the start to the score report, time expiry, review of marked
 * items, testlet sub-views and reset, viewing answers afterwards, replay of a stored run, and
 * blocks that cannot be opened.
 */
#include "FakeExamSource.h"
#include "FakeRunHost.h"

#include <ExamRunState.h>
#include <ExamScreen.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using WorkArea = ExamScreenControls::WorkArea;

// With TimerOn false, ticks add nothing; the run in ViewAnswersCrossesBlocksAndFillsTheirRows ends
// with ElapsedSeconds 0.
TStartExamOptions caseStudyMode(bool timerOn = true)
{
    TStartExamOptions options;
    options.CandidateName = u"Ann"_s;
    options.ExamIndex = 0;
    options.TimerOn = timerOn;
    options.TimeLimit = 99; // not used: every block runs on its own limit
    return options;
}

// A question set of 4 questions (10 minutes, complexities 1..4) and a testlet of 3 (20 minutes,
// complexities 2, 2, 2 of kind 4, "Create a Tree").
std::vector<FakeCaseStudySource::Block> setAndTestlet()
{
    // The first field tells a question set (0) from a testlet (1), as the start screens below
    // show; the testlet's 0 in the time field still yields a 0:20:00 clock.
    return {{0, 10, {1, 2, 3, 4}, 0}, {1, 0, {2, 2, 2}, 4}};
}

// Members are declared host, source, state, so host is built before state is constructed with it.
struct CaseStudyRun
{
    explicit CaseStudyRun(std::vector<FakeCaseStudySource::Block> blocks = setAndTestlet(),
                          bool showDescription = false)
        : source(std::move(blocks))
        , state(host)
    {
        // showDescription decides whether the run opens on start screen 2 before the first block;
        // only StartScreenBeginsTheFirstBlock passes true.
        state.setFileProperties(u"070-300"_s, u"Design"_s, 700, 0, showDescription);
    }
    // The ASSERT ends only this helper, so a caller goes on after a failed start; the block list
    // must already be in source.
    void start(bool timerOn = true) { ASSERT_TRUE(state.ApplyCaseStudyStartOptions(caseStudyMode(timerOn), source)); }
    // Each call is one timer tick; a block expires on the tick after its limit, for example the
    // 601st tick of a 10-minute block.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            state.tmTimeLimitTimer();
    }
    // Answers the shown item with its full points or nothing, summary "b.q".
    void answerShown(bool right)
    {
        // shownItem is null off a question screen, such as a testlet's overview, and the assert
        // then skips the answer.
        const TQuestionTableItem *item = state.shownItem();
        ASSERT_NE(item, nullptr);
        // The "block.question" summary lets checks tell which item kept which answer, for example
        // "0.3" for the fourth question of block 0.
        host.answer(right ? item->MaxPoints : 0, u"%1.%2"_s.arg(item->BlockIndex).arg(item->QuestionIndex));
    }
    const TQuestionTableItem &item(int block, int index) const
    {
        // Items are indexed by block and then by the block's question index, not by grid row.
        return state.BlockItems().at(size_t(block)).at(size_t(index));
    }
    // The work area comes from ComputeScreenControls, so it follows the state's current screen and
    // sub-view.
    WorkArea workArea() const { return ComputeScreenControls(state).workArea; }

    FakeRunHost host;
    FakeCaseStudySource source;
    ExamRunState state;
};

} // namespace

TEST(ExamRunStateCaseStudy, RunsBothBlocksFromStartToTheScoreReport)
{
    CaseStudyRun run;
    run.start();
    EXPECT_EQ(run.state.caption(), u"Design - Exam A - Orvanta Manager"_s);
    // Screen 3 is a question-set question; the set's four items fill four rows, and its 10-minute
    // limit shows on the clock.
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.state.rows().ItemCount(), 4);
    // A block that is not the last is ended with "&End"; the last block shows "&End Exam".
    EXPECT_EQ(run.state.endExamCaption(), u"&End"_s);
    EXPECT_EQ(run.state.clock().labelText().right(8), u" 0:10:00"_s);
    EXPECT_FALSE(run.state.isPreviousEnabled());
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(run.host.shownCaption, u"Item %1 of 4"_s.arg(p + 1));
        EXPECT_EQ(run.state.commentLine(), u"comment %1"_s.arg(p));
        EXPECT_EQ(run.state.isNextEnabled(), p != 3);
        // Only item 2 is answered wrong, so block 0 earns 1 + 2 + 4 of its 10 points.
        run.answerShown(p != 2);
        run.ticks(10);
        if (p != 3)
            run.state.cmdNextClick();
    }

    run.host.answers = {true};
    // Ending a block that is not the last returns Stayed, because the window stays open for the
    // next block.
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::Stayed);
    EXPECT_EQ(run.host.questions.last(), u"Are you sure you want to end the question set?"_s);
    EXPECT_EQ(run.item(0, 2).EarnedPoints, 0);
    EXPECT_EQ(run.item(0, 3).ResponseText, u"0.3"_s);
    EXPECT_FALSE(run.item(0, 3).Incomplete);
    // The 40 seconds of block 0 move into the total, and the block clock starts again at 0.
    EXPECT_EQ(run.state.clock().TotalSeconds(), 40);
    EXPECT_EQ(run.state.clock().Seconds(), 0);

    // The testlet: overview, case study, then its questions.
    EXPECT_EQ(run.state.CurrentBlock(), 1);
    EXPECT_EQ(run.host.paneBlock, 1);
    EXPECT_EQ(run.state.endExamCaption(), u"&End Exam"_s);
    EXPECT_EQ(run.state.clock().labelText().right(8), u" 0:20:00"_s);
    // A testlet lists its overview and case study as rows 0 and 1, ahead of its three questions;
    // row 0 reads correct and row 1 not incomplete.
    ASSERT_EQ(run.state.rows().ItemCount(), 5);
    EXPECT_EQ(run.state.rows().GetText(0), u"Testlet Overview"_s);
    EXPECT_EQ(run.state.rows().GetText(1), u"Case Study"_s);
    EXPECT_FALSE(run.state.rows().GetIncomplete(1));
    EXPECT_TRUE(run.state.rows().GetCorrect(0));
    // The overview is screen 5, the case study screen 6 and each question screen 7; Previous is
    // off only on the block's first screen.
    const struct { int screen; QString counter; bool previous; } screens[] = {
        {5, u"Item 1 of 5"_s, false}, {6, u"Item 2 of 5"_s, true}, {7, u"Item 3 of 5"_s, true},
        {7, u"Item 4 of 5"_s, true}, {7, u"Item 5 of 5"_s, true}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(run.state.Screen(), screens[i].screen);
        EXPECT_EQ(run.state.counterText(), screens[i].counter);
        EXPECT_EQ(run.state.isPreviousEnabled(), screens[i].previous);
        EXPECT_EQ(run.state.isNextEnabled(), i != 4);
        if (screens[i].screen == 7) {
            // On a testlet question the host caption is the case name, and the item counter moves
            // to counterText.
            EXPECT_EQ(run.host.shownCaption, u"Contoso Case"_s);
            run.answerShown(true);
        }
        run.ticks(5);
        if (i != 4)
            run.state.cmdNextClick();
    }

    run.host.answers = {true};
    // Ending the last block returns Finished, shows the score report (screen 9) and hands exactly
    // one result to the host.
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::Finished);
    EXPECT_EQ(run.host.questions.last(), u"Are you sure you want to end the exam?"_s);
    EXPECT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.state.endExamCaption(), u"E&xit"_s);
    EXPECT_EQ(run.host.results.size(), 1);
    EXPECT_EQ(run.host.paneBlock, -1);
    // The 65 seconds are 40 in the set plus 5 screens of 5 ticks in the testlet.
    EXPECT_EQ(run.host.lastResult.ElapsedSeconds, 65);
    EXPECT_EQ(run.state.clock().labelText(), u"    Elapsed Time: 0:01:05"_s);
    // Earned 1 + 2 + 4 + 6 of 16.
    EXPECT_EQ(run.host.lastResult.Score, 812); // 812.5 rounds to even
    EXPECT_TRUE(run.host.lastResult.Passed);

    // A block end after the exam is over changes nothing.
    run.state.EndBlock();
    // The total stays at 65 and no second result appears.
    EXPECT_EQ(run.state.clock().TotalSeconds(), 65);
    EXPECT_EQ(run.host.results.size(), 1);
}

TEST(ExamRunStateCaseStudy, EndingABlockWithIncompleteItemsNamesTheBlock)
{
    // Block 0 is a testlet whose two questions are left unanswered, so the run opens on its
    // overview.
    CaseStudyRun run({{1, 0, {1, 1}, 0}, {0, 5, {1}, 0}});
    run.start();
    EXPECT_EQ(run.state.Screen(), 5);
    // Two Next clicks pass the overview and the case study and reach the first question.
    run.state.cmdNextClick();
    run.state.cmdNextClick();
    run.host.answers = {false};
    // With incomplete items the question warns first and names the testlet; the No keeps block 0
    // open.
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::Stayed);
    EXPECT_EQ(run.host.questions.last(),
              u"Your response to some items is incomplete. Incomplete items will be marked as incorrect.\r\n\r\n"
              u"Are you sure you wish to end this testlet?"_s);
    EXPECT_EQ(run.state.CurrentBlock(), 0);
}

TEST(ExamRunStateCaseStudy, ExpiryOfTheFirstBlockStartsTheSecondAtItsFullLimit)
{
    CaseStudyRun run;
    run.start();
    run.answerShown(true);
    // 600 ticks fill the 10-minute limit without expiring it.
    run.ticks(600);
    EXPECT_TRUE(run.host.informations.isEmpty());
    // The 601st tick informs the user and closes open dialogs; the testlet then starts on its
    // overview at its full 20 minutes, with the timer still running.
    run.ticks(1);
    EXPECT_EQ(run.host.informations, QStringList{u"Your time has expired. Press OK to end the question set."_s});
    EXPECT_TRUE(run.host.log.contains(u"close dialogs"_s));
    EXPECT_EQ(run.state.CurrentBlock(), 1);
    EXPECT_EQ(run.state.Screen(), 5);
    EXPECT_EQ(run.state.clock().Seconds(), 0);
    // The expired block adds its 600-second limit, not the 601 ticks.
    EXPECT_EQ(run.state.clock().TotalSeconds(), 600);
    EXPECT_EQ(run.state.clock().labelText().right(8), u" 0:20:00"_s);
    EXPECT_TRUE(run.state.clock().isTimerEnabled());
    // The answered item keeps its response, while unanswered items are marked incomplete.
    EXPECT_EQ(run.item(0, 0).ResponseText, u"0.0"_s);
    EXPECT_TRUE(run.item(0, 1).Incomplete);

    // 1201 ticks expire the 20-minute testlet, ending the exam at 600 + 1200 = 1800 seconds.
    run.ticks(1201);
    EXPECT_EQ(run.host.informations.last(), u"Your time has expired. Press OK to end the testlet."_s);
    EXPECT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.host.lastResult.ElapsedSeconds, 1800);
}

TEST(ExamRunStateCaseStudy, ExpiryWhileTheEndQuestionIsOpenEndsTheBlockOnce)
{
    CaseStudyRun run;
    run.start();
    run.ticks(590);
    // While the end question is open, 11 more ticks reach tick 601 and expire block 0.
    run.host.whileAsking = [&run] { run.ticks(11); };
    run.host.answers = {true};
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::Stayed);
    // The clock ended block 0; the late Yes does not end the testlet as well, nor count the
    // block's seconds again.
    EXPECT_EQ(run.state.CurrentBlock(), 1);
    EXPECT_EQ(run.state.Screen(), 5);
    // No result exists, so the testlet was not ended.
    EXPECT_TRUE(run.host.results.isEmpty());
    EXPECT_EQ(run.state.clock().TotalSeconds(), 600);
}

TEST(ExamRunStateCaseStudy, EndingFromTheGridAfterASubsetKeepsEveryAnswerInItsOwnItem)
{
    CaseStudyRun run;
    run.start();
    for (int p = 0; p < 4; ++p) {
        run.answerShown(true);
        // Items 1 and 3 are marked.
        run.state.setMarkChecked(p == 1 || p == 3);
        if (p != 3)
            run.state.cmdNextClick();
    }
    // Activating grid row 0 moves back to the first question.
    run.state.ItemReviewActivate(0);
    ASSERT_EQ(run.state.CurrentItem(), 0);

    // Review Marked walks only the marked items: item 2 first, then item 4, where Next turns off.
    run.state.cmdReviewMarkedClick();
    EXPECT_EQ(run.host.shownCaption, u"Item 2 of 4"_s);
    run.state.cmdNextClick();
    EXPECT_EQ(run.host.shownCaption, u"Item 4 of 4"_s);
    EXPECT_FALSE(run.state.isNextEnabled());
    // The last marked item is answered again, this time for 0 points.
    run.host.answer(0, u"changed"_s);
    // Back at the grid (screen 8), row 3 is selected, matching the current item.
    run.state.cmdReviewClick();
    EXPECT_EQ(run.state.Screen(), 8);
    EXPECT_EQ(run.state.gridSelection(), 3);
    EXPECT_EQ(run.state.CurrentItem(), 3);

    run.host.answers = {true};
    run.state.cmdEndExamClick();
    // After the subset walk, each item keeps its own answer and mark.
    EXPECT_EQ(run.item(0, 0).ResponseText, u"0.0"_s);
    EXPECT_EQ(run.item(0, 0).EarnedPoints, 1);
    EXPECT_EQ(run.item(0, 3).ResponseText, u"changed"_s);
    EXPECT_EQ(run.item(0, 3).EarnedPoints, 0);
    EXPECT_TRUE(run.item(0, 1).Marked);
    EXPECT_FALSE(run.item(0, 0).Marked);
}

TEST(ExamRunStateCaseStudy, ReviewMarkedInATestletWalksTheMarkedItems)
{
    CaseStudyRun run({{1, 0, {1, 1, 1}, 0}});
    run.start();
    // In a testlet, grid row 2 is the first question, because the overview and case study rows
    // come first.
    run.state.ItemReviewActivate(2);
    for (int p = 0; p < 3; ++p) {
        // Questions 0 and 2 are marked.
        run.state.setMarkChecked(p != 1);
        if (p != 2)
            run.state.cmdNextClick();
    }
    run.state.cmdReviewClick();
    // The grid selects row 4, which is the third question plus the two leading rows.
    EXPECT_EQ(run.state.gridSelection(), 4);
    run.state.cmdReviewMarkedClick();
    EXPECT_EQ(run.state.counterText(), u"Item 3 of 5"_s);
    // Within the marked subset, Previous is off on its first item even though earlier screens
    // exist.
    EXPECT_FALSE(run.state.isPreviousEnabled());
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.counterText(), u"Item 5 of 5"_s);
    EXPECT_EQ(run.host.shownQuestion, 2);
    EXPECT_FALSE(run.state.isNextEnabled());

    // Grid rows 0 and 1 open the overview and the case study.
    run.state.cmdReviewClick();
    // Row 1 opens the case study screen, which has no current item and ends the marked subset.
    run.state.ItemReviewActivate(1);
    EXPECT_EQ(run.state.Screen(), 6);
    EXPECT_EQ(run.state.CurrentItem(), -1);
    EXPECT_FALSE(run.state.SubsetActive());
    run.state.cmdReviewClick();
    run.state.ItemReviewActivate(0);
    EXPECT_EQ(run.state.Screen(), 5);
}

TEST(ExamRunStateCaseStudy, TestletPartsSwitchWithoutLosingTheAnswer)
{
    CaseStudyRun run({{1, 0, {1, 1}, 4}});
    run.start();
    // Next from the overview reaches the case study screen.
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.Screen(), 6);
    EXPECT_EQ(run.workArea(), WorkArea::CaseStudy);
    run.state.cmdCaseStudyClick(); // "&Exhibits" on the case-study screen
    EXPECT_EQ(run.workArea(), WorkArea::Exhibits);
    run.state.cmdInstructionsClick(); // "&Case Study" there
    EXPECT_EQ(run.workArea(), WorkArea::CaseStudy);

    run.state.cmdNextClick();
    ASSERT_EQ(run.state.Screen(), 7);
    // On a testlet question the sub-views are 0 intro, 1 case study, 2 question frame and 3
    // exhibits, as the checks below show.
    EXPECT_EQ(run.state.SubView(), 2);
    EXPECT_EQ(run.workArea(), WorkArea::Frame);
    run.host.answer(1, u"tree"_s);

    // Leaving the frame hides it but keeps the answer given on it.
    run.state.cmdCaseStudyClick();
    EXPECT_EQ(run.state.SubView(), 1);
    EXPECT_EQ(run.workArea(), WorkArea::CaseStudy);
    EXPECT_FALSE(run.host.frameVisible);
    run.state.cmdExhibitsClick();
    EXPECT_EQ(run.state.SubView(), 3);
    EXPECT_EQ(run.workArea(), WorkArea::Exhibits);
    run.state.cmdInstructionsClick();
    EXPECT_EQ(run.state.SubView(), 0);
    EXPECT_EQ(run.workArea(), WorkArea::Intro);
    // The instructions that open carry the question kind, 4.
    EXPECT_TRUE(run.host.log.contains(u"instructions 4"_s));
    run.state.cmdQuestionClick();
    EXPECT_EQ(run.state.SubView(), 2);
    EXPECT_EQ(run.workArea(), WorkArea::Frame);
    EXPECT_TRUE(run.host.frameVisible);
    EXPECT_EQ(run.host.current.summary, u"tree"_s);

    // Reset asks first (captioned with the kind's name) and brings the question back.
    run.state.cmdCaseStudyClick();
    run.host.answers = {false};
    // A No leaves the answer and the case-study view untouched.
    run.state.cmdResetClick();
    EXPECT_EQ(run.host.resetCount, 0);
    EXPECT_EQ(run.state.SubView(), 1);
    run.host.answers = {true};
    // A Yes resets once and returns to the question frame.
    run.state.cmdResetClick();
    EXPECT_EQ(run.host.captions.last(), u"Create a Tree"_s);
    EXPECT_EQ(run.host.questions.last(),
              u"Are you sure you want to remove all changes you have made to this question?"_s);
    EXPECT_EQ(run.host.resetCount, 1);
    EXPECT_EQ(run.state.SubView(), 2);
    EXPECT_TRUE(run.host.frameVisible);

    // A Yes given after the clock ended the testlet resets nothing.
    run.host.whileAsking = [&run] { run.ticks(1201); };
    run.host.answers = {true};
    // The 1201 ticks during the question end the exam (screen 9), so the late Yes is ignored.
    run.state.cmdResetClick();
    EXPECT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.host.resetCount, 1);
}

TEST(ExamRunStateCaseStudy, QuestionSetBarOpensInstructionsAndResetsKindsWithAReset)
{
    // Two question sets: the first of kind 4, the second of kind 0.
    CaseStudyRun run({{0, 10, {1}, 4}, {0, 10, {1}, 0}});
    run.start();
    ASSERT_EQ(run.state.Screen(), 3);
    // On a question-set question, Instructions opens a form for the kind rather than switching a
    // sub-view.
    run.state.cmdInstructionsClick();
    EXPECT_TRUE(run.host.log.contains(u"instructions form 4"_s));
    run.host.answers = {true};
    run.state.cmdCaseStudyClick(); // "&Reset" for a tree
    EXPECT_EQ(run.host.captions.last(), u"Create a Tree"_s);
    EXPECT_EQ(run.host.resetCount, 1);
    // The testlet buttons do nothing on a question-set question.
    run.state.cmdResetClick();
    run.state.cmdExhibitsClick();
    EXPECT_EQ(run.host.resetCount, 1);
    EXPECT_EQ(run.workArea(), WorkArea::Frame);

    run.host.answers = {true};
    run.state.cmdEndExamClick();
    ASSERT_EQ(run.state.CurrentBlock(), 1);
    run.host.answers = {true};
    run.state.cmdCaseStudyClick(); // multiple choice has no Reset
    // No question is asked and nothing is reset.
    EXPECT_EQ(run.host.captions.size(), 1);
    EXPECT_EQ(run.host.resetCount, 1);
}

TEST(ExamRunStateCaseStudy, ViewAnswersCrossesBlocksAndFillsTheirRows)
{
    CaseStudyRun run;
    // With the timer off, the report shows 0 elapsed seconds.
    run.start(false);
    for (int p = 0; p < 4; ++p) {
        run.answerShown(p == 0);
        run.state.setMarkChecked(p == 2);
        if (p != 3)
            run.state.cmdNextClick();
    }
    // One Yes is queued for each block's end question.
    run.host.answers = {true, true};
    run.state.cmdEndExamClick();
    run.state.cmdEndExamClick();
    ASSERT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.host.lastResult.ElapsedSeconds, 0);

    // View Answers returns to block 0's first item, shown with its answers.
    run.state.cmdViewAnswersClick();
    EXPECT_EQ(run.state.CurrentBlock(), 0);
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_TRUE(run.host.shownWithAnswers);
    // The response line quotes the item's summary, and item 0 was the one answered right.
    EXPECT_EQ(run.state.userResponseText(), u"Your Response: 0.0"_s);
    EXPECT_TRUE(run.state.isUserResponseCorrect());
    EXPECT_FALSE(run.state.isPreviousEnabled());
    EXPECT_TRUE(run.state.rows().GetCorrect(0));
    EXPECT_FALSE(run.state.rows().GetCorrect(1));
    EXPECT_TRUE(run.state.rows().GetMarked(2));
    // The rows now carry results: correct, marked, and the response text.
    EXPECT_EQ(run.state.rows().GetText(3), u"0.3"_s);

    for (int i = 0; i < 3; ++i)
        run.state.cmdNextClick();
    // On block 0's last item Next stays enabled, because it crosses into block 1.
    EXPECT_TRUE(run.state.isNextEnabled());
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.CurrentBlock(), 1);
    EXPECT_EQ(run.state.Screen(), 5);
    // Previous is on at block 1's overview because it leads back into block 0.
    EXPECT_TRUE(run.state.isPreviousEnabled());
    // Row 2, the testlet's first question, was never answered.
    EXPECT_TRUE(run.state.rows().GetIncomplete(2));
    run.state.cmdPreviousClick();
    EXPECT_EQ(run.state.CurrentBlock(), 0);
    EXPECT_EQ(run.state.CurrentItem(), 3);
    EXPECT_EQ(run.host.shownQuestion, 3);

    // Ending while viewing answers closes the window.
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::CloseWindow);
}

TEST(ExamRunStateCaseStudy, StoredRunIsShownFromBlockZero)
{
    // A finished run whose items and order feed the replay.
    CaseStudyRun finished;
    finished.start(false);
    finished.answerShown(true);
    finished.host.answers = {true, true};
    finished.state.cmdEndExamClick();
    finished.state.cmdEndExamClick();
    ASSERT_EQ(finished.state.Screen(), 9);

    // The replay shows these stored fields instead of working them out: the elapsed time, the
    // caption and the end caption.
    StoredRun stored;
    stored.StartOptions = caseStudyMode(true);
    stored.Result.ElapsedSeconds = 75;
    stored.Caption = u"Design - Exam A - Orvanta Manager"_s;
    stored.EndCaption = u"Re&turn"_s;

    CaseStudyRun replay;
    // The replay opens in view-answers mode at block 0, showing the stored 75 seconds as 0:01:15
    // with the timer off.
    ASSERT_TRUE(replay.state.ShowStoredCaseStudyRun(stored, finished.state.BlockItems(),
                                                    finished.state.BlockOrder(), replay.source));
    EXPECT_TRUE(replay.state.ViewAnswers());
    EXPECT_EQ(replay.state.Screen(), 3);
    EXPECT_EQ(replay.host.shownQuestion, 0);
    EXPECT_EQ(replay.state.userResponseText(), u"Your Response: 0.0"_s);
    EXPECT_EQ(replay.state.endExamCaption(), u"Re&turn"_s);
    EXPECT_EQ(replay.state.clock().labelText(), u"    Elapsed Time: 0:01:15"_s);
    EXPECT_FALSE(replay.state.clock().isTimerEnabled());

    // A stored block that no longer fits the file is not shown.
    const struct { const char *name; std::function<void(std::vector<TQuestionTableItemArray> &,
                                                        std::vector<QList<qint32>> &)> damage; } cases[] = {
        {"item missing", [](auto &items, auto &) { items[0].pop_back(); }},
        {"order short", [](auto &, auto &order) { order[0].removeLast(); }},
        {"order out of range", [](auto &, auto &order) { order[0][1] = 7; }},
        {"block missing", [](auto &items, auto &order) { items.pop_back(); order.pop_back(); }},
    };
    // Each damaged copy must be refused without leaving the state in case-study mode; setting
    // order[0][1] to 7 points past block 0's four items.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TQuestionTableItemArray> items = finished.state.BlockItems();
        std::vector<QList<qint32>> order = finished.state.BlockOrder();
        c.damage(items, order);
        CaseStudyRun mismatch;
        EXPECT_FALSE(mismatch.state.ShowStoredCaseStudyRun(stored, items, order, mismatch.source));
        EXPECT_FALSE(mismatch.state.isCaseStudy());
    }
}

TEST(ExamRunStateCaseStudy, BlocksThatCannotBeTakenAreRefusedOrPassedOver)
{
    const struct { const char *name; std::vector<FakeCaseStudySource::Block> blocks; } cases[] = {
        {"no block", {}},
        {"empty question set", {{0, 10, {}, 0}}},
        {"unknown kind", {{2, 10, {1}, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CaseStudyRun run(c.blocks);
        // A start with no block, an empty question set or an unknown block type fails and stays on
        // screen 1.
        EXPECT_FALSE(run.state.ApplyCaseStudyStartOptions(caseStudyMode(), run.source));
        EXPECT_EQ(run.state.Screen(), 1);
        EXPECT_FALSE(run.state.isCaseStudy());
    }

    // A block in the middle that cannot be opened is passed over, the last ends the exam.
    CaseStudyRun run({{0, 10, {1}, 0}, {3, 10, {1}, 0}, {0, 5, {2}, 0}});
    run.start();
    // OpenBlock refuses block 1 and leaves the current block as it was.
    EXPECT_FALSE(run.state.OpenBlock(1));
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.state.rows().ItemCount(), 1);
    run.host.answers = {true, true};
    // Ending block 0 passes over block 1 and opens block 2.
    run.state.cmdEndExamClick();
    EXPECT_EQ(run.state.CurrentBlock(), 2);
    EXPECT_EQ(run.state.Screen(), 3);
    run.state.cmdEndExamClick();
    EXPECT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.host.results.size(), 1);

    // With no block left that can be opened, the end of the block ends the exam.
    CaseStudyRun last({{0, 10, {1}, 0}, {0, 10, {}, 0}});
    last.start();
    last.host.answers = {true};
    // The trailing empty set cannot be opened, so this end finishes the exam with one result.
    last.state.cmdEndExamClick();
    EXPECT_EQ(last.state.Screen(), 9);
    EXPECT_EQ(last.host.results.size(), 1);
}

TEST(ExamRunStateCaseStudy, StartScreenBeginsTheFirstBlock)
{
    CaseStudyRun run(setAndTestlet(), true);
    run.start();
    // With the description on, the run opens on start screen 2, with Previous captioned "&Begin"
    // and the clock stopped.
    EXPECT_EQ(run.state.Screen(), 2);
    EXPECT_EQ(run.state.previousCaption(), u"&Begin"_s);
    EXPECT_FALSE(run.state.clock().isTimerEnabled());
    // Begin opens the first question and starts the timer.
    run.state.cmdPreviousClick();
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.host.shownCaption, u"Item 1 of 4"_s);
    EXPECT_TRUE(run.state.clock().isTimerEnabled());
}
