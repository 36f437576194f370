/*
 * Mirrors CreateTreeEditState into two TTreeViewEx controls. The target control has one node per
 * structure node, found by index through m_targetNodes; the source control has one top-level row
 * per choice, and the row is the choice index. After each state operation, the matching call here
 * (NodeAdded, SubtreeDeleted, ChoiceDeleted, and so on) updates the controls with their signals
 * blocked, so the changes do not reach the frame as author input. Each node's Tag holds its index.
 * Release records which nodes are folded and where the controls are scrolled, empties them and
 * switches to the new controls. While released, only the fold list is kept. Restore rebuilds from
 * the state, and RestoreScrollPlaces then puts the scroll places back.
 */
#include "CreateTreeEditTrees.h"

#include "CreateTreeEditState.h"

#include <TreeViewEx.h>

#include <QSignalBlocker>

#include <utility>

namespace {

// The entries of values whose positions are not among removed (ascending positions).
template<typename Value>
std::vector<Value> withoutIndexes(const std::vector<Value> &values, const QList<qint32> &removed)
{
    // Needs removed in ascending order, as Subtree gives it. Example: values {a,b,c,d} with
    // removed {1,2} gives {a,d}.
    std::vector<Value> kept;
    kept.reserve(values.size());
    qsizetype next = 0;
    for (qint32 i = 0; i < qint32(values.size()); ++i) {
        if (next < removed.size() && removed[next] == i) {
            ++next;
            continue;
        }
        kept.push_back(values[size_t(i)]);
    }
    return kept;
}

} // namespace

CreateTreeEditTrees::CreateTreeEditTrees(TTreeViewEx *target, TTreeViewEx *source)
    : m_target(target)
    , m_source(source)
{
}

void CreateTreeEditTrees::Build(const CreateTreeEditState &state)
{
    if (m_isReleased) {
        // A question loaded while the controls hold nothing shows as loaded once they are built.
        m_places = ShownPlaces();
        return;
    }
    build(state, {});
}

void CreateTreeEditTrees::build(const CreateTreeEditState &state, const std::vector<bool> &folded)
{
    {
        const QSignalBlocker blocker(m_target);
        // Node heights are computed once, after all nodes are added, rather than for each node.
        m_target->SetAutoNodeHeights(false);
        m_target->Clear();
        m_targetNodes.clear();
        m_targetNodes.reserve(size_t(state.Structure().Nodes.size()));
        // Parents come before their children, so TargetNode(parent) exists by the time a child is
        // added.
        for (qint32 i = 0; i < state.Structure().Nodes.size(); ++i)
            m_targetNodes.push_back(addTargetNode(state, i, true));
        for (size_t i = 0; i < folded.size() && i < m_targetNodes.size(); ++i) {
            // Only nodes with children are folded again; everything else stays expanded as it was
            // added.
            if (folded[i] && m_targetNodes[i]->ChildCount() > 0)
                m_target->SetExpanded(m_targetNodes[i], false);
        }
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
    m_places = ShownPlaces();
    m_hasPlacesToRestore = false;
    m_target->Clear();
    m_source->Clear();
    m_targetNodes.clear();
}

void CreateTreeEditTrees::Release(TTreeViewEx *target, TTreeViewEx *source)
{
    if (m_isReleased)
        return;
    ShownPlaces places;
    // One flag per node index, so the folds can be applied by index after a rebuild.
    places.folded.resize(m_targetNodes.size());
    for (size_t i = 0; i < m_targetNodes.size(); ++i)
        places.folded[i] = m_targetNodes[i]->ChildCount() > 0 && !m_target->Expanded(m_targetNodes[i]);
    // Records the scroll places of the old controls; Replace then points them at the new ones.
    places.scrolled.Keep({m_target, m_source});
    {
        // The state keeps its selection: the emptied controls report no focus to it.
        const QSignalBlocker targetBlocker(m_target);
        const QSignalBlocker sourceBlocker(m_source);
        Clear();
    }
    places.scrolled.Replace(m_target, target);
    places.scrolled.Replace(m_source, source);
    // Every later call works on the new, still empty controls.
    m_target = target;
    m_source = source;
    m_places = std::move(places);
    m_isReleased = true;
}

void CreateTreeEditTrees::Restore(const CreateTreeEditState &state)
{
    if (!m_isReleased)
        return;
    m_isReleased = false;
    // Moves the fold list out and leaves it empty. The scroll places stay for RestoreScrollPlaces.
    build(state, std::exchange(m_places.folded, {}));
    m_hasPlacesToRestore = true;
}

void CreateTreeEditTrees::RestoreScrollPlaces()
{
    // Acts only once after each Restore.
    if (!std::exchange(m_hasPlacesToRestore, false))
        return;
    m_places.scrolled.Restore();
    m_places = ShownPlaces();
}

TVirtualNode *CreateTreeEditTrees::addTargetNode(const CreateTreeEditState &state, qint32 index, bool expandParent)
{
    const TreeNode &node = state.Structure().Nodes[index];
    // Tag is the node index. TargetNode(-1) is null, so a top-level node goes under the root.
    return m_target->AddNode(TargetNode(node.Parent), amAddChildLast, expandParent, index, node.AcceptsChoices, true,
                             node.Shape, node.Caption);
}

TVirtualNode *CreateTreeEditTrees::addChoiceNode(const CreateTreeEditState &state, qint32 index)
{
    // Choices are flat rows under the root; their tag is the choice index.
    return m_source->AddNode(nullptr, amAddChildLast, false, index, false, true, -1,
                             state.Structure().Choices[index]);
}

void CreateTreeEditTrees::NodeAdded(const CreateTreeEditState &state, qint32 index)
{
    if (index < 0 || index >= state.Structure().Nodes.size())
        return;
    if (m_isReleased) {
        // A new node is recorded as unfolded, so the fold list stays aligned with the node
        // indexes.
        m_places.folded.push_back(false);
        return;
    }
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
    if (m_isReleased) {
        m_places.folded = withoutIndexes(m_places.folded, subtree);
        return;
    }
    {
        const QSignalBlocker blocker(m_target);
        // subtree.first() is the deleted node itself.
        m_target->DeleteNode(TargetNode(subtree.first()));
    }
    // The state renumbers the nodes after the deleted ones; their tags follow.
    m_targetNodes = withoutIndexes(m_targetNodes, subtree);
    // Example: with 5 nodes and subtree {1,3} deleted, the list holds the old nodes 0, 2 and 4,
    // whose tags become 0, 1 and 2.
    for (size_t i = size_t(subtree.first()); i < m_targetNodes.size(); ++i)
        m_targetNodes[i]->Data.Tag = qint32(i);
}

void CreateTreeEditTrees::ChoiceAdded(const CreateTreeEditState &state, qint32 index)
{
    // No choice is tracked while released; Restore rebuilds all rows from the state.
    if (m_isReleased || index < 0 || index >= state.Structure().Choices.size())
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
    // Rows after the deleted one move up by one, so their tags are set to their new rows.
    for (int row = index; row < root->ChildCount(); ++row)
        root->Child(row)->Data.Tag = row;
}

void CreateTreeEditTrees::ChoicesSwapped(const CreateTreeEditState &state, qint32 first, qint32 second)
{
    // A swap only exchanges texts, so both rows just take their new captions.
    ChoiceChanged(state, first);
    ChoiceChanged(state, second);
}

void CreateTreeEditTrees::ShowSelection(const CreateTreeEditState &state)
{
    if (m_isReleased)
        return;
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
    // An index of -1, or one past the nodes, gives null.
    return index >= 0 && size_t(index) < m_targetNodes.size() ? m_targetNodes[size_t(index)] : nullptr;
}

TVirtualNode *CreateTreeEditTrees::ChoiceNode(qint32 index) const
{
    TVirtualNode *root = m_source->RootNode();
    // The row in the source root is the choice index.
    return index >= 0 && index < root->ChildCount() ? root->Child(index) : nullptr;
}
