/*
 * Drives the Drop and Connect edit frame with real widget events and checks the canvas state, the
 * connector pane and the streams it stores. The fixture gets the frame from ConnectFrameWiring
 * inside a shown host widget and counts its OnModified signals. Message boxes go to a recording
 * service, so warning and confirmation texts can be compared. Helpers click a box a little inside
 * its rectangle, release the mouse over a pane row to choose a connector, and read the pane's node
 * names. Most tests first load the three-object system question, then act through mouse events or
 * menu handlers and inspect State().
 */
#include "AuthoringFixtures.h"
#include "ConnectFrameWiring.h"

#include <ConnectFormUnit.h>
#include <DragNConnectEditFrameUnit.h>

#include <BuiltInStyles.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <OXAdit.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVStyle.h>
#include <MouseInput.h>
#include <Screenshots.h>
#include <TreeViewEx.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using AuthoringFixtures::richText;

namespace {

// Objects Server, Client, Database; connectors "calls" (Directed), "uses" (Undirected),
// "stores" (Undirected); Client calls Server, Server uses Database.
std::unique_ptr<TDropAndConnectQuestion> systemQuestion()
{
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    question->SetConnectorsTitle(u"Relations"_s);
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    // Each connector is a name and a kind. Per the comment above, kind 1 is Directed and kind 0 is
    // Undirected.
    items.Connectors = {{u"calls"_s, 1}, {u"uses"_s, 0}, {u"stores"_s, 0}};
    // Each object is a caption, a left and a top. Server is index 0 at (250, 20), Client is index
    // 1 at (20, 20) and Database is index 2 at (250, 200).
    items.Objects = {{u"Server"_s, 250, 20}, {u"Client"_s, 20, 20}, {u"Database"_s, 250, 200}};
    // The first three fields are the from object, the to object and the connector index, so {1, 0,
    // 0, …} is "Client calls Server". A direction flag and two coordinates for the label follow.
    items.Connections = {{1, 0, 0, true, 130, 40}, {0, 2, 1, true, 260, 140}};
    // WriteConnectQuestion encodes the items into three streams. Each one is handed to its own
    // setter on the question.
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    QuestionTextBlocks text;
    text.QuestionText = richText(u"Connect the parts of the system."_s);
    text.Explanation = richText(u"The client never reaches the database."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(text));
    return question;
}

class DragNConnectEditFrameTest : public ::testing::Test
{
protected:
    DragNConnectEditFrameTest()
    {
        // Counting emissions lets tests tell loading, which emits nothing, from an actual edit.
        QObject::connect(frame, &TDragNConnectEditFrame::OnModified, frame, [this] { ++modifiedCount; });
        host.show();
    }

    void click(int object, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The click lands 10 pixels inside the box's top-left corner, in the drag content's
        // coordinates, so it hits the box and not its border.
        QTest::mouseClick(frame->DragContent(), Qt::LeftButton, modifiers, frame->State().ObjectRect(object).topLeft() + QPoint(10, 10));
    }
    // Releases the mouse over the pane's node in the given row.
    void chooseConnector(int row)
    {
        TTreeViewEx *tree = frame->ConnectForm()->Connections();
        const QModelIndex index = tree->model()->index(row, 0);
        // This calls the pane's mouse-up handler directly at the centre of the row's visual
        // rectangle, the way a release over that node would.
        frame->ConnectForm()->tveConnectionsMouseUp(tree->visualRect(index).center());
    }
    QStringList paneNames() const
    {
        // Collects the display text of column 0 for every top-level row, in pane order.
        QStringList names;
        const QAbstractItemModel *model = frame->ConnectForm()->Connections()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

    RecordingMessageService messages;
    // Installs the recorder for the fixture's lifetime. Members are built in declaration order, so
    // it is in place before the frame can show any message.
    ScopedMessageService scopedMessages{messages};
    TRVStyle styles = makeBuiltInStyleTable();
    QWidget host;
    // The wiring needs the host and the style table, so it must be declared after them. The frame
    // pointer below is read from the wiring, so it comes after that.
    ConnectFrameWiring wiring{host, styles};
    TDragNConnectEditFrame *frame = wiring.edit();
    int modifiedCount = 0;
};

} // namespace

TEST_F(DragNConnectEditFrameTest, NewQuestionShowsObjectOneAndConnectorOne)
{
    TDropAndConnectQuestion question(7);
    question.SetConnectorsTitle(u"Connectors"_s);
    // A question with no data loads with one default object and one default connector.
    frame->LoadQuestion(question);
    // The defaults are not yet in the question, so the frame counts as modified and the next store
    // writes them.
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(modifiedCount, 0);  // loading is no edit of the document
    ASSERT_EQ(frame->ObjectCount(), 1);
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Object 1"_s);
    EXPECT_EQ(frame->State().Objects()[0].Position, QPoint(5, 5));
    EXPECT_EQ(paneNames(), QStringList{u"Connector 1"_s});
    EXPECT_EQ(frame->ConnectForm()->Caption(), u"Connectors"_s);

    // Storing writes the default object at its default place, left 5.
    frame->StoreQuestion(question);
    const std::optional<QuestionTextBlocks> text = ReadQuestionTextBlocks(question.QuestionText());
    ASSERT_TRUE(text.has_value());
    const ConnectQuestion stored = ReadConnectQuestion(question.QuestionData(), question.AnswerData(), question.Layout());
    ASSERT_EQ(stored.Objects.size(), 1);
    EXPECT_EQ(stored.Objects[0].Left, 5);
    EXPECT_EQ(stored.Connectors[0].Name, u"Connector 1"_s);
}

TEST_F(DragNConnectEditFrameTest, ConnectingThroughThePaneAndSelectingTheLabel)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    // A question that already has its content loads unmodified.
    EXPECT_FALSE(frame->IsModified());
    click(1);
    // Shift adds Database as the second selection while Client stays selected.
    click(2, Qt::ShiftModifier);
    EXPECT_TRUE(frame->State().IsObjectSelected(1));
    EXPECT_TRUE(frame->State().IsObjectSelected(2));
    // Row 2 is "stores". With two boxes selected this adds a third connection, and the boxes are
    // deselected afterwards.
    chooseConnector(2);
    ASSERT_EQ(frame->State().Connections().size(), 3u);
    EXPECT_FALSE(frame->State().IsObjectSelected(2));
    EXPECT_TRUE(frame->IsModified());
    EXPECT_GT(modifiedCount, 0);
    // An Undirected connector's label is just its name, with no arrows.
    EXPECT_EQ(frame->State().Connections()[2].LabelText, u"stores"_s);

    // The rectangle is taken before selection. Clicking it selects connection 2, and the bold
    // label comes out wider but centred within one pixel.
    const QRect normal = frame->State().LabelRect(2);
    QTest::mouseClick(frame->DragContent(), Qt::LeftButton, {}, normal.center());
    EXPECT_EQ(frame->SelectedConnection(), 2);
    const QRect bold = frame->State().LabelRect(2);
    EXPECT_GT(bold.width(), normal.width());
    EXPECT_LE(std::abs(bold.center().x() - normal.center().x()), 1);

    // Without two objects the author is told so.
    click(0);
    chooseConnector(1);
    ASSERT_EQ(messages.texts(), QStringList{u"Please select two objects to connect."_s});
    EXPECT_EQ(messages.requests().first().caption, u"Drop and Connect"_s);
}

TEST_F(DragNConnectEditFrameTest, PaneNodesFollowTheConnectorsAfterADelete)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    // Removing "calls" also removes the one connection that used it, Client calls Server.
    frame->DeleteConnector(0);
    EXPECT_EQ(paneNames(), (QStringList{u"uses"_s, u"stores"_s}));
    ASSERT_EQ(frame->State().Connections().size(), 1u);
    click(1);
    click(2, Qt::ShiftModifier);
    // After the delete, "stores" is connector index 1, so the new connection must record 1 and
    // show its name.
    chooseConnector(1);  // the last node names "stores", now connector 1
    ASSERT_EQ(frame->State().Connections().size(), 2u);
    EXPECT_EQ(frame->State().Connections()[1].Connector, 1);
    EXPECT_EQ(frame->State().Connections()[size_t(1)].LabelText, u"stores"_s);
}

// A rename or a delete changes the pane's node of that connector only: the other nodes stay as
// they are (a question may have very many connectors), the renamed one as high as its new name.
TEST_F(DragNConnectEditFrameTest, RenameAndDeleteChangeOnlyTheNodeOfTheirConnector)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    TTreeViewEx *tree = frame->ConnectForm()->Connections();
    // Collects the node pointers, so the checks below compare node identity and not just text.
    const auto nodes = [tree] {
        QList<TVirtualNode *> result;
        for (int i = 0; i < tree->RootNode()->ChildCount(); ++i)
            result.append(tree->RootNode()->Child(i));
        return result;
    };
    const QList<TVirtualNode *> before = nodes();
    ASSERT_EQ(before.size(), 3);
    const int height = before[1]->NodeHeight();
    const QString longName = u"is used by every one of the many clients that the system serves"_s;
    frame->RenameConnector(1, longName);
    // The same pointers in the same order show that no node was rebuilt for the rename.
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(paneNames().value(1), longName);
    EXPECT_GT(before[1]->NodeHeight(), height);
    EXPECT_EQ(frame->GetConnector(1)->Caption(), longName);

    frame->DeleteConnector(0);
    EXPECT_EQ(nodes(), before.mid(1));
    EXPECT_EQ(paneNames(), (QStringList{longName, u"stores"_s}));
    // After deleting connector 0, each remaining node's Tag is renumbered to its new connector
    // index: 1 becomes 0 and 2 becomes 1.
    EXPECT_EQ(before[1]->Data.Tag, 0);
    EXPECT_EQ(before[2]->Data.Tag, 1);
    // Connector 1 now wraps the node that used to be in row 2, and its index follows.
    EXPECT_EQ(frame->GetConnector(1)->Node(), before[2]);
    EXPECT_EQ(frame->GetConnector(1)->Index(), 1);
}

TEST_F(DragNConnectEditFrameTest, DirectedLabelTurnsWhenTheFromBoxIsDraggedPastIt)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    const auto labelText = [this] { return frame->State().Connections()[0].LabelText; };
    // Client, the from box, is left of the label at x 130, so the directed label points right.
    EXPECT_EQ(labelText(), u">> calls >>"_s);
    QWidget *viewport = frame->DragArea()->viewport();
    // The drag grabs 10 pixels inside the box and drops at viewport (410, 30). Subtracting the
    // grab offset, with no scrolling, gives (400, 20), which is past the label, so the arrows
    // turn.
    dragControl(frame->DragContent(), frame->State().ObjectRect(1).topLeft() + QPoint(10, 10), viewport, QPoint(410, 30));
    EXPECT_EQ(frame->State().Objects()[1].Position, QPoint(400, 20));
    EXPECT_EQ(labelText(), u"<< calls <<"_s);
    EXPECT_TRUE(frame->IsModified());

    // Reverse Direction is offered for the directed connection only.
    const auto pressLabel = [this](int connection) {
        // A right-button press on the label opens the relationship menu. Action 0 is the reverse
        // item.
        sendMouse(frame->DragContent(), QEvent::MouseButtonPress, frame->State().LabelRect(connection).topLeft() + QPoint(2, 2),
                  Qt::RightButton, Qt::RightButton);
    };
    pressLabel(0);
    EXPECT_TRUE(frame->RelationshipMenu()->actions()[0]->isVisible());
    // The popup is closed, then the reverse handler is called directly, which turns the arrows
    // back.
    frame->RelationshipMenu()->hide();
    frame->mnuRelationshipReverseClick();
    EXPECT_EQ(labelText(), u">> calls >>"_s);
    pressLabel(1);
    // Connection 1 uses the Undirected "uses", so the reverse action is hidden.
    EXPECT_FALSE(frame->RelationshipMenu()->actions()[0]->isVisible());
    frame->RelationshipMenu()->hide();
}

TEST_F(DragNConnectEditFrameTest, DropsOverThePaneOrOutsideAreRefused)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    QWidget *viewport = frame->DragArea()->viewport();
    // The pane's centre is mapped from drag-content coordinates through global coordinates into
    // the viewport, where dragControl expects its drop point.
    const QPoint paneCentre = viewport->mapFromGlobal(
        frame->DragContent()->mapToGlobal(frame->ConnectForm()->geometry().center()));
    dragControl(frame->DragContent(), frame->State().ObjectRect(2).topLeft() + QPoint(10, 10), viewport, paneCentre);
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(250, 200));
    dragControl(frame->DragContent(), frame->State().ObjectRect(2).topLeft() + QPoint(10, 10), viewport, QPoint(-30, 40));
    // Both drops, over the pane and to the left of the viewport, leave Database where it was and
    // do not mark the frame modified.
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(250, 200));
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(DragNConnectEditFrameTest, StoringWhileScrolledWritesContentPositions)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    // The content is enlarged so the vertical bar can actually scroll to 150.
    frame->DragContent()->resize(2000, 2000);
    QScrollBar *bar = frame->DragArea()->verticalScrollBar();
    bar->setValue(150);
    ASSERT_EQ(bar->value(), 150);
    QWidget *viewport = frame->DragArea()->viewport();
    dragControl(frame->DragContent(), frame->State().ObjectRect(1).topLeft() + QPoint(10, 10), viewport, QPoint(60, 110));
    // Viewport (60, 110), minus the grab offset (10, 10), plus the scroll of 150 gives content
    // position (50, 250).
    EXPECT_EQ(frame->State().Objects()[1].Position, QPoint(50, 250));

    TDropAndConnectQuestion scrolled(7);
    frame->StoreQuestion(scrolled);
    bar->setValue(0);
    TDropAndConnectQuestion unscrolled(7);
    frame->StoreQuestion(unscrolled);
    // Positions are kept in content coordinates, so the stored layout does not depend on the
    // scroll value at store time.
    EXPECT_EQ(scrolled.Layout(), unscrolled.Layout());
    const ConnectQuestion stored = ReadConnectQuestion(scrolled.QuestionData(), scrolled.AnswerData(), scrolled.Layout());
    EXPECT_EQ(stored.Objects[1].Top, 250);
}

TEST_F(DragNConnectEditFrameTest, ResetAsksFirst)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    messages.queueAnswer(IDNO);
    // Answering No leaves both connections in place.
    frame->mnuResetClick();
    EXPECT_EQ(frame->State().Connections().size(), 2u);
    messages.queueAnswer(IDYES);
    frame->mnuResetClick();
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_EQ(messages.requests()[1].caption, u"Drop and Connect"_s);
    EXPECT_EQ(messages.requests()[1].text,
              u"Are you sure you want to remove all changes you have made to this question?"_s);
    EXPECT_TRUE(frame->State().Connections().empty());
    // Reset moves boxes back to their default places, so Server, at index 0, returns to (5, 5).
    EXPECT_EQ(frame->State().Objects()[0].Position, QPoint(5, 5));
}

TEST_F(DragNConnectEditFrameTest, ObjectMenuDeletesTheBoxUnderTheClick)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    // A right-button press on Server's box picks it as the target of the object menu.
    sendMouse(frame->DragContent(), QEvent::MouseButtonPress, frame->State().ObjectRect(0).topLeft() + QPoint(5, 5),
              Qt::RightButton, Qt::RightButton);
    frame->ObjectMenu()->hide();
    frame->mnuObjectDeleteClick();
    ASSERT_EQ(frame->ObjectCount(), 2);
    EXPECT_EQ(frame->State().Objects()[0].Caption, u"Client"_s);
    // Both connections involve Server, so none remain, and Client moves down to index 0.
    EXPECT_TRUE(frame->State().Connections().empty());
}

TEST_F(DragNConnectEditFrameTest, PropertiesGoesToTheHost)
{
    int shown = 0;
    frame->SetShowPropertiesWindow([&shown] { ++shown; });
    for (QAction *action : frame->CanvasMenu()->actions()) {
        // The canvas menu's action named TBXItem1 is expected to call the installed properties
        // callback exactly once.
        if (action->objectName() == u"TBXItem1"_s)
            action->trigger();
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(DragNConnectEditFrameTest, Gallery)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    click(1);
    click(2, Qt::ShiftModifier);
    frame->SelectConnection(1);
    // The screenshot shows two selected boxes and a selected connection at the same time. The
    // checks after it confirm that both kinds of selection coexist.
    saveScreenshot(u"connect-edit-canvas"_s, [this] { return host.grab(); });
    EXPECT_TRUE(frame->State().IsObjectSelected(1));
    EXPECT_TRUE(frame->State().IsObjectSelected(2));
    EXPECT_EQ(frame->SelectedConnection(), 1);
}

TEST_F(DragNConnectEditFrameTest, ADragShowsItsOutlineAndMovesTheBoxOnlyAtTheDrop)
{
    auto question = systemQuestion();
    frame->LoadQuestion(*question);
    QWidget *content = frame->DragContent();
    QWidget *viewport = frame->DragArea()->viewport();
    sendMouse(content, QEvent::MouseButtonPress, frame->State().ObjectRect(2).topLeft() + QPoint(10, 10), Qt::LeftButton);
    const QPoint global = viewport->mapToGlobal(QPoint(420, 230));
    // The move is given in viewport coordinates (420, 230), mapped through global coordinates into
    // the content widget.
    sendMouse(content, QEvent::MouseMove, content->mapFromGlobal(global), Qt::LeftButton);
    auto *outline = frame->DragContent()->findChild<QWidget *>(u"DragOutline"_s);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isVisible());
    // The outline sits at (410, 220), which is the pointer minus the 10-pixel grab offset, with
    // the default 90 by 70 box size. The box itself has not moved yet.
    EXPECT_EQ(outline->geometry(), QRect(410, 220, 90, 70));
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(250, 200));
    EXPECT_EQ(outline->grab().toImage().pixelColor(1, 1), QColor(136, 136, 153));
    sendMouse(content, QEvent::MouseButtonRelease, content->mapFromGlobal(global), Qt::NoButton);
    EXPECT_FALSE(outline->isVisible());
    // Only the release hides the outline and commits the new position.
    EXPECT_EQ(frame->State().Objects()[2].Position, QPoint(410, 220));
}
