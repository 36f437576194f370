/*
 * Maps row numbers to tree nodes and back while storing state only for expanded nodes. For each
 * expanded node that is shown, a Span holds its rows below and prefix sums over its shown expanded
 * children in Row order. count() builds these sums bottom-up when they are asked for after
 * Invalidate(), and SetExpanded patches them in place through spanShown, unspanShown and
 * addRowsAbove. PlaceAt walks down from the top by binary search over the sums, and rowOfShown
 * walks up adding them.
 */
#include "ExplorerRows.h"

#include "ExplorerNode.h"

#include <algorithm>

namespace {

// The first of children (in row order) whose row is row or later.
std::vector<const ExplorerNode *>::const_iterator firstAtOrAfter(const std::vector<const ExplorerNode *> &children,
                                                                 int row)
{
    // Needs children sorted by Row(). Its distance from begin is how many children lie before row,
    // which is the index into rowsBefore.
    return std::lower_bound(children.begin(), children.end(), row,
                            [](const ExplorerNode *child, int row) { return child->Row() < row; });
}

} // namespace

void ExplorerRows::SetTop(const ExplorerNode *top)
{
    m_top = top;
    m_expanded.clear();
    Invalidate();
}

int ExplorerRows::Count() const
{
    if (!m_top)
        return 0;
    // For example, an expanded top with 3 children, one of them expanded with 2 children, gives 1
    // + 5 = 6 rows.
    return 1 + (IsExpanded(m_top) ? spanOf(m_top).rowsBelow : 0);
}

ExplorerNode *ExplorerRows::NodeAt(int row) const
{
    if (row < 0 || row >= Count())
        return nullptr;
    const Place place = PlaceAt(row);
    return place.parent ? place.parent->ChildNode(place.index) : const_cast<ExplorerNode *>(m_top);
}

ExplorerRows::Place ExplorerRows::PlaceAt(int row) const
{
    auto *node = const_cast<ExplorerNode *>(m_top);
    // offset: the row among the rows below node.
    int offset = row - 1;
    while (offset >= 0) {
        const Span &span = spanOf(node);
        // The last expanded child that starts at or before offset.
        const auto &children = span.expandedChildren;
        int low = 0;
        int high = int(children.size());
        while (low < high) {
            const int middle = (low + high) / 2;
            // A child at index k sits at offset k plus the rows of the expanded children before
            // it, so this counts the expanded children that start at or before offset.
            if (children[std::size_t(middle)]->Row() + span.rowsBefore[std::size_t(middle)] <= offset)
                low = middle + 1;
            else
                high = middle;
        }
        // No expanded child starts by offset, so every row up to it is a plain child and offset is
        // that child's index.
        if (low == 0)
            return {node, offset};
        const ExplorerNode *child = children[std::size_t(low - 1)];
        const int start = child->Row() + span.rowsBefore[std::size_t(low - 1)];
        const int end = start + spanOf(child).rowsBelow;
        // Past the child's rows, the sibling after it sits at end + 1. With the top's child 0
        // expanded with 2 rows, row 4 gives offset 3, start 0, end 2 and index 0 + 3 - 2 = 1.
        if (offset > end)
            return {node, child->Row() + offset - end};
        node = const_cast<ExplorerNode *>(child);
        // Offset now counts within the child's rows below; -1 means the child itself, which ends
        // the loop.
        offset -= start + 1;
    }
    return {node->ParentNode(), node->Row()};
}

int ExplorerRows::RowOf(const ExplorerNode *node) const
{
    return node && isShown(node) ? rowOfShown(node) : -1;
}

int ExplorerRows::Depth(const ExplorerNode *node)
{
    int depth = 0;
    for (node = node->ParentNode(); node; node = node->ParentNode())
        ++depth;
    return depth;
}

bool ExplorerRows::IsExpanded(const ExplorerNode *node) const
{
    return m_expanded.contains(node);
}

void ExplorerRows::SetExpanded(const ExplorerNode *node, bool expanded)
{
    // insert and erase report whether the state changed; an unchanged state leaves every count
    // alone.
    if (!(expanded ? m_expanded.insert(node).second : m_expanded.erase(node) > 0))
        return;
    // A node folded away changes no row that is shown; one shown changes the spans above it.
    if (!m_isCounted || node == m_top)
        Invalidate();
    else if (isShown(node) && expanded)
        spanShown(node);
    else if (isShown(node))
        unspanShown(node);
}

int ExplorerRows::countSpan(const ExplorerNode *node)
{
    Span span;
    span.rowsBefore.assign(1, 0);
    for (int i = 0; i < node->childCount(); ++i) {
        // An exam whose node is not made yet has no items: it is not expanded.
        const ExplorerNode *child = node->MadeChildNode(i);
        // Children are visited by index, so expandedChildren comes out in Row order, as the binary
        // searches need.
        if (child && IsExpanded(child)) {
            span.expandedChildren.push_back(child);
            span.rowsBefore.push_back(span.rowsBefore.back() + countSpan(child));
        }
    }
    span.rowsBelow = node->childCount() + span.rowsBefore.back();
    const int rows = span.rowsBelow;
    m_spans[node] = std::move(span);
    return rows;
}

void ExplorerRows::spanShown(const ExplorerNode *node)
{
    // Needs the parent expanded, shown and counted so that its span exists; countSpan also
    // recounts the node's own expanded children.
    const int rows = countSpan(node);
    // In its parent's span with no rows yet, then counted from there up.
    Span &parent = m_spans.at(node->ParentNode());
    const auto at = firstAtOrAfter(parent.expandedChildren, node->Row());
    const auto index = at - parent.expandedChildren.cbegin();
    parent.expandedChildren.insert(at, node);
    // The copied entry gives node zero rows, so [0, 2] with node inserted first becomes [0, 0, 2];
    // addRowsAbove then adds node's rows to the entries after it.
    parent.rowsBefore.insert(parent.rowsBefore.begin() + index + 1, parent.rowsBefore[std::size_t(index)]);
    addRowsAbove(node, rows);
}

void ExplorerRows::unspanShown(const ExplorerNode *node)
{
    // The rows are subtracted while node is still in its parent's list, because addRowsAbove finds
    // it there to shift only the entries after it.
    addRowsAbove(node, -m_spans.at(node).rowsBelow);
    Span &parent = m_spans.at(node->ParentNode());
    const auto at = firstAtOrAfter(parent.expandedChildren, node->Row());
    Q_ASSERT(at != parent.expandedChildren.cend() && *at == node);
    const auto index = at - parent.expandedChildren.cbegin();
    parent.expandedChildren.erase(at);
    parent.rowsBefore.erase(parent.rowsBefore.begin() + index + 1);
}

void ExplorerRows::addRowsAbove(const ExplorerNode *node, int rows)
{
    for (const ExplorerNode *parent = node->ParentNode(); parent; node = parent, parent = parent->ParentNode()) {
        Span &span = m_spans.at(parent);
        // at is node itself, so only the entries of later expanded siblings move: [0, 0, 2] with 4
        // rows at index 0 becomes [0, 4, 6]. The loop then repeats one level up.
        const auto at = firstAtOrAfter(span.expandedChildren, node->Row());
        for (auto i = std::size_t(at - span.expandedChildren.cbegin()) + 1; i < span.rowsBefore.size(); ++i)
            span.rowsBefore[i] += rows;
        span.rowsBelow += rows;
    }
}

void ExplorerRows::ExpandBelow(const ExplorerNode *from)
{
    if (!from)
        return;
    // Only nodes with children: the many leaves add nothing.
    std::vector<const ExplorerNode *> pending{from};
    while (!pending.empty()) {
        const ExplorerNode *node = pending.back();
        pending.pop_back();
        if (node->childCount() == 0)
            continue;
        m_expanded.insert(node);
        for (int i = 0; i < node->childCount(); ++i) {
            // An exam whose node is not made yet has no items: it needs none.
            if (const ExplorerNode *child = node->MadeChildNode(i); child && child->childCount() > 0)
                pending.push_back(child);
        }
    }
    Invalidate();
}

void ExplorerRows::ForgetChildren(const ExplorerNode *parent, int first, int last)
{
    std::erase_if(m_expanded, [parent, first, last](const ExplorerNode *node) {
        // Walks up to the ancestor that is a child of parent and tests that ancestor's index;
        // nodes under other children are kept.
        for (; node->ParentNode(); node = node->ParentNode()) {
            if (node->ParentNode() == parent)
                return node->Row() >= first && node->Row() <= last;
        }
        return false;
    });
    Invalidate();
}

bool ExplorerRows::isShown(const ExplorerNode *node) const
{
    // A node is shown when every ancestor is expanded and the chain ends at the top, so a node of
    // another tree never counts as shown.
    for (const ExplorerNode *parent = node->ParentNode(); parent; node = parent, parent = parent->ParentNode()) {
        if (!IsExpanded(parent))
            return false;
    }
    return node == m_top;
}

const ExplorerRows::Span &ExplorerRows::spanOf(const ExplorerNode *node) const
{
    if (!m_isCounted)
        count();
    return m_spans.at(node);
}

// Counts the rows below every expanded node that is shown, the deepest first, so that a node's
// expanded children are counted before it.
void ExplorerRows::count() const
{
    m_spans.clear();
    std::vector<std::pair<int, const ExplorerNode *>> shown;
    for (const ExplorerNode *node : m_expanded) {
        if (isShown(node))
            shown.emplace_back(Depth(node), node);
    }
    // Deepest first, so each child's span is complete before its parent sums it; nodes at the same
    // depth do not depend on each other. Children arrive in this depth order, so each list is
    // sorted by Row below.
    std::sort(shown.begin(), shown.end(), [](const auto &left, const auto &right) { return left.first > right.first; });
    for (const auto &[depth, node] : shown) {
        Span &span = m_spans[node];
        std::sort(span.expandedChildren.begin(), span.expandedChildren.end(),
                  [](const ExplorerNode *left, const ExplorerNode *right) { return left->Row() < right->Row(); });
        span.rowsBefore.assign(1, 0);
        for (const ExplorerNode *child : span.expandedChildren)
            span.rowsBefore.push_back(span.rowsBefore.back() + m_spans.at(child).rowsBelow);
        span.rowsBelow = node->childCount() + span.rowsBefore.back();
        if (node != m_top)
            m_spans[node->ParentNode()].expandedChildren.push_back(node);
    }
    m_isCounted = true;
}

int ExplorerRows::rowOfShown(const ExplorerNode *node) const
{
    const ExplorerNode *parent = node->ParentNode();
    if (!parent)
        return 0;
    const Span &span = spanOf(parent);
    const auto before = firstAtOrAfter(span.expandedChildren, node->Row());
    // For example, the top's child 1, after child 0 with 2 rows below, gets 0 + 1 + 1 + 2 = 4.
    return rowOfShown(parent) + 1 + node->Row() + span.rowsBefore[std::size_t(before - span.expandedChildren.begin())];
}
