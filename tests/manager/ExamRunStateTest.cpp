/*
 * Drives ExamRunState through whole exam runs against a fake question source and a fake host,
 * checking what each button click, timer tick and confirmation answer does to the screen, the
 * captions, the clock and the saved points. The fake host records every shown item, asked
 * question, information text and finished result. It answers confirmations with the values a test
 * puts in its answers list before the click that asks, and its whileAsking hook lets a test fire
 * timer ticks while a dialog is open. Each run sets options and file properties first, starts
 * through ApplyStartOptions, and only then takes clicks.
 */
#include "FakeExamSource.h"
#include "FakeRunHost.h"

#include <ExamRunState.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds start options for mode 0 on one exam; with the defaults the run is timed at 30 minutes,
// which the first test reads back as 0:30:00.
TStartExamOptions examMode(qint32 exam, bool timerOn = true, qint32 minutes = 30)
{
    TStartExamOptions options;
    options.CandidateName = u"Ann"_s;
    options.Mode = 0;
    options.ExamIndex = exam;
    options.TimerOn = timerOn;
    options.TimeLimit = minutes;
    return options;
}

// A run of one exam of n questions with complexities 1..n, started at once.
struct ExamRun
{
    // Every one of the n questions gets section -1, so no item belongs to a section; options go in
    // before the file properties, and nothing is started until start() is called.
    explicit ExamRun(int n, bool showDescription = false, TManagerOptions options = {})
        : source(numberedSource({std::vector<qint32>(size_t(n), -1)}))
        , state(host)
    {
        state.setOptions(options);
        state.setFileProperties(u"070-210"_s, u"Networking"_s, 700, 120, showDescription);
    }
    void start(const TStartExamOptions &options = examMode(0))
    {
        // ASSERT_EQ in a void helper only leaves the helper on failure, so the calling test keeps
        // running after a refused start.
        ASSERT_EQ(state.ApplyStartOptions(options, source), ExamItemTable::BuildResult::Built);
    }
    // Answers the shown item fully (its complexity) or with nothing.
    void answerShown(bool right)
    {
        const int p = state.shownPosition();
        const TQuestionTableItem &item = state.table().itemAt(p);
        // A right answer earns MaxPoints, which numberedSource sets to the 1-based question
        // number, so item 0 earns 1; the text carries the question index, giving "answer 0" for
        // the first item.
        host.answer(right ? item.MaxPoints : 0, u"answer %1"_s.arg(item.QuestionIndex));
    }
    const TQuestionTableItem &item(int position) const { return state.table().itemAt(position); }

    FakeExamSource source;
    // host is declared before state, so it is already constructed when state is built from it in
    // the initializer list.
    FakeRunHost host;
    ExamRunState state;
};

} // namespace

// Without a description screen the start goes straight to screen 3 with item 0 shown and the clock
// running; Previous is off only because this is the first item.
TEST(ExamRunState, StartShowsTheFirstItemAndStartsTheClock)
{
    ExamRun run(4);
    run.start(examMode(0, true, 30));
    EXPECT_EQ(run.state.caption(), u"Networking - Exam A - Orvanta Manager"_s);
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.host.shownCaption, u"Item 1 of 4"_s);
    EXPECT_EQ(run.state.commentLine(), u"comment 0"_s);
    EXPECT_FALSE(run.state.isPreviousEnabled());
    EXPECT_TRUE(run.state.isNextEnabled());
    EXPECT_EQ(run.state.endExamCaption(), u"&End Exam"_s);
    EXPECT_TRUE(run.state.clock().isTimerEnabled());
    EXPECT_EQ(run.state.clock().labelText(), u"Time Remaining: 0:30:00"_s);
    EXPECT_EQ(run.state.rows().ItemCount(), 4);
    EXPECT_TRUE(run.host.frameOptions.showAnswer);
}

// One run is restarted three times; all three items have section -1, so mode 1 finds items here
// through IncludeNoSection; mode 2 keeps QuestionCount items, and an unknown mode is refused with
// UnknownMode.
TEST(ExamRunState, CaptionsOfTheThreeModes)
{
    ExamRun run(3);
    run.state.SectionList() = {{1, u"One"_s}};
    TStartExamOptions options = examMode(0);
    options.Mode = 1;
    options.IncludeNoSection = true;
    run.start(options);
    EXPECT_EQ(run.state.caption(), u"Networking - Custom Exam - Orvanta Manager"_s);
    options.Mode = 2;
    options.QuestionCount = 2;
    run.start(options);
    EXPECT_EQ(run.state.caption(), u"Networking - Custom Exam - Orvanta Manager"_s);
    EXPECT_EQ(run.state.table().count(), 2);
    options.Mode = 7;
    EXPECT_EQ(run.state.ApplyStartOptions(options, run.source), ExamItemTable::BuildResult::UnknownMode);
}

// Exams 0 to 25 are named by letter, and from 26 on by index plus one, so exam 26 is shown as 27
// and exam 99 as 100.
TEST(ExamRunState, TheCaptionNamesAnExamPastZByItsNumber)
{
    const struct
    {
        int exam;
        QString caption;
    } cases[] = {{0, u"Networking - Exam A - Orvanta Manager"_s},
                 {25, u"Networking - Exam Z - Orvanta Manager"_s},
                 {26, u"Networking - Exam 27 - Orvanta Manager"_s},
                 {99, u"Networking - Exam 100 - Orvanta Manager"_s}};
    ExamRun run(1);
    // The source is replaced with 100 one-question exams so every index in the table can be
    // started on the same run.
    run.source = numberedSource(std::vector<std::vector<qint32>>(100, {-1}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exam);
        run.start(examMode(c.exam));
        EXPECT_EQ(run.state.caption(), c.caption);
    }
}

// With showDescription set the start stops on screen 2: Previous reads Begin, no question has been
// shown (-1) and the clock waits until Previous, acting as Begin, shows item 0 and starts it.
TEST(ExamRunState, StartScreenWaitsForBegin)
{
    ExamRun run(2, true);
    run.start();
    EXPECT_EQ(run.state.Screen(), 2);
    EXPECT_EQ(run.state.previousCaption(), u"&Begin"_s);
    EXPECT_FALSE(run.state.clock().isTimerEnabled());
    EXPECT_EQ(run.host.shownQuestion, -1);
    run.state.cmdPreviousClick();
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.host.shownQuestion, 0);
    EXPECT_TRUE(run.state.clock().isTimerEnabled());
}

TEST(ExamRunState, ScoreOfAFinishedRunMatchesTheAnswersGiven)
{
    // Complexities 5, 3 and 2: the first never answered, the second right, the third 1 point.
    FakeExamSource source({{{0, -1, 5}, {8, -1, 3}, {9, -1, 2}}});
    FakeRunHost host;
    ExamRunState state(host);
    state.setFileProperties(u"1"_s, u"T"_s, 400, 10, false);
    // The run is built without ExamRun to give these complexities; it opens on item 0, which is
    // left unanswered.
    ASSERT_EQ(state.ApplyStartOptions(examMode(0), source), ExamItemTable::BuildResult::Built);
    state.cmdNextClick();
    // Item 1 gets its full 3 points; item 2 then gets 1 of 2.
    host.answer(3, u"right"_s);
    state.cmdNextClick();
    host.answer(1, u"part"_s);
    host.answers = {true};
    EXPECT_EQ(state.cmdEndExamClick(), ExamRunState::EndResult::Finished);
    // Earned 0 + 3 + 1 of 5 + 3 + 2 is 4 of 10, which scores 400; that meets the 400 given to
    // setFileProperties, and the result passes.
    ASSERT_EQ(host.results, (QList<qint32>{400}));
    EXPECT_TRUE(host.lastResult.Passed);
    EXPECT_EQ(host.lastResult.DateText, u"March 5, 2004"_s);
    EXPECT_EQ(host.lastResult.TimeText, u"12:05 PM"_s);
    // Item 0 has no answer, so the End Exam confirmation uses the incomplete wording.
    EXPECT_EQ(host.questions.last(),
              u"Your response to some items is incomplete. Incomplete items will be marked as incorrect."
              u"\r\n\r\nAre you sure you wish to end this exam?"_s);
    EXPECT_EQ(state.Screen(), 9);
    EXPECT_TRUE(state.ViewAnswers());
    EXPECT_EQ(state.endExamCaption(), u"E&xit"_s);
    // Only an item with its full points counts as correct; item 2 with 1 of 2 does not.
    EXPECT_FALSE(state.rows().GetCorrect(0));
    EXPECT_TRUE(state.rows().GetCorrect(1));
    EXPECT_FALSE(state.rows().GetCorrect(2));
    EXPECT_TRUE(host.log.contains(u"answers shown"_s));
    // On the score screen the End button reads Exit, and a second click asks the window to close.
    EXPECT_EQ(state.cmdEndExamClick(), ExamRunState::EndResult::CloseWindow);
}

// With Previous and Review off an item cannot be revisited, so Next on an unanswered item asks
// first, with No as the default button; a No keeps the run on item 0.
TEST(ExamRunState, IncompleteQuestionWhenPreviousAndReviewAreOff)
{
    TManagerOptions options;
    options.EnablePreviousAndReview = false;
    ExamRun run(3, false, options);
    run.start();
    run.host.answers = {false};
    run.state.cmdNextClick();
    ASSERT_EQ(run.host.questions.size(), 1);
    EXPECT_EQ(run.host.questions[0],
              u"Your response to this item is incomplete. Incomplete items will be marked as incorrect. You cannot "
              u"return to this item any more.\r\n\r\nAre you sure you want to go to the next item?"_s);
    EXPECT_TRUE(run.host.defaultNoAnswers[0]);
    EXPECT_EQ(run.state.CurrentItem(), 0);
    run.host.answers = {true};
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.CurrentItem(), 1);
    // Item 1 is answered, so Next moves on without asking; the two questions counted are the ones
    // answered No and Yes above.
    run.answerShown(true);
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.CurrentItem(), 2);
    EXPECT_EQ(run.host.questions.size(), 2) << "an answered item goes on without a question";
}

TEST(ExamRunState, ReviewMarkedWalksTheMarkedPositions)
{
    ExamRun run(8);
    run.start();
    // Each item's mark is set while it is shown, before Next leaves it, so positions 2 and 5 end
    // up marked.
    for (int p = 0; p < 8; ++p) {
        run.state.setMarkChecked(p == 2 || p == 5);
        run.state.cmdNextClick();
    }
    run.state.cmdReviewClick();
    EXPECT_EQ(run.state.Screen(), 4);
    EXPECT_TRUE(run.state.rows().MarkedIsPresent());
    // The subset holds only positions 2 and 5; captions still count against the whole exam, while
    // Previous and Next follow the subset's ends.
    run.state.cmdReviewMarkedClick();
    EXPECT_TRUE(run.state.SubsetActive());
    EXPECT_EQ(run.host.shownCaption, u"Item 3 of 8"_s);
    EXPECT_FALSE(run.state.isPreviousEnabled());
    EXPECT_TRUE(run.state.isNextEnabled());
    EXPECT_TRUE(run.state.isMarkChecked());
    run.state.cmdNextClick();
    EXPECT_EQ(run.host.shownCaption, u"Item 6 of 8"_s);
    EXPECT_EQ(run.state.shownPosition(), 5);
    EXPECT_FALSE(run.state.isNextEnabled());
    EXPECT_TRUE(run.state.isPreviousEnabled());
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.shownPosition(), 5) << "no step past the subset's end";
}

TEST(ExamRunState, EndingFromTheGridAfterASubsetKeepsEveryResponseWithItsItem)
{
    // Each pass ends the run once through End Exam and once by letting the one-minute clock run
    // out.
    for (const bool byExpiry : {false, true}) {
        SCOPED_TRACE(byExpiry);
        ExamRun run(6);
        run.start(examMode(0, true, 1));
        run.answerShown(true); // item 0: right
        run.state.cmdNextClick();
        run.state.setMarkChecked(true); // item 1 marked, unanswered
        run.state.cmdNextClick();
        run.state.cmdReviewClick();
        run.state.cmdReviewMarkedClick();
        ASSERT_EQ(run.state.shownPosition(), 1);
        run.answerShown(false); // item 1 answered wrong inside the subset
        run.state.setMarkChecked(false);
        // Leaving the subset through Review must save item 1's wrong answer into item 1 and select
        // its grid row; the mark cleared inside the subset also reaches the grid.
        run.state.cmdReviewClick(); // the subset ends on the grid
        EXPECT_EQ(run.state.CurrentItem(), 1);
        EXPECT_EQ(run.state.gridSelection(), 1);
        EXPECT_FALSE(run.state.rows().GetMarked(1));
        if (byExpiry) {
            // Ticks stop as soon as the run has finished; 61 is only an upper bound for a
            // one-minute limit.
            for (int i = 0; i < 61 && !run.state.ViewAnswers(); ++i)
                run.state.tmTimeLimitTimer();
        } else {
            run.host.answers = {true};
            run.state.cmdEndExamClick();
        }
        ASSERT_TRUE(run.state.ViewAnswers());
        EXPECT_EQ(run.item(0).EarnedPoints, 1);
        // A saved response stream is the earned points, a bar, then the answer text.
        EXPECT_EQ(*run.item(0).ResponseStream, "1|answer 0");
        EXPECT_EQ(run.item(1).EarnedPoints, 0);
        EXPECT_EQ(*run.item(1).ResponseStream, "0|answer 1");
        EXPECT_EQ(run.state.rows().GetText(0), u"answer 0"_s);
        EXPECT_EQ(run.host.results.size(), 1);
    }
}

TEST(ExamRunState, ItemsOfASubsetAreSavedIntoThemselves)
{
    ExamRun run(4);
    run.start();
    // Marks items 0 and 2 and walks on to item 3, so the marked subset is items 0 and 2.
    run.state.setMarkChecked(true);
    run.state.cmdNextClick();
    run.state.cmdNextClick();
    run.state.setMarkChecked(true);
    run.state.cmdNextClick();
    run.state.cmdReviewClick();
    run.state.cmdReviewMarkedClick();
    run.state.cmdNextClick(); // position 2 of the subset shows item 2
    run.answerShown(true);
    run.host.answers = {true};
    run.state.cmdEndExamClick();
    // Item 2 earns its complexity 3; items shown but never answered, here 0 and 3, are stored with
    // 0 points and an empty text.
    EXPECT_EQ(run.item(2).EarnedPoints, 3);
    EXPECT_EQ(run.item(3).EarnedPoints, 0);
    EXPECT_EQ(*run.item(3).ResponseStream, "0|");
    EXPECT_EQ(*run.item(0).ResponseStream, "0|");
}

TEST(ExamRunState, ExpiryWhileAConfirmationIsOpenFinishesOnce)
{
    ExamRun run(3);
    run.start(examMode(0, true, 1));
    run.answerShown(true);
    // The clock runs out while the End Exam confirmation is open; the expiry finishes the run, so
    // when the queued Yes comes back the click stays and nothing is scored twice.
    run.host.whileAsking = [&run] {
        for (int i = 0; i < 61; ++i)
            run.state.tmTimeLimitTimer();
    };
    run.host.answers = {true};
    EXPECT_EQ(run.state.cmdEndExamClick(), ExamRunState::EndResult::Stayed);
    EXPECT_EQ(run.host.results.size(), 1);
    EXPECT_EQ(run.host.informations, (QStringList{u"Your time has expired. Press OK to end the exam."_s}));
    // Open dialogs must be closed before the expiry message is shown.
    const qsizetype closed = run.host.log.indexOf(u"close dialogs"_s);
    ASSERT_GE(closed, 0);
    EXPECT_LT(closed, run.host.log.indexOf(u"info Your time has expired. Press OK to end the exam."_s));
    EXPECT_EQ(run.item(0).EarnedPoints, 1);
    // Though 61 ticks were fired, the finished clock and the result both read one minute elapsed.
    EXPECT_EQ(run.state.clock().labelText(), u"    Elapsed Time: 0:01:00"_s);
    EXPECT_EQ(run.host.lastResult.ElapsedText, u"0 hr 1 min 0 sec"_s);
}

TEST(ExamRunState, ExpiryWhileTheNextQuestionIsOpenLeavesTheScoreScreen)
{
    TManagerOptions options;
    options.EnablePreviousAndReview = false;
    ExamRun run(3, false, options);
    run.start(examMode(0, true, 1));
    // The Yes that comes back after the expiry must not move on: item 1 is never shown and the
    // score screen stays.
    run.host.whileAsking = [&run] {
        for (int i = 0; i < 61; ++i)
            run.state.tmTimeLimitTimer();
    };
    run.host.answers = {true};
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.Screen(), 9);
    EXPECT_EQ(run.host.results.size(), 1);
    EXPECT_EQ(run.host.log.count(u"show 1"_s), 0);
}

TEST(ExamRunState, AFailedItemShowChangesNothing)
{
    ExamRun run(4);
    run.start();
    run.state.cmdNextClick();
    run.state.cmdReviewClick();
    // The host fails to show question 3; both the grid activation and the marked review throw
    // EReadError and leave screen, current item and subset as they were.
    run.host.failingQuestions = {3};
    EXPECT_THROW(run.state.ItemReviewActivate(3), EReadError);
    EXPECT_EQ(run.state.Screen(), 4);
    EXPECT_EQ(run.state.CurrentItem(), 1);
    run.state.rows().SetMarked(3, true);
    EXPECT_THROW(run.state.cmdReviewMarkedClick(), EReadError);
    EXPECT_FALSE(run.state.SubsetActive());
    EXPECT_EQ(run.state.Screen(), 4);
    run.state.ItemReviewActivate(-1); // Enter without a selection
    EXPECT_EQ(run.state.Screen(), 4);
    // A showable row still opens normally after the failures.
    run.state.ItemReviewActivate(2);
    EXPECT_EQ(run.state.Screen(), 3);
    EXPECT_EQ(run.state.CurrentItem(), 2);
}

TEST(ExamRunState, ClosingAsksOnlyWhileTheExamRuns)
{
    ExamRun run(2);
    run.start();
    // While the exam runs, a No to the exit question keeps the form open and the clock running.
    run.host.answers = {false};
    EXPECT_FALSE(run.state.FormCloseQuery());
    EXPECT_EQ(run.host.questions.last(), u"Are you sure you want to exit?"_s);
    EXPECT_TRUE(run.state.clock().isTimerEnabled());
    run.host.answers = {true};
    run.state.cmdEndExamClick();
    // Once the run is finished, closing asks nothing more.
    const qsizetype asked = run.host.questions.size();
    EXPECT_TRUE(run.state.FormCloseQuery());
    EXPECT_EQ(run.host.questions.size(), asked);
    // CloseRun empties the table and rows and returns to screen 1.
    run.state.CloseRun();
    EXPECT_EQ(run.state.Screen(), 1);
    EXPECT_TRUE(run.state.table().isEmpty());
    EXPECT_EQ(run.state.rows().ItemCount(), 0);
    EXPECT_EQ(run.state.endExamCaption(), u"&End"_s);
}

TEST(ExamRunState, ViewAnswersShowsTheResponseLine)
{
    ExamRun run(2);
    run.start();
    // Item 0 is answered with 0 points and item 1 not at all; in answer view the response line
    // shows the saved text or [None].
    run.answerShown(false);
    run.host.answers = {true};
    run.state.cmdEndExamClick();
    run.state.cmdViewAnswersClick();
    EXPECT_TRUE(run.host.shownWithAnswers);
    EXPECT_EQ(run.state.userResponseText(), u"Your Response: answer 0"_s);
    EXPECT_FALSE(run.state.isUserResponseCorrect());
    EXPECT_EQ(run.state.Screen(), 3);
    run.state.cmdNextClick();
    EXPECT_EQ(run.state.userResponseText(), u"Your Response: [None]"_s);
    run.state.cmdScoreReportClick();
    EXPECT_EQ(run.state.Screen(), 9);
}

TEST(ExamRunState, AnswersOfAnExamEndedInsideASubsetWalkEveryItem)
{
    for (const bool byExpiry : {false, true}) {
        SCOPED_TRACE(byExpiry);
        ExamRun run(5);
        run.start(examMode(0, true, 1));
        run.answerShown(true);
        run.state.cmdNextClick();
        run.state.cmdReviewClick();
        // Item 0 was answered, so the incomplete subset is positions 1 to 4; ending the run, by
        // click or by expiry, drops the subset so answer view walks all five items.
        run.state.cmdReviewIncompleteClick(); // positions 1..4
        run.state.cmdNextClick();
        ASSERT_EQ(run.state.shownPosition(), 2);
        if (byExpiry) {
            for (int i = 0; i < 61 && !run.state.ViewAnswers(); ++i)
                run.state.tmTimeLimitTimer();
        } else {
            run.host.answers = {true};
            run.state.cmdEndExamClick();
        }
        ASSERT_TRUE(run.state.ViewAnswers());
        EXPECT_FALSE(run.state.SubsetActive());
        run.state.cmdViewAnswersClick();
        EXPECT_EQ(run.host.shownCaption, u"Item 1 of 5"_s);
        EXPECT_FALSE(run.state.isPreviousEnabled());
        for (int p = 1; p < 5; ++p)
            run.state.cmdNextClick();
        EXPECT_EQ(run.host.shownCaption, u"Item 5 of 5"_s);
        EXPECT_FALSE(run.state.isNextEnabled());
    }
}

TEST(ExamRunState, PauseHoldsTheCount)
{
    ExamRun run(2);
    run.start(examMode(0, true, 5));
    run.state.tmTimeLimitTimer();
    const QString before = run.state.clock().labelText();
    int blinks = 0;
    // During the pause each tick leaves the count at its one second; the label shows the bare
    // prefix on 10 of the 20 ticks, and endPause restores the text and a 1000 ms interval.
    run.state.clock().beginPause();
    for (int i = 0; i < 20; ++i) {
        run.state.tmTimeLimitTimer();
        blinks += run.state.clock().labelText() == u"Time Remaining:"_s ? 1 : 0;
    }
    run.state.clock().endPause();
    EXPECT_EQ(blinks, 10);
    EXPECT_EQ(run.state.clock().Seconds(), 1);
    EXPECT_EQ(run.state.clock().labelText(), before);
    EXPECT_EQ(run.state.clock().interval(), 1000);
}

TEST(ExamRunState, UntimedExamNeverExpires)
{
    ExamRun run(1);
    // With the timer off, no number of ticks expires the run, Pause shows no message, and the
    // elapsed text stays at zero.
    run.start(examMode(0, false));
    EXPECT_FALSE(run.state.clock().isTimerEnabled());
    for (int i = 0; i < 10000; ++i)
        run.state.tmTimeLimitTimer();
    EXPECT_FALSE(run.state.ViewAnswers());
    run.state.cmdPauseClick();
    EXPECT_TRUE(run.host.informations.isEmpty());
    run.host.answers = {true};
    run.state.cmdEndExamClick();
    EXPECT_EQ(run.host.lastResult.ElapsedText, u"0 hr 0 min 0 sec"_s);
}
