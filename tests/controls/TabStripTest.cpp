/*
 * Drives a TabStrip of a million tabs by wheel, keys, clicks and its arrow buttons. It checks
 * which tab becomes current, that the current tab ends up inside the view, that captions are asked
 * only for the tabs in view, and that currentChanged fires once for each real change. The fixture
 * builds and shows the strip and then zeroes its counters, so each test counts only what it does
 * itself. A last test shows pages one at a time under a TabPageControl.
 */
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends a vertical wheel event at a point inside the widget. Each notch is an angle delta of 120,
// and a positive count gives a negative delta, which Qt reports as scrolling down.
void turnWheel(QWidget &widget, int notches)
{
    const QPointF at(10, 5);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

class TabStripTest : public ::testing::Test
{
protected:
    TabStripTest()
    {
        // Counts every caption request, so a test can bound how many tabs were laid out or
        // painted.
        strip.setCaptions([this](int index) {
            ++captionsAsked;
            return u"Tab %1"_s.arg(index + 1);
        });
        strip.resize(400, strip.sizeHint().height());
        strip.setCount(count);
        strip.show();
        // The spy is connected before this body runs, because members are built first. Clearing it
        // here, with the counter, keeps anything emitted or asked during setup out of the tests'
        // totals.
        captionsAsked = 0;
        changes.clear();
    }

    static constexpr int count = 1'000'000;
    TabStrip strip;
    long long captionsAsked = 0;
    QSignalSpy changes{&strip, &TabStrip::currentChanged};
};

} // namespace

TEST_F(TabStripTest, MouseWheelAndKeysChangeTheTabAndBringItIntoView)
{
    EXPECT_EQ(strip.currentIndex(), 0);
    EXPECT_EQ(strip.tabText(count - 1), u"Tab 1000000"_s);
    struct Step { const char *what; std::function<void()> input; int current; };
    // The current tab goes 0, 1, 0, last, last-1, last, last, 0. The second wheel-up and the
    // second Right change nothing, which leaves the 6 signals checked after the loop.
    const Step steps[] = {
        {"wheel down", [this] { turnWheel(strip, 1); }, 1},
        {"wheel up past the first", [this] { turnWheel(strip, -1); turnWheel(strip, -1); }, 0},
        {"End", [this] { QTest::keyClick(&strip, Qt::Key_End); }, count - 1},
        {"Left", [this] { QTest::keyClick(&strip, Qt::Key_Left); }, count - 2},
        {"Right", [this] { QTest::keyClick(&strip, Qt::Key_Right); }, count - 1},
        {"Right at the end", [this] { QTest::keyClick(&strip, Qt::Key_Right); }, count - 1},
        {"Home", [this] { QTest::keyClick(&strip, Qt::Key_Home); }, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        captionsAsked = 0;
        step.input();
        EXPECT_EQ(strip.currentIndex(), step.current);
        // The current tab must have a laid-out rect whose right edge lies within the visible
        // width.
        EXPECT_FALSE(strip.tabRect(step.current).isEmpty());
        EXPECT_LE(strip.tabRect(step.current).right(), strip.state().viewWidth());
        // Only the tabs in view are laid out and painted.
        strip.repaint();
        // Each step may ask fewer than 500 captions, which can hold with a million tabs only if
        // off-view tabs are never measured.
        EXPECT_LT(captionsAsked, 500);
    }
    // One signal per change, none where the tab stayed.
    EXPECT_EQ(changes.count(), 6);
    // Home emitted last, so the last signal carries index 0.
    EXPECT_EQ(changes.last().at(0).toInt(), 0);
}

TEST_F(TabStripTest, AClickSelectsTheTabUnderTheMouseAndTheArrowsScroll)
{
    const QRect third = strip.tabRect(2);
    ASSERT_FALSE(third.isEmpty());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, third.center());
    EXPECT_EQ(strip.currentIndex(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 2);

    // Tabs beyond the view: the arrow buttons show and move the view, not the current tab.
    const QList<QToolButton *> arrows = strip.findChildren<QToolButton *>();
    ASSERT_EQ(arrows.size(), 2);
    // Two tool buttons are expected; the one with the right arrow scrolls forward.
    QToolButton *forward = arrows.at(0)->arrowType() == Qt::RightArrow ? arrows.at(0) : arrows.at(1);
    EXPECT_TRUE(forward->isVisible());
    forward->click();
    forward->click();
    // Two forward clicks move the first shown tab from 0 to 2, while the current tab and the
    // signal count stay as they were.
    EXPECT_EQ(strip.state().first(), 2);
    EXPECT_EQ(strip.currentIndex(), 2);
    EXPECT_EQ(changes.count(), 1);

    // Few tabs fit: no arrows.
    strip.setCount(2);
    EXPECT_FALSE(forward->isVisible());
    // With only two tabs left, the current index 2 is out of range and is expected to end up at 1,
    // the last tab.
    EXPECT_EQ(strip.currentIndex(), 1);
}

TEST(TabPageControl, ShowsOnePageAtATimeBelowItsStrip)
{
    TabPageControl control;
    control.resize(400, 300);
    control.Strip()->setCaptions([](int index) { return u"Page %1"_s.arg(index + 1); });
    control.Strip()->setCount(3);
    // The pages are children of the page area; ShowPage chooses which of them is visible.
    auto *first = new QWidget(control.PageArea());
    auto *second = new QWidget(control.PageArea());
    control.show();
    control.ShowPage(first);
    EXPECT_TRUE(first->isVisible());
    control.ShowPage(second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(control.CurrentPage(), second);
    EXPECT_GE(second->y(), 0);
    // In a 300-high control, the shown page should take most of the height left below the strip.
    EXPECT_GT(second->height(), 200);
    EXPECT_EQ(control.tabText(2), u"Page 3"_s);
    QSignalSpy changes(&control, &TabPageControl::currentChanged);
    control.setCurrentIndex(2);
    EXPECT_EQ(changes.count(), 1);
    // A page freed while shown leaves none shown.
    delete second;
    EXPECT_EQ(control.CurrentPage(), nullptr);
}
