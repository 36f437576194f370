/*
 * Tests the page states behind the tree-question frames without any widgets: CreateTreeEditState
 * for the Question page and CreateTreeAnswerState for the Answer page. Each state is loaded with a
 * kind, drag type, reorder-only flag, question bytes and answer bytes, then driven by calls. It is
 * judged by IsModified, QuestionData and AnswerData. The table-driven tests run a fresh state per
 * case under SCOPED_TRACE and compare answers as hex, so a failure names the case and shows the
 * differing bytes. The helpers build structures and answers and find items by caption in an
 * ItemTree.
 */
#include "CreateTreeFixtures.h"

#include <CreateTreeAnswerState.h>
#include <CreateTreeEditState.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kind 4: A, B under A, C under B, D, E under D; choices x, y, z.
TreeQuestionStructure nestedTree()
{
    // The parents -1, 0, 1, -1, 3 each point to an earlier index, the rule the delete test checks
    // after renumbering.
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    structure.Nodes = {node(u"A"_s, -1), node(u"B"_s, 0), node(u"C"_s, 1), node(u"D"_s, -1), node(u"E"_s, 3)};
    structure.Choices = {u"x"_s, u"y"_s, u"z"_s};
    return structure;
}

// A structure with no nodes and IsTreeForm false; these tests load it with kind 5.
TreeQuestionStructure choiceList(const QStringList &choices)
{
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    structure.Choices = choices;
    return structure;
}

// Answer bytes in the ChoicesPerNode form, one list of choice indices for each node in node order,
// as the five-entry cases for nestedTree show.
QByteArray choicesPerNode(const QList<QList<qint32>> &lists)
{
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::ChoicesPerNode;
    answer.ChoicesOfNode = lists;
    return WriteTreeQuestionAnswer(answer);
}

// Answer bytes holding an ordered list of choice indices. The form defaults to CorrectList, and
// the reorder-only cases pass CorrectOrder.
QByteArray order(const QList<qint32> &entries, TreeAnswerForm form = TreeAnswerForm::CorrectList)
{
    TreeQuestionAnswer answer;
    answer.Form = form;
    answer.Order = entries;
    return WriteTreeQuestionAnswer(answer);
}

// Returns the first item in Items() order with this caption. With placed set, it skips Fixed
// items, which lets the tests pick a placed choice in the target tree. It returns null if nothing
// matches.
TreeItem *find(const ItemTree &tree, const QString &caption, bool placed = false)
{
    for (TreeItem *item : tree.Items()) {
        if (item->Caption == caption && (!placed || !item->Fixed))
            return item;
    }
    return nullptr;
}

QStringList captions(const ItemTree &tree)
{
    QStringList result;
    for (const TreeItem *item : tree.Items())
        result.append(item->Caption);
    return result;
}

} // namespace

// ---- the Question page ---------------------------------------------------------------------

TEST(CreateTreeEditState, DeletingAMiddleSubtreeRenumbersParentsAndPlacements)
{
    CreateTreeEditState state;
    // x is on C (2), y on E (4) and z on A (0).
    state.Load(4, 0, false, WriteTreeQuestionStructure(nestedTree()), nodePerChoice({2, 4, 0}));
    EXPECT_FALSE(state.IsModified());
    // Subtree lists the node itself first, then its descendants: B (1) and C (2).
    EXPECT_EQ(state.Subtree(1), (QList<qint32>{1, 2}));

    // Removing B and C moves D and E from 3 and 4 down to 1 and 2. E's parent therefore changes
    // from 3 to 1.
    ASSERT_TRUE(state.DeleteNode(1));
    EXPECT_TRUE(state.IsModified());
    EXPECT_EQ(state.SelectedNode(), 0) << "B had no sibling: its parent is selected";

    const QByteArray questionData = state.QuestionData();
    const std::optional<TreeQuestionStructure> back = ReadTreeQuestionStructure(questionData, true);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->Nodes.size(), 3);
    EXPECT_EQ(back->Nodes[0].Caption, u"A"_s);
    EXPECT_EQ(back->Nodes[1].Caption, u"D"_s);
    EXPECT_EQ(back->Nodes[2].Caption, u"E"_s);
    EXPECT_EQ(back->Nodes[2].Parent, 1);
    for (qint32 i = 0; i < back->Nodes.size(); ++i)
        EXPECT_LT(back->Nodes[i].Parent, i);
    // x was under C (gone), y under E (now 2), z under A.
    EXPECT_EQ(state.AnswerData(), nodePerChoice({-1, 2, 0}));
    // Writing the read-back structure gives the same bytes, so QuestionData is already in the form
    // a round trip produces.
    EXPECT_EQ(WriteTreeQuestionStructure(*back), questionData);

    // Reopened, the state writes the same bytes again.
    CreateTreeEditState reopened;
    reopened.Load(4, 0, false, questionData, state.AnswerData());
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(reopened.QuestionData(), questionData);
    EXPECT_EQ(reopened.AnswerData(), state.AnswerData());
}

TEST(CreateTreeEditState, ScriptedOperationsGiveTheseAnswerBytes)
{
    using Script = std::function<void(CreateTreeEditState &)>;
    struct Case
    {
        const char *name;
        quint8 kind;
        quint8 dragType;
        bool reorderOnly;
        QByteArray questionData;
        QByteArray answerData;
        Script script;
        QByteArray expected;
    };
    const QByteArray tree = WriteTreeQuestionStructure(nestedTree());
    const QByteArray list = WriteTreeQuestionStructure(choiceList({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    // Traced examples. Deleting D (3) also takes E (4), so x and y, on 4 and 3, become -1 while z
    // keeps 1. In the list case the answer {2,0} names c then a. Moving c up gives a, c, b, d, so
    // the answer becomes {1,0}. Deleting B in the second multiple case drops the lists of B and C,
    // leaving A {0}, D {} and E {0}. Switching reorder-only on gives the full list order, and
    // switching it off gives an empty list. In the last case IsModified is true, yet the answer
    // bytes come back unchanged.
    const Case cases[] = {
        {"single: a deleted node's subtree is unplaced, later nodes renumbered", 4, 0, false, tree,
         nodePerChoice({4, 3, 1}), [](CreateTreeEditState &s) { s.DeleteNode(3); }, nodePerChoice({-1, -1, 1})},
        {"single: a deleted choice leaves its entry", 4, 0, false, tree, nodePerChoice({4, 3, 1}),
         [](CreateTreeEditState &s) { s.DeleteChoice(0); }, nodePerChoice({3, 1})},
        {"single: a new choice is not placed", 4, 0, false, tree, nodePerChoice({4, 3, 1}),
         [](CreateTreeEditState &s) { s.AddChoice(u"w"_s); }, nodePerChoice({4, 3, 1, -1})},
        {"multiple: a choice used twice under one node is removed everywhere", 4, 1, false, tree,
         choicesPerNode({{0, 1}, {}, {1, 2, 1}, {}, {2}}), [](CreateTreeEditState &s) { s.DeleteChoice(1); },
         choicesPerNode({{0}, {}, {1}, {}, {1}})},
        {"multiple: a deleted subtree takes its lists", 4, 1, false, tree, choicesPerNode({{0}, {1}, {2}, {}, {0}}),
         [](CreateTreeEditState &s) { s.DeleteNode(1); }, choicesPerNode({{0}, {}, {0}})},
        {"multiple: a new node has an empty list", 4, 1, false, tree, choicesPerNode({{0}, {}, {}, {}, {}}),
         [](CreateTreeEditState &s) { s.AddChildNode(4, {u"F"_s, 4, true}); },
         choicesPerNode({{0}, {}, {}, {}, {}, {}})},
        {"list: moving a choice up keeps the answer on its texts", 5, 0, false, list, order({2, 0}),
         [](CreateTreeEditState &s) { s.SelectChoice(2); s.MoveChoiceUp(); }, order({1, 0})},
        {"list: a deleted choice leaves the list", 5, 0, false, list, order({3, 1, 0}),
         [](CreateTreeEditState &s) { s.DeleteChoice(1); }, order({2, 0})},
        {"reorder: a new choice joins the order", 5, 0, true, list, order({3, 2, 1, 0}, TreeAnswerForm::CorrectOrder),
         [](CreateTreeEditState &s) { s.AddChoice(u"e"_s); }, order({3, 2, 1, 0, 4}, TreeAnswerForm::CorrectOrder)},
        {"reorder: moving down follows the texts", 5, 0, true, list, order({3, 2, 1, 0}, TreeAnswerForm::CorrectOrder),
         [](CreateTreeEditState &s) { s.SelectChoice(0); s.MoveChoiceDown(); },
         order({3, 2, 0, 1}, TreeAnswerForm::CorrectOrder)},
        {"drag type changed: nothing placed", 4, 0, false, tree, nodePerChoice({4, 3, 1}),
         [](CreateTreeEditState &s) { s.SetDragType(1); }, choicesPerNode({{}, {}, {}, {}, {}})},
        {"reorder only on: the list order", 5, 0, false, list, order({3, 1}),
         [](CreateTreeEditState &s) { s.SetReorderOnly(true); }, order({0, 1, 2, 3}, TreeAnswerForm::CorrectOrder)},
        {"reorder only off: an empty list", 5, 0, true, list, order({3, 2, 1, 0}, TreeAnswerForm::CorrectOrder),
         [](CreateTreeEditState &s) { s.SetReorderOnly(false); }, order({})},
        {"an unknown drag type keeps its stream", 4, 2, false, tree, QByteArray("\x07\x00\x00\x00", 4),
         [](CreateTreeEditState &s) { s.DeleteNode(0); s.DeleteChoice(0); }, QByteArray("\x07\x00\x00\x00", 4)},
    };
    // Each case gets its own state, so no selection or change carries from one script to the next.
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CreateTreeEditState state;
        state.Load(testCase.kind, testCase.dragType, testCase.reorderOnly, testCase.questionData, testCase.answerData);
        testCase.script(state);
        EXPECT_TRUE(state.IsModified());
        EXPECT_EQ(state.AnswerData().toHex(), testCase.expected.toHex());
    }
}

TEST(CreateTreeEditState, NewQuestionsAndIncompleteOrdersAreModified)
{
    CreateTreeEditState fresh;
    // Empty question and answer bytes load as modified, with no node selected.
    fresh.Load(4, 0, false, QByteArray(), QByteArray());
    EXPECT_TRUE(fresh.IsModified());
    EXPECT_EQ(fresh.SelectedNode(), -1);
    // Zero nodes, zero choices; no choice placed.
    EXPECT_EQ(fresh.QuestionData(), QByteArray(8, '\0'));
    EXPECT_EQ(fresh.AnswerData(), QByteArray(4, '\0'));

    const QByteArray list = WriteTreeQuestionStructure(choiceList({u"a"_s, u"b"_s, u"c"_s}));
    CreateTreeEditState reorder;
    // The order {2,2,0} repeats c and omits b. The repeat is dropped and b appended, giving
    // {2,0,1}, and the change counts as a modification.
    reorder.Load(5, 0, true, list, order({2, 2, 0}, TreeAnswerForm::CorrectOrder));
    EXPECT_TRUE(reorder.IsModified());
    EXPECT_EQ(reorder.AnswerData(), order({2, 0, 1}, TreeAnswerForm::CorrectOrder));

    CreateTreeEditState complete;
    // A full order with no repeats loads unchanged.
    complete.Load(5, 0, true, list, order({2, 1, 0}, TreeAnswerForm::CorrectOrder));
    EXPECT_FALSE(complete.IsModified());
}

TEST(CreateTreeEditState, NodeDialogPresetsAndSelectionAfterDelete)
{
    CreateTreeEditState state;
    state.Load(4, 0, false, QByteArray(), QByteArray());
    // AddNode returns the new node's index: 0 for Folder, then 1 for Root.
    const qint32 folder = state.AddNode({u"Folder"_s, 6, false});
    const qint32 root = state.AddNode({u"Root"_s, 0, false});
    // The proposed child shape is 6 under a shape-6 node and 2 under a shape-0 node.
    EXPECT_EQ(state.ProposedChildShape(folder), 6);
    EXPECT_EQ(state.ProposedChildShape(root), 2);
    const qint32 child = state.AddChildNode(folder, {u"Inner"_s, 7, true});
    EXPECT_EQ(state.NodeAt(child).Shape, 6) << "the open folder shows as the folder";
    EXPECT_EQ(state.ProposedChildShape(child), 6);
    EXPECT_EQ(state.ChildrenOf(-1), (QList<qint32>{folder, root}));

    // Deleting Folder also removes Inner, so Root is the only node left and is renumbered to 0.
    state.DeleteNode(folder);
    EXPECT_EQ(state.SelectedNode(), 0) << "the next sibling, renumbered";
    EXPECT_EQ(state.NodeAt(0).Text, u"Root"_s);
    state.DeleteNode(0);
    EXPECT_EQ(state.SelectedNode(), -1);

    state.AddChoice(u"one"_s);
    state.AddChoice(u"two"_s);
    // Deleting the last choice selects the one before it.
    state.DeleteChoice(1);
    EXPECT_EQ(state.SelectedChoice(), 0);
    EXPECT_FALSE(state.CanMoveChoiceUp()) << "choices of a tree are not ordered on the Question page";
}

// ---- the Answer page -----------------------------------------------------------------------

TEST(CreateTreeAnswerState, ScriptedOperationsGiveTheseAnswerBytes)
{
    using Script = std::function<void(CreateTreeAnswerState &)>;
    struct Case
    {
        const char *name;
        quint8 kind;
        quint8 dragType;
        bool reorderOnly;
        QByteArray questionData;
        QByteArray answerData;
        Script script;
        QByteArray expected;
    };
    // D (3) is made to take no choices, so the cases can check a refused drop.
    TreeQuestionStructure withClosedNode = nestedTree();
    withClosedNode.Nodes[3].AcceptsChoices = false;
    const QByteArray tree = WriteTreeQuestionStructure(withClosedNode);
    const QByteArray list = WriteTreeQuestionStructure(choiceList({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    // Focuses the source item with this caption, the choice that Drop, MoveClick or MoveUp then
    // acts on.
    auto choose = [](CreateTreeAnswerState &s, const QString &choice) {
        s.Trees().SetFocused(CreateTreeState::FocusedTree::Source, find(s.Trees().SourceTree(), choice));
    };
    auto at = [](CreateTreeAnswerState &s, const QString &caption, bool placed = false) {
        return find(s.Trees().TargetTree(), caption, placed);
    };
    // In each Drop call the first tag is where the item goes and the second where it comes from.
    // For example, Drop(Tree, Choices, node) places the focused choice on that node.
    constexpr int Tree = CreateTreeAnswerState::TargetListTag;
    constexpr int Choices = CreateTreeAnswerState::ChoiceListTag;
    const Case cases[] = {
        {"single: dropped on a node", 4, 0, false, tree, nodePerChoice({-1, -1, -1}),
         [&](CreateTreeAnswerState &s) { choose(s, u"y"_s); s.Drop(Tree, Choices, at(s, u"C"_s)); },
         nodePerChoice({-1, 2, -1})},
        {"single: dropped on a placed choice goes under its parent", 4, 0, false, tree, nodePerChoice({2, -1, -1}),
         [&](CreateTreeAnswerState &s) { choose(s, u"z"_s); s.Drop(Tree, Choices, at(s, u"x"_s, true)); },
         nodePerChoice({2, -1, 2})},
        {"single: a node that takes no choices refuses the drop", 4, 0, false, tree, nodePerChoice({-1, -1, -1}),
         [&](CreateTreeAnswerState &s) { choose(s, u"y"_s); EXPECT_FALSE(s.Drop(Tree, Choices, at(s, u"D"_s))); s.MoveClick(); },
         nodePerChoice({-1, 0, -1})},
        {"single: moved within the tree, then back to the choices", 4, 0, false, tree, nodePerChoice({0, 4, -1}),
         [&](CreateTreeAnswerState &s) {
             // x moves from A (0) to E (4), and y, on E, is sent back to the choices, giving
             // {4,-1,-1}.
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"x"_s, true));
             s.Drop(Tree, Tree, at(s, u"E"_s));
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"y"_s, true));
             s.Drop(Choices, Tree, nullptr);
         },
         nodePerChoice({4, -1, -1})},
        {"single: up in the choices, then placing moves the right choice", 4, 0, false, tree, nodePerChoice({-1, -1, -1}),
         [&](CreateTreeAnswerState &s) {
             // Moving y up reorders only the source list to y, x, z. The answer still names y as
             // choice 1, so placing it on A gives {-1,0,-1}.
             choose(s, u"y"_s);
             s.MoveUp();
             choose(s, u"y"_s);
             s.PlaceChoice(s.Trees().SourceTree().Focused(), at(s, u"A"_s), true);
             EXPECT_EQ(captions(s.Trees().SourceTree()), (QStringList{u"x"_s, u"z"_s}));
         },
         nodePerChoice({-1, 0, -1})},
        {"multiple: one choice under two nodes, once under each", 4, 1, false, tree,
         choicesPerNode({{}, {}, {}, {}, {}}),
         [&](CreateTreeAnswerState &s) {
             // With drag type 1 a second drop of x on A adds nothing. x ends under A and E, and z
             // joins A, giving {{0,2},{},{},{},{0}}.
             choose(s, u"x"_s);
             s.Drop(Tree, Choices, at(s, u"A"_s));
             s.Drop(Tree, Choices, at(s, u"E"_s));
             s.Drop(Tree, Choices, at(s, u"A"_s));
             choose(s, u"z"_s);
             s.Drop(Tree, Choices, at(s, u"A"_s));
         },
         choicesPerNode({{0, 2}, {}, {}, {}, {0}})},
        {"multiple: a choice named twice under a node is taken once", 4, 1, false, tree,
         choicesPerNode({{1, 1, 0}, {}, {}, {}, {}}),
         [&](CreateTreeAnswerState &s) {
             // The load keeps the repeated 1 only once, leaving A with {1,0}. Removing the placed
             // x then leaves {1}.
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"x"_s, true));
             s.RemoveClick();
         },
         choicesPerNode({{1}, {}, {}, {}, {}})},
        {"list: added, reordered, removed", 5, 0, false, list, order({}),
         [&](CreateTreeAnswerState &s) {
             // c and a are appended and MoveClick adds d, giving c, a, d. Dropping d on c puts it
             // above, giving d, c, a. Sending a back leaves d, c, which is {3,2}, with a at the
             // end of the source list.
             choose(s, u"c"_s);
             s.Drop(Tree, Choices, nullptr);
             choose(s, u"a"_s);
             s.Drop(Tree, Choices, nullptr);
             choose(s, u"d"_s);
             s.MoveClick();
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"d"_s));
             s.Drop(Tree, Tree, at(s, u"c"_s));
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"a"_s));
             s.Drop(Choices, Tree, nullptr);
             EXPECT_EQ(captions(s.Trees().SourceTree()), (QStringList{u"b"_s, u"a"_s}));
         },
         order({3, 2})},
        {"list: a choice named twice is taken once", 5, 0, false, list, order({1, 1, 2}),
         [&](CreateTreeAnswerState &s) {
             // The load drops the second 1, leaving b, c. Moving c up gives c, b, which is {2,1}.
             s.Trees().SetFocused(CreateTreeState::FocusedTree::Target, at(s, u"c"_s));
             s.MoveUp();
         },
         order({2, 1})},
        {"reorder: up and stored", 5, 0, true, list, order({3, 2, 1, 0}, TreeAnswerForm::CorrectOrder),
         [&](CreateTreeAnswerState &s) { choose(s, u"a"_s); s.MoveUp(); },
         order({3, 2, 0, 1}, TreeAnswerForm::CorrectOrder)},
        {"reorder: dragged above another entry", 5, 0, true, list, order({0, 1, 2, 3}, TreeAnswerForm::CorrectOrder),
         [&](CreateTreeAnswerState &s) { choose(s, u"d"_s); s.Drop(Choices, Choices, find(s.Trees().SourceTree(), u"b"_s)); },
         order({0, 3, 1, 2}, TreeAnswerForm::CorrectOrder)},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CreateTreeAnswerState state;
        state.Load(testCase.kind, testCase.dragType, testCase.reorderOnly, testCase.questionData, testCase.answerData);
        testCase.script(state);
        EXPECT_TRUE(state.IsModified());
        EXPECT_EQ(state.AnswerData().toHex(), testCase.expected.toHex());
    }
}

TEST(CreateTreeAnswerState, ReorderOnlyOrderLackingAChoiceIsCompleted)
{
    const QByteArray list = WriteTreeQuestionStructure(choiceList({u"a"_s, u"b"_s, u"c"_s}));
    CreateTreeAnswerState state;
    // The repeated c is dropped and the missing b appended, so the source shows c, a, b. In
    // reorder-only mode nothing is placed in the target tree.
    state.Load(5, 0, true, list, order({2, 0, 2}, TreeAnswerForm::CorrectOrder));
    EXPECT_TRUE(state.IsModified());
    EXPECT_EQ(captions(state.Trees().SourceTree()), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(state.AnswerData(), order({2, 0, 1}, TreeAnswerForm::CorrectOrder));
    EXPECT_TRUE(state.Trees().TargetTree().IsEmpty());
}

TEST(CreateTreeAnswerState, UnknownDragTypeKeepsTheStreamAndEmptyBlocksMarkModified)
{
    const QByteArray tree = WriteTreeQuestionStructure(nestedTree());
    const QByteArray stored("\x09\x00\x00\x00\xff\xff\xff\xff", 8);
    CreateTreeAnswerState state;
    // With drag type 3 the stored answer is returned byte for byte, and the load counts as
    // unchanged.
    state.Load(4, 3, false, tree, stored);
    EXPECT_FALSE(state.IsModified());
    EXPECT_EQ(state.AnswerData(), stored);

    CreateTreeAnswerState empty;
    // An empty answer loads as every choice unplaced and marks the state modified.
    empty.Load(4, 0, false, tree, QByteArray());
    EXPECT_TRUE(empty.IsModified());
    EXPECT_EQ(empty.AnswerData(), nodePerChoice({-1, -1, -1}));

    CreateTreeAnswerState unchanged;
    unchanged.Load(4, 0, false, tree, nodePerChoice({2, -1, 0}));
    EXPECT_FALSE(unchanged.IsModified());
    EXPECT_EQ(unchanged.AnswerData(), nodePerChoice({2, -1, 0}));
    // x and z are placed, so only y is left in the source list.
    EXPECT_EQ(unchanged.Trees().SourceTree().Root()->ChildCount(), 1);
}

TEST(CreateTreeAnswerState, DropModesAndButtons)
{
    const QByteArray tree = WriteTreeQuestionStructure(nestedTree());
    const QByteArray list = WriteTreeQuestionStructure(choiceList({u"a"_s, u"b"_s}));
    CreateTreeAnswerState kind4;
    kind4.Load(4, 0, false, tree, nodePerChoice({-1, -1, -1}));
    // Kind 4 gives the choice list drop mode 1, while the reorder-only list further down gives 0.
    EXPECT_EQ(kind4.ChoiceListDropMode(), 1);
    EXPECT_TRUE(kind4.TargetRefusesEmptyDrop());
    EXPECT_FALSE(kind4.AcceptsDrop(1, 2, nullptr));
    EXPECT_FALSE(kind4.AcceptsDrop(1, 0, kind4.Trees().TargetTree().First())) << "an unknown drag source";
    EXPECT_TRUE(kind4.AcceptsDrop(2, 1, nullptr));
    CreateTreeAnswerState::ButtonStates buttons = kind4.Buttons();
    EXPECT_TRUE(buttons.MoveEnabled);
    EXPECT_FALSE(buttons.RemoveEnabled);
    EXPECT_FALSE(buttons.UpEnabled);
    EXPECT_TRUE(buttons.DownEnabled);
    EXPECT_TRUE(buttons.CollapseCaption);

    CreateTreeAnswerState reorder;
    reorder.Load(5, 0, true, list, QByteArray());
    EXPECT_EQ(reorder.ChoiceListDropMode(), 0);
    EXPECT_FALSE(reorder.AcceptsDrop(1, 2, nullptr));
    EXPECT_FALSE(reorder.AcceptsDrop(2, 2, nullptr));
    // A reorder-only list loaded with no answer gets the choices' own order, {0,1}.
    EXPECT_EQ(reorder.AnswerData(), order({0, 1}, TreeAnswerForm::CorrectOrder));

    CreateTreeAnswerState building;
    building.Load(5, 0, false, list, order({}));
    // Unlike kind 4, a list still being built accepts a drop with no target item.
    EXPECT_FALSE(building.TargetRefusesEmptyDrop());
    EXPECT_TRUE(building.AcceptsDrop(1, 2, nullptr));
    EXPECT_FALSE(building.AcceptsDrop(2, 2, building.Trees().SourceTree().First()));
}
