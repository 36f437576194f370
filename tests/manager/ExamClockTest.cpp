/*
 * Tests ExamClock's time formatting, its countdown from a limit in minutes, the red label in the
 * last three minutes, blinking while paused, untimed runs and very large limits. runningClock
 * prepares a clock in the order the tests rely on: timer on, limit set, remaining seconds shown,
 * then StartTimer.
 */
#include <ExamClock.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

ExamClock runningClock(qint32 minutes)
{
    ExamClock clock;
    clock.setTimerOn(true);
    clock.setTimeLimit(minutes);
    // The qint64 cast keeps minutes * 60 from overflowing int for the largest limit used below.
    clock.ShowTimeRemaining(qint64(minutes) * 60);
    clock.StartTimer();
    return clock;
}

} // namespace

TEST(ExamClock, FormatsSeconds)
{
    // 3725 s is 1 h 2 min 5 s; the compact form pads the hours to two characters.
    EXPECT_EQ(FormatSeconds(3725, true), u" 1:02:05"_s);
    EXPECT_EQ(FormatSeconds(36000, true), u"10:00:00"_s);
    EXPECT_EQ(FormatSeconds(0, true), u" 0:00:00"_s);
    EXPECT_EQ(FormatSeconds(3725, false), u"1 hr 2 min 5 sec"_s);
    EXPECT_EQ(FormatSeconds(0, false), u"0 hr 0 min 0 sec"_s);
    EXPECT_EQ(ExamClock::FormatElapsed(61, true), u"    Elapsed Time: 0:01:01"_s);
    EXPECT_EQ(ExamClock::FormatElapsed(61, false), u"0 hr 1 min 1 sec"_s);
}

TEST(ExamClock, OneMinuteTurnsRedAtOnceAndExpiresAfterZero)
{
    ExamClock clock = runningClock(1);
    EXPECT_EQ(clock.labelText(), u"Time Remaining: 0:01:00"_s);
    EXPECT_FALSE(clock.isLabelRed());
    // The first tick leaves 59 s, already within the last three minutes, so the label turns red at
    // once.
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Counted);
    EXPECT_TRUE(clock.isLabelRed());
    EXPECT_EQ(clock.labelText(), u"Time Remaining: 0:00:59"_s);
    for (int i = 1; i < 60; ++i)
        ASSERT_EQ(clock.tick(), ExamClock::TickResult::Counted);
    EXPECT_EQ(clock.labelText(), u"Time Remaining: 0:00:00"_s);
    // The tick after 0:00:00 reports expiry and switches the timer off.
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Expired);
    EXPECT_FALSE(clock.isTimerEnabled());
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Idle) << "no second expiry";
    // Seconds counts elapsed time: 60 for the one-minute limit.
    EXPECT_EQ(clock.Seconds(), 60);
}

TEST(ExamClock, RedInTheLastThreeMinutes)
{
    ExamClock three = runningClock(3);
    three.tick();
    EXPECT_TRUE(three.isLabelRed());
    ExamClock four = runningClock(4);
    for (int i = 0; i < 59; ++i)
        four.tick();
    EXPECT_FALSE(four.isLabelRed());
    four.tick();
    EXPECT_TRUE(four.isLabelRed());
    EXPECT_EQ(four.labelText(), u"Time Remaining: 0:03:00"_s);
    four.StopTimer();
    EXPECT_FALSE(four.isLabelRed());
}

TEST(ExamClock, PauseBlinksAndHoldsTheCount)
{
    ExamClock clock = runningClock(10);
    clock.tick();
    ASSERT_TRUE(clock.beginPause());
    // Pausing halves the tick interval to 500 ms, and each tick then toggles the label between
    // blank and the saved text.
    EXPECT_EQ(clock.interval(), 500);
    const QString saved = u"Time Remaining: 0:09:59"_s;
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Blinked);
    EXPECT_EQ(clock.labelText(), u"Time Remaining:"_s);
    clock.tick();
    EXPECT_EQ(clock.labelText(), saved);
    for (int i = 0; i < 19; ++i)
        clock.tick();
    // 21 paused ticks leave the label blank; endPause restores the saved text anyway, and Seconds
    // stays 1 because paused ticks do not count.
    clock.endPause();
    EXPECT_EQ(clock.labelText(), saved);
    EXPECT_EQ(clock.Seconds(), 1);
    EXPECT_EQ(clock.interval(), 1000);
    EXPECT_FALSE(clock.Paused());
}

TEST(ExamClock, UntimedRunNeitherCountsNorPauses)
{
    ExamClock clock;
    clock.setTimerOn(false);
    clock.setTimeLimit(1);
    // With the timer off, StartTimer leaves the clock disabled, ticks are Idle and a pause is
    // refused.
    clock.StartTimer();
    EXPECT_FALSE(clock.isTimerEnabled());
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Idle);
    EXPECT_FALSE(clock.beginPause());
    EXPECT_EQ(clock.Seconds(), 0);
}

TEST(ExamClock, LongLimitsDoNotOverflow)
{
    ExamClock clock = runningClock(2147483647);
    EXPECT_EQ(clock.tick(), ExamClock::TickResult::Counted);
    EXPECT_FALSE(clock.isLabelRed());
    // 2147483647 * 60 = 128849018820 s; after one tick 128849018819 s remain, which is 35791394 h
    // (128849018400 s) plus 419 s, or 6 min 59 s. The hours overrun the two-character field, so no
    // space follows the colon.
    EXPECT_TRUE(clock.labelText().startsWith(u"Time Remaining:35791394:06:59"_s));
}
