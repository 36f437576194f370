#pragma once

#include <TreeScrollPlaces.h>

#include <QList>

#include <vector>

class CreateTreeEditState;
class TTreeViewEx;
class TVirtualNode;

// The two tree controls of the Question page of tree and list questions as views of a
// CreateTreeEditState: built whole when a question is loaded, then changed a node at a time as
// the author edits, so that an edit costs the nodes it touches and every other node keeps its
// place, its expansion and its identity. Node tags are the state's indexes: of the structure
// node in the target tree, of the choice in the source list.
class CreateTreeEditTrees
{
public:
    CreateTreeEditTrees(TTreeViewEx *target, TTreeViewEx *source);
    CreateTreeEditTrees(const CreateTreeEditTrees &) = delete;
    CreateTreeEditTrees &operator=(const CreateTreeEditTrees &) = delete;

    void Build(const CreateTreeEditState &state);
    void Clear();
    // While another page shows the question, the controls hold no node: what they showed (the
    // folded nodes, both scroll places) is kept by the state's indexes and the controls are
    // emptied; target and source, controls that never held a node, are the trees' controls from
    // here on (the host lets go of the emptied ones). Edits made meanwhile go to the state only;
    // Restore builds the controls again from it as they were shown (Build while released starts
    // them afresh, as a load shows them).
    void Release(TTreeViewEx *target, TTreeViewEx *source);
    // Builds the controls again while they are hidden; their scroll places come back with
    // RestoreScrollPlaces once they are shown and laid out.
    void Restore(const CreateTreeEditState &state);
    void RestoreScrollPlaces();
    bool IsReleased() const { return m_isReleased; }

    // The structure node at index was appended to the state.
    void NodeAdded(const CreateTreeEditState &state, qint32 index);
    void NodeChanged(const CreateTreeEditState &state, qint32 index);
    // The nodes of subtree (indexes from before the delete) left the state.
    void SubtreeDeleted(const QList<qint32> &subtree);
    // The choice at index was appended to the state.
    void ChoiceAdded(const CreateTreeEditState &state, qint32 index);
    void ChoiceChanged(const CreateTreeEditState &state, qint32 index);
    void ChoiceDeleted(qint32 index);
    // Two choices traded their texts.
    void ChoicesSwapped(const CreateTreeEditState &state, qint32 first, qint32 second);
    // The state's selected node and choice become the controls' focused nodes.
    void ShowSelection(const CreateTreeEditState &state);

    TVirtualNode *TargetNode(qint32 index) const;
    TVirtualNode *ChoiceNode(qint32 index) const;

private:
    // What the released controls showed beside the state.
    struct ShownPlaces
    {
        std::vector<bool> folded;  // by structure index
        TreeScrollPlaces scrolled;
    };

    void build(const CreateTreeEditState &state, const std::vector<bool> &folded);
    TVirtualNode *addTargetNode(const CreateTreeEditState &state, qint32 index, bool expandParent);
    TVirtualNode *addChoiceNode(const CreateTreeEditState &state, qint32 index);
    static void showFocused(TTreeViewEx *tree, TVirtualNode *node);

    TTreeViewEx *m_target;
    TTreeViewEx *m_source;
    std::vector<TVirtualNode *> m_targetNodes;  // by structure index
    bool m_isReleased = false;
    ShownPlaces m_places;
    bool m_hasPlacesToRestore = false;
};
