/*
 * Drives a shown drag-and-connect frame through its widgets and checks the state, score, saved
 * response and layout that follow. Each test builds the same three-object question with
 * systemQuestion and shows it in the fixture's host. It then works the frame through its content
 * widget, its connectors window and its Show Answer button. Prompts go to a recording message
 * service for the whole test, so none is shown. save() and show() with saved bytes carry a
 * response over to a fresh question.
 */
#include "ViewFrameFixtures.h"

#include <ConnectFormUnit.h>
#include <DragNConnectViewFrameUnit.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <TreeViewEx.h>

#include <MouseInput.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace ViewFrameFixtures;

namespace {

// Objects Server, Client, Database; connectors "calls" (Directed), "uses" (Undirected) and a
// One to One; correct: Client calls Server, Server uses Database.
std::unique_ptr<TDropAndConnectQuestion> systemQuestion(int explanationRepeats = 1)
{
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    // The full score comes out at 4: DeleteKeyAndAnswerMode earns 4 with both correct connections
    // made, and one of the two earns 2.
    question->SetComplexity(4);
    question->SetConnectorsTitle(u"Relations"_s);
    ConnectQuestion items;
    items.HasItems = true;
    items.HasConnections = true;
    items.HasLayout = true;
    // The third connector's stored name has blanks around it; its type 2 gives it the caption One
    // to One, while the connectors window lists the stored text.
    items.Connectors = {{u"calls"_s, 1}, {u"uses"_s, 0}, {u" pairs "_s, 2}};
    // Indices follow this order: Server 0, Client 1, Database 2. Shown boxes take grid places
    // rather than these coordinates, so Client appears at (5, 80).
    items.Objects = {{u"Server"_s, 250, 20}, {u"Client"_s, 20, 20}, {u"Database"_s, 250, 200}};
    // Client to Server by connector 0 and Server to Database by connector 1 are the correct
    // connections.
    items.Connections = {{1, 0, 0, true, 120, 40}, {0, 2, 1, true, 260, 130}};
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"Connect the parts of the system."_s);
    // trimmed drops the last trailing blank, so a large repeat count makes one long paragraph that
    // overflows its pane.
    blocks.Explanation = richText(u"The client never reaches the database. "_s.repeated(explanationRepeats).trimmed());
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    return question;
}

class DragNConnectViewFrameTest : public ShownViewFrameTest<TDragNConnectViewFrame>
{
protected:
    DragNConnectViewFrameTest()
        : ShownViewFrameTest({760, 600}, u"Question 1"_s, true)
    {
    }

    // Presses 10 pixels inside the box's top-left corner, in content coordinates, so the press
    // lands on the box and not on its edge. Shift adds the object as the second selection; no
    // modifier makes it the only one.
    void click(int object, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(frame->DragContent(), Qt::LeftButton, modifiers, frame->State().ObjectRect(object).topLeft() + QPoint(10, 10));
    }

    // Releases the mouse over the connectors window's entry of a connector.
    void chooseConnector(int connector)
    {
        // Calls the window's mouse-up handler directly with the centre of the entry's visual rect.
        // A release over an entry is how a connector is chosen for the two selected objects.
        TTreeViewEx *tree = frame->ConnectForm()->Connections();
        const QModelIndex index = tree->model()->index(connector, 0);
        frame->ConnectForm()->tveConnectionsMouseUp(tree->visualRect(index).center());
    }

    // messages is declared before scopedMessages, so it is built first and destroyed last and
    // outlives the scope that routes prompts to it.
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{messages};
};

} // namespace

TEST_F(DragNConnectViewFrameTest, ConnectingTwoBoxesAndRestoring)
{
    auto question = systemQuestion();
    show(question.get());
    EXPECT_EQ(frame->ConnectForm()->Caption(), u"Relations"_s);
    ASSERT_NE(frame->GetConnector(2), nullptr);
    EXPECT_EQ(frame->GetConnector(2)->Caption(), u"One to One"_s);
    EXPECT_TRUE(frame->GetConnector(0)->Directional());
    EXPECT_EQ(frame->State().ObjectRect(1), QRect(5, 80, 90, 70));

    // Client becomes the first selection and the Shift-click makes Server the second. That order
    // gives Client calls Server, the correct direction.
    click(1);
    click(0, Qt::ShiftModifier);
    EXPECT_TRUE(frame->State().IsObjectSelected(1));
    EXPECT_TRUE(frame->State().IsObjectSelected(0));
    // Choosing calls with two objects selected adds one connection and clears both selections.
    chooseConnector(0);
    ASSERT_EQ(frame->State().Connections().size(), 1u);
    EXPECT_FALSE(frame->State().IsObjectSelected(0));
    EXPECT_FALSE(frame->State().IsObjectSelected(1));
    EXPECT_TRUE(frame->State().Connections()[0].LabelText.contains(u"calls"_s));
    EXPECT_EQ(frame->GetEarnedPoints(), 2);  // one of two: Round(4 / 8 * 4)

    // The label is selected by a press and its direction reversed from its menu.
    QTest::mouseClick(frame->DragContent(), Qt::LeftButton, {}, frame->State().LabelRect(0).center());
    EXPECT_EQ(frame->State().SelectedConnection(), 0);
    // Reversing the only correct match turns it into a wrong-way connection, so the score falls
    // from 2 to 0.
    frame->mnuRelationshipReverseClick();
    EXPECT_EQ(frame->GetEarnedPoints(), 0);

    // Showing a fresh question with these bytes must give back the same bytes, the selected
    // connection and the label's place.
    const QByteArray saved = save();
    const QRect shownLabel = frame->State().LabelRect(0);
    question.reset();
    auto again = systemQuestion();
    show(again.get(), &saved);
    EXPECT_EQ(save(), saved);
    EXPECT_EQ(frame->State().SelectedConnection(), 0);
    EXPECT_EQ(frame->State().LabelRect(0), shownLabel);
    EXPECT_EQ(frame->GetResponseText(), u"[Drop and Connect]"_s);
}

TEST_F(DragNConnectViewFrameTest, ConnectorsWindowListsTheStoredNames)
{
    // The labels use a connector's caption; its entry keeps the name as stored, blanks and all.
    auto question = systemQuestion();
    show(question.get());
    // Rows follow the connectors' stored order, so row 2 is the third connector.
    const QAbstractItemModel *entries = frame->ConnectForm()->Connections()->model();
    ASSERT_EQ(entries->rowCount(), 3);
    EXPECT_EQ(entries->index(0, 0).data().toString(), u"calls"_s);
    EXPECT_EQ(entries->index(2, 0).data().toString(), u" pairs "_s);
    EXPECT_EQ(frame->GetConnector(2)->Caption(), u"One to One"_s);
}

TEST_F(DragNConnectViewFrameTest, ChoosingWithoutTwoObjectsTellsTheCandidate)
{
    auto question = systemQuestion();
    show(question.get());
    // Only one object is selected, so choosing a connector records one prompt and adds nothing.
    click(2);
    chooseConnector(1);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().caption, u"Drop and Connect"_s);
    EXPECT_EQ(messages.requests().first().text, u"Please select two objects to connect."_s);
    EXPECT_TRUE(frame->State().Connections().empty());
    // In answer mode the choice is refused without a prompt, so the count stays at one.
    frame->SetShowAnswer(true);
    chooseConnector(1);
    EXPECT_EQ(messages.requests().size(), 1);  // nothing in answer mode
}

TEST_F(DragNConnectViewFrameTest, DraggingABoxStoresContentCoordinates)
{
    auto question = systemQuestion();
    show(question.get());
    QWidget *viewport = frame->DragArea()->viewport();
    // The grab is 10 pixels into the box and the drop is at (310, 210) in the unscrolled viewport,
    // so the box's top-left lands at (300, 200).
    dragControl(frame->DragContent(), frame->State().ObjectRect(2).topLeft() + QPoint(10, 10), viewport, QPoint(310, 210));
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(300, 200));
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(300, 200));
    EXPECT_TRUE(frame->State().Answered());

    // Far out, so the area scrolls; a drop then lands in content coordinates.
    dragControl(frame->DragContent(), frame->State().ObjectRect(2).topLeft() + QPoint(10, 10), viewport, QPoint(viewport->width() - 20, viewport->height() - 20));
    ASSERT_TRUE(frame->State().Objects()[2].Position.y() > 0);
    frame->AddConnection(0, 2, true, QPoint(), 1, 1);
    // Enlarging the content gives the vertical bar room to reach 300.
    frame->DragContent()->resize(2000, 2000);
    QScrollBar *bar = frame->DragArea()->verticalScrollBar();
    bar->setValue(300);
    ASSERT_EQ(bar->value(), 300);
    // Viewport point (60, 110) with the bar at 300 is content point (60, 410); less the 10-pixel
    // grab it gives (50, 400).
    dragControl(frame->DragContent(), frame->State().ObjectRect(0).topLeft() + QPoint(10, 10), viewport, QPoint(60, 110));
    EXPECT_EQ(frame->State().Objects()[0].Position, QPoint(50, 400));
    const QByteArray saved = save();
    EXPECT_EQ(saved.mid(0, 8), QByteArray::fromHex("3200000090010000"));

    // A drop over the connectors window leaves the box where it was.
    bar->setValue(0);
    // The drop point is the connectors window's centre, mapped from content to viewport
    // coordinates. A drop there is not taken, so Client keeps (5, 80).
    dragControl(frame->DragContent(), frame->State().ObjectRect(1).topLeft() + QPoint(10, 10), viewport, viewport->mapFromGlobal(frame->DragContent()->mapToGlobal(
                                                             frame->ConnectForm()->geometry().center())));
    EXPECT_EQ(frame->State().Objects()[1].Position, QPoint(5, 80));
}

TEST_F(DragNConnectViewFrameTest, ConnectorsWindowGoesToTheCornerOnResizeAndScrollsWithTheBoxes)
{
    auto question = systemQuestion();
    show(question.get());
    QWidget *viewport = frame->DragArea()->viewport();
    TConnectForm *window = frame->ConnectForm();
    // The window starts 5 pixels in from the viewport's right edge and top.
    EXPECT_EQ(window->pos(), QPoint(viewport->width() - window->width() - 5, 5));

    frame->DragContent()->resize(2000, 2000);
    frame->DragArea()->horizontalScrollBar()->setValue(300);
    frame->DragArea()->verticalScrollBar()->setValue(200);
    ASSERT_EQ(frame->DragArea()->horizontalScrollBar()->value(), 300);
    // Scrolling alone leaves its position in content coordinates unchanged, so it moves with the
    // boxes.
    EXPECT_EQ(window->pos(), QPoint(viewport->width() - window->width() - 5, 5));

    // Widening the host and showing the frame again puts the window back in the visible top-right
    // corner. In content coordinates that adds the current horizontal scroll.
    host.resize(host.width() + 40, host.height());
    frame->SetVisible(true);
    const int scrolled = frame->DragArea()->horizontalScrollBar()->value();
    EXPECT_EQ(window->pos(), QPoint(scrolled + viewport->width() - window->width() - 5, 5));
}

TEST_F(DragNConnectViewFrameTest, DeleteKeyAndAnswerMode)
{
    auto question = systemQuestion();
    show(question.get());
    // The two correct connections together give the full 4 points.
    ASSERT_TRUE(frame->AddConnection(1, 0, true, QPoint(), 1, 0));
    ASSERT_TRUE(frame->AddConnection(0, 2, true, QPoint(), 1, 1));
    // An object cannot be joined to itself, so this add is refused.
    EXPECT_FALSE(frame->AddConnection(2, 2, true, QPoint(), 1, 1));
    EXPECT_EQ(frame->GetEarnedPoints(), 4);
    frame->SelectConnection(0);
    // The host must be the active window and the area must have focus for the Delete key to reach
    // it.
    QApplication::setActiveWindow(&host);
    frame->DragArea()->setFocus();
    // Delete removes the selected connection 0 and leaves one.
    QTest::keyClick(frame->DragArea(), Qt::Key_Delete);
    ASSERT_EQ(frame->State().Connections().size(), 1u);

    // Show Answer swaps the drag area for the explanation pane and builds the answer picture.
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->ExplanationPane()->isVisible());
    EXPECT_FALSE(frame->DragArea()->isVisible());
    EXPECT_FALSE(frame->AnswerPicture().isNull());
    EXPECT_TRUE(frame->ExplanationPane()->toPlainText().contains(u"never reaches"_s));
    frame->SetShowAnswer(false);
    EXPECT_TRUE(frame->DragArea()->isVisible());
    // ResetResponse clears the connections, so the response text goes back to [None].
    frame->ResetResponse();
    EXPECT_TRUE(frame->State().Connections().empty());
    EXPECT_EQ(frame->GetResponseText(), u"[None]"_s);
}

// The explanation is built while its pane waits hidden for Show Answer; the pane opens at its top.
TEST_F(DragNConnectViewFrameTest, ShowAnswerOpensALongExplanationAtItsTop)
{
    // 600 repeats make the explanation far taller than its pane.
    auto question = systemQuestion(600);
    show(question.get());
    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    // Pending events are processed so the pane's layout and scroll range are settled before they
    // are checked.
    QCoreApplication::processEvents();
    QuestionView *pane = frame->ExplanationPane();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
}

// Only saves screenshots of question mode and answer mode; nothing is checked beyond the steps
// succeeding.
TEST_F(DragNConnectViewFrameTest, Gallery)
{
    auto question = systemQuestion();
    show(question.get());
    ASSERT_TRUE(frame->AddConnection(1, 0, true, QPoint(), 1, 0));
    ASSERT_TRUE(frame->AddConnection(0, 2, false, QPoint(150, 160), 1, 1));
    // With the 10-pixel grab, Server lands at (250, 20) in content coordinates.
    dragControl(frame->DragContent(), frame->State().ObjectRect(0).topLeft() + QPoint(10, 10), frame->DragArea()->viewport(), QPoint(260, 30));
    click(2);
    frame->SelectConnection(1);
    saveShot(host, "connect-question");
    frame->SetShowAnswer(true);
    saveShot(host, "connect-answer");
    SUCCEED();
}
