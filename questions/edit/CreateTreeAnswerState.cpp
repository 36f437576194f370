/*
 * Loads a tree or list question's stored correct answer into the shared CreateTreeState and writes
 * the trees back out as an answer block. Load must run first: it records the question's answer
 * form, which every later step switches on, and it feeds the answer to the trees as a response
 * with the focus fields appended. Each editing operation goes through the trees and then through
 * changed(), which is the only place, besides Load, that sets the modified flag. AcceptsDrop and
 * Drop pick the operation for a drag between the two lists from their tags, and Buttons derives
 * the enabled buttons from the focused items.
 */
#include "CreateTreeAnswerState.h"

#include "CreateTreeEditState.h"

#include <OXAStream.h>

#include <QBuffer>
#include <QSet>

namespace {

// Tags of the parent's children in their order, skipping fixed children; for children tagged 3
// (fixed), 5 and 1 the result is [5, 1].
QList<qint32> childTags(const TreeItem *parent)
{
    QList<qint32> tags;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        if (!parent->Child(i)->Fixed)
            tags.append(parent->Child(i)->Tag);
    }
    return tags;
}

} // namespace

// Resets the modified flag too, so a following Load starts unmodified unless its own checks mark
// it.
void CreateTreeAnswerState::Clear()
{
    m_trees.Clear();
    m_form = TreeAnswerForm::None;
    m_storedAnswer.clear();
    m_trailing.clear();
    m_hasStructure = false;
    m_isModified = false;
}

void CreateTreeAnswerState::Load(quint8 kind, quint8 dragType, bool reorderOnly, const QByteArray &questionData,
                                 const QByteArray &answerData)
{
    // Clears first, so no form, trailing bytes or structure flag is carried over from the previous
    // question.
    Clear();
    // Kept unchanged so that AnswerData can return it as it was when no structure was read or the
    // form is None.
    m_storedAnswer = answerData;
    TreeQuestionFields fields;
    fields.Kind = kind;
    fields.DragType = dragType;
    fields.ReorderOnly = reorderOnly;
    fields.QuestionData = questionData;
    m_trees.Start(fields);
    const std::optional<TreeQuestionStructure> structure = ReadTreeQuestionStructure(questionData, kind == 4);
    // When no structure is read, m_hasStructure stays false and the form stays None, so AnswerData
    // returns the stored block; the state is still marked modified.
    if (!structure.has_value()) {
        m_isModified = true;
        return;
    }
    m_hasStructure = true;
    m_form = GetTreeAnswerForm(kind == 4, dragType, reorderOnly);
    // A drag type without a known form leaves the state unmodified and the trees without a loaded
    // response.
    if (m_form == TreeAnswerForm::None)
        return;
    std::optional<TreeQuestionAnswer> stored = ReadTreeQuestionAnswer(answerData, m_form, *structure);
    // An unreadable answer is replaced by the reset answer for this form and structure, and the
    // state is marked modified.
    if (!stored.has_value()) {
        m_isModified = true;
        stored = ResetTreeQuestionAnswer(m_form, *structure);
    }
    TreeQuestionAnswer answer = *stored;
    // The trailing bytes are kept aside and removed from the response given to the trees;
    // AnswerData appends them again.
    m_trailing = answer.Trailing;
    answer.Trailing.clear();
    // The answering state places a choice only under a node that takes choices, and each
    // choice once per node or list.
    auto accepts = [&structure](qint32 node) {
        return node >= 0 && node < structure->Nodes.size() && structure->Nodes[node].AcceptsChoices;
    };
    switch (m_form) {
    case TreeAnswerForm::NodePerChoice:
        // A placement on a node index outside the structure or on a node that takes no choices
        // becomes -1 (not placed); with 3 nodes, node 5 becomes -1.
        for (qint32 &node : answer.NodeOfChoice) {
            if (!accepts(node))
                node = -1;
        }
        break;
    case TreeAnswerForm::ChoicesPerNode:
        // Nodes that take no choices lose their whole list; the others keep each choice once, in
        // first-seen order as WithoutRepeats gives it.
        for (qint32 n = 0; n < answer.ChoicesOfNode.size(); ++n)
            answer.ChoicesOfNode[n] = accepts(n) ? WithoutRepeats(answer.ChoicesOfNode[n]) : QList<qint32>();
        break;
    case TreeAnswerForm::CorrectList:
        answer.Order = WithoutRepeats(answer.Order);
        break;
    case TreeAnswerForm::CorrectOrder:
        // CompleteTreeOrder returns true when it had to change the order, which marks the state
        // modified.
        if (CompleteTreeOrder(answer.Order, structure->Choices.size()))
            m_isModified = true;
        break;
    case TreeAnswerForm::None:
        break;
    }
    // The stored answer has the layout of a response; no focus and not answered follow it.
    QByteArray response = WriteTreeQuestionAnswer(answer);
    {
        QBuffer tail;
        tail.open(QIODevice::WriteOnly);
        // Without reorder-only, the response carries one more -1 integer ahead of the shared -1
        // and false.
        if (!m_trees.IsReorderOnly())
            WriteInteger(tail, -1);
        WriteInteger(tail, -1);
        WriteBoolean(tail, false);
        response += tail.data();
    }
    m_trees.LoadResponse(response);
    // Focuses the first node of each tree, so Move, Remove and the buttons have focused items
    // right after a load.
    m_trees.SetFocused(CreateTreeState::FocusedTree::Source, m_trees.SourceTree().First());
    m_trees.SetFocused(CreateTreeState::FocusedTree::Target, m_trees.TargetTree().First());
}

QByteArray CreateTreeAnswerState::AnswerData() const
{
    if (!m_hasStructure || m_form == TreeAnswerForm::None)
        return m_storedAnswer;
    TreeQuestionAnswer answer;
    answer.Form = m_form;
    answer.Trailing = m_trailing;
    const ItemTree &target = m_trees.TargetTree();
    switch (m_form) {
    case TreeAnswerForm::NodePerChoice:
        // One entry per choice, all -1; each non-fixed target item whose tag is a valid choice
        // index records its parent's tag. A choice tagged 2 under the node tagged 0 gives
        // NodeOfChoice[2] = 0, and choices not in the target tree stay -1.
        answer.NodeOfChoice.fill(-1, qsizetype(m_trees.Choices().size()));
        for (const TreeItem *item : target.Items()) {
            if (!item->Fixed && item->Tag >= 0 && item->Tag < answer.NodeOfChoice.size())
                answer.NodeOfChoice[item->Tag] = item->Parent()->Tag;
        }
        break;
    case TreeAnswerForm::ChoicesPerNode:
        // One list per entry of Targets(), in that order, holding the non-fixed children of each
        // target node.
        for (const CreateTreeState::Target &node : m_trees.Targets())
            answer.ChoicesOfNode.append(childTags(node.Node));
        break;
    case TreeAnswerForm::CorrectList:
        answer.Order = childTags(target.Root());
        break;
    case TreeAnswerForm::CorrectOrder:
        // The reorder-only answer is read from the choices tree, which is the one reordered, not
        // from the target.
        answer.Order = childTags(m_trees.SourceTree().Root());
        break;
    case TreeAnswerForm::None:
        break;
    }
    return WriteTreeQuestionAnswer(answer);
}

// Only sets the flag and never clears it, so a later operation that changes nothing keeps an
// earlier modification.
bool CreateTreeAnswerState::changed(bool isChanged)
{
    if (isChanged)
        m_isModified = true;
    return isChanged;
}

bool CreateTreeAnswerState::PlaceChoice(TreeItem *choiceNode, TreeItem *targetNode, bool interactive)
{
    return changed(m_trees.PlaceChoice(choiceNode, targetNode, interactive));
}

bool CreateTreeAnswerState::MovePlacedChoice(TreeItem *placedNode, TreeItem *targetNode)
{
    return changed(m_trees.MovePlacedChoice(placedNode, targetNode));
}

bool CreateTreeAnswerState::UnplaceChoice(TreeItem *placedNode, bool interactive)
{
    return changed(m_trees.RemovePlacedChoice(placedNode, interactive));
}

bool CreateTreeAnswerState::AddToList(TreeItem *choiceNode, TreeItem *afterNode, bool interactive)
{
    return changed(m_trees.AddToList(choiceNode, afterNode, interactive));
}

bool CreateTreeAnswerState::RemoveFromList(TreeItem *entryNode, bool interactive)
{
    return changed(m_trees.RemoveFromList(entryNode, interactive));
}

bool CreateTreeAnswerState::MoveWithinList(TreeItem *node, TreeItem *targetNode)
{
    return changed(m_trees.ReorderByDrag(node, targetNode));
}

bool CreateTreeAnswerState::MoveUp()
{
    // For the tree kind and for reorder-only, up and down act on the choice list; otherwise they
    // act on the answer list.
    const bool onChoices = IsTreeKind() || IsReorderOnly();
    return changed(onChoices ? m_trees.MoveChoiceUp() : m_trees.MoveUp());
}

bool CreateTreeAnswerState::MoveDown()
{
    const bool onChoices = IsTreeKind() || IsReorderOnly();
    return changed(onChoices ? m_trees.MoveChoiceDown() : m_trees.MoveDown());
}

bool CreateTreeAnswerState::MoveClick()
{
    // The focused items may be nullptr; they are passed on as they are.
    TreeItem *choice = m_trees.SourceTree().Focused();
    TreeItem *target = m_trees.TargetTree().Focused();
    return IsTreeKind() ? PlaceChoice(choice, target, true) : AddToList(choice, target, true);
}

bool CreateTreeAnswerState::RemoveClick()
{
    TreeItem *node = m_trees.TargetTree().Focused();
    return IsTreeKind() ? UnplaceChoice(node, true) : RemoveFromList(node, true);
}

bool CreateTreeAnswerState::CollapseExpandClick()
{
    return m_trees.ToggleCollapse();
}

bool CreateTreeAnswerState::AcceptsDrop(int ontoTag, int fromTag, const TreeItem *dropNode) const
{
    // A drag from any list other than the two tagged ones is refused.
    if (fromTag != TargetListTag && fromTag != ChoiceListTag)
        return false;
    // Onto the target: never in reorder-only. Empty space is refused for the tree kind, and
    // otherwise the drop node's AcceptDrop decides.
    if (ontoTag == TargetListTag) {
        if (IsReorderOnly())
            return false;
        if (dropNode == nullptr)
            return !TargetRefusesEmptyDrop();
        return dropNode->AcceptDrop;
    }
    if (ontoTag != ChoiceListTag)
        return false;
    // Onto the choices: in reorder-only only a drag within the choices onto an accepting node;
    // otherwise only a drag coming from the target, which takes the item back out.
    if (IsReorderOnly())
        return fromTag == ChoiceListTag && dropNode != nullptr && dropNode->AcceptDrop;
    return fromTag == TargetListTag;
}

bool CreateTreeAnswerState::Drop(int ontoTag, int fromTag, TreeItem *dropNode)
{
    if (!AcceptsDrop(ontoTag, fromTag, dropNode))
        return false;
    // The dragged item is the focused node of the list dragged from, not a node passed in.
    TreeItem *fromTarget = m_trees.TargetTree().Focused();
    TreeItem *fromChoices = m_trees.SourceTree().Focused();
    if (ontoTag == TargetListTag) {
        if (IsTreeKind())
            return fromTag == TargetListTag ? MovePlacedChoice(fromTarget, dropNode)
                                            : PlaceChoice(fromChoices, dropNode, true);
        return fromTag == TargetListTag ? MoveWithinList(fromTarget, dropNode)
                                        : AddToList(fromChoices, dropNode, true);
    }
    // A drop on the choices either reorders them (reorder-only) or unplaces or removes the focused
    // target item.
    if (IsReorderOnly())
        return MoveWithinList(fromChoices, dropNode);
    return IsTreeKind() ? UnplaceChoice(fromTarget, true) : RemoveFromList(fromTarget, true);
}

CreateTreeAnswerState::ButtonStates CreateTreeAnswerState::Buttons() const
{
    const CreateTreeState::ButtonStates shared = m_trees.Buttons();
    ButtonStates buttons;
    buttons.CollapseExpandEnabled = shared.CollapseExpandEnabled;
    buttons.CollapseCaption = shared.CollapseCaption;
    buttons.RemoveEnabled = shared.RemoveEnabled;
    const TreeItem *choice = m_trees.SourceTree().Focused();
    const TreeItem *target = m_trees.TargetTree().Focused();
    // Move needs a focused choice, and for the tree kind also a focused target node that accepts
    // drops.
    buttons.MoveEnabled = IsTreeKind() ? choice != nullptr && target != nullptr && target->AcceptDrop
                                       : choice != nullptr;
    // Up and Down look at the focused item's siblings in the same list that MoveUp and MoveDown
    // work on.
    const ItemTree &list = IsTreeKind() || IsReorderOnly() ? m_trees.SourceTree() : m_trees.TargetTree();
    buttons.UpEnabled = list.PreviousSibling(list.Focused()) != nullptr;
    buttons.DownEnabled = list.NextSibling(list.Focused()) != nullptr;
    return buttons;
}
