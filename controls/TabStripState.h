#pragma once

#include <functional>
#include <vector>

// What a strip of tabs shows, without a screen: how many tabs there are, which one is current,
// which one stands first in view and where each tab in view lies. Tabs are known by index only;
// their widths come from a measure the owner hands in and are asked for the tabs in view alone,
// so a strip of a million tabs costs what its few visible tabs cost, at every step.
class TabStripState
{
public:
    // The width of tab index in pixels.
    using Measure = std::function<int(int index)>;

    struct Extent
    {
        int index;
        int left;
        int width;
    };

    TabStripState() = default;

    void setMeasure(Measure measure) { m_measure = std::move(measure); }
    int count() const { return m_count; }
    // All tabs in one step: the current tab and the first in view stay where they are while
    // they still exist; a strip that had no tabs makes its first tab current.
    void setCount(int count);
    // Tabs count tabs before index, the current one kept.
    void insert(int index, int count = 1);
    // The current tab is kept; when it goes, its successor (or the new last tab) becomes current.
    void remove(int index);
    // Moves the tab at from to to; a current tab moves with it.
    void move(int from, int to);

    int current() const { return m_current; }
    // Makes index current (-1: none) and brings it into view; false when it was already current
    // or is out of range.
    bool setCurrent(int index);
    // Makes the tab delta steps away current, stopping at the ends (the mouse wheel and the arrow
    // keys); false when nothing changed.
    bool step(int delta);

    // The width the tabs may take, in pixels.
    int viewWidth() const { return m_viewWidth; }
    void setViewWidth(int width);
    int first() const { return m_first; }
    // Moves the view by tabs without changing the current tab, stopping at the ends.
    void scrollBy(int tabs);
    // Whether tabs lie before or after the ones in view.
    bool canScrollBack() const { return m_first > 0; }
    bool canScrollForward() const;
    // The tabs in view from the first, left to right; at least the first when there is one,
    // however wide it is.
    std::vector<Extent> visibleTabs() const;
    // The tab at x in view, -1 when none.
    int tabAt(int x) const;

private:
    int widthOf(int index) const;
    // Brings index into view, moving the first tab as little as possible.
    void ensureVisible(int index);
    // Brings tabs before the first into view while the tabs from the first to the last leave
    // room for them: no empty room at the end while tabs lie hidden before the view.
    void fillView();
    // Whether index ends within the view when the view starts at first.
    bool endsInView(int index) const;

    Measure m_measure;
    int m_count = 0;
    int m_current = -1;
    int m_first = 0;
    int m_viewWidth = 0;
};
