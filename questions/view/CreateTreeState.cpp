/*
 * Holds the response to a tree question in two item trees. m_target holds either the structure
 * (fixed nodes read from the question data) or the built list, and m_source holds the choices.
 * Start reads the structure and the answer key, fills both trees, then drops QuestionData. The
 * editing operations keep m_choices, m_placed and the tree nodes in step, and they refuse to act
 * while locked. SaveResponse and applyResponse write and read the same sequence of integers: the
 * placements or list, the focused positions, then the answered flag. EarnedPoints compares the
 * trees with the key and scales the net count to the question's points.
 */
#include "CreateTreeState.h"

#include "ResponseLoading.h"

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>

#include <QBuffer>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

TreeItem itemData(int tag, bool acceptDrop, bool fixed, int image, const QString &caption)
{
    TreeItem data;
    data.Tag = tag;
    data.AcceptDrop = acceptDrop;
    data.Fixed = fixed;
    data.ImageIndex = image;
    data.Caption = caption;
    return data;
}

// Scales sum out of denominator to points with RoundHalfEven. A negative sum counts as zero, and
// the result is kept within 0..points. A zero denominator or zero points gives 0. For example, a
// sum of -1 earns 0.
qint32 partialCredit(qint32 sum, qint32 denominator, qint32 points)
{
    if (denominator <= 0 || points <= 0)
        return 0;
    const qint64 earned = RoundHalfEven(qint64(std::max(0, sum)) * points, denominator);
    return qint32(std::clamp<qint64>(earned, 0, points));
}

// The Int32 values of a count read before them; the count is checked against the bytes left.
QList<qint32> readIndexes(QIODevice &stream, qint32 count)
{
    QList<qint32> values;
    if (count <= 0)
        return values;
    // The byte check comes before reserve, so a count larger than the data does not first reserve
    // room for it.
    requireBytesLeft(stream, qint64(count) * 4);
    values.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        values.append(ReadInteger(stream));
    return values;
}

bool hasRepeats(const QList<qint32> &values)
{
    // A set keeps the check linear in the length of the list.
    QSet<qint32> seen;
    for (qint32 value : values) {
        if (seen.contains(value))
            return true;
        seen.insert(value);
    }
    return false;
}

} // namespace

void CreateTreeState::Start(const TreeQuestionFields &question)
{
    // Clearing first ensures that nothing of the previous question remains.
    Clear();
    m_question = question;
    const std::optional<TreeQuestionStructure> structure = readStructure();
    // The pointer refers to the local optional, so it is valid only during this call. startWith
    // does not keep it.
    startWith(structure ? &*structure : nullptr);
}

void CreateTreeState::Start(const TreeQuestionFields &question, const TreeQuestionStructure &structure)
{
    Clear();
    m_question = question;
    // The structure is kept as a member so that the pointer passed on stays valid and Structure()
    // can return the structure unchanged.
    m_givenStructure = structure;
    startWith(&*m_givenStructure);
}

void CreateTreeState::startWith(const TreeQuestionStructure *structure)
{
    m_hasStructure = structure != nullptr;
    if (structure != nullptr) {
        loadStructure(*structure);
        loadAnswer(*structure);
    }
    // The trees hold the structure now; Structure() gives it back.
    m_question.QuestionData = QByteArray();
    m_target.SetFocused(m_target.First());
    m_source.SetFocused(m_source.First());
}

void CreateTreeState::Clear()
{
    m_target.Clear();
    m_source.Clear();
    // Emptied with their room: a state kept for the next question does not hold the last one's.
    m_targets = std::vector<Target>();
    m_placed = std::vector<QList<qint32>>();
    m_correct = std::vector<QList<qint32>>();
    m_choices = std::vector<Choice>();
    m_choiceTexts = QStringList();
    m_correctOrder = QList<qint32>();
    m_hasStructure = false;
    m_givenStructure.reset();
    m_question = TreeQuestionFields();
    m_answered = false;
    m_activeTree = FocusedTree::None;
}

std::optional<TreeQuestionStructure> CreateTreeState::readStructure() const
{
    // Empty question data means there is no structure. The trees then stay empty and Structure()
    // gives nothing.
    if (m_question.QuestionData.isEmpty())
        return std::nullopt;
    return ReadTreeQuestionStructure(m_question.QuestionData, IsTreeKind());
}

void CreateTreeState::loadStructure(const TreeQuestionStructure &structure)
{
    // Only the tree kind has structure nodes. The list kinds use only the choices.
    if (IsTreeKind()) {
        m_targets.reserve(size_t(structure.Nodes.size()));
        for (qsizetype i = 0; i < structure.Nodes.size(); ++i) {
            const TreeNode &node = structure.Nodes[i];
            // A parent index must refer to a node already added, that is, one earlier in Nodes,
            // because m_targets holds only those so far.
            TreeItem *parent = node.Parent >= 0 ? m_targets[size_t(node.Parent)].Node : nullptr;
            Target target;
            // The tag is the node's index in Nodes. Fixed marks the node as part of the structure,
            // as opposed to a placed choice.
            target.Node = m_target.Add(parent, ItemTree::Attach::LastChild,
                                       itemData(int(i), node.AcceptsChoices, true, node.Shape, node.Caption));
            m_targets.push_back(target);
        }
        // With several instances, placements and the key are kept per structure node, indexed by
        // the node's tag.
        if (IsMultipleInstance()) {
            m_placed.resize(m_targets.size());
            m_correct.resize(m_targets.size());
        }
    }
    // The texts are the structure's own list, shared: the state adds no text of its own.
    m_choiceTexts = structure.Choices;
    m_choices.resize(size_t(structure.Choices.size()));
    rebuildSource();
}

std::optional<TreeQuestionStructure> CreateTreeState::Structure() const
{
    if (!m_hasStructure)
        return std::nullopt;
    if (m_givenStructure)
        return m_givenStructure;
    TreeQuestionStructure structure;
    structure.IsTreeForm = IsTreeKind();
    structure.Nodes.reserve(qsizetype(m_targets.size()));
    for (const Target &target : m_targets) {
        const TreeItem *parent = target.Node->Parent();
        structure.Nodes.append(TreeNode{target.Node->Caption, target.Node->ImageIndex, target.Node->AcceptDrop,
                                        parent != m_target.Root() ? parent->Tag : -1});
    }
    structure.Choices = m_choiceTexts;
    return structure;
}

void CreateTreeState::loadAnswer(const TreeQuestionStructure &structure)
{
    // An answer key needs both kinds of data. A structure given to Start while QuestionData is
    // empty loads no key.
    if (m_question.AnswerData.isEmpty() || m_question.QuestionData.isEmpty())
        return;
    const TreeAnswerForm form = GetTreeAnswerForm(IsTreeKind(), m_question.DragType, m_question.ReorderOnly);
    const std::optional<TreeQuestionAnswer> answer = ReadTreeQuestionAnswer(m_question.AnswerData, form, structure);
    if (!answer.has_value())
        return;
    switch (form) {
    case TreeAnswerForm::NodePerChoice:
        // The loop is bounded by both sizes, so key entries beyond the number of choices are
        // ignored.
        for (qsizetype c = 0; c < answer->NodeOfChoice.size() && c < qsizetype(m_choices.size()); ++c)
            m_choices[size_t(c)].CorrectTarget = answer->NodeOfChoice[c];
        break;
    case TreeAnswerForm::ChoicesPerNode:
        for (qsizetype n = 0; n < answer->ChoicesOfNode.size() && n < qsizetype(m_correct.size()); ++n) {
            QList<qint32> &correct = m_correct[size_t(n)];
            for (qint32 c : answer->ChoicesOfNode[n]) {
                // A choice listed twice for one node counts once in the key.
                if (!correct.contains(c))
                    correct.append(c);
            }
        }
        break;
    case TreeAnswerForm::CorrectList:
    case TreeAnswerForm::CorrectOrder:
        m_correctOrder = answer->Order;
        break;
    case TreeAnswerForm::None:
        break;
    }
}

void CreateTreeState::rebuildSource()
{
    m_source.Clear();
    for (size_t c = 0; c < m_choices.size(); ++c) {
        // In a reorder-only question the choices list is the one reordered, so its items accept
        // drops.
        const TreeItem data = itemData(int(c), IsReorderOnly(), false, ChoiceImage, m_choiceTexts.at(qsizetype(c)));
        m_choices[c].Node = m_source.Add(nullptr, ItemTree::Attach::LastChild, data);
    }
}

void CreateTreeState::select(ItemTree &tree, TreeItem *item)
{
    tree.SetFocused(item);
    // Selecting counts as answering, whichever tree the item is in.
    m_activeTree = &tree == &m_target ? FocusedTree::Target : FocusedTree::Source;
    m_answered = true;
}

TreeItem *CreateTreeState::neighbour(const ItemTree &tree, const TreeItem *item) const
{
    // Picks what to focus once item is gone: the next sibling, else the previous one, else the
    // parent. It returns null for a lone top-level item.
    if (TreeItem *next = tree.NextSibling(item))
        return next;
    if (TreeItem *previous = tree.PreviousSibling(item))
        return previous;
    return item->Parent() != tree.Root() ? item->Parent() : nullptr;
}

TreeItem *CreateTreeState::structureNodeFor(TreeItem *dropNode) const
{
    if (dropNode == nullptr)
        return nullptr;
    // A drop on a placed choice aims at the structure node it sits under. The root and nodes that
    // do not accept drops give null.
    TreeItem *node = dropNode->Fixed ? dropNode : dropNode->Parent();
    return node != nullptr && node != m_target.Root() && node->AcceptDrop ? node : nullptr;
}

TreeItem *CreateTreeState::placeUnder(qint32 choice, TreeItem *structureNode)
{
    Choice &entry = m_choices[size_t(choice)];
    TreeItem *node = m_target.Add(structureNode, ItemTree::Attach::LastChild,
                                  itemData(choice, true, false, ChoiceImage, m_choiceTexts.at(choice)));
    structureNode->Expanded = true;
    // With several instances, the choice stays in the source and can be placed under many nodes.
    // m_placed records it under the node's tag.
    if (IsMultipleInstance()) {
        m_placed[size_t(structureNode->Tag)].append(choice);
        return node;
    }
    // With one instance, the choice moves: its record now points into the target, and its source
    // node is deleted.
    TreeItem *sourceNode = entry.Node;
    entry.Node = node;
    entry.PlacedOn = structureNode->Tag;
    if (m_source.Contains(sourceNode))
        m_source.Delete(sourceNode);
    return node;
}

bool CreateTreeState::PlaceChoice(TreeItem *sourceNode, TreeItem *dropNode, bool select)
{
    if (m_isLocked || !IsTreeKind() || !m_source.Contains(sourceNode) || !m_target.Contains(dropNode))
        return false;
    TreeItem *structureNode = structureNodeFor(dropNode);
    const qint32 choice = sourceNode->Tag;
    if (structureNode == nullptr || choice < 0 || choice >= qint32(m_choices.size()))
        return false;
    // Only a placed choice counts as an equal child: a structure child may carry the same tag.
    if (TreeItem *existing = m_target.MovableChildWithTag(structureNode, choice)) {
        // Dropping a choice where it already is selects the existing copy. The result equals
        // select, so a drop that does not select reports nothing done.
        if (select)
            this->select(m_target, existing);
        return select;
    }
    // The neighbour is found before placeUnder deletes the source node it is computed from.
    TreeItem *sourceNeighbour = IsMultipleInstance() ? nullptr : neighbour(m_source, sourceNode);
    TreeItem *node = placeUnder(choice, structureNode);
    if (select) {
        if (!IsMultipleInstance())
            m_source.SetFocused(sourceNeighbour);
        this->select(m_target, node);
    }
    return true;
}

bool CreateTreeState::MovePlacedChoice(TreeItem *dragged, TreeItem *dropNode)
{
    if (m_isLocked || !IsTreeKind() || !m_target.Contains(dragged) || dragged->Fixed || !m_target.Contains(dropNode))
        return false;
    // Dropping on itself or on its current parent would not move it.
    if (dropNode == dragged || dropNode == dragged->Parent())
        return false;
    TreeItem *structureNode = structureNodeFor(dropNode);
    if (structureNode == nullptr)
        return false;
    const qint32 choice = dragged->Tag;
    if (TreeItem *existing = m_target.MovableChildWithTag(structureNode, choice)) {
        select(m_target, existing);
        return true;
    }
    // Removed from the old node's list before the item and its parent go away. The parent's tag is
    // its structure index.
    if (IsMultipleInstance())
        m_placed[size_t(dragged->Parent()->Tag)].removeOne(choice);
    // entry.Node still points at dragged in the target, so placeUnder finds nothing to delete in
    // the source.
    m_target.Delete(dragged);
    select(m_target, placeUnder(choice, structureNode));
    return true;
}

bool CreateTreeState::RemovePlacedChoice(TreeItem *node, bool select)
{
    if (m_isLocked || !IsTreeKind() || !m_target.Contains(node) || node->Fixed)
        return false;
    const qint32 choice = node->Tag;
    if (IsMultipleInstance()) {
        // With several instances the choice never left the source, so only the record under the
        // parent is removed.
        m_placed[size_t(node->Parent()->Tag)].removeOne(choice);
    } else {
        Choice &entry = m_choices[size_t(choice)];
        // With one instance the choice goes back to the end of the source list.
        entry.Node = m_source.Add(nullptr, ItemTree::Attach::LastChild,
                                  itemData(choice, false, false, ChoiceImage, m_choiceTexts.at(choice)));
        entry.PlacedOn = -1;
    }
    TreeItem *next = neighbour(m_target, node);
    m_target.Delete(node);
    if (select)
        this->select(m_target, next);
    return true;
}

bool CreateTreeState::AddToList(TreeItem *sourceNode, TreeItem *after, bool select)
{
    // Only the build-list kind adds to a list. A reorder-only question just reorders the choices.
    if (m_isLocked || IsTreeKind() || IsReorderOnly() || !m_source.Contains(sourceNode))
        return false;
    if (after != nullptr && !m_target.Contains(after))
        return false;
    const qint32 choice = sourceNode->Tag;
    Choice &entry = m_choices[size_t(choice)];
    const TreeItem data = itemData(choice, true, false, 0, m_choiceTexts.at(choice));
    // After a given entry the choice is inserted right behind it. Otherwise it is appended at the
    // end.
    TreeItem *node = after != nullptr ? m_target.Add(after, ItemTree::Attach::After, data)
                                      : m_target.Add(nullptr, ItemTree::Attach::LastChild, data);
    entry.Node = node;
    TreeItem *sourceNeighbour = neighbour(m_source, sourceNode);
    m_source.Delete(sourceNode);
    if (select) {
        m_source.SetFocused(sourceNeighbour);
        this->select(m_target, node);
    }
    return true;
}

bool CreateTreeState::RemoveFromList(TreeItem *entry, bool select)
{
    if (m_isLocked || IsTreeKind() || IsReorderOnly() || !m_target.Contains(entry))
        return false;
    const qint32 choice = entry->Tag;
    Choice &item = m_choices[size_t(choice)];
    item.Node = m_source.Add(nullptr, ItemTree::Attach::LastChild,
                             itemData(choice, false, false, 0, m_choiceTexts.at(choice)));
    TreeItem *next = neighbour(m_target, entry);
    m_target.Delete(entry);
    // Focus in the list passes to the neighbour of the removed entry, even when select is false.
    m_target.SetFocused(next);
    if (select)
        this->select(m_source, item.Node);
    return true;
}

bool CreateTreeState::ReorderByDrag(TreeItem *dragged, TreeItem *dropNode)
{
    ItemTree &list = ListTree();
    if (m_isLocked || IsTreeKind() || !list.Contains(dragged) || !list.Contains(dropNode) || dropNode == dragged)
        return false;
    // Dropping on an earlier sibling inserts before it, and on a later one inserts after it, so
    // the dragged item takes the drop's place. In A,B,C, dragging C onto A gives C,A,B, and
    // dragging A onto C gives B,C,A.
    const bool above = dropNode->Parent() == dragged->Parent() && dropNode->Index() < dragged->Index();
    // The item is copied and the original deleted, so the choice's record must move to the copy.
    TreeItem *copy = list.Add(dropNode, above ? ItemTree::Attach::Before : ItemTree::Attach::After, *dragged);
    m_choices[size_t(copy->Tag)].Node = copy;
    list.Delete(dragged);
    select(list, copy);
    return true;
}

bool CreateTreeState::MoveUp()
{
    ItemTree &list = ListTree();
    return !IsTreeKind() && swapWithSibling(list, list.PreviousSibling(list.Focused()));
}

bool CreateTreeState::MoveDown()
{
    ItemTree &list = ListTree();
    return !IsTreeKind() && swapWithSibling(list, list.NextSibling(list.Focused()));
}

bool CreateTreeState::MoveChoiceUp()
{
    return swapWithSibling(m_source, m_source.PreviousSibling(m_source.Focused()));
}

bool CreateTreeState::MoveChoiceDown()
{
    return swapWithSibling(m_source, m_source.NextSibling(m_source.Focused()));
}

bool CreateTreeState::swapWithSibling(ItemTree &list, TreeItem *sibling)
{
    if (m_isLocked || sibling == nullptr)
        return false;
    TreeItem *node = list.Focused();
    // Only the tag and caption swap, not the nodes, and focus then moves to the sibling that now
    // shows the item. In A,B,C with B focused, MoveUp gives B,A,C with the first node focused.
    std::swap(node->Tag, sibling->Tag);
    std::swap(node->Caption, sibling->Caption);
    m_choices[size_t(node->Tag)].Node = node;
    m_choices[size_t(sibling->Tag)].Node = sibling;
    select(list, sibling);
    return true;
}

bool CreateTreeState::ToggleCollapse()
{
    if (m_isLocked || !IsTreeKind())
        return false;
    TreeItem *node = m_target.Focused();
    // For a focused leaf, its parent is toggled. A top-level leaf has nothing to toggle.
    if (node != nullptr && node->ChildCount() == 0)
        node = node->Parent() != m_target.Root() ? node->Parent() : nullptr;
    if (node == nullptr)
        return false;
    SetExpanded(node, !node->Expanded);
    m_activeTree = FocusedTree::Target;
    return true;
}

bool CreateTreeState::MoveClick()
{
    if (IsTreeKind())
        return PlaceChoice(m_source.Focused(), m_target.Focused(), true);
    return AddToList(m_source.Focused(), m_target.Focused(), true);
}

bool CreateTreeState::RemoveClick()
{
    if (IsTreeKind())
        return RemovePlacedChoice(m_target.Focused(), true);
    return RemoveFromList(m_target.Focused(), true);
}

bool CreateTreeState::SourceDoubleClick()
{
    return !IsTreeKind() && AddToList(m_source.Focused(), m_target.Focused(), true);
}

bool CreateTreeState::TargetDoubleClick()
{
    return !IsTreeKind() && RemoveFromList(m_target.Focused(), true);
}

bool CreateTreeState::DropOnTarget(bool fromSource, TreeItem *dragged, TreeItem *dropNode)
{
    if (IsTreeKind())
        return fromSource ? PlaceChoice(dragged, dropNode, true) : MovePlacedChoice(dragged, dropNode);
    // A reorder-only list takes no drops on the target.
    if (IsReorderOnly())
        return false;
    return fromSource ? AddToList(dragged, dropNode, true) : ReorderByDrag(dragged, dropNode);
}

bool CreateTreeState::DropOnSource(bool fromSource, TreeItem *dragged, TreeItem *dropNode)
{
    // A drag from the target back to the source removes the item.
    if (!fromSource)
        return IsTreeKind() ? RemovePlacedChoice(dragged, true) : RemoveFromList(dragged, true);
    // The choices list has no drag operations of its own unless it is the list reordered.
    return IsReorderOnly() && ReorderByDrag(dragged, dropNode);
}

void CreateTreeState::SetExpanded(TreeItem *item, bool expanded)
{
    if (item == nullptr)
        return;
    item->Expanded = expanded;
    // Collapsing a node that hides the focused item moves the focus onto the collapsed node.
    if (!expanded && m_target.Contains(item) && !m_target.IsVisible(m_target.Focused()))
        m_target.SetFocused(item);
}

void CreateTreeState::SetFocused(FocusedTree tree, TreeItem *item)
{
    ItemTree &owner = tree == FocusedTree::Target ? m_target : m_source;
    // An item from the other tree is ignored. Null clears the focus.
    if (item != nullptr && !owner.Contains(item))
        return;
    owner.SetFocused(item);
    m_activeTree = tree;
}

CreateTreeState::ButtonStates CreateTreeState::Buttons() const
{
    ButtonStates buttons;
    const TreeItem *target = m_target.Focused();
    const TreeItem *source = m_source.Focused();
    buttons.CollapseExpandEnabled = target != nullptr;
    // The caption flag is false only when the focused node has children and is collapsed.
    buttons.CollapseCaption = target == nullptr || target->ChildCount() == 0 || target->Expanded;
    if (!m_isLocked) {
        buttons.MoveEnabled = IsTreeKind() ? source != nullptr && target != nullptr && target->AcceptDrop
                                           : source != nullptr && !IsReorderOnly();
        buttons.RemoveEnabled = target != nullptr && !target->Fixed;
        if (!IsTreeKind()) {
            const ItemTree &list = IsReorderOnly() ? m_source : m_target;
            buttons.UpEnabled = list.PreviousSibling(list.Focused()) != nullptr;
            buttons.DownEnabled = list.NextSibling(list.Focused()) != nullptr;
        }
    }
    buttons.RemoveActionEnabled = !IsTreeKind();
    return buttons;
}

int CreateTreeState::ShownImage(const TreeItem &item)
{
    // The folder images follow the node's state: open only when the node is expanded and has
    // children.
    if (item.ImageIndex == ClosedFolderImage || item.ImageIndex == OpenFolderImage)
        return item.Expanded && item.ChildCount() > 0 ? OpenFolderImage : ClosedFolderImage;
    return item.ImageIndex;
}

void CreateTreeState::Reset()
{
    if (IsTreeKind()) {
        for (TreeItem *item : m_target.Items()) {
            if (!item->Fixed)
                m_target.Delete(item);
        }
        for (QList<qint32> &placed : m_placed)
            placed.clear();
        for (Choice &choice : m_choices)
            choice.PlacedOn = -1;
        // Placing under multiple instances never empties the source, so it is rebuilt only when it
        // is empty.
        if (!IsMultipleInstance() || m_source.IsEmpty())
            rebuildSource();
    } else {
        // A reorder-only question keeps its target and restores the original order through
        // rebuildSource.
        if (!IsReorderOnly())
            m_target.Clear();
        rebuildSource();
    }
    m_target.SetFocused(m_target.First());
    m_source.SetFocused(m_source.First());
    m_answered = false;
}

bool CreateTreeState::LoadResponse(const QByteArray &response)
{
    return loadResponseOrReset(*this, response, &CreateTreeState::applyResponse);
}

bool CreateTreeState::applyResponse(const QByteArray &response)
{
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    const qint32 choiceCount = qint32(m_choices.size());
    const qint32 targetCount = qint32(m_targets.size());
    // Valid choice indexes run from 0 to one less than the number of choices.
    auto validChoice = [choiceCount](qint32 c) { return c >= 0 && c < choiceCount; };
    if (IsTreeKind()) {
        const qint32 count = ReadInteger(stream);
        if (!IsMultipleInstance()) {
            // With one instance, the data gives one target index per choice, where -1 means
            // unplaced. The count must equal the number of choices.
            const QList<qint32> placedOn = readIndexes(stream, count);
            if (count != choiceCount)
                return false;
            for (qint32 c = 0; c < count; ++c) {
                const qint32 target = placedOn[c];
                if (target < -1 || target >= targetCount)
                    return false;
                // A choice placed on a node that does not accept drops makes the whole response
                // invalid.
                if (target >= 0 && !m_targets[size_t(target)].Node->AcceptDrop)
                    return false;
                if (target >= 0)
                    placeUnder(c, m_targets[size_t(target)].Node);
            }
        } else {
            // With several instances, the data gives one count per structure node, followed by
            // that many choice indexes.
            if (count != targetCount)
                return false;
            for (qint32 t = 0; t < count; ++t) {
                const QList<qint32> placed = readIndexes(stream, ReadInteger(stream));
                // Repeated or out-of-range choices reject the response.
                if (hasRepeats(placed) || !std::all_of(placed.begin(), placed.end(), validChoice))
                    return false;
                if (!placed.isEmpty() && !m_targets[size_t(t)].Node->AcceptDrop)
                    return false;
                for (qint32 c : placed)
                    placeUnder(c, m_targets[size_t(t)].Node);
            }
        }
    } else {
        const QList<qint32> entries = readIndexes(stream, ReadInteger(stream));
        if (hasRepeats(entries) || !std::all_of(entries.begin(), entries.end(), validChoice))
            return false;
        if (IsReorderOnly()) {
            // Together with the repeat check, the size check makes the list an ordering of all the
            // choices.
            if (entries.size() != choiceCount)
                return false;
            m_source.Clear();
            for (qint32 c : entries) {
                m_choices[size_t(c)].Node = m_source.Add(
                    nullptr, ItemTree::Attach::LastChild, itemData(c, true, false, ChoiceImage, m_choiceTexts.at(c)));
            }
        } else {
            for (qint32 c : entries) {
                Choice &choice = m_choices[size_t(c)];
                m_source.Delete(choice.Node);
                choice.Node = m_target.Add(nullptr, ItemTree::Attach::LastChild,
                                           itemData(c, true, false, 0, m_choiceTexts.at(c)));
            }
        }
    }
    // A reorder-only response has no target focus, matching SaveResponse. A position of -1 means
    // nothing focused.
    const qint32 focusedTarget = IsReorderOnly() ? -1 : ReadInteger(stream);
    const qint32 focusedSource = ReadInteger(stream);
    const qint32 targetItems = qint32(m_target.Items().size());
    const qint32 sourceItems = qint32(m_source.Items().size());
    if (focusedTarget < -1 || focusedTarget >= targetItems || focusedSource < -1 || focusedSource >= sourceItems)
        return false;
    if (!IsReorderOnly())
        m_target.SetFocused(m_target.ItemAt(focusedTarget));
    m_source.SetFocused(m_source.ItemAt(focusedSource));
    // The answered flag at the end may be missing, and then it counts as false.
    m_answered = !stream.atEnd() && ReadBoolean(stream);
    return true;
}

QList<qint32> CreateTreeState::listTags(const ItemTree &tree) const
{
    QList<qint32> tags;
    // Only top-level items are read, in order: a list question's entries.
    for (int i = 0; i < tree.Root()->ChildCount(); ++i)
        tags.append(tree.Root()->Child(i)->Tag);
    return tags;
}

QByteArray CreateTreeState::SaveResponse() const
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    if (IsTreeKind()) {
        if (!IsMultipleInstance()) {
            // Every choice starts at -1 and gets the tag of the structure node it is placed under.
            QList<qint32> placedOn(qsizetype(m_choices.size()), -1);
            for (const TreeItem *item : m_target.Items()) {
                if (!item->Fixed && item->Tag >= 0 && item->Tag < placedOn.size())
                    placedOn[item->Tag] = item->Parent()->Tag;
            }
            WriteInteger(stream, qint32(placedOn.size()));
            for (qint32 target : std::as_const(placedOn))
                WriteInteger(stream, target);
        } else {
            WriteInteger(stream, qint32(m_targets.size()));
            for (const Target &target : m_targets) {
                QList<qint32> placed;
                for (int i = 0; i < target.Node->ChildCount(); ++i) {
                    if (!target.Node->Child(i)->Fixed)
                        placed.append(target.Node->Child(i)->Tag);
                }
                WriteInteger(stream, qint32(placed.size()));
                for (qint32 choice : std::as_const(placed))
                    WriteInteger(stream, choice);
            }
        }
    } else {
        const QList<qint32> entries = listTags(IsReorderOnly() ? m_source : m_target);
        WriteInteger(stream, qint32(entries.size()));
        for (qint32 choice : entries)
            WriteInteger(stream, choice);
    }
    if (!IsReorderOnly())
        WriteInteger(stream, m_target.PositionOf(m_target.Focused()));
    WriteInteger(stream, m_source.PositionOf(m_source.Focused()));
    WriteBoolean(stream, m_answered);
    return stream.data();
}

qint32 CreateTreeState::EarnedPoints() const
{
    return IsTreeKind() ? treePlacementCredit() : listOrderCredit();
}

qint32 CreateTreeState::treePlacementCredit() const
{
    qint32 sum = 0;
    qint32 denominator = 0;
    // With one instance, each keyed choice adds one to the denominator. A correct placement adds
    // one, a wrong one subtracts one, and an unplaced choice adds nothing. A placed unkeyed choice
    // only raises the denominator. For example, three keyed choices with two right and one wrong
    // give a sum of 1 out of 3.
    if (!IsMultipleInstance()) {
        for (const Choice &choice : m_choices) {
            if (choice.CorrectTarget >= 0) {
                ++denominator;
                if (choice.PlacedOn == choice.CorrectTarget)
                    ++sum;
                else if (choice.PlacedOn >= 0)
                    --sum;
            } else if (choice.PlacedOn >= 0) {
                ++denominator;
            }
        }
    } else {
        // With several instances, each key entry adds one to the denominator, and one more to the
        // sum if it is placed. Each placement not in the key subtracts one.
        for (size_t t = 0; t < m_placed.size(); ++t) {
            for (qint32 correct : m_correct[t]) {
                ++denominator;
                if (m_placed[t].contains(correct))
                    ++sum;
            }
            for (qint32 placed : m_placed[t]) {
                if (!m_correct[t].contains(placed))
                    --sum;
            }
        }
    }
    return partialCredit(sum, denominator, m_question.Points);
}

qint32 CreateTreeState::listOrderCredit() const
{
    const QList<qint32> list = listTags(IsReorderOnly() ? m_source : m_target);
    const QList<qint32> &correct = m_correctOrder;
    const qsizetype m = correct.size();
    qint32 sum = 0;
    qint32 denominator = 0;
    // A correct list of one entry has no pair to check: it is scored by membership.
    // Looked up in sets, so that a list of many entries is scored in proportion to its length.
    const auto pair = [](qint32 first, qint32 second) { return (quint64(quint32(first)) << 32) | quint32(second); };
    // When order matters, each adjacent pair of the key found adjacent in the list scores a point.
    // For example, key A,B,C has pairs AB and BC, so the denominator is 2, and list B,C,A contains
    // BC for a sum of 1.
    if ((IsReorderOnly() || m_question.OrderIsImportant) && m >= 2) {
        denominator = qint32(m - 1);
        QSet<quint64> listPairs;
        listPairs.reserve(list.size());
        for (qsizetype j = 0; j + 1 < list.size(); ++j)
            listPairs.insert(pair(list[j], list[j + 1]));
        for (qsizetype k = 0; k + 1 < m; ++k) {
            if (listPairs.contains(pair(correct[k], correct[k + 1])))
                ++sum;
        }
    } else {
        // Otherwise each key entry present in the list scores a point.
        denominator = qint32(m);
        const QSet<qint32> listed(list.begin(), list.end());
        for (qint32 entry : correct) {
            if (listed.contains(entry))
                ++sum;
        }
    }
    const QSet<qint32> correctEntries(correct.begin(), correct.end());
    // Each listed entry that is not in the key costs one point, whichever scoring was used.
    for (qint32 entry : list) {
        if (!correctEntries.contains(entry))
            --sum;
    }
    return partialCredit(sum, denominator, m_question.Points);
}

QString CreateTreeState::ResponseSummary() const
{
    if (!m_answered)
        return QString();
    return IsTreeKind() ? u"Create a Tree"_s : u"Build List and Reorder"_s;
}

QString CreateTreeState::ResponseText() const
{
    const QString text = u"[%1]"_s.arg(ResponseSummary());
    // An empty summary gives "[None]".
    return text == u"[]"_s ? u"[None]"_s : text;
}

TreeQuestionFields TreeQuestionFieldsOf(const TTreeQuestion &question)
{
    TreeQuestionFields fields;
    fields.Kind = question.QuestionType() == 5 ? 5 : 4;
    fields.DragType = question.DragType();
    fields.OrderIsImportant = question.OrderIsImportant();
    fields.ReorderOnly = question.ReorderOnly();
    fields.Points = question.Complexity();
    fields.ChoicesTitle = question.ChoicesTitle();
    fields.StructureTitle = question.StructureTitle();
    fields.QuestionData = question.QuestionData();
    fields.AnswerData = question.AnswerData();
    return fields;
}
