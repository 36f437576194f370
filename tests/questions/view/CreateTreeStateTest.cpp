/*
 * Tests drive CreateTreeState, which holds a candidate's answer in one of two forms. For a tree
 * question, choices are placed under structure nodes: once per choice with drag type 0, or
 * repeatedly with drag type 1. For a list question, a list is built from the choices, or a fixed
 * set is reordered. Each test starts a state from TreeQuestionFields built by the helpers below,
 * acts on it through placing, list and button calls, and checks the two ItemTree views, the points
 * and the response bytes. SaveResponse and LoadResponse must round-trip byte for byte, refuse
 * damaged input without changing the state, and give the same state whether the structure comes
 * from the question's bytes or is handed in by a host.
 */
#include <CreateTreeState.h>
#include <Exceptions.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>

#include <ByteBuilder.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fields of a create-a-tree question of the structure and answer.
TreeQuestionFields treeFields(const TreeQuestionStructure &structure, const TreeQuestionAnswer &answer,
                              quint8 dragType, qint32 points)
{
    // Kind 4 is the tree kind, as the later tests pass Kind == 4 as the tree flag when reading a
    // structure back; structure and answer are stored as the bytes the writers give, which Start
    // reads.
    TreeQuestionFields fields;
    fields.Kind = 4;
    fields.DragType = dragType;
    fields.Points = points;
    fields.QuestionData = WriteTreeQuestionStructure(structure);
    fields.AnswerData = WriteTreeQuestionAnswer(answer);
    return fields;
}

// Animals (0, takes no choices) with Mammals (1), Birds (2) and a folder Reptiles (3) under it;
// choices Dog, Eagle, Snake whose places are Mammals, Birds and Reptiles.
TreeQuestionFields animalTree(quint8 dragType, bool rootAccepts = false)
{
    TreeQuestionStructure structure;
    structure.IsTreeForm = true;
    structure.Nodes = {{u"Animals"_s, 0, rootAccepts, -1}, {u"Mammals"_s, 2, true, 0},
                       {u"Birds"_s, 2, true, 0}, {u"Reptiles"_s, 6, true, 0}};
    structure.Choices = {u"Dog"_s, u"Eagle"_s, u"Snake"_s};
    TreeQuestionAnswer answer;
    // Drag type 0 stores one node index per choice; any other drag type stores the choices under
    // each node, indexed by node, so Animals gets an empty list.
    if (dragType == 0) {
        answer.Form = TreeAnswerForm::NodePerChoice;
        answer.NodeOfChoice = {1, 2, 3};
    } else {
        answer.Form = TreeAnswerForm::ChoicesPerNode;
        answer.ChoicesOfNode = {{}, {0}, {1}, {2}};
    }
    // Every animal tree is worth 5 points, the total the scoring cases divide.
    return treeFields(structure, answer, dragType, 5);
}

// Choices A, B, C, D (indexes 0..3) with the given correct list.
TreeQuestionFields letterList(const QList<qint32> &correct, bool orderImportant, bool reorderOnly,
                              int choices = 4, qint32 points = 6)
{
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    // Letters cover the first 26 choices and later ones become L26, L27 and so on, so the
    // 300-choice case still gets distinct captions.
    for (int i = 0; i < choices; ++i)
        structure.Choices.append(i < 26 ? QString(QChar(u'A' + i)) : u"L%1"_s.arg(i));
    TreeQuestionAnswer answer;
    // Reorder-only questions store the correct order, the others the correct list; both keep the
    // indexes in Order.
    answer.Form = reorderOnly ? TreeAnswerForm::CorrectOrder : TreeAnswerForm::CorrectList;
    answer.Order = correct;
    TreeQuestionFields fields;
    // Kind 5 makes IsTreeKind false, so Start builds a list question; DragType stays at its
    // default.
    fields.Kind = 5;
    fields.OrderIsImportant = orderImportant;
    fields.ReorderOnly = reorderOnly;
    fields.Points = points;
    fields.QuestionData = WriteTreeQuestionStructure(structure);
    fields.AnswerData = WriteTreeQuestionAnswer(answer);
    return fields;
}

// Finds a choice in the source tree by its tag, which is its index among the choices; gives
// nullptr once a drag type 0 choice has left the source tree.
TreeItem *sourceChoice(CreateTreeState &state, int choice)
{
    for (TreeItem *item : state.SourceTree().Items()) {
        if (item->Tag == choice)
            return item;
    }
    return nullptr;
}

TreeItem *structureNode(CreateTreeState &state, int index)
{
    // Targets is indexed by structure node index in question order, so index 0 is the root,
    // Animals, in the animal tree.
    return state.Targets()[size_t(index)].Node;
}

void place(CreateTreeState &state, int choice, int node)
{
    // For drag type 1 this still holds when the choice already sits under that node, though no
    // second copy appears.
    ASSERT_TRUE(state.PlaceChoice(sourceChoice(state, choice), structureNode(state, node), true));
}

// Builds the candidate's list by adding the choices in order.
void buildList(CreateTreeState &state, const QList<int> &choices)
{
    for (int choice : choices) {
        // Passing the current last entry, or nullptr while the list is empty, puts each choice
        // after it, so the list ends in the order given.
        TreeItem *last = state.TargetTree().IsEmpty()
            ? nullptr
            : state.TargetTree().Root()->Child(state.TargetTree().Root()->ChildCount() - 1);
        ASSERT_TRUE(state.AddToList(sourceChoice(state, choice), last, true));
    }
}

// Captions in the order Items gives them, which these tests read as the shown top-down order with
// parents before their children.
QStringList captions(const ItemTree &tree)
{
    QStringList list;
    for (const TreeItem *item : tree.Items())
        list.append(item->Caption);
    return list;
}

} // namespace

TEST(CreateTreeState, StartBuildsStructureAndChoices)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    // Structure nodes fill the target tree and choices the source tree; structure nodes are marked
    // Fixed.
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"Animals"_s, u"Mammals"_s, u"Birds"_s, u"Reptiles"_s}));
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"Dog"_s, u"Eagle"_s, u"Snake"_s}));
    EXPECT_TRUE(structureNode(state, 1)->Fixed);
    // Focus starts on the structure root and on the first choice, and nothing counts as answered
    // yet.
    EXPECT_EQ(state.TargetTree().Focused(), structureNode(state, 0));
    EXPECT_EQ(state.SourceTree().Focused()->Caption, u"Dog"_s);
    EXPECT_FALSE(state.Answered());
}

TEST(CreateTreeState, SingleInstancePlacementScores)
{
    struct Case
    {
        const char *name;
        QList<QPair<int, int>> placements;  // choice, node
        qint32 points;
    };
    // Points are right placements minus wrong ones, over the number of choices, times 5, rounded;
    // one right and one wrong gives (1 - 1) / 3 * 5 = 0, and an unplaced choice counts neither
    // way.
    const Case cases[] = {
        {"nothing placed", {}, 0},
        {"all right", {{0, 1}, {1, 2}, {2, 3}}, 5},
        {"one right, one wrong, one unplaced", {{0, 1}, {1, 3}}, 0},
        {"two right, one unplaced", {{0, 1}, {1, 2}}, 3},  // Round(2 / 3 * 5)
        {"one right", {{0, 1}}, 2},                        // Round(1 / 3 * 5)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CreateTreeState state;
        state.Start(animalTree(0));
        for (const auto &[choice, node] : c.placements)
            place(state, choice, node);
        EXPECT_EQ(state.EarnedPoints(), c.points);
    }
}

TEST(CreateTreeState, PlacedChoiceWithoutCorrectTargetWidensTheDenominator)
{
    // Snake is given no correct node (-1), so it stays out of the denominator until it is placed.
    TreeQuestionFields fields = animalTree(0);
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    answer.NodeOfChoice = {1, 2, -1};
    fields.AnswerData = WriteTreeQuestionAnswer(answer);
    CreateTreeState state;
    state.Start(fields);
    place(state, 0, 1);
    place(state, 1, 2);
    // Only Dog and Eagle have correct nodes, so 2 / 2 * 5 = 5.
    EXPECT_EQ(state.EarnedPoints(), 5);
    place(state, 2, 3);
    // Placing Snake adds it to the denominator without counting as a wrong placement, which would
    // have given Round(1 / 3 * 5) = 2.
    EXPECT_EQ(state.EarnedPoints(), 3);  // Round(2 / 3 * 5)
}

TEST(CreateTreeState, SingleInstanceMovesTheChoiceOutOfTheList)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    // MoveClick acts on the two focused items, Eagle in the source and Birds in the target.
    state.SourceTree().SetFocused(sourceChoice(state, 1));
    state.TargetTree().SetFocused(structureNode(state, 2));
    ASSERT_TRUE(state.MoveClick());
    // With drag type 0 the placed choice leaves the source tree and the source focus passes to the
    // next choice, Snake.
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"Dog"_s, u"Snake"_s}));
    EXPECT_EQ(state.SourceTree().Focused()->Caption, u"Snake"_s);
    EXPECT_EQ(state.TargetTree().Focused()->Caption, u"Eagle"_s);
    EXPECT_EQ(state.TargetTree().Focused()->Parent(), structureNode(state, 2));
    EXPECT_EQ(state.ActiveTree(), CreateTreeState::FocusedTree::Target);
    // PlacedOn holds the index of the structure node the choice sits under, or -1 when unplaced.
    EXPECT_EQ(state.Choices()[1].PlacedOn, 2);
    EXPECT_TRUE(state.Answered());

    // Dropping it on a sibling's choice places it under that sibling's parent.
    place(state, 0, 1);
    TreeItem *dog = state.TargetTree().Focused();
    // Eagle is dropped onto the placed Dog rather than a structure node, so it ends up under Dog's
    // parent, Mammals, which then has two children.
    ASSERT_TRUE(state.MovePlacedChoice(structureNode(state, 2)->Child(0), dog));
    EXPECT_EQ(state.Choices()[1].PlacedOn, 1);
    EXPECT_EQ(structureNode(state, 1)->ChildCount(), 2);

    ASSERT_TRUE(state.RemovePlacedChoice(state.Choices()[1].Node, true));
    // A removed choice goes back to the end of the source tree, after Snake, not to its first
    // place, and the target focus falls on the remaining placed choice.
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"Snake"_s, u"Eagle"_s}));
    EXPECT_EQ(state.Choices()[1].PlacedOn, -1);
    EXPECT_EQ(state.TargetTree().Focused()->Caption, u"Dog"_s);
}

TEST(CreateTreeState, MoveRefusesItsOwnParentAndNodesThatTakeNoChoices)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    place(state, 0, 1);
    TreeItem *dog = state.TargetTree().Focused();
    // Refused here: the node it already sits under, the choice itself, and the root, which takes
    // no choices in this question.
    EXPECT_FALSE(state.MovePlacedChoice(dog, structureNode(state, 1)));
    EXPECT_FALSE(state.MovePlacedChoice(dog, dog));
    EXPECT_FALSE(state.MovePlacedChoice(dog, structureNode(state, 0)));
    EXPECT_FALSE(state.PlaceChoice(sourceChoice(state, 1), structureNode(state, 0), true));
    // Only placed choices can be removed; a structure node is refused.
    EXPECT_FALSE(state.RemovePlacedChoice(structureNode(state, 1), true));
}

TEST(CreateTreeState, StructureChildWithTheChoiceTagDoesNotBlockPlacing)
{
    // Mammals is structure node 1 under Animals; choice 1 (Eagle) carries the same tag.
    CreateTreeState state;
    // rootAccepts lets Animals take choices, so Eagle (tag 1) can go under it beside Mammals,
    // whose tag is its node index 1; the duplicate check only looks at placed choices.
    state.Start(animalTree(0, true));
    place(state, 1, 0);
    EXPECT_EQ(state.Choices()[1].PlacedOn, 0);
    // Mammals, Birds and Reptiles plus the placed Eagle.
    EXPECT_EQ(structureNode(state, 0)->ChildCount(), 4);
}

TEST(CreateTreeState, MultipleInstanceKeepsTheChoiceAndRefusesASecondCopy)
{
    CreateTreeState state;
    state.Start(animalTree(1));
    place(state, 0, 1);
    place(state, 0, 1);
    EXPECT_EQ(structureNode(state, 1)->ChildCount(), 1);
    // PlacedChoices is indexed by structure node and lists the choice indexes under it.
    EXPECT_EQ(state.PlacedChoices()[1], QList<qint32>({0}));
    place(state, 0, 2);
    // Drag type 1 leaves every choice in the source tree so it can be placed again.
    EXPECT_EQ(state.SourceTree().Items().size(), 3);
    // Correct: Dog under Mammals, wrong: Dog under Birds; 1 of 3 correct, one extra.
    EXPECT_EQ(state.EarnedPoints(), 0);
    place(state, 1, 2);
    place(state, 2, 3);
    EXPECT_EQ(state.EarnedPoints(), 3);  // sum 3 - 1 over 3: Round(2 / 3 * 5)
    // Child(0) of Birds is the Dog placed first; moving it to Reptiles appends it after Snake,
    // which gives {2, 0} there and leaves Eagle alone on Birds.
    ASSERT_TRUE(state.MovePlacedChoice(structureNode(state, 2)->Child(0), structureNode(state, 3)));
    EXPECT_EQ(state.PlacedChoices()[2], QList<qint32>({1}));
    EXPECT_EQ(state.PlacedChoices()[3], QList<qint32>({2, 0}));
}

TEST(CreateTreeState, CollapseFocusesTheCollapsedNodeAndRelabelsTheButton)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    place(state, 2, 3);
    // Reptiles shows the open folder image while expanded.
    EXPECT_EQ(CreateTreeState::ShownImage(*structureNode(state, 3)), CreateTreeState::OpenFolderImage);
    // CollapseCaption is true before the collapse and false after it, while the focus moves from
    // the placed Snake to the collapsed Reptiles.
    EXPECT_TRUE(state.Buttons().CollapseCaption);
    ASSERT_TRUE(state.ToggleCollapse());  // focused Snake has no children: its parent collapses
    EXPECT_FALSE(structureNode(state, 3)->Expanded);
    EXPECT_EQ(state.TargetTree().Focused(), structureNode(state, 3));
    EXPECT_FALSE(state.Buttons().CollapseCaption);
    EXPECT_EQ(CreateTreeState::ShownImage(*structureNode(state, 3)), CreateTreeState::ClosedFolderImage);
}

TEST(CreateTreeState, ButtonStatesFollowFocusAndLock)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    // The Move button needs a focused target that takes choices, and Animals takes none here.
    EXPECT_FALSE(state.Buttons().MoveEnabled);  // Animals takes no choices
    state.TargetTree().SetFocused(structureNode(state, 1));
    EXPECT_TRUE(state.Buttons().MoveEnabled);
    // Remove needs a focused placed choice; after place the focus is on Dog.
    EXPECT_FALSE(state.Buttons().RemoveEnabled);
    place(state, 0, 1);
    EXPECT_TRUE(state.Buttons().RemoveEnabled);
    // Locking disables both buttons and also makes the actions themselves return false.
    state.SetLocked(true);
    EXPECT_FALSE(state.Buttons().MoveEnabled);
    EXPECT_FALSE(state.Buttons().RemoveEnabled);
    EXPECT_FALSE(state.RemoveClick());
    EXPECT_FALSE(state.PlaceChoice(sourceChoice(state, 1), structureNode(state, 2), true));
}

TEST(CreateTreeState, ListScores)
{
    struct Case
    {
        const char *name;
        QList<qint32> correct;
        bool orderImportant;
        bool reorderOnly;
        int choices;
        QList<int> list;  // built list, or the reordered list when reorder only
        qint32 points;
    };
    // Order-important lists score the correct list's neighbour pairs found in the built list,
    // minus entries outside the correct list, over its number of pairs. A B D C against A B C D
    // keeps only A B of three pairs, so 1 / 3 * 6 = 2. Membership lists score entries of the
    // correct list, minus extra entries, over its size: (3 - 1) / 3 * 6 = 4.
    const Case cases[] = {
        {"pairs: A B D C against A B C D", {0, 1, 2, 3}, true, false, 4, {0, 1, 3, 2}, 2},  // 1 / 3 of 6
        {"pairs: all right", {0, 1, 2, 3}, true, false, 4, {0, 1, 2, 3}, 6},
        {"pairs: extra entry", {0, 1, 2}, true, false, 4, {0, 1, 2, 3}, 3},  // (2 - 1) / 2 of 6
        {"membership: all plus one extra", {0, 1, 2}, false, false, 4, {2, 1, 3, 0}, 4},  // 2 / 3 of 6
        {"membership: empty list", {0, 1}, false, false, 4, {}, 0},
        {"one correct entry, order important, right", {2}, true, false, 4, {2}, 6},
        {"one correct entry, order important, wrong", {2}, true, false, 4, {1}, 0},
        {"reorder only: one choice", {0}, true, true, 1, {0}, 6},
        {"reorder only: C A B against A B C", {0, 1, 2}, true, true, 3, {2, 0, 1}, 3},
        {"no correct entries", {}, true, false, 4, {0}, 0},
    };
    // Reorder only, C A B against A B C keeps A B of two pairs, 1 / 2 * 6 = 3. With a single
    // correct entry there are no pairs, and only an exact match scores the whole.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CreateTreeState state;
        state.Start(letterList(c.correct, c.orderImportant, c.reorderOnly, c.choices));
        // Reorder-only answers can't be built with MoveClick, so the order is loaded as a
        // response: the count, the entries, focus position 0 and the answered flag.
        if (c.reorderOnly) {
            QByteArray response = ByteBuilder().int32(qint32(c.list.size()));
            for (int entry : c.list)
                response += ByteBuilder().int32(entry).data();
            response += ByteBuilder().int32(0).boolean(true).data();
            ASSERT_TRUE(state.LoadResponse(response));
        } else {
            buildList(state, c.list);
        }
        EXPECT_EQ(state.EarnedPoints(), c.points);
    }
}

TEST(CreateTreeState, ListOperations)
{
    CreateTreeState state;
    state.Start(letterList({0, 1, 2, 3}, true, false));
    // A B C, each appended after the last entry.
    buildList(state, {0, 1, 2});
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    // Dragging C onto A puts it before A; dragging A onto B puts it after B.
    TreeItem *root = state.TargetTree().Root();
    ASSERT_TRUE(state.ReorderByDrag(root->Child(2), root->Child(0)));
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"C"_s, u"A"_s, u"B"_s}));
    ASSERT_TRUE(state.ReorderByDrag(root->Child(1), root->Child(2)));
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"C"_s, u"B"_s, u"A"_s}));
    // The dragged entry takes the focus, so A is focused after the second drag.
    EXPECT_EQ(state.TargetTree().Focused()->Caption, u"A"_s);
    // MoveUp moves the focused entry one place up, and it keeps the focus.
    ASSERT_TRUE(state.MoveUp());
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_EQ(state.TargetTree().Focused()->Caption, u"A"_s);
    // The choice record follows its node through the reorders.
    EXPECT_EQ(state.Choices()[0].Node, state.TargetTree().Focused());
    // Double-clicking the focused entry sends it back to the end of the source tree, behind D,
    // focuses it there and makes the source tree active.
    ASSERT_TRUE(state.TargetDoubleClick());
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"C"_s, u"B"_s}));
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"D"_s, u"A"_s}));
    EXPECT_EQ(state.SourceTree().Focused()->Caption, u"A"_s);
    EXPECT_EQ(state.ActiveTree(), CreateTreeState::FocusedTree::Source);
    // Dropping on empty space appends.
    ASSERT_TRUE(state.DropOnTarget(true, sourceChoice(state, 3), nullptr));
    EXPECT_EQ(captions(state.TargetTree()), QStringList({u"C"_s, u"B"_s, u"D"_s}));
}

TEST(CreateTreeState, ReorderOnlyStaysReorderableAfterReset)
{
    CreateTreeState state;
    state.Start(letterList({0, 1, 2}, true, true, 3));
    // In reorder-only mode nothing moves between the trees, so MoveClick is refused, the Move
    // button is disabled and the source tree itself is reordered.
    EXPECT_FALSE(state.MoveClick());
    EXPECT_FALSE(state.Buttons().MoveEnabled);
    // ItemAt(2) is C; moving it up gives A C B.
    state.SourceTree().SetFocused(state.SourceTree().ItemAt(2));
    ASSERT_TRUE(state.MoveUp());
    // Reset restores the question's order and clears the answered mark, but the entries stay
    // droppable and reorderable.
    state.Reset();
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_FALSE(state.Answered());
    EXPECT_TRUE(state.SourceTree().Root()->Child(0)->AcceptDrop);
    EXPECT_TRUE(state.Buttons().DownEnabled);
    // After Reset the focus is on the first entry A, so MoveDown swaps it with B.
    ASSERT_TRUE(state.MoveDown());
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"B"_s, u"A"_s, u"C"_s}));
    TreeItem *root = state.SourceTree().Root();
    // C dropped on the first entry, B, goes before it.
    ASSERT_TRUE(state.DropOnSource(true, root->Child(2), root->Child(0)));
    EXPECT_EQ(captions(state.SourceTree()), QStringList({u"C"_s, u"B"_s, u"A"_s}));
}

TEST(CreateTreeState, ScriptedOperationsGiveTheResponseBytes)
{
    CreateTreeState single;
    single.Start(animalTree(0));
    // Drag type 0 saves the choice count, each choice's node index or -1, the focused item's
    // position in the shown target tree (Animals 0, Mammals 1, Dog 2), the focused source position
    // and the answered flag.
    place(single, 1, 2);
    place(single, 0, 1);
    // Eagle on Birds, Dog on Mammals; focused Dog at tree position 2; focused source Snake at 0.
    EXPECT_EQ(single.SaveResponse(),
              ByteBuilder().int32(3).int32(1).int32(2).int32(-1).int32(2).int32(0).boolean(true).data());

    // Drag type 1 saves the node count, then per node its count and choices in placing order, then
    // both focus positions and the flag: Reptiles holds Snake then Dog, and Dog sits at position 5
    // after Animals, Mammals, Birds, Reptiles and Snake.
    CreateTreeState multiple;
    multiple.Start(animalTree(1));
    place(multiple, 2, 3);
    place(multiple, 0, 3);
    EXPECT_EQ(multiple.SaveResponse(), ByteBuilder()
                                           .int32(4)
                                           .int32(0)
                                           .int32(0)
                                           .int32(0)
                                           .int32(2).int32(2).int32(0)
                                           .int32(5).int32(0).boolean(true)
                                           .data());

    CreateTreeState list;
    list.Start(letterList({0, 1, 2, 3}, true, false));
    // A list response is the entry count, the entries, the focused list position, the focused
    // source position and the flag; after D and B are listed the source holds A and C, with C at
    // position 1.
    buildList(list, {3, 1});
    EXPECT_EQ(list.SaveResponse(),
              ByteBuilder().int32(2).int32(3).int32(1).int32(1).int32(1).boolean(true).data());

    CreateTreeState reorder;
    reorder.Start(letterList({0, 1, 2}, true, true, 3));
    // Reorder-only stores the whole order, a single focus position and the flag, which is false
    // before any move.
    EXPECT_EQ(reorder.SaveResponse(), ByteBuilder().int32(3).int32(0).int32(1).int32(2).int32(0).boolean(false).data());
}

TEST(CreateTreeState, RestoringAndSavingAgainIsByteIdentical)
{
    // One question of each form: a drag type 0 tree, a drag type 1 tree, a built list and a
    // reorder-only list.
    const QList<TreeQuestionFields> questions = {animalTree(0), animalTree(1), letterList({0, 1, 2, 3}, true, false),
                                                 letterList({0, 1, 2}, true, true, 3)};
    for (const TreeQuestionFields &fields : questions) {
        // Labels the case 40, 41, 50 or 150 from kind, drag type and reorder-only.
        SCOPED_TRACE(int(fields.Kind) * 10 + fields.DragType + (fields.ReorderOnly ? 100 : 0));
        CreateTreeState state;
        state.Start(fields);
        if (state.IsTreeKind()) {
            place(state, 2, 3);
            place(state, 0, 2);
            // Moving the focus off the placed choices checks that the focus survives the round
            // trip too.
            state.TargetTree().SetFocused(structureNode(state, 1));
        } else if (state.IsReorderOnly()) {
            state.SourceTree().SetFocused(state.SourceTree().ItemAt(1));
            ASSERT_TRUE(state.MoveUp());
        } else {
            buildList(state, {2, 0});
        }
        const QByteArray saved = state.SaveResponse();
        CreateTreeState restored;
        restored.Start(fields);
        // A fresh state loading the saved bytes must give the same points and, saved again, the
        // same bytes.
        ASSERT_TRUE(restored.LoadResponse(saved));
        EXPECT_TRUE(restored.Answered());
        EXPECT_EQ(restored.EarnedPoints(), state.EarnedPoints());
        EXPECT_EQ(restored.SaveResponse(), saved);
    }
}

TEST(CreateTreeState, DamagedResponsesAreRefused)
{
    struct Case
    {
        const char *name;
        TreeQuestionFields fields;
        QByteArray response;
    };
    // Each response is wrong for the reason its name gives, for instance a count of 2 against
    // three choices, node 9 past the four nodes, or a reorder list of two entries for three
    // choices.
    const Case cases[] = {
        {"node index past the tree", animalTree(0), ByteBuilder().int32(3).int32(9).int32(-1).int32(-1).int32(0).int32(0)},
        {"node that takes no choices", animalTree(0), ByteBuilder().int32(3).int32(0).int32(-1).int32(-1).int32(0).int32(0)},
        {"wrong choice count", animalTree(0), ByteBuilder().int32(2).int32(1).int32(2).int32(0).int32(0)},
        {"choice twice under one node", animalTree(1),
         ByteBuilder().int32(4).int32(0).int32(2).int32(1).int32(1).int32(0).int32(0).int32(0).int32(0)},
        {"choice index past the list", animalTree(1),
         ByteBuilder().int32(4).int32(0).int32(1).int32(7).int32(0).int32(0).int32(0).int32(0)},
        {"list entry twice", letterList({0, 1}, true, false), ByteBuilder().int32(2).int32(1).int32(1).int32(0).int32(0)},
        {"list entry past the choices", letterList({0, 1}, true, false), ByteBuilder().int32(1).int32(4).int32(0).int32(0)},
        {"reorder list missing a choice", letterList({0, 1, 2}, true, true, 3), ByteBuilder().int32(2).int32(0).int32(1).int32(0)},
        {"focus past the tree", letterList({0, 1}, true, false), ByteBuilder().int32(1).int32(0).int32(5).int32(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CreateTreeState state;
        state.Start(c.fields);
        const QByteArray before = state.SaveResponse();
        // Every response is completed with the answered flag; a refused load returns false and
        // leaves the state as Start left it, unanswered and saving the same bytes.
        EXPECT_FALSE(state.LoadResponse(c.response + ByteBuilder().boolean(true).data()));
        EXPECT_FALSE(state.Answered());
        EXPECT_EQ(state.SaveResponse(), before);
    }
}

TEST(CreateTreeState, TruncatedResponseRaisesReadErrorAndStaysReset)
{
    CreateTreeState state;
    state.Start(animalTree(0));
    const QByteArray before = state.SaveResponse();
    // The bytes end after the first node index, so reading runs out: LoadResponse throws
    // EReadError instead of returning false, and the state still saves as before.
    EXPECT_THROW(state.LoadResponse(ByteBuilder().int32(3).int32(1).data()), EReadError);
    EXPECT_EQ(state.SaveResponse(), before);
    // A response that ends before its answered flag reads as unanswered.
    ASSERT_TRUE(state.LoadResponse(ByteBuilder().int32(3).int32(1).int32(-1).int32(-1).int32(0).int32(0).data()));
    EXPECT_FALSE(state.Answered());
    EXPECT_EQ(state.Choices()[0].PlacedOn, 1);
}

TEST(CreateTreeState, ResponseTexts)
{
    CreateTreeState tree;
    tree.Start(animalTree(0));
    // An unanswered tree gives an empty summary and the text [None]; once a choice is placed the
    // text names the question kind.
    EXPECT_EQ(tree.ResponseSummary(), QString());
    EXPECT_EQ(tree.ResponseText(), u"[None]"_s);
    place(tree, 0, 1);
    EXPECT_EQ(tree.ResponseText(), u"[Create a Tree]"_s);
    CreateTreeState list;
    list.Start(letterList({0}, true, false));
    buildList(list, {0});
    EXPECT_EQ(list.ResponseSummary(), u"Build List and Reorder"_s);
    // Reset makes the list unanswered again, so its text falls back to [None].
    list.Reset();
    EXPECT_EQ(list.ResponseText(), u"[None]"_s);
}

TEST(CreateTreeState, HandBuiltResponsesReadIntoPlacementsAndListsAndWriteBackAlike)
{
    // Tags of the root's direct children, which for a list are its entries in shown order.
    const auto tags = [](const ItemTree &tree) {
        QList<int> result;
        for (int i = 0; i < tree.Root()->ChildCount(); ++i)
            result.append(tree.Root()->Child(i)->Tag);
        return result;
    };

    // Drag type 0: Dog on Birds (2), Eagle on Mammals (1), Snake unplaced; focused target at
    // tree position 2 (Animals, Mammals, the placed Eagle), source Snake at 0.
    CreateTreeState single;
    single.Start(animalTree(0));
    // Dog on 2 and Eagle on 1 put Eagle under Mammals at shown position 2 (Animals, Mammals,
    // Eagle), which is why the focused tag is 1.
    const QByteArray singleBytes = ByteBuilder().int32(3).int32(2).int32(1).int32(-1).int32(2).int32(0)
                                       .boolean(true).data();
    ASSERT_TRUE(single.LoadResponse(singleBytes));
    EXPECT_EQ(single.Choices()[0].PlacedOn, 2);
    EXPECT_EQ(single.Choices()[1].PlacedOn, 1);
    EXPECT_EQ(single.Choices()[2].PlacedOn, -1);
    EXPECT_EQ(single.TargetTree().Focused()->Tag, 1);
    EXPECT_EQ(single.TargetTree().PositionOf(single.TargetTree().Focused()), 2);
    EXPECT_EQ(single.SourceTree().Focused()->Tag, 2);
    EXPECT_TRUE(single.Answered());
    // Comparing hex strings shows which bytes differ when the check fails.
    EXPECT_EQ(single.SaveResponse().toHex(' '), singleBytes.toHex(' '));

    // Drag type 1: per structure node its count and choices, in placing order.
    CreateTreeState multiple;
    multiple.Start(animalTree(1));
    // Node 0 empty, Mammals holds Snake, Birds empty, Reptiles holds Eagle then Dog; both focus
    // positions are -1, which loads and is written back as -1.
    const QByteArray multipleBytes = ByteBuilder()
                                         .int32(4)
                                         .int32(0)
                                         .int32(1).int32(2)
                                         .int32(0)
                                         .int32(2).int32(1).int32(0)
                                         .int32(-1).int32(-1).boolean(false)
                                         .data();
    ASSERT_TRUE(multiple.LoadResponse(multipleBytes));
    // Mammals is node 1 and Reptiles node 3.
    EXPECT_EQ(multiple.PlacedChoices()[1], (QList<qint32>{2}));
    EXPECT_EQ(multiple.PlacedChoices()[3], (QList<qint32>{1, 0}));
    EXPECT_FALSE(multiple.Answered());
    EXPECT_EQ(multiple.SaveResponse().toHex(' '), multipleBytes.toHex(' '));

    // Build list: the entries, the focused entry of the list, then of the choices.
    CreateTreeState list;
    list.Start(letterList({0, 1, 2, 3}, true, false));
    // Entries D and B; list focus 0 is D, and source focus 1 among the remaining A and C is C.
    const QByteArray listBytes = ByteBuilder().int32(2).int32(3).int32(1).int32(0).int32(1).boolean(true).data();
    ASSERT_TRUE(list.LoadResponse(listBytes));
    EXPECT_EQ(tags(list.TargetTree()), (QList<int>{3, 1}));
    EXPECT_EQ(list.TargetTree().Focused()->Tag, 3);
    EXPECT_EQ(list.SourceTree().Focused()->Tag, 2);
    EXPECT_EQ(list.SaveResponse().toHex(' '), listBytes.toHex(' '));

    // Reorder only: no focused entry of a built list is stored.
    CreateTreeState reorder;
    reorder.Start(letterList({0, 1, 2}, true, true, 3));
    // Order C A B with focus position 2, which is B.
    const QByteArray reorderBytes = ByteBuilder().int32(3).int32(2).int32(0).int32(1).int32(2).boolean(true).data();
    ASSERT_TRUE(reorder.LoadResponse(reorderBytes));
    EXPECT_EQ(tags(reorder.SourceTree()), (QList<int>{2, 0, 1}));
    EXPECT_EQ(reorder.SourceTree().Focused()->Tag, 1);
    EXPECT_TRUE(reorder.Answered());
    EXPECT_EQ(reorder.SaveResponse().toHex(' '), reorderBytes.toHex(' '));

    // A response that ends before the answered flag reads as not answered.
    ASSERT_TRUE(reorder.LoadResponse(reorderBytes.left(reorderBytes.size() - 1)));
    EXPECT_FALSE(reorder.Answered());
}

// The state keeps the structure in its trees only: what it gives back is the structure read from
// the question (parents out of order and shapes out of range as the reader makes them), whatever
// the candidate placed or moved, and the answer picture drawn from it is the one drawn from the
// question's own bytes.
// The six kinds of tree and list question, one with parents out of order and shapes out of
// range, one list without choices.
QList<TreeQuestionFields> everyKindOfTreeQuestion()
{
    // The odd tree adds a node whose parent index 7 lies past the six nodes, a node under that
    // one, and a choice with an empty caption.
    TreeQuestionFields oddTree = animalTree(0);
    TreeQuestionStructure structure = *ReadTreeQuestionStructure(oddTree.QuestionData, true);
    structure.Nodes.append({u"Orphan"_s, 9, true, 7});
    structure.Nodes.append({u"Under orphan"_s, 3, false, 4});
    structure.Choices.append(QString());
    oddTree.QuestionData = WriteTreeQuestionStructure(structure);
    // The last list has no choices and no correct entries; no list here has structure nodes, since
    // letterList never adds any.
    return {animalTree(0), animalTree(1), oddTree, letterList({2, 0, 1}, true, false),
            letterList({3, 1, 0, 2}, true, true), letterList({}, true, false, 0)};
}

// The candidate places (or lists) two choices and moves one.
void answerSome(CreateTreeState &state)
{
    if (state.IsTreeKind()) {
        // Return values are ignored: in the animal trees the first click is refused while the
        // target focus is on Animals, and reorder-only lists refuse MoveClick altogether.
        state.MoveClick();
        state.SourceTree().SetFocused(state.SourceTree().First());
        // Targets().back() is the last structure node in question order.
        state.TargetTree().SetFocused(state.Targets().back().Node);
        state.MoveClick();
    } else {
        state.MoveClick();
        // For lists the click adds the focused choice, and MoveUp then acts on whichever entry has
        // the focus.
        state.MoveUp();
    }
}

// The parts of a shown item that two trees must share, with its depth, so equal lists mean equal
// content and shape.
struct ShownItem
{
    QString caption;
    int tag = 0;
    bool fixed = false;
    bool acceptDrop = false;
    int image = 0;
    int level = 0;
    bool operator==(const ShownItem &) const = default;
};

QList<ShownItem> shownItems(const ItemTree &tree)
{
    QList<ShownItem> items;
    for (const TreeItem *item : tree.Items()) {
        int level = 0;
        // Depth counts the ancestors below Root(), so the root's direct children have level 0.
        for (const TreeItem *parent = item->Parent(); parent != tree.Root(); parent = parent->Parent())
            ++level;
        items.append({item->Caption, item->Tag, item->Fixed, item->AcceptDrop, item->ImageIndex, level});
    }
    return items;
}

TEST(CreateTreeState, StructureGivenBackIsTheOneReadFromTheQuestion)
{
    for (const TreeQuestionFields &fields : everyKindOfTreeQuestion()) {
        SCOPED_TRACE(int(fields.Kind) * 10 + fields.DragType);
        CreateTreeState state;
        state.Start(fields);
        answerSome(state);
        // The structure is read again from the question's bytes, to compare with what the state
        // keeps after answering.
        const TreeQuestionStructure read = *ReadTreeQuestionStructure(fields.QuestionData, state.IsTreeKind());
        const std::optional<TreeQuestionStructure> kept = state.Structure();
        ASSERT_TRUE(kept.has_value());
        ASSERT_EQ(kept->Nodes.size(), read.Nodes.size());
        for (qsizetype i = 0; i < read.Nodes.size(); ++i) {
            EXPECT_EQ(kept->Nodes[i].Caption, read.Nodes[i].Caption);
            EXPECT_EQ(kept->Nodes[i].Shape, read.Nodes[i].Shape);
            EXPECT_EQ(kept->Nodes[i].AcceptsChoices, read.Nodes[i].AcceptsChoices);
            EXPECT_EQ(kept->Nodes[i].Parent, read.Nodes[i].Parent);
        }
        EXPECT_EQ(kept->Choices, read.Choices);

        // The picture is drawn once from the question's bytes and once from the kept structure,
        // both with the stored answer and with none, and must give the same rows and paint
        // settings.
        TTreeQuestion question(fields.Kind);
        question.SetDragType(fields.DragType);
        question.SetReorderOnly(fields.ReorderOnly);
        question.SetQuestionData(fields.QuestionData);
        TreeAnswerPictureOptions options;
        options.width = 500;
        options.showOpenFolders = true;
        options.drawWithoutAnswer = true;
        for (const QByteArray &answer : {fields.AnswerData, QByteArray()}) {
            const std::optional<TreeAnswerPictureRows> expected = GetTreeAnswerPictureRows(question, answer, options);
            const std::optional<TreeAnswerPictureRows> drawn = GetTreeAnswerPictureRows(question, *kept, answer, options);
            ASSERT_EQ(drawn.has_value(), expected.has_value());
            ASSERT_EQ(drawn->rows.size(), expected->rows.size());
            for (qsizetype i = 0; i < expected->rows.size(); ++i) {
                EXPECT_EQ(drawn->rows[i].caption, expected->rows[i].caption);
                EXPECT_EQ(drawn->rows[i].parent, expected->rows[i].parent);
                EXPECT_EQ(drawn->rows[i].imageIndex, expected->rows[i].imageIndex);
            }
            EXPECT_EQ(drawn->paint.width, expected->paint.width);
            EXPECT_EQ(drawn->paint.showLines, expected->paint.showLines);
        }
    }
    CreateTreeState none;
    // Default fields carry no question bytes, so no structure is given back.
    none.Start(TreeQuestionFields());
    EXPECT_FALSE(none.Structure().has_value());
}

// A host that holds the structure already (the Designer's editor) hands it in: the state is the
// one the question's bytes give, its trees and what it gives back share the host's lists and
// captions, and the host's structure stays as it was whatever the candidate does.
TEST(CreateTreeState, AStructureHandedInStartsTheStateAsTheQuestionsBytesDoAndIsShared)
{
    for (const TreeQuestionFields &fields : everyKindOfTreeQuestion()) {
        SCOPED_TRACE(int(fields.Kind) * 10 + fields.DragType);
        // Kind 4 selects reading the structure as a tree.
        const TreeQuestionStructure held = *ReadTreeQuestionStructure(fields.QuestionData, fields.Kind == 4);
        const QByteArray heldBytes = WriteTreeQuestionStructure(held);
        CreateTreeState read;
        read.Start(fields);
        CreateTreeState handed;
        // This Start overload takes the host's structure instead of reading it from the question's
        // bytes.
        handed.Start(fields, held);

        EXPECT_EQ(shownItems(handed.TargetTree()), shownItems(read.TargetTree()));
        EXPECT_EQ(shownItems(handed.SourceTree()), shownItems(read.SourceTree()));
        EXPECT_EQ(handed.CorrectOrder(), read.CorrectOrder());
        EXPECT_EQ(handed.SaveResponse(), read.SaveResponse());
        answerSome(read);
        answerSome(handed);
        EXPECT_EQ(shownItems(handed.TargetTree()), shownItems(read.TargetTree()));
        EXPECT_EQ(handed.SaveResponse(), read.SaveResponse());
        EXPECT_EQ(handed.EarnedPoints(), read.EarnedPoints());
        // A state started with a handed-in structure keeps no question bytes of its own.
        EXPECT_EQ(handed.Question().QuestionData, QByteArray());

        std::optional<TreeQuestionStructure> given = handed.Structure();
        ASSERT_TRUE(given.has_value());
        EXPECT_EQ(WriteTreeQuestionStructure(*given), heldBytes);
        if (!held.Nodes.isEmpty()) {
            // isSharedWith checks Qt implicit sharing, so the lists and captions are the host's
            // data, not copies.
            EXPECT_TRUE(given->Nodes.isSharedWith(held.Nodes));
            EXPECT_TRUE(handed.Targets().front().Node->Caption.isSharedWith(held.Nodes.front().Caption));
        }
        if (!held.Choices.isEmpty()) {
            EXPECT_TRUE(given->Choices.isSharedWith(held.Choices));
            EXPECT_TRUE(handed.Choices().front().Node->Caption.isSharedWith(held.Choices.front()));
            // Answering reads the texts without a copy of the list.
            EXPECT_TRUE(handed.ChoiceTexts().isSharedWith(held.Choices));
        }
        // Answering left the host's structure byte for byte as it was.
        EXPECT_EQ(WriteTreeQuestionStructure(held), heldBytes);

        // Cleared, the state lets go of the host's lists.
        given.reset();
        handed.Clear();
        EXPECT_FALSE(handed.Structure().has_value());
        EXPECT_TRUE(held.Nodes.isDetached() || held.Nodes.isEmpty());
        EXPECT_TRUE(held.Choices.isDetached() || held.Choices.isEmpty());
    }
}

namespace {

// count nodes in chains of three, each taking choices, and as many choices; choice c belongs on
// node c.
TreeQuestionFields chainedTree(int count, quint8 dragType)
{
    TreeQuestionStructure structure;
    TreeQuestionAnswer answer;
    answer.Form = dragType == 0 ? TreeAnswerForm::NodePerChoice : TreeAnswerForm::ChoicesPerNode;
    for (int i = 0; i < count; ++i) {
        // Every third node starts a new top-level chain and the others hang under the node before,
        // so 300 nodes give 100 chains of three.
        structure.Nodes.append({u"N%1"_s.arg(i), 2, true, i % 3 == 0 ? -1 : i - 1});
        structure.Choices.append(u"C%1"_s.arg(i));
        // Both answer lists are filled, so one loop serves either drag type.
        answer.NodeOfChoice.append(i);
        answer.ChoicesOfNode.append(QList<qint32>{i});
    }
    return treeFields(structure, answer, dragType, 7);
}

// A state started afresh from the same question and the response of state, from the question's
// bytes and from its structure handed in, shows, saves and scores what state does.
void expectTheSameFromItsResponse(const CreateTreeState &state, const TreeQuestionFields &fields)
{
    const QByteArray response = state.SaveResponse();
    CreateTreeState read;
    read.Start(fields);
    ASSERT_TRUE(read.LoadResponse(response));
    CreateTreeState handed;
    // The handed-in structure is read with the same tree flag the question's kind gives.
    handed.Start(fields, *ReadTreeQuestionStructure(fields.QuestionData, fields.Kind == 4));
    ASSERT_TRUE(handed.LoadResponse(response));
    // Both restored states must show the same items, save the same bytes and give the same points
    // and text as the original.
    for (const CreateTreeState *again : {&read, &handed}) {
        EXPECT_EQ(shownItems(again->TargetTree()), shownItems(state.TargetTree()));
        EXPECT_EQ(shownItems(again->SourceTree()), shownItems(state.SourceTree()));
        EXPECT_EQ(again->SaveResponse(), response);
        EXPECT_EQ(again->EarnedPoints(), state.EarnedPoints());
        EXPECT_EQ(again->ResponseText(), state.ResponseText());
    }
}

} // namespace

// Many nodes answered, unanswered and answered otherwise: the points follow the answer and every
// step's response brings back the same trees, whether the structure was read or handed in. Items
// whose last child goes and which take one again keep their place.
TEST(CreateTreeState, ManyNodesAnsweredStepByStepScoreAndComeBackFromTheirResponses)
{
    constexpr int count = 300;
    for (quint8 dragType : {quint8(0), quint8(1)}) {
        SCOPED_TRACE(int(dragType));
        const TreeQuestionFields fields = chainedTree(count, dragType);
        CreateTreeState state;
        state.Start(fields);
        for (int c = 0; c < count; ++c)
            place(state, c, c);
        EXPECT_EQ(state.EarnedPoints(), fields.Points);
        // Each of the 300 structure nodes plus one placed choice under each.
        EXPECT_EQ(state.TargetTree().Items().size(), 2 * count);
        expectTheSameFromItsResponse(state, fields);

        // The choices on the chains' last nodes go back, and each is placed on the node above.
        for (int c = 2; c < count; c += 3) {
            // MovableChildWithTag finds the placed choice, not a structure node with the same tag.
            TreeItem *placed = state.TargetTree().MovableChildWithTag(structureNode(state, c), c);
            ASSERT_NE(placed, nullptr);
            ASSERT_TRUE(state.RemovePlacedChoice(placed, true));
            // The node is left without children, and the response must still bring the trees back
            // as they are.
            EXPECT_EQ(structureNode(state, c)->ChildCount(), 0);
        }
        expectTheSameFromItsResponse(state, fields);
        for (int c = 2; c < count; c += 3)
            place(state, c, c - 1);
        EXPECT_GT(state.EarnedPoints(), 0);
        EXPECT_LT(state.EarnedPoints(), fields.Points);
        expectTheSameFromItsResponse(state, fields);

        // Put right again, the answer scores whole.
        for (int c = 2; c < count; c += 3) {
            // The middle node now holds its own choice and the moved one, so the tag picks the
            // moved one.
            TreeItem *placed = state.TargetTree().MovableChildWithTag(structureNode(state, c - 1), c);
            ASSERT_TRUE(state.MovePlacedChoice(placed, structureNode(state, c)));
        }
        EXPECT_EQ(state.EarnedPoints(), fields.Points);
        expectTheSameFromItsResponse(state, fields);
    }

    QList<qint32> backwards;
    for (int c = count - 1; c >= 0; --c)
        backwards.append(c);
    // The correct list runs from 299 down to 0 and is worth 3000 points.
    const TreeQuestionFields fields = letterList(backwards, true, false, count, 3000);
    CreateTreeState state;
    state.Start(fields);
    for (int c = count - 1; c >= 0; --c)
        ASSERT_TRUE(state.AddToList(sourceChoice(state, c), nullptr, true));
    EXPECT_EQ(state.EarnedPoints(), fields.Points);
    expectTheSameFromItsResponse(state, fields);
    // Moving the focused entry up 150 times breaks neighbour pairs of the correct order, so the
    // points drop below the whole.
    for (int step = 0; step < count / 2; ++step)
        ASSERT_TRUE(state.MoveUp());
    EXPECT_LT(state.EarnedPoints(), fields.Points);
    expectTheSameFromItsResponse(state, fields);
}
