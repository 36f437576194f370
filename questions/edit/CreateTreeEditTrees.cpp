#include "CreateTreeEditTrees.h"

#include "CreateTreeEditState.h"

#include <TreeViewEx.h>

#include <QSignalBlocker>

CreateTreeEditTrees::CreateTreeEditTrees(TTreeViewEx *target, TTreeViewEx *source)
    : m_target(target)
    , m_source(source)
{
}

void CreateTreeEditTrees::Build(const CreateTreeEditState &state)
{
    {
        const QSignalBlocker blocker(m_target);
        m_target->SetAutoNodeHeights(false);
        m_target->Clear();
        m_targetNodes.clear();
        m_targetNodes.reserve(size_t(state.Structure().Nodes.size()));
        for (qint32 i = 0; i < state.Structure().Nodes.size(); ++i)
            m_targetNodes.push_back(addTargetNode(state, i, true));
        m_target->SetAutoNodeHeights(true);
        m_target->UpdateNodeHeights();
    }
    {
        const QSignalBlocker blocker(m_source);
        m_source->SetAutoNodeHeights(false);
        m_source->Clear();
        for (qint32 c = 0; c < state.Structure().Choices.size(); ++c)
            addChoiceNode(state, c);
        m_source->SetAutoNodeHeights(true);
        m_source->UpdateNodeHeights();
    }
    ShowSelection(state);
}

void CreateTreeEditTrees::Clear()
{
    m_target->Clear();
    m_source->Clear();
    m_targetNodes.clear();
}

TVirtualNode *CreateTreeEditTrees::addTargetNode(const CreateTreeEditState &state, qint32 index, bool expandParent)
{
    const TreeNode &node = state.Structure().Nodes[index];
    return m_target->AddNode(TargetNode(node.Parent), amAddChildLast, expandParent, index, node.AcceptsChoices, true,
                             node.Shape, node.Caption);
}

TVirtualNode *CreateTreeEditTrees::addChoiceNode(const CreateTreeEditState &state, qint32 index)
{
    return m_source->AddNode(nullptr, amAddChildLast, false, index, false, true, -1,
                             state.Structure().Choices[index]);
}

void CreateTreeEditTrees::NodeAdded(const CreateTreeEditState &state, qint32 index)
{
    if (index < 0 || index >= state.Structure().Nodes.size())
        return;
    const QSignalBlocker blocker(m_target);
    m_targetNodes.push_back(addTargetNode(state, index, true));
}

void CreateTreeEditTrees::NodeChanged(const CreateTreeEditState &state, qint32 index)
{
    TVirtualNode *shown = TargetNode(index);
    if (shown == nullptr)
        return;
    const TreeNode &node = state.Structure().Nodes[index];
    shown->Data.Caption = node.Caption;
    shown->Data.ImageIndex = node.Shape;
    shown->Data.AcceptDrop = node.AcceptsChoices;
    const QSignalBlocker blocker(m_target);
    m_target->NodeChanged(shown);
}

void CreateTreeEditTrees::SubtreeDeleted(const QList<qint32> &subtree)
{
    if (subtree.isEmpty())
        return;
    {
        const QSignalBlocker blocker(m_target);
        m_target->DeleteNode(TargetNode(subtree.first()));
    }
    // The state renumbers the nodes after the deleted ones; their tags follow.
    std::vector<TVirtualNode *> kept;
    kept.reserve(m_targetNodes.size());
    qsizetype next = 0;
    for (qint32 i = 0; i < qint32(m_targetNodes.size()); ++i) {
        if (next < subtree.size() && subtree[next] == i) {
            ++next;
            continue;
        }
        m_targetNodes[size_t(i)]->Data.Tag = qint32(kept.size());
        kept.push_back(m_targetNodes[size_t(i)]);
    }
    m_targetNodes = std::move(kept);
}

void CreateTreeEditTrees::ChoiceAdded(const CreateTreeEditState &state, qint32 index)
{
    if (index < 0 || index >= state.Structure().Choices.size())
        return;
    const QSignalBlocker blocker(m_source);
    addChoiceNode(state, index);
}

void CreateTreeEditTrees::ChoiceChanged(const CreateTreeEditState &state, qint32 index)
{
    TVirtualNode *shown = ChoiceNode(index);
    if (shown == nullptr)
        return;
    shown->Data.Caption = state.Structure().Choices[index];
    const QSignalBlocker blocker(m_source);
    m_source->NodeChanged(shown);
}

void CreateTreeEditTrees::ChoiceDeleted(qint32 index)
{
    TVirtualNode *shown = ChoiceNode(index);
    if (shown == nullptr)
        return;
    {
        const QSignalBlocker blocker(m_source);
        m_source->DeleteNode(shown);
    }
    TVirtualNode *root = m_source->RootNode();
    for (int row = index; row < root->ChildCount(); ++row)
        root->Child(row)->Data.Tag = row;
}

void CreateTreeEditTrees::ChoicesSwapped(const CreateTreeEditState &state, qint32 first, qint32 second)
{
    ChoiceChanged(state, first);
    ChoiceChanged(state, second);
}

void CreateTreeEditTrees::ShowSelection(const CreateTreeEditState &state)
{
    showFocused(m_target, TargetNode(state.SelectedNode()));
    showFocused(m_source, ChoiceNode(state.SelectedChoice()));
}

void CreateTreeEditTrees::showFocused(TTreeViewEx *tree, TVirtualNode *node)
{
    const QSignalBlocker blocker(tree);
    tree->SetFocusedNode(node);
    // Also where the focus stays on its node, the tree shows it after an edit.
    if (tree->isVisible())
        tree->ScrollToFocusedNode();
}

TVirtualNode *CreateTreeEditTrees::TargetNode(qint32 index) const
{
    return index >= 0 && size_t(index) < m_targetNodes.size() ? m_targetNodes[size_t(index)] : nullptr;
}

TVirtualNode *CreateTreeEditTrees::ChoiceNode(qint32 index) const
{
    TVirtualNode *root = m_source->RootNode();
    return index >= 0 && index < root->ChildCount() ? root->Child(index) : nullptr;
}
