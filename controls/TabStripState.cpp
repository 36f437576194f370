/*
 * Keeps the tab count, the current tab and the first tab in view consistent through inserts,
 * removals, moves, steps and width changes, asking widths only of tabs from the first in view
 * onward or just before it. Most edits clamp the indices, then ensureVisible shifts the first tab
 * so the current one ends in view, then fillView pulls earlier tabs in while the end of the view
 * is empty. widthOf gives at least one pixel per tab, so every scan over widths moves forward.
 */
#include "TabStripState.h"

#include <algorithm>

void TabStripState::setCount(int count)
{
    m_count = std::max(count, 0);
    if (m_count == 0) {
        m_current = -1;
        m_first = 0;
        return;
    }
    // Clamping before ensureVisible keeps both indices inside the new count: current 9 with the
    // count cut to 5 becomes 4, the new last tab.
    m_current = std::clamp(m_current, 0, m_count - 1);
    m_first = std::clamp(m_first, 0, m_count - 1);
    ensureVisible(m_current);
    fillView();
}

void TabStripState::insert(int index, int count)
{
    if (count <= 0)
        return;
    // An index past the end appends: index 7 with 5 tabs becomes 5.
    index = std::clamp(index, 0, m_count);
    const bool wasEmpty = m_count == 0;
    m_count += count;
    if (wasEmpty) {
        m_current = 0;
        m_first = 0;
        return;
    }
    // Tabs inserted at or before the current one push it right so it stays the same tab: current
    // 3, two tabs inserted at 3, current becomes 5.
    if (m_current >= index)
        m_current += count;
    // Strictly greater: tabs inserted exactly at the first tab in view appear at the front of the
    // view.
    if (m_first > index)
        m_first += count;
}

void TabStripState::remove(int index)
{
    if (index < 0 || index >= m_count)
        return;
    --m_count;
    if (m_count == 0) {
        m_current = -1;
        m_first = 0;
        return;
    }
    if (index < m_current)
        --m_current;
    // Removing the current tab leaves the index on its successor; min covers removing the last
    // one: 5 tabs, current 4 removed, current becomes 3.
    m_current = std::min(m_current, m_count - 1);
    if (index < m_first)
        --m_first;
    m_first = std::clamp(m_first, 0, m_count - 1);
    if (m_current >= 0)
        ensureVisible(m_current);
    fillView();
}

void TabStripState::move(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_count || to >= m_count || from == to)
        return;
    // A tab moved across the current one shifts it by one: current 2, move 0 to 3, current becomes
    // 1.
    if (m_current == from)
        m_current = to;
    else if (from < m_current && to >= m_current)
        --m_current;
    else if (from > m_current && to <= m_current)
        ++m_current;
    if (m_current >= 0)
        ensureVisible(m_current);
}

bool TabStripState::setCurrent(int index)
{
    // -1 is accepted and clears the current tab without moving the view.
    if (index < -1 || index >= m_count || index == m_current)
        return false;
    m_current = index;
    if (index >= 0)
        ensureVisible(index);
    return true;
}

bool TabStripState::step(int delta)
{
    if (m_count == 0)
        return false;
    // Summed in long long so a delta near the int limits cannot overflow before the clamp.
    const long long target = std::clamp<long long>(static_cast<long long>(m_current) + delta, 0, m_count - 1);
    return setCurrent(int(target));
}

void TabStripState::setViewWidth(int width)
{
    m_viewWidth = std::max(width, 0);
    if (m_current >= 0)
        ensureVisible(m_current);
    fillView();
}

void TabStripState::fillView()
{
    long long used = 0;
    // If the tabs from the first onward already overflow the view, no hidden tab before it can be
    // let in.
    for (int i = m_first; i < m_count; ++i) {
        used += widthOf(i);
        if (used > m_viewWidth)
            return;
    }
    while (m_first > 0 && used + widthOf(m_first - 1) <= m_viewWidth) {
        used += widthOf(m_first - 1);
        --m_first;
    }
}

void TabStripState::scrollBy(int tabs)
{
    if (m_count == 0)
        return;
    // Each forward step rescans widths from the first tab, stopping once the last tab ends in
    // view.
    for (; tabs < 0 && m_first > 0; ++tabs)
        --m_first;
    for (; tabs > 0 && canScrollForward(); --tabs)
        ++m_first;
}

int TabStripState::widthOf(int index) const
{
    // At least one pixel, also when no measure is set.
    return m_measure ? std::max(m_measure(index), 1) : 1;
}

bool TabStripState::endsInView(int index) const
{
    if (index < m_first)
        return false;
    long long right = 0;
    for (int i = m_first; i <= index; ++i) {
        right += widthOf(i);
        // A lone first tab wider than the whole view still counts as in view, so ensureVisible
        // leaves a very wide current tab first.
        if (right > m_viewWidth)
            return i == m_first && i == index;
    }
    return true;
}

bool TabStripState::canScrollForward() const
{
    return m_count > 0 && !endsInView(m_count - 1);
}

void TabStripState::ensureVisible(int index)
{
    if (index < m_first) {
        m_first = index;
        return;
    }
    if (endsInView(index))
        return;
    // From the tab backwards, as many tabs as fit before it.
    long long used = widthOf(index);
    int first = index;
    while (first > 0) {
        const int width = widthOf(first - 1);
        if (used + width > m_viewWidth)
            break;
        used += width;
        --first;
    }
    m_first = first;
}

std::vector<TabStripState::Extent> TabStripState::visibleTabs() const
{
    std::vector<Extent> tabs;
    int left = 0;
    // The i == m_first clause admits the first tab even at view width 0; a tab is added while its
    // left edge is inside the width, so the last one returned may be cut off.
    for (int i = m_first; i < m_count && (left < m_viewWidth || i == m_first); ++i) {
        const int width = widthOf(i);
        tabs.push_back({i, left, width});
        left += width;
    }
    return tabs;
}

int TabStripState::tabAt(int x) const
{
    // Points left of the view or beyond its width find no tab even where the last tab's extent
    // runs past the width.
    if (x < 0 || x >= m_viewWidth)
        return -1;
    for (const Extent &tab : visibleTabs()) {
        if (x >= tab.left && x < tab.left + tab.width)
            return tab.index;
    }
    return -1;
}
