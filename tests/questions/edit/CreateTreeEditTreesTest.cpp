/*
 * Checks that each authoring edit on the create-tree edit frame updates its trees in place. Nodes
 * the edit leaves alone must keep their identity and folding. The shown trees must match a freshly
 * loaded frame, and the bytes and selection must equal those of the same edit made on a bare
 * CreateTreeEditState. Generators build a large tree question and a large step list with their
 * answers. The edits table pairs each frame action, whose dialogs RecordingMessageService answers,
 * with the matching state calls and the tags the edit removes. The single test builds a new frame
 * for each edit, records node identities, applies both versions of the edit and compares the
 * results.
 */
#include "CreateTreeFixtures.h"

#include <AddNodeFormUnit.h>
#include <CreateTreeEditFrameUnit.h>
#include <CreateTreeEditState.h>

#include <MessageService.h>
#include <ShownTree.h>
#include <TreeViewEx.h>

#include <QCoreApplication>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A tree of 400 nodes nested up to several levels deep, with long captions that wrap, and 300
// choices, a third of them placed.
QByteArray largeTree()
{
    TreeQuestionStructure structure;
    for (qint32 i = 0; i < 400; ++i) {
        // A parent is either -1 (top level) or an earlier node, so every parent comes before its
        // children. For example, nodes 1 to 3 get -1, nodes 4 to 7 get 3 and node 8 gets 7.
        const qint32 parent = i % 9 == 0 ? -1 : i - 1 - (i % 4);
        const QString caption = i % 5 == 0 ? u"Node %1 with a caption long enough to wrap over two lines"_s.arg(i)
                                           : u"Node %1"_s.arg(i);
        structure.Nodes.append(node(caption, parent, i % 3 != 0, i % 2 == 0 ? 2 : 6));
    }
    for (qint32 c = 0; c < 300; ++c)
        structure.Choices.append(c % 7 == 0 ? u"Choice %1, also long enough to wrap in a narrow list"_s.arg(c)
                                            : u"Choice %1"_s.arg(c));
    return WriteTreeQuestionStructure(structure);
}

QByteArray largeTreeAnswer()
{
    QList<qint32> nodes;
    // Only choices divisible by 3 are placed, 100 of the 300. Choice c goes on node (c*7)%400, so
    // choice 3 goes on node 21 and choice 60 on node 20; -1 leaves a choice unplaced.
    for (qint32 c = 0; c < 300; ++c)
        nodes.append(c % 3 == 0 ? (c * 7) % 400 : -1);
    return nodePerChoice(nodes);
}

QByteArray largeList()
{
    TreeQuestionStructure structure;
    structure.IsTreeForm = false;
    for (qint32 c = 0; c < 500; ++c)
        structure.Choices.append(c % 7 == 0 ? u"Step %1, long enough to wrap in a narrow list"_s.arg(c)
                                            : u"Step %1"_s.arg(c));
    return WriteTreeQuestionStructure(structure);
}

QByteArray largeListAnswer()
{
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::CorrectList;
    // The correct order holds the 250 even steps 0, 2, …, 498.
    for (qint32 c = 0; c < 500; c += 2)
        answer.Order.append(c);
    return WriteTreeQuestionAnswer(answer);
}

// One author's edit, done through the frame and, apart, through a bare state.
struct Edit
{
    const char *name;
    bool onList;
    // Drives the edit as an author would, through the frame's command handlers, with the message
    // service standing in for dialogs and confirmations.
    std::function<void(TCreateTreeEditFrame &, RecordingMessageService &)> throughFrame;
    std::function<void(CreateTreeEditState &)> throughState;
    // The nodes the edit may take away (tags before the edit) and whether they are structure
    // nodes or choices; all others stay the same objects.
    std::function<QList<qint32>(const CreateTreeEditState &)> removed;
    // Chooses where the removed tags are looked up: the target tree when true, and the source
    // (choice) tree otherwise.
    bool removesStructure = false;
};

void focusTag(TTreeViewEx *view, qint32 tag)
{
    // Focuses the first node in reading order that has the tag. If no node has it, FAIL records a
    // failure and returns from this helper only.
    for (TVirtualNode *node : readingOrder(view)) {
        if (node->Data.Tag == tag) {
            view->SetFocusedNode(node);
            return;
        }
    }
    FAIL() << "no node with tag " << tag;
}

void answerDialogWith(RecordingMessageService &messages, const QString &text)
{
    // Every dialog the frame opens is taken to be the add-node form; it gets the text and counts
    // as accepted, as if the author typed and confirmed.
    messages.setDialogHandler([text](QDialog &dialog) {
        static_cast<TAddNodeForm &>(dialog).SetText(text);
        return int(QDialog::Accepted);
    });
}

CreateTreeEditState::NodeFields fields(const QString &text, qint32 shape, bool accepts)
{
    return {text, shape, accepts};
}

QList<Edit> edits()
{
    const auto none = [](const CreateTreeEditState &) { return QList<qint32>(); };
    return {
        {"Add", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             answerDialogWith(messages, u"Added at the top"_s);
             frame.cmdAddClick();
         },
         [](CreateTreeEditState &state) { state.AddNode(fields(u"Added at the top"_s, 0, false)); }, none},
        {"Add Child", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.TargetTree(), 200);
             answerDialogWith(messages, u"A child of node 200 with a caption long enough to wrap over lines"_s);
             frame.cmdAddChildClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectNode(200);
             // The shape comes from ProposedChildShape so that the state adds the same shape the
             // frame's dialog would propose.
             state.AddChildNode(200, fields(u"A child of node 200 with a caption long enough to wrap over lines"_s,
                                            state.ProposedChildShape(200), true));
         },
         none},
        {"Change", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.TargetTree(), 250);
             answerDialogWith(messages, u"Renamed, and now long enough to wrap over two lines or more"_s);
             frame.cmdChangeClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectNode(250);
             // Starts from the node's current fields so that only the text differs.
             CreateTreeEditState::NodeFields changed = state.NodeAt(250);
             changed.Text = u"Renamed, and now long enough to wrap over two lines or more"_s;
             state.ChangeNode(250, changed);
         },
         none},
        {"Delete", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.TargetTree(), 190);
             messages.queueAnswer(IDYES);
             frame.cmdDeleteClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectNode(190);
             state.DeleteNode(190);
         },
         [](const CreateTreeEditState &state) { return state.Subtree(190); }, true},
        {"Add choice", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             answerDialogWith(messages, u"A new choice"_s);
             frame.cmdAddSClick();
         },
         [](CreateTreeEditState &state) { state.AddChoice(u"A new choice"_s); }, none},
        {"Change choice", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.SourceTree(), 140);
             answerDialogWith(messages, u"Choice 140 renamed, and long enough to wrap in the narrow list"_s);
             frame.cmdChangeSClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectChoice(140);
             state.ChangeChoice(140, u"Choice 140 renamed, and long enough to wrap in the narrow list"_s);
         },
         none},
        {"Delete choice", false,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.SourceTree(), 147);
             messages.queueAnswer(IDYES);
             frame.cmdDeleteSClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectChoice(147);
             state.DeleteChoice(147);
         },
         [](const CreateTreeEditState &) { return QList<qint32>{147}; }},
        {"Up", true,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &) {
             focusTag(frame.SourceTree(), 301);
             frame.sbUpClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectChoice(301);
             state.MoveChoiceUp();
         },
         none},
        {"Down", true,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &) {
             // Moving down the first step and deleting the last one (499) test both ends of the
             // list.
             focusTag(frame.SourceTree(), 0);
             frame.sbDownClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectChoice(0);
             state.MoveChoiceDown();
         },
         none},
        {"Delete last choice", true,
         [](TCreateTreeEditFrame &frame, RecordingMessageService &messages) {
             focusTag(frame.SourceTree(), 499);
             messages.queueAnswer(IDYES);
             frame.cmdDeleteSClick();
         },
         [](CreateTreeEditState &state) {
             state.SelectChoice(499);
             state.DeleteChoice(499);
         },
         [](const CreateTreeEditState &) { return QList<qint32>{499}; }},
    };
}

void load(TCreateTreeEditFrame &frame, bool onList)
{
    // The list edits work on the 500-step list and all others on the 400-node tree.
    if (onList)
        frame.LoadQuestion(5, 0, false, u"Steps"_s, u"List"_s, largeList(), largeListAnswer());
    else
        frame.LoadQuestion(4, 0, false, u"Choices"_s, u"Tree"_s, largeTree(), largeTreeAnswer());
}

} // namespace

// Each edit changes the nodes it touches and leaves every other node as it was (the same
// object, still collapsed where the author collapsed it), and the trees then show what the
// same question loaded afresh shows, the selection on the edited node, and the bytes to save
// are those of the same edit made on the state alone.
TEST(CreateTreeEditTrees, EachEditChangesOnlyItsNodesAndShowsWhatALoadWould)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    for (const Edit &edit : edits()) {
        SCOPED_TRACE(edit.name);
        TCreateTreeEditFrame frame;
        frame.resize(700, 400);
        frame.show();
        load(frame, edit.onList);
        // The author folded a branch that the edit does not touch.
        TVirtualNode *folded = nullptr;
        // Picks the first top-level node that has children; list edits skip this because their
        // target tree is not folded.
        for (int i = 0; !edit.onList && folded == nullptr; ++i) {
            if (frame.TargetTree()->RootNode()->Child(i)->ChildCount() > 0)
                folded = frame.TargetTree()->RootNode()->Child(i);
        }
        if (folded != nullptr)
            frame.TargetTree()->SetExpanded(folded, false);
        CreateTreeEditState alone;
        // The bare state starts from the frame's own bytes, so both sides begin equal.
        alone.Load(frame.State().Kind(), frame.State().DragType(), false, frame.State().QuestionData(),
                   frame.State().AnswerData());
        const QList<qint32> removedTags = edit.removed(alone);
        const QSet<TVirtualNode *> targetBefore = nodeIdentities(frame.TargetTree());
        const QSet<TVirtualNode *> sourceBefore = nodeIdentities(frame.SourceTree());
        QSet<TVirtualNode *> removedNodes;
        for (TVirtualNode *node : readingOrder(edit.removesStructure ? frame.TargetTree() : frame.SourceTree())) {
            if (removedTags.contains(node->Data.Tag))
                removedNodes.insert(node);
        }
        // Each removed tag must match exactly one shown node, or the identity checks below would
        // be off.
        ASSERT_EQ(removedNodes.size(), removedTags.size());

        edit.throughFrame(frame, messages);
        edit.throughState(alone);

        EXPECT_EQ(frame.State().QuestionData(), alone.QuestionData());
        EXPECT_EQ(frame.State().AnswerData(), alone.AnswerData());
        EXPECT_TRUE(frame.IsModified());
        const QSet<TVirtualNode *> targetAfter = nodeIdentities(frame.TargetTree());
        const QSet<TVirtualNode *> sourceAfter = nodeIdentities(frame.SourceTree());
        // Every node that was not removed must still be the same object after the edit.
        EXPECT_TRUE(targetAfter.contains(targetBefore - removedNodes));
        EXPECT_TRUE(sourceAfter.contains(sourceBefore - removedNodes));
        // An edit may add at most one new node to each tree.
        EXPECT_LE(targetAfter.size() - (targetBefore - removedNodes).size(), 1);
        EXPECT_LE(sourceAfter.size() - (sourceBefore - removedNodes).size(), 1);
        if (folded != nullptr) {
            EXPECT_FALSE(frame.TargetTree()->Expanded(folded));
            // The branch is opened again so that both frames are compared with it expanded.
            frame.TargetTree()->SetExpanded(folded, true);
        }

        // The fresh frame gets the same size, so wrapped captions take the same heights.
        TCreateTreeEditFrame fresh;
        fresh.resize(700, 400);
        fresh.show();
        fresh.LoadQuestion(frame.State().Kind(), frame.State().DragType(), false, u"Choices"_s, u"Tree"_s,
                           frame.State().QuestionData(), frame.State().AnswerData());
        // Lets the fresh frame finish its pending work before its shown nodes are read.
        QCoreApplication::processEvents();
        EXPECT_TRUE(sameNodes(shownNodes(frame.TargetTree()), shownNodes(fresh.TargetTree())));
        EXPECT_TRUE(sameNodes(shownNodes(frame.SourceTree()), shownNodes(fresh.SourceTree())));
        const TVirtualNode *focusedNode = frame.TargetTree()->FocusedNode();
        const TVirtualNode *focusedChoice = frame.SourceTree()->FocusedNode();
        // The focused node's tag must equal the state's selection, with -1 standing for no focus.
        EXPECT_EQ(focusedNode != nullptr ? focusedNode->Data.Tag : -1, frame.State().SelectedNode());
        EXPECT_EQ(focusedChoice != nullptr ? focusedChoice->Data.Tag : -1, frame.State().SelectedChoice());
        // The frame's selection after the edit must equal the one the bare state reaches.
        EXPECT_EQ(frame.State().SelectedNode(), alone.SelectedNode());
        EXPECT_EQ(frame.State().SelectedChoice(), alone.SelectedChoice());
    }
}
