#pragma once

#include <CreateTreeState.h>
#include <QuestionLayouts.h>

#include <QByteArray>

// The Answer page of a tree or list question without any widget: the author's tree and
// choices as two item trees, with the correct answer placed in them. The operations are the
// answering state's own (place, move, unplace, add to and remove from the list, reorder,
// up and down); this state adds loading a stored correct answer, writing it back, the drop
// table of the two lists and the buttons. The frame mirrors the two trees into its controls.
class CreateTreeAnswerState
{
public:
    // The Tag of the list a drag comes from or a drop goes to.
    static constexpr int TargetListTag = 1;
    static constexpr int ChoiceListTag = 2;

    struct ButtonStates
    {
        bool CollapseExpandEnabled = false;
        bool CollapseCaption = true;  // "Collapse", else "Expand"
        bool MoveEnabled = false;
        bool RemoveEnabled = false;
        bool UpEnabled = false;
        bool DownEnabled = false;
    };

    // Takes the question's blocks: the structure into the trees, then the stored answer. A
    // choice the answer names twice (in the list, or under one node) is taken once; a
    // reorder-only order is completed with the choices it lacks, which marks the state
    // modified; an empty block marks it modified. throws EReadError
    void Load(quint8 kind, quint8 dragType, bool reorderOnly, const QByteArray &questionData,
              const QByteArray &answerData);
    void Clear();

    bool IsModified() const { return m_isModified; }
    // The answer block to store: the placements or the order the trees show now. A drag
    // type without a known answer form keeps the stored block as it was.
    QByteArray AnswerData() const;

    CreateTreeState &Trees() { return m_trees; }
    const CreateTreeState &Trees() const { return m_trees; }
    bool IsTreeKind() const { return m_trees.IsTreeKind(); }
    bool IsReorderOnly() const { return m_trees.IsReorderOnly(); }

    // Operations of the lists; each marks the state modified when it changed anything.
    bool PlaceChoice(TreeItem *choiceNode, TreeItem *targetNode, bool interactive);
    bool MovePlacedChoice(TreeItem *placedNode, TreeItem *targetNode);
    bool UnplaceChoice(TreeItem *placedNode, bool interactive);
    bool AddToList(TreeItem *choiceNode, TreeItem *afterNode, bool interactive);
    bool RemoveFromList(TreeItem *entryNode, bool interactive);
    bool MoveWithinList(TreeItem *node, TreeItem *targetNode);
    // The choice list for kind 4 and reorder only, else the answer list.
    bool MoveUp();
    bool MoveDown();
    bool MoveClick();
    bool RemoveClick();
    bool CollapseExpandClick();

    // Drop modes of the two lists: 0 only on nodes that take drops, 1 anywhere.
    int ChoiceListDropMode() const { return IsReorderOnly() ? 0 : 1; }
    bool TargetRefusesEmptyDrop() const { return IsTreeKind(); }
    // Whether a drag from the list with fromTag may end on dropNode (nullptr: empty space)
    // of the list with ontoTag, and the drop itself on the selected node of the list dragged from.
    bool AcceptsDrop(int ontoTag, int fromTag, const TreeItem *dropNode) const;
    bool Drop(int ontoTag, int fromTag, TreeItem *dropNode);

    ButtonStates Buttons() const;

private:
    bool changed(bool isChanged);

    CreateTreeState m_trees;
    TreeAnswerForm m_form = TreeAnswerForm::None;
    QByteArray m_storedAnswer;
    QByteArray m_trailing;
    bool m_hasStructure = false;
    bool m_isModified = false;
};
