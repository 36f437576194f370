/*
 * Wraps an ExplorerView and the ExplorerModel it creates so that callers work by node. Each call
 * turns a node into a model index through the model, or an index back into a node, and hands it to
 * the view.
 */
#include "ExplorerTree.h"

#include "ExplorerModel.h"
#include "ExplorerView.h"

ExplorerTree::ExplorerTree(ExplorerView &view, QObject *owner)
    : m_view(view)
    , m_model(new ExplorerModel(owner))
{
    m_view.setModel(m_model);
}

int ExplorerTree::TopLevelCount() const
{
    return m_model->rowCount();
}

ExplorerNode *ExplorerTree::CurrentNode() const
{
    return ExplorerModel::NodeOf(m_view.currentIndex());
}

void ExplorerTree::SetCurrentNode(ExplorerNode *node)
{
    m_view.setCurrentIndex(m_model->IndexOf(node));
}

void ExplorerTree::ScrollTo(const ExplorerNode *node)
{
    if (node)
        m_view.scrollTo(m_model->IndexOf(node));
}

bool ExplorerTree::IsExpanded(const ExplorerNode *node) const
{
    // A null node counts as folded without asking the view.
    return node && m_view.IsExpanded(node);
}

void ExplorerTree::SetExpanded(const ExplorerNode *node, bool expanded)
{
    m_view.SetExpanded(node, expanded);
}

ExplorerNode *ExplorerTree::NodeAt(const QPoint &position) const
{
    return ExplorerModel::NodeOf(m_view.indexAt(position));
}

QRect ExplorerTree::VisualRect(const ExplorerNode *node) const
{
    return node ? m_view.visualRect(m_model->IndexOf(node)) : QRect();
}
