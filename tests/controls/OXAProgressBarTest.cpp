/*
 * Checks how the progress bar turns its range and position into a highlight width, how it paints
 * the highlight and the face inside a one-pixel frame, and that each position change repaints at
 * once.
 */
#include <OXAProgressBar.h>

#include <QEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paint events reaching the watched widget. Returning false lets each event through to
// the bar.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

TEST(TOXAProgressBar, HighlightIsTheRoundedShareOfTheRange)
{
    TOXAProgressBar bar;
    bar.resize(103, 12); // inner width 101
    struct Case
    {
        int min, max, position, expected;
    };
    // 70 percent of 101 is 70.7, giving 71. 15 in 10..20 is half, giving 50.5 and so 50. Positions
    // outside the range clamp to 0 or 101.
    const Case cases[] = {
        {0, 100, 0, 0},    {0, 100, 100, 101}, {0, 100, 50, 50}, // 50.5 rounds to the even 50
        {0, 100, 70, 71},  {10, 20, 15, 50},   {0, 100, 150, 101}, {0, 100, -5, 0},
        {5, 5, 5, 0}, // an empty range draws an empty fill
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.position);
        bar.SetMin(testCase.min);
        bar.SetMax(testCase.max);
        bar.SetPosition(testCase.position);
        EXPECT_EQ(bar.HighlightWidth(), testCase.expected);
    }
}

TEST(TOXAProgressBar, PaintsHighlightAndFaceInsideTheFrame)
{
    TOXAProgressBar bar;
    bar.resize(52, 10);
    bar.SetPosition(50);
    // 52 wide leaves a 50-pixel interior starting at column 1. Half of it fills columns 1 to 25,
    // and from column 26 on is face, as is frame column 0.
    const QImage image = bar.grab().toImage();
    const QColor highlight = bar.palette().color(QPalette::Highlight);
    const QColor face = bar.palette().color(QPalette::Button);
    EXPECT_EQ(image.pixelColor(0, 5), face);
    EXPECT_EQ(image.pixelColor(1, 5), highlight);
    EXPECT_EQ(image.pixelColor(25, 5), highlight);
    EXPECT_EQ(image.pixelColor(26, 5), face);
    EXPECT_EQ(image.pixelColor(50, 5), face);

    bar.SetMax(0);
    bar.SetMin(0);
    const QImage empty = bar.grab().toImage();
    EXPECT_EQ(empty.pixelColor(1, 5), face);
}

TEST(TOXAProgressBar, EveryStepRepaintsWithoutAnEventLoop)
{
    TOXAProgressBar bar;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    PaintCounter counter;
    // Installed after the window is exposed, so the first paint is not counted. Three paints with
    // no event processing mean each SetPosition repaints synchronously.
    bar.installEventFilter(&counter);
    for (int step = 1; step <= 3; ++step)
        bar.SetPosition(step * 10);
    EXPECT_EQ(counter.paints, 3);
}
