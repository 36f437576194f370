#include <TabStripState.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A strip whose tab i is 40 + (i % 3) * 10 pixels wide in a view of 300 pixels, counting how
// many widths it is asked for.
struct Strip
{
    explicit Strip(int count)
    {
        state.setMeasure([this](int index) {
            ++measured;
            return 40 + (index % 3) * 10;
        });
        state.setViewWidth(300);
        state.setCount(count);
    }
    // Whether tab index lies wholly in view.
    bool isInView(int index) const
    {
        const auto tabs = state.visibleTabs();
        return std::any_of(tabs.begin(), tabs.end(), [index](const TabStripState::Extent &tab) {
            return tab.index == index && tab.left >= 0 && tab.left + tab.width <= 300;
        });
    }

    TabStripState state;
    long long measured = 0;
};

constexpr int million = 1'000'000;
// More than the tabs of one view, far less than a million.
constexpr long long fewWidths = 100;

} // namespace

TEST(TabStripState, AMillionTabsAreAddedInOneStepMeasuringOnlyTheTabsInView)
{
    Strip strip(million);
    EXPECT_EQ(strip.state.count(), million);
    EXPECT_EQ(strip.state.current(), 0);
    EXPECT_EQ(strip.state.first(), 0);
    EXPECT_LT(strip.measured, fewWidths);
    const auto tabs = strip.state.visibleTabs();
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front().index, 0);
    EXPECT_EQ(tabs.front().left, 0);
    EXPECT_EQ(tabs.at(1).left, 40);
    EXPECT_TRUE(strip.state.canScrollForward());
    EXPECT_FALSE(strip.state.canScrollBack());

    // Adding tabs to a strip that has some keeps the current tab and the view.
    strip.state.setCurrent(3);
    strip.state.setCount(2 * million);
    EXPECT_EQ(strip.state.current(), 3);
    EXPECT_EQ(strip.state.first(), 0);
}

TEST(TabStripState, ATabMadeCurrentComesIntoViewAtTheSameCostAnywhere)
{
    Strip strip(million);
    const int targets[] = {5, 6, million - 1, 500'000, 499'990, 0, 7};
    for (const int target : targets) {
        SCOPED_TRACE(target);
        strip.measured = 0;
        EXPECT_TRUE(strip.state.setCurrent(target));
        EXPECT_EQ(strip.state.current(), target);
        EXPECT_TRUE(strip.isInView(target));
        EXPECT_LT(strip.measured, fewWidths);
    }
    // A tab already in view does not move the view.
    strip.state.setCurrent(0);
    const int first = strip.state.first();
    strip.state.setCurrent(2);
    EXPECT_EQ(strip.state.first(), first);
    // The last tab stands at the right end of the view.
    strip.state.setCurrent(million - 1);
    EXPECT_FALSE(strip.state.canScrollForward());
    EXPECT_TRUE(strip.state.canScrollBack());
    EXPECT_FALSE(strip.state.setCurrent(million - 1));
    EXPECT_FALSE(strip.state.setCurrent(million));
    EXPECT_EQ(strip.state.current(), million - 1);
}

TEST(TabStripState, StepsOfTheWheelAndKeysStopAtTheEnds)
{
    Strip strip(10);
    struct Step { int delta; int current; bool changed; };
    const Step steps[] = {{-1, 0, false}, {1, 1, true}, {3, 4, true}, {100, 9, true}, {1, 9, false},
                          {-2, 7, true}, {-1'000'000'000, 0, true}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.delta);
        EXPECT_EQ(strip.state.step(step.delta), step.changed);
        EXPECT_EQ(strip.state.current(), step.current);
        EXPECT_TRUE(strip.isInView(step.current));
    }
    Strip empty(0);
    EXPECT_FALSE(empty.state.step(1));
    EXPECT_EQ(empty.state.current(), -1);
}

TEST(TabStripState, ScrollingMovesTheViewButNotTheCurrentTab)
{
    Strip strip(20);
    strip.state.scrollBy(-1);
    EXPECT_EQ(strip.state.first(), 0);
    strip.state.scrollBy(3);
    EXPECT_EQ(strip.state.first(), 3);
    EXPECT_EQ(strip.state.current(), 0);
    EXPECT_EQ(strip.state.tabAt(0), 3);
    EXPECT_EQ(strip.state.tabAt(45), 4);
    EXPECT_EQ(strip.state.tabAt(300), -1);
    // Forward scrolling stops once the last tab is in view.
    strip.state.scrollBy(1000);
    EXPECT_FALSE(strip.state.canScrollForward());
    EXPECT_TRUE(strip.isInView(19));
    EXPECT_FALSE(strip.isInView(strip.state.first() - 1));

    // All tabs in view: nothing to scroll.
    Strip few(3);
    EXPECT_FALSE(few.state.canScrollForward());
    EXPECT_FALSE(few.state.canScrollBack());
    few.state.scrollBy(2);
    EXPECT_EQ(few.state.first(), 0);
}

TEST(TabStripState, InsertingRemovingAndMovingKeepTheCurrentTab)
{
    struct Case
    {
        const char *what;
        void (*change)(TabStripState &);
        int current;
        int count;
    };
    // Five tabs, tab 2 current.
    const Case cases[] = {
        {"insert before", [](TabStripState &s) { s.insert(0, 3); }, 5, 8},
        {"insert at", [](TabStripState &s) { s.insert(2); }, 3, 6},
        {"insert after", [](TabStripState &s) { s.insert(5); }, 2, 6},
        {"remove before", [](TabStripState &s) { s.remove(0); }, 1, 4},
        {"remove current", [](TabStripState &s) { s.remove(2); }, 2, 4},
        {"remove after", [](TabStripState &s) { s.remove(4); }, 2, 4},
        {"remove out of range", [](TabStripState &s) { s.remove(5); }, 2, 5},
        {"move current", [](TabStripState &s) { s.move(2, 4); }, 4, 5},
        {"move across forward", [](TabStripState &s) { s.move(0, 3); }, 1, 5},
        {"move across backward", [](TabStripState &s) { s.move(4, 1); }, 3, 5},
        {"fewer tabs", [](TabStripState &s) { s.setCount(2); }, 1, 2},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        Strip strip(5);
        strip.state.setCurrent(2);
        test.change(strip.state);
        EXPECT_EQ(strip.state.current(), test.current);
        EXPECT_EQ(strip.state.count(), test.count);
    }

    // The current last tab removed: the new last one; the only tab removed: none.
    Strip strip(2);
    strip.state.setCurrent(1);
    strip.state.remove(1);
    EXPECT_EQ(strip.state.current(), 0);
    strip.state.remove(0);
    EXPECT_EQ(strip.state.current(), -1);
    EXPECT_TRUE(strip.state.visibleTabs().empty());
    // Tabs added to an empty strip: the first becomes current.
    strip.state.insert(0, 4);
    EXPECT_EQ(strip.state.current(), 0);
}

TEST(TabStripState, ATabWiderThanTheViewIsShownAlone)
{
    TabStripState state;
    state.setMeasure([](int) { return 500; });
    state.setViewWidth(300);
    state.setCount(3);
    state.setCurrent(2);
    ASSERT_EQ(state.first(), 2);
    const auto tabs = state.visibleTabs();
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs.front().index, 2);
    EXPECT_EQ(state.tabAt(299), 2);
}
