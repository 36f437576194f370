/*
 * Keeps the author's tree (or list) and choices together with the correct answer, so that both
 * blocks stay consistent while they are edited. Load sets the kind, drag type and reorder-only
 * flag first, because Clear and every answer operation read them. The answer form comes from
 * GetTreeAnswerForm over those three values. Each node or choice operation changes the structure,
 * then rewrites whichever index lists that form keeps (NodeOfChoice, ChoicesOfNode or Order), then
 * sets the modified flag and the selection. QuestionData and AnswerData write the blocks back.
 */
#include "CreateTreeEditState.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// Shape indexes compared below: an open folder counts as a folder both for proposals and in the
// Node dialog.
constexpr qint32 CategoryShape = 2;
constexpr qint32 FolderShape = 6;
constexpr qint32 OpenFolderShape = 7;

// A choice index list after the choice `removed` left: its entries gone, later ones one less.
QList<qint32> withoutChoice(const QList<qint32> &values, qint32 removed)
{
    // Example: values {0,2,3,2} with removed 2 gives 0 kept, both 2s dropped, and 3 becoming 2, so
    // the result is {0,2}.
    QList<qint32> result;
    for (qint32 value : values) {
        if (value != removed)
            result.append(value > removed ? value - 1 : value);
    }
    return result;
}

} // namespace

// Example: order {2,5,2,0} with 3 choices. The first pass keeps 2, drops 5 (out of range), drops
// the repeated 2 and keeps 0, giving {2,0}. The second pass appends 1, giving {2,0,1}, and the
// function returns true.
bool CompleteTreeOrder(QList<qint32> &order, qsizetype choiceCount)
{
    QList<qint32> complete;
    QSet<qint32> seen;
    for (qint32 value : std::as_const(order)) {
        if (value >= 0 && value < choiceCount && !seen.contains(value)) {
            seen.insert(value);
            complete.append(value);
        }
    }
    for (qint32 c = 0; c < qint32(choiceCount); ++c) {
        if (!seen.contains(c))
            complete.append(c);
    }
    // False only when the order already named each choice exactly once.
    const bool isChanged = complete != order;
    order = complete;
    return isChanged;
}

void CreateTreeEditState::Clear()
{
    m_structure = TreeQuestionStructure();
    // Reads m_kind, so Load must set the kind before calling Clear.
    m_structure.IsTreeForm = IsTreeKind();
    m_answer = TreeQuestionAnswer();
    m_storedAnswer.clear();
    m_isModified = false;
    m_selectedNode = -1;
    m_selectedChoice = -1;
}

void CreateTreeEditState::Load(quint8 kind, quint8 dragType, bool reorderOnly, const QByteArray &questionData,
                               const QByteArray &answerData)
{
    m_kind = kind;
    m_dragType = dragType;
    m_reorderOnly = reorderOnly;
    // Runs after the kind, drag type and flag are set, because Clear and ReloadAnswer depend on
    // them.
    Clear();
    std::optional<TreeQuestionStructure> structure = ReadTreeQuestionStructure(questionData, IsTreeKind());
    // When no structure is read, the empty one from Clear stays and the state is marked modified
    // so that it gets written.
    if (structure.has_value()) {
        m_structure = std::move(*structure);
        // Read an entry at a time, the lists grew past their counts; a question of many nodes
        // keeps them as long as it is edited.
        m_structure.Nodes.squeeze();
        m_structure.Choices.squeeze();
    } else
        m_isModified = true;
    // ReloadAnswer may set the flag itself (a completed order); it is combined here with the
    // result of reading the structure.
    const bool wasModified = m_isModified;
    ReloadAnswer(answerData);
    // An empty answer block means the answer in hand is a reset one, which still has to be stored.
    if (answerData.isEmpty())
        m_isModified = true;
    m_isModified = m_isModified || wasModified;
    // Selection starts on the first node and the first choice, or on -1 when there are none.
    m_selectedNode = m_structure.Nodes.isEmpty() ? -1 : 0;
    m_selectedChoice = m_structure.Choices.isEmpty() ? -1 : 0;
}

void CreateTreeEditState::ReloadAnswer(const QByteArray &answerData)
{
    // Kept byte for byte, so AnswerData can return it unchanged when the form is None.
    m_storedAnswer = answerData;
    const TreeAnswerForm form = GetTreeAnswerForm(IsTreeKind(), m_dragType, m_reorderOnly);
    // The answer is read against the structure just loaded. An empty result falls back to the
    // form's reset answer.
    const std::optional<TreeQuestionAnswer> answer = ReadTreeQuestionAnswer(answerData, form, m_structure);
    if (answer.has_value())
        m_answer = *answer;
    else
        m_answer = ResetTreeQuestionAnswer(form, m_structure);
    normalizeAnswer();
}

void CreateTreeEditState::normalizeAnswer()
{
    // ChoicesPerNode and CorrectList only lose repeats. Only CorrectOrder is completed into a full
    // order, and only it can mark the state modified.
    switch (m_answer.Form) {
    case TreeAnswerForm::ChoicesPerNode:
        for (QList<qint32> &choices : m_answer.ChoicesOfNode)
            choices = WithoutRepeats(choices);
        break;
    case TreeAnswerForm::CorrectList:
        m_answer.Order = WithoutRepeats(m_answer.Order);
        break;
    case TreeAnswerForm::CorrectOrder:
        if (CompleteTreeOrder(m_answer.Order, m_structure.Choices.size()))
            m_isModified = true;
        break;
    case TreeAnswerForm::NodePerChoice:
    case TreeAnswerForm::None:
        break;
    }
}

void CreateTreeEditState::resetAnswer()
{
    m_answer = ResetTreeQuestionAnswer(GetTreeAnswerForm(IsTreeKind(), m_dragType, m_reorderOnly), m_structure);
    m_isModified = true;
}

void CreateTreeEditState::SelectNode(qint32 index)
{
    // Any index outside the nodes clears the selection: with 3 nodes, SelectNode(3) gives -1.
    m_selectedNode = index >= 0 && index < m_structure.Nodes.size() ? index : -1;
}

void CreateTreeEditState::SelectChoice(qint32 index)
{
    m_selectedChoice = index >= 0 && index < m_structure.Choices.size() ? index : -1;
}

qint32 CreateTreeEditState::ProposedChildShape(qint32 parent) const
{
    // A top-level node (parent -1) or an unknown parent proposes CategoryShape.
    if (parent < 0 || parent >= m_structure.Nodes.size())
        return CategoryShape;
    const qint32 shape = m_structure.Nodes[parent].Shape;
    return shape == FolderShape || shape == OpenFolderShape ? FolderShape : CategoryShape;
}

qint32 CreateTreeEditState::AddNode(const NodeFields &fields)
{
    // A node whose parent is -1 is a top-level node.
    return AddChildNode(-1, fields);
}

qint32 CreateTreeEditState::AddChildNode(qint32 parent, const NodeFields &fields)
{
    // Does nothing for list questions, or for a parent that is neither -1 nor an existing node.
    if (!IsTreeKind() || parent < -1 || parent >= m_structure.Nodes.size())
        return -1;
    TreeNode node;
    node.Caption = fields.Text;
    node.Shape = std::clamp(fields.Shape, 0, TreeNodeShapeCount - 1);
    node.AcceptsChoices = fields.AcceptsChoices;
    // Appending keeps every parent at a lower index than its children, which Subtree and
    // DeleteNode rely on.
    node.Parent = parent;
    m_structure.Nodes.append(node);
    // ChoicesOfNode holds one list per node, so the new node gets an empty list at the same
    // position.
    if (m_answer.Form == TreeAnswerForm::ChoicesPerNode)
        m_answer.ChoicesOfNode.append(QList<qint32>());
    m_isModified = true;
    m_selectedNode = qint32(m_structure.Nodes.size() - 1);
    return m_selectedNode;
}

qint32 CreateTreeEditState::ChangeNode(qint32 index, const NodeFields &fields)
{
    if (index < 0 || index >= m_structure.Nodes.size())
        return -1;
    TreeNode &node = m_structure.Nodes[index];
    node.Caption = fields.Text;
    // The parent and the answer are untouched; only the node's own fields change.
    node.Shape = std::clamp(fields.Shape, 0, TreeNodeShapeCount - 1);
    node.AcceptsChoices = fields.AcceptsChoices;
    m_isModified = true;
    return index;
}

CreateTreeEditState::NodeFields CreateTreeEditState::NodeAt(qint32 index) const
{
    NodeFields fields;
    if (index < 0 || index >= m_structure.Nodes.size())
        return fields;
    const TreeNode &node = m_structure.Nodes[index];
    fields.Text = node.Caption;
    // If a ChangeNode saves these fields unchanged, an open folder is stored as FolderShape.
    fields.Shape = node.Shape == OpenFolderShape ? FolderShape : node.Shape;
    fields.AcceptsChoices = node.AcceptsChoices;
    return fields;
}

QList<qint32> CreateTreeEditState::ChildrenOf(qint32 parent) const
{
    QList<qint32> children;
    // Indexes ascend, and siblings are appended in order, so the result is in tree order.
    for (qint32 i = 0; i < m_structure.Nodes.size(); ++i) {
        if (m_structure.Nodes[i].Parent == parent)
            children.append(i);
    }
    return children;
}

QList<qint32> CreateTreeEditState::Subtree(qint32 index) const
{
    QList<qint32> subtree;
    if (index < 0 || index >= m_structure.Nodes.size())
        return subtree;
    // A parent always stands above its children, so one pass finds the whole subtree.
    QList<bool> isInside(m_structure.Nodes.size(), false);
    // Example: parents {-1,0,-1,1,0} with index 0. Node 0 is the start; node 1 (parent 0) is
    // inside; node 2 (parent -1) is not; node 3 (parent 1) is inside; node 4 (parent 0) is inside.
    // The result is {0,1,3,4}. The check parent >= index also keeps parent -1 from indexing
    // isInside.
    for (qint32 i = index; i < m_structure.Nodes.size(); ++i) {
        const qint32 parent = m_structure.Nodes[i].Parent;
        if (i == index || (parent >= index && isInside[parent])) {
            isInside[i] = true;
            subtree.append(i);
        }
    }
    return subtree;
}

bool CreateTreeEditState::DeleteNode(qint32 index)
{
    if (index < 0 || index >= m_structure.Nodes.size())
        return false;
    // The next selection is chosen on the old indexes, before anything is removed.
    const qint32 parent = m_structure.Nodes[index].Parent;
    const QList<qint32> siblings = ChildrenOf(parent);
    const qsizetype position = siblings.indexOf(index);
    qint32 next = -1;
    // Example: with siblings {1,4,6}, deleting 4 selects 6, deleting 6 selects 4, and deleting an
    // only child selects its parent.
    if (position + 1 < siblings.size())
        next = siblings[position + 1];
    else if (position > 0)
        next = siblings[position - 1];
    else
        next = parent;

    const QList<qint32> subtree = Subtree(index);
    const QSet<qint32> removed(subtree.begin(), subtree.end());
    // Maps each old index to its new one; removed nodes map to -1.
    QList<qint32> newIndex(m_structure.Nodes.size(), -1);
    QList<TreeNode> nodes;
    for (qint32 i = 0; i < m_structure.Nodes.size(); ++i) {
        if (removed.contains(i))
            continue;
        newIndex[i] = qint32(nodes.size());
        TreeNode node = m_structure.Nodes[i];
        // A kept node's parent is never removed and stands earlier, so its new index is already
        // set.
        if (node.Parent >= 0)
            node.Parent = newIndex[node.Parent];
        nodes.append(node);
    }
    m_structure.Nodes = nodes;

    if (m_answer.Form == TreeAnswerForm::NodePerChoice) {
        // Choices placed on a removed node become unplaced (-1); the others follow the
        // renumbering.
        for (qint32 &node : m_answer.NodeOfChoice)
            node = node >= 0 && node < newIndex.size() ? newIndex[node] : -1;
    } else if (m_answer.Form == TreeAnswerForm::ChoicesPerNode) {
        QList<QList<qint32>> choicesOfNode;
        // Drops the lists of removed nodes. Lists past the node count are kept.
        for (qint32 i = 0; i < m_answer.ChoicesOfNode.size(); ++i) {
            if (i >= newIndex.size() || newIndex[i] >= 0)
                choicesOfNode.append(m_answer.ChoicesOfNode[i]);
        }
        m_answer.ChoicesOfNode = choicesOfNode;
    }
    // next is a sibling or the parent, so it is never in the removed subtree.
    m_selectedNode = next >= 0 ? newIndex[next] : -1;
    m_isModified = true;
    return true;
}

qint32 CreateTreeEditState::AddChoice(const QString &text)
{
    m_structure.Choices.append(text);
    const qint32 index = qint32(m_structure.Choices.size() - 1);
    // A new choice starts unplaced, or last in a reorder-only order. The other forms need no
    // entry.
    if (m_answer.Form == TreeAnswerForm::NodePerChoice)
        m_answer.NodeOfChoice.append(-1);
    else if (m_answer.Form == TreeAnswerForm::CorrectOrder)
        m_answer.Order.append(index);
    m_selectedChoice = index;
    m_isModified = true;
    return index;
}

qint32 CreateTreeEditState::ChangeChoice(qint32 index, const QString &text)
{
    if (index < 0 || index >= m_structure.Choices.size())
        return -1;
    m_structure.Choices[index] = text;
    m_isModified = true;
    return index;
}

bool CreateTreeEditState::DeleteChoice(qint32 index)
{
    if (index < 0 || index >= m_structure.Choices.size())
        return false;
    // The answer is fixed first, while index still names the deleted choice's old position.
    switch (m_answer.Form) {
    case TreeAnswerForm::NodePerChoice:
        if (index < m_answer.NodeOfChoice.size())
            m_answer.NodeOfChoice.removeAt(index);
        break;
    case TreeAnswerForm::ChoicesPerNode:
        for (QList<qint32> &choices : m_answer.ChoicesOfNode)
            choices = withoutChoice(choices, index);
        break;
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::CorrectOrder:
        m_answer.Order = withoutChoice(m_answer.Order, index);
        break;
    case TreeAnswerForm::None:
        break;
    }
    m_structure.Choices.removeAt(index);
    const qint32 count = qint32(m_structure.Choices.size());
    // Selection keeps its position, or moves to the new last choice: deleting choice 2 of 3 leaves
    // 2 choices and selects 1.
    m_selectedChoice = count == 0 ? -1 : std::min(index, count - 1);
    m_isModified = true;
    return true;
}

bool CreateTreeEditState::CanMoveChoiceUp() const
{
    // Moving is only offered for list questions (kind 5).
    return !IsTreeKind() && m_selectedChoice > 0;
}

bool CreateTreeEditState::CanMoveChoiceDown() const
{
    return !IsTreeKind() && m_selectedChoice >= 0 && m_selectedChoice + 1 < m_structure.Choices.size();
}

bool CreateTreeEditState::MoveChoiceUp()
{
    if (!CanMoveChoiceUp())
        return false;
    swapChoices(m_selectedChoice, m_selectedChoice - 1);
    --m_selectedChoice;
    return true;
}

bool CreateTreeEditState::MoveChoiceDown()
{
    if (!CanMoveChoiceDown())
        return false;
    swapChoices(m_selectedChoice, m_selectedChoice + 1);
    ++m_selectedChoice;
    return true;
}

void CreateTreeEditState::swapChoices(qint32 a, qint32 b)
{
    m_structure.Choices.swapItemsAt(a, b);
    // Values naming a or b are exchanged so that the answer still names the same texts. Example:
    // Order {1,0} with choices 0 and 1 swapped becomes {0,1}.
    auto follow = [a, b](qint32 &value) {
        if (value == a)
            value = b;
        else if (value == b)
            value = a;
    };
    for (qint32 &value : m_answer.Order)
        follow(value);
    for (QList<qint32> &choices : m_answer.ChoicesOfNode) {
        for (qint32 &value : choices)
            follow(value);
    }
    // NodeOfChoice is indexed by choice, so its entries trade positions rather than values.
    if (a < m_answer.NodeOfChoice.size() && b < m_answer.NodeOfChoice.size())
        m_answer.NodeOfChoice.swapItemsAt(a, b);
    m_isModified = true;
}

void CreateTreeEditState::SetDragType(quint8 dragType)
{
    m_dragType = dragType;
    resetAnswer();
}

void CreateTreeEditState::SetReorderOnly(bool value)
{
    m_reorderOnly = value;
    resetAnswer();
}

QByteArray CreateTreeEditState::QuestionData() const
{
    // A copy, so this const method can set IsTreeForm from the kind.
    TreeQuestionStructure structure = m_structure;
    structure.IsTreeForm = IsTreeKind();
    // The question keeps these bytes: without the room they were written in.
    QByteArray data = WriteTreeQuestionStructure(structure);
    data.squeeze();
    return data;
}

QByteArray CreateTreeEditState::AnswerData() const
{
    // A drag type this system does not know keeps its answer as it was stored.
    if (m_answer.Form == TreeAnswerForm::None)
        return m_storedAnswer;
    // Every other form is written from the answer as edited.
    return WriteTreeQuestionAnswer(m_answer);
}

QList<qint32> WithoutRepeats(const QList<qint32> &values)
{
    // Example: {3,1,3,2,1} gives {3,1,2}.
    QList<qint32> result;
    QSet<qint32> seen;
    for (qint32 value : values) {
        if (!seen.contains(value)) {
            seen.insert(value);
            result.append(value);
        }
    }
    return result;
}
