#pragma once

#include <QRect>

class ExplorerModel;
class ExplorerNode;
class ExplorerView;
class QObject;
class QPoint;

// The exam explorer as the document controller drives it: the explorer's view over the model of
// its nodes, asked and moved by node.
class ExplorerTree
{
public:
    // The model belongs to owner; the view shows it from here.
    ExplorerTree(ExplorerView &view, QObject *owner);
    ExplorerTree(const ExplorerTree &) = delete;
    ExplorerTree &operator=(const ExplorerTree &) = delete;

    ExplorerView &View() const { return m_view; }
    ExplorerModel &Model() const { return *m_model; }
    // The number of top nodes: 1 while a document is open, else 0.
    int TopLevelCount() const;

    ExplorerNode *CurrentNode() const;
    // Makes node (or nothing) the current and selected node.
    void SetCurrentNode(ExplorerNode *node);
    void ScrollTo(const ExplorerNode *node);
    bool IsExpanded(const ExplorerNode *node) const;
    void SetExpanded(const ExplorerNode *node, bool expanded);
    // The node of the row at position of the view's viewport; null off the rows.
    ExplorerNode *NodeAt(const QPoint &position) const;
    // The node's row in viewport coordinates; empty while it is folded away.
    QRect VisualRect(const ExplorerNode *node) const;

private:
    ExplorerView &m_view;
    ExplorerModel *m_model;
};
