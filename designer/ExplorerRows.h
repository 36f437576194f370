#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

class ExplorerNode;

// The rows the exam explorer shows, top to bottom: the top node and every node whose parents are
// all expanded. A file may hold millions of nodes, so nothing is kept per row or per node: only
// the expanded nodes are remembered, and a row's node and a node's row follow from the children
// counts and the expanded nodes above it (a few binary searches per level of the tree).
class ExplorerRows
{
public:
    // Where a node sits: its parent and its index there; the top node has no parent.
    struct Place
    {
        ExplorerNode *parent = nullptr;
        int index = 0;
    };

    ExplorerRows() = default;
    ExplorerRows(const ExplorerRows &) = delete;
    ExplorerRows &operator=(const ExplorerRows &) = delete;

    const ExplorerNode *Top() const { return m_top; }
    // The tree shows top (or nothing) from now on, every node folded.
    void SetTop(const ExplorerNode *top);
    int Count() const;
    // The node shown in row; null outside the rows.
    ExplorerNode *NodeAt(int row) const;
    // Where the node shown in row (0 <= row < Count()) sits, without making an exam's node.
    Place PlaceAt(int row) const;
    // The row of node; -1 when it is folded away or null.
    int RowOf(const ExplorerNode *node) const;
    // The node's level: 0 for the top node, 1 for its children, ...
    static int Depth(const ExplorerNode *node);

    // A node keeps its expansion while it is folded away, and also while it has no children.
    bool IsExpanded(const ExplorerNode *node) const;
    void SetExpanded(const ExplorerNode *node, bool expanded);
    // Expands from and every node below it that has children. An exam whose node is not made
    // has no items, so no node is made for it.
    void ExpandBelow(const ExplorerNode *from);
    // The children first to last of parent are about to leave the tree: their expansions and
    // those below them go with them.
    void ForgetChildren(const ExplorerNode *parent, int first, int last);
    // Nodes came or went: the rows are counted again when next asked for.
    void Invalidate() { m_isCounted = false; }

private:
    // What an expanded node that is shown spans: its rows below it, and the expanded children
    // that are shown, by row, with the rows all of them before each spans.
    struct Span
    {
        int rowsBelow = 0;
        std::vector<const ExplorerNode *> expandedChildren;
        std::vector<int> rowsBefore; // one more entry than expandedChildren: the last is the sum
    };

    bool isShown(const ExplorerNode *node) const;
    void count() const;
    // Keeps the counts up to date as a shown node unfolds or folds: only the node's own span and
    // the entries of the spans above it change, so unfolding many nodes one after another costs
    // no recount of every expanded node at each.
    void spanShown(const ExplorerNode *node);
    void unspanShown(const ExplorerNode *node);
    // Counts the span of a shown expanded node and of the expanded nodes it shows; answers the
    // rows below it.
    int countSpan(const ExplorerNode *node);
    // Adds rows to the spans of the nodes above node, a shown node in its parent's span whose
    // own rows below grew by rows (or shrank, rows negative).
    void addRowsAbove(const ExplorerNode *node, int rows);
    const Span &spanOf(const ExplorerNode *node) const;
    int rowOfShown(const ExplorerNode *node) const;

    const ExplorerNode *m_top = nullptr;
    std::unordered_set<const ExplorerNode *> m_expanded;
    mutable std::unordered_map<const ExplorerNode *, Span> m_spans;
    mutable bool m_isCounted = false;
};
