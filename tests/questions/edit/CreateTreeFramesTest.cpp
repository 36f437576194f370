/*
 * Drives the two tree-question frames as shown widgets and checks their dialogs, drops, buttons
 * and stored answers. A RecordingMessageService in a ScopedMessageService catches the node dialog
 * and the delete confirmation, so the edit-frame tests can script both. Each test loads a question
 * through LoadQuestion, usually with the three-node structure from tree(). It then acts through
 * the frame's click handlers or DropNode. Results are read from the trees, the OnModified signal,
 * IsModified, StoreAnswer or the state's answer and question bytes.
 */
#include "CreateTreeFixtures.h"

#include <AddNodeFormUnit.h>
#include <CreateTreeAnswerFrameUnit.h>
#include <CreateTreeEditFrameUnit.h>

#include <MessageService.h>
#include <TreeViewEx.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds Animals as the root (parent -1) with Mammals and Birds under index 0, and two choices,
// Cat and Owl. The answer test's refused drop on Animals shows the third node() argument as
// whether a node takes choices.
QByteArray tree()
{
    TreeQuestionStructure structure;
    structure.Nodes = {node(u"Animals"_s, -1, false), node(u"Mammals"_s, 0, true), node(u"Birds"_s, 0, true)};
    structure.Choices = {u"Cat"_s, u"Owl"_s};
    return WriteTreeQuestionStructure(structure);
}

} // namespace

TEST(CreateTreeEditFrame, NodeDialogAddsAChildAndDeleteAsksFirst)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    TCreateTreeEditFrame frame;
    frame.resize(700, 400);
    frame.show();
    // The answer puts Cat on node 1 and Owl on node 2, matching what is stored, so the freshly
    // loaded frame reports no change.
    frame.LoadQuestion(4, 0, false, u"Choices"_s, u"Tree"_s, tree(), nodePerChoice({1, 2}));
    EXPECT_FALSE(frame.IsModified());
    ASSERT_EQ(nodesOf(frame.TargetTree()).size(), 3);
    QSignalSpy modified(&frame, &TCreateTreeEditFrame::OnModified);

    QString caption;
    int shape = -1;
    // The handler records the dialog's title and preset shape, then types text with spaces around
    // it. The later lookup of plain "Reptiles" shows that the frame trims the text before adding
    // the node.
    messages.setDialogHandler([&](QDialog &dialog) {
        auto &form = static_cast<TAddNodeForm &>(dialog);
        caption = form.windowTitle();
        shape = form.GetShape();
        form.SetText(u" Reptiles "_s);
        return int(QDialog::Accepted);
    });
    frame.TargetTree()->SetFocusedNode(nodeNamed(frame.TargetTree(), u"Animals"_s));
    frame.cmdAddChildClick();
    EXPECT_EQ(caption, u"Add Child Node"_s);
    EXPECT_EQ(shape, 2);
    // The one accepted add emits OnModified exactly once.
    EXPECT_EQ(modified.count(), 1);
    TVirtualNode *added = nodeNamed(frame.TargetTree(), u"Reptiles"_s);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Parent(), nodeNamed(frame.TargetTree(), u"Animals"_s));

    // No keeps the node, yet the frame counts as changed; Yes removes the subtree and unplaces.
    frame.TargetTree()->SetFocusedNode(nodeNamed(frame.TargetTree(), u"Animals"_s));
    messages.queueAnswer(IDNO);
    frame.cmdDeleteClick();
    // Answering No keeps all four nodes: the three loaded ones plus Reptiles.
    EXPECT_EQ(nodesOf(frame.TargetTree()).size(), 4);
    messages.queueAnswer(IDYES);
    frame.cmdDeleteClick();
    // Every node hangs under Animals, so deleting it empties the tree. Both choices then lose
    // their places, giving -1 for each, and Add Child is disabled.
    EXPECT_TRUE(nodesOf(frame.TargetTree()).isEmpty());
    EXPECT_EQ(messages.requests().last().text, u"Are you sure you want to delete this node?"_s);
    EXPECT_EQ(frame.State().AnswerData(), nodePerChoice({-1, -1}));
    EXPECT_TRUE(frame.findChild<QPushButton *>(u"cmdAddChild"_s)->isEnabled() == false);
}

TEST(CreateTreeAnswerFrame, DropsPlaceAndTheAnswerIsStored)
{
    TCreateTreeAnswerFrame frame;
    frame.resize(700, 400);
    frame.show();
    frame.LoadQuestion(4, 0, false, u"Choices"_s, u"Tree"_s, tree(), nodePerChoice({-1, -1}));
    // Right after loading there is no answer to store. After the later removal StoreAnswer gives
    // the all-unplaced bytes, so its value follows the frame's changes, not whether anything is
    // placed.
    EXPECT_FALSE(frame.StoreAnswer().has_value());
    EXPECT_TRUE(frame.TargetTree()->RefuseEmptyDrop());
    EXPECT_EQ(frame.SourceTree()->DropMode(), 1);

    frame.SourceTree()->SetFocusedNode(nodeNamed(frame.SourceTree(), u"Owl"_s));
    // Dropping Owl on Animals is refused, so nothing changes and the frame stays unmodified.
    frame.DropNode(frame.SourceTree(), frame.TargetTree(), nodeNamed(frame.TargetTree(), u"Animals"_s));
    EXPECT_FALSE(frame.IsModified()) << "Animals takes no choices";
    frame.DropNode(frame.SourceTree(), frame.TargetTree(), nodeNamed(frame.TargetTree(), u"Birds"_s));
    ASSERT_TRUE(frame.StoreAnswer().has_value());
    EXPECT_EQ(*frame.StoreAnswer(), nodePerChoice({-1, 2}));
    // Placing Owl on Birds takes it out of the source tree, leaving only Cat there.
    EXPECT_EQ(nodesOf(frame.SourceTree()).size(), 1);
    auto *remove = frame.findChild<QPushButton *>(u"cmdRemove"_s);
    EXPECT_TRUE(remove->isEnabled()) << "the placed choice is selected";
    remove->click();
    EXPECT_EQ(*frame.StoreAnswer(), nodePerChoice({-1, -1}));
    // Removing the placed Owl puts it back in the source tree as its last entry.
    EXPECT_EQ(nodesOf(frame.SourceTree()).last()->Data.Caption, u"Owl"_s);
}

// A node or choice text a file holds may be longer than the dialog lets one type. Its Change
// dialog shows it whole; OK with the text untouched keeps it, also when the shape changes; and
// the dialog cannot take it further than it was.
TEST(CreateTreeEditFrame, ChangeDialogsKeepTextsLongerThanTheTypingLimit)
{
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    // Both repeated texts pass MaxTextLength. They end in a space, which is why trimmed() is used
    // when storing and comparing them.
    const QString longNode = u"Mammals that live in the sea "_s.repeated(11);
    const QString longChoice = u"A choice of many words, "_s.repeated(13);
    ASSERT_GT(longNode.size(), TAddNodeForm::MaxTextLength);
    ASSERT_GT(longChoice.size(), TAddNodeForm::MaxTextLength);
    TreeQuestionStructure structure;
    structure.Nodes = {node(u"Animals"_s, -1, false), node(longNode.trimmed(), 0, true)};
    structure.Choices = {longChoice.trimmed(), u"Owl"_s};
    const QByteArray stored = WriteTreeQuestionStructure(structure);

    TCreateTreeEditFrame frame;
    frame.resize(700, 400);
    frame.show();
    frame.LoadQuestion(4, 0, false, u"Choices"_s, u"Tree"_s, stored, nodePerChoice({1, -1}));

    QString shown;
    // The handler types "xyz" at the end of the over-long text. It sets shape 6 only in the node
    // dialog, which is the one showing node fields. The typed keys must not reach the stored
    // texts.
    messages.setDialogHandler([&](QDialog &dialog) {
        auto &form = static_cast<TAddNodeForm &>(dialog);
        form.show();
        shown = form.GetText();
        auto *memo = form.findChild<QPlainTextEdit *>(u"txtText"_s);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, u"xyz"_s);
        if (form.NodeFieldsVisible())
            form.SetShape(6);
        form.accept();
        return form.result();
    });
    frame.State().SelectNode(1);
    frame.cmdChangeClick();
    EXPECT_EQ(shown, longNode.trimmed());
    // An empty request list shows that accepting the untouched long text raised no message.
    EXPECT_TRUE(messages.requests().isEmpty()) << "no \"You must enter text.\"";
    frame.State().SelectChoice(0);
    frame.cmdChangeSClick();
    EXPECT_EQ(shown, longChoice.trimmed());
    EXPECT_TRUE(messages.requests().isEmpty());

    TreeQuestionStructure changed = structure;
    changed.Nodes[1].Shape = 6;
    // Only node 1's shape differs from what was loaded; both long texts come back exactly as
    // stored, without the typed characters.
    EXPECT_EQ(frame.State().QuestionData(), WriteTreeQuestionStructure(changed));
}
