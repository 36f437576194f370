#include "CreateTreeFixtures.h"

#include <AddNodeFormUnit.h>
#include <CreateTreeAnswerFrameUnit.h>
#include <CreateTreeEditFrameUnit.h>

#include <MessageService.h>
#include <TreeViewEx.h>

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    frame.LoadQuestion(4, 0, false, u"Choices"_s, u"Tree"_s, tree(), nodePerChoice({1, 2}));
    EXPECT_FALSE(frame.IsModified());
    ASSERT_EQ(nodesOf(frame.TargetTree()).size(), 3);
    QSignalSpy modified(&frame, &TCreateTreeEditFrame::OnModified);

    QString caption;
    int shape = -1;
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
    EXPECT_EQ(modified.count(), 1);
    TVirtualNode *added = nodeNamed(frame.TargetTree(), u"Reptiles"_s);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Parent(), nodeNamed(frame.TargetTree(), u"Animals"_s));

    // No keeps the node, yet the frame counts as changed; Yes removes the subtree and unplaces.
    frame.TargetTree()->SetFocusedNode(nodeNamed(frame.TargetTree(), u"Animals"_s));
    messages.queueAnswer(IDNO);
    frame.cmdDeleteClick();
    EXPECT_EQ(nodesOf(frame.TargetTree()).size(), 4);
    messages.queueAnswer(IDYES);
    frame.cmdDeleteClick();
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
    EXPECT_FALSE(frame.StoreAnswer().has_value());
    EXPECT_TRUE(frame.TargetTree()->RefuseEmptyDrop());
    EXPECT_EQ(frame.SourceTree()->DropMode(), 1);

    frame.SourceTree()->SetFocusedNode(nodeNamed(frame.SourceTree(), u"Owl"_s));
    frame.DropNode(frame.SourceTree(), frame.TargetTree(), nodeNamed(frame.TargetTree(), u"Animals"_s));
    EXPECT_FALSE(frame.IsModified()) << "Animals takes no choices";
    frame.DropNode(frame.SourceTree(), frame.TargetTree(), nodeNamed(frame.TargetTree(), u"Birds"_s));
    ASSERT_TRUE(frame.StoreAnswer().has_value());
    EXPECT_EQ(*frame.StoreAnswer(), nodePerChoice({-1, 2}));
    EXPECT_EQ(nodesOf(frame.SourceTree()).size(), 1);
    auto *remove = frame.findChild<QPushButton *>(u"cmdRemove"_s);
    EXPECT_TRUE(remove->isEnabled()) << "the placed choice is selected";
    remove->click();
    EXPECT_EQ(*frame.StoreAnswer(), nodePerChoice({-1, -1}));
    EXPECT_EQ(nodesOf(frame.SourceTree()).last()->Data.Caption, u"Owl"_s);
}
