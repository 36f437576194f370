/*
 * Tests DragNConnectEditState on its own, with no widgets. A fake text measure (6 pixels a
 * character, 7 in bold, 16 high) makes every label rectangle exactly predictable. Each test builds
 * a ConnectQuestion, encodes it into a question with WriteConnectQuestion and loads that into the
 * state. It then applies moves, deletes, renames, selections or resets and checks Objects(),
 * Connections(), label text and rectangles, and the bytes StoreQuestion writes. StoreQuestion
 * writes nothing and returns false while the state is unmodified, so round-trip tests call
 * SetModified first.
 */
#include <DragNConnectEditState.h>

#include <ByteBuilder.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Labels 6 pixels a character, 7 in bold, 16 high: an odd growth shows the rounding.
QSize measure(const QString &text, bool bold)
{
    // For example, "uses" measures 24 by 16 in normal weight and 28 by 16 in bold.
    return {int(text.size()) * (bold ? 7 : 6), 16};
}

std::unique_ptr<TDropAndConnectQuestion> questionOf(const ConnectQuestion &items)
{
    // Only the connectors title and the three streams are set here, so question text plays no part
    // in these tests.
    auto question = std::make_unique<TDropAndConnectQuestion>(7);
    question->SetConnectorsTitle(u"Relations"_s);
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    question->SetLayout(streams.Layout);
    return question;
}

// Objects A, B, C on their default places; connectors "calls" (Directed), "uses"
// (Undirected), "ones" (One to Many); A calls B, B uses C, A–C one to many.
ConnectQuestion threeObjects()
{
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    items.Connectors = {{u"calls"_s, 1}, {u"uses"_s, 0}, {u"One to Many"_s, 3}};
    items.Objects = {{u"A"_s, 5, 5}, {u"B"_s, 5, 80}, {u"C"_s, 5, 155}};
    // The third connection, A to C with "One to Many", has its direction flag false.
    items.Connections = {{0, 1, 0, true, 120, 40}, {1, 2, 1, true, 120, 120}, {0, 2, 2, false, 200, 90}};
    return items;
}

class DragNConnectEditStateTest : public ::testing::Test
{
protected:
    void load(const ConnectQuestion &items)
    {
        question = questionOf(items);
        state.LoadQuestion(*question);
    }
    QString labelText(int connection) const { return state.Connections()[size_t(connection)].LabelText; }

    // The state is built with the fake measure. The question is kept as a member so its streams
    // can be compared with later stores.
    DragNConnectEditState state{measure};
    std::unique_ptr<TDropAndConnectQuestion> question;
};

} // namespace

TEST_F(DragNConnectEditStateTest, NewQuestionStartsWithObjectOneAndConnectorOne)
{
    TDropAndConnectQuestion empty(7);
    empty.SetConnectorsTitle(u"Connectors"_s);
    state.LoadQuestion(empty);
    ASSERT_EQ(state.Objects().size(), 1);
    EXPECT_EQ(state.Objects()[0].Caption, u"Object 1"_s);
    EXPECT_EQ(state.Objects()[0].Position, QPoint(5, 5));
    ASSERT_EQ(state.Connectors().size(), 1);
    EXPECT_EQ(state.Connectors()[0].Name, u"Connector 1"_s);
    EXPECT_EQ(state.Connectors()[0].Kind, 0);
    EXPECT_TRUE(state.IsModified());

    ASSERT_TRUE(state.StoreQuestion(empty));
    // The question data holds the single connector (its name and kind 0) followed by the single
    // object.
    EXPECT_EQ(empty.QuestionData(),
              QByteArray(ByteBuilder().int32(1).string("Connector 1").byte(0).int32(1).string("Object 1")));
    // The layout holds only the object's place (5, 5), and the answer data holds a zero, since
    // there are no connections.
    EXPECT_EQ(empty.Layout(), QByteArray(ByteBuilder().int32(5).int32(5)));
    EXPECT_EQ(empty.AnswerData(), QByteArray(ByteBuilder().int32(0)));
    EXPECT_EQ(empty.ConnectorsTitle(), u"Connectors"_s);
    // A new question gets the default box size of 90 by 70.
    EXPECT_EQ(empty.ObjectWidth(), 90);
    EXPECT_EQ(empty.ObjectHeight(), 70);
}

TEST_F(DragNConnectEditStateTest, LoadAndStoreWriteTheSameBytes)
{
    load(threeObjects());
    EXPECT_FALSE(state.IsModified());
    TDropAndConnectQuestion copy(7);
    // The return value tells whether anything was written.
    EXPECT_FALSE(state.StoreQuestion(copy));  // nothing written while unmodified
    state.SetModified();
    ASSERT_TRUE(state.StoreQuestion(copy));
    EXPECT_EQ(copy.QuestionData(), question->QuestionData());
    EXPECT_EQ(copy.AnswerData(), question->AnswerData());
    EXPECT_EQ(copy.Layout(), question->Layout());
    EXPECT_EQ(copy.ConnectorsTitle(), u"Relations"_s);
}

TEST_F(DragNConnectEditStateTest, NewBoxesTakeTheFirstFreeDefaultPlace)
{
    TDropAndConnectQuestion empty(7);
    state.LoadQuestion(empty);
    for (int i = 2; i <= 5; ++i)
        state.AddObject(u"Object %1"_s.arg(i));
    // Default places run down a column from y 5 in steps of 75, four to a column. The next column
    // starts at x 100, which is 5 + 90 + 5.
    const QList<QPoint> expected = {{5, 5}, {5, 80}, {5, 155}, {5, 230}, {100, 5}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state.Objects()[i].Position, expected[i]) << i;

    // A place left free is taken again.
    ASSERT_TRUE(state.MoveObject(0, QPoint(300, 300)));
    // Object 1 moved away, so the first free default place, (5, 5), is reused.
    state.AddObject(u"Object 6"_s);
    EXPECT_EQ(state.Objects()[5].Position, QPoint(5, 5));

    // Width 120: boxes still on their default place follow, moved ones stay.
    state.SetObjectWidth(120);
    EXPECT_EQ(state.ObjectSize(), QSize(120, 70));
    EXPECT_EQ(state.Objects()[0].Position, QPoint(300, 300));
    // With width 120 the second column moves to 5 + 120 + 5 = 130, and the box still on that
    // default place moves with it.
    EXPECT_EQ(state.Objects()[4].Position, QPoint(130, 5));
    EXPECT_EQ(state.Objects()[5].Position, QPoint(5, 5));  // not on the place of index 5
}

TEST_F(DragNConnectEditStateTest, DeletingTheFirstOfThreeBoxesRenumbersTheOthers)
{
    ConnectQuestion items = threeObjects();
    items.Objects[1] = {u"B"_s, 300, 40};  // moved away from its default place
    load(items);
    // Deleting A leaves B where it was moved to. C moves from the default place of index 2 to that
    // of index 1.
    state.DeleteObject(0);
    ASSERT_EQ(state.Objects().size(), 2);
    EXPECT_EQ(state.Objects()[0].Caption, u"B"_s);
    EXPECT_EQ(state.Objects()[0].Position, QPoint(300, 40));
    EXPECT_EQ(state.Objects()[1].Caption, u"C"_s);
    EXPECT_EQ(state.Objects()[1].Position, QPoint(5, 80));  // from the place of index 2 to that of 1
    ASSERT_EQ(state.Connections().size(), 1u);  // A's two connections went with it
    // Of A's connections, only "B uses C" survives, and its object indexes shift down by one.
    EXPECT_EQ(state.Connections()[0].First, 0);
    EXPECT_EQ(state.Connections()[0].Second, 1);
    EXPECT_TRUE(state.IsModified());
}

TEST_F(DragNConnectEditStateTest, LabelTextFollowsSideAndDirection)
{
    struct Case
    {
        quint8 kind;
        bool forward;
        bool fromLeft;
        QString text;
    };
    // The directed kind (1) points its arrows right when the from box is on the left and the flag
    // is true. Changing either one reverses them. Kind 3 swaps "One to Many" and "Many to One" the
    // same way. Kind 0 shows the bare name, and kind 4 shows "Many to Many" whatever the
    // connector's name.
    const Case cases[] = {
        {1, true, true, u">> C >>"_s},        {1, true, false, u"<< C <<"_s},
        {1, false, true, u"<< C <<"_s},       {1, false, false, u">> C >>"_s},
        {3, true, true, u"One to Many"_s},    {3, true, false, u"Many to One"_s},
        {3, false, true, u"Many to One"_s},   {3, false, false, u"One to Many"_s},
        {0, true, false, u"C"_s},             {4, false, true, u"Many to Many"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(u"kind %1 forward %2 left %3"_s).arg(c.kind).arg(c.forward).arg(c.fromLeft).toStdString());
        ConnectQuestion items;
        items.HasItems = items.HasConnections = items.HasLayout = true;
        items.Connectors = {{u"C"_s, c.kind}};
        const QPoint left(5, 5), right(400, 5);
        // The from box goes on the left or the right, and the to box takes the other side.
        items.Objects = {{u"From"_s, c.fromLeft ? left.x() : right.x(), 5}, {u"To"_s, c.fromLeft ? right.x() : left.x(), 5}};
        items.Connections = {{0, 1, 0, c.forward, 200, 30}};
        load(items);
        EXPECT_EQ(labelText(0), c.text);
    }
}

TEST_F(DragNConnectEditStateTest, DraggingTheFromBoxPastTheLabelTurnsTheArrows)
{
    ConnectQuestion items = threeObjects();
    items.Objects[1] = {u"B"_s, 400, 5};
    items.Connections = {};
    load(items);
    // A plain press selects A first, then a shift press adds B second.
    state.PressObject(0, false);
    state.PressObject(1, true);
    // Connecting through connector 0 adds the connection and clears both selections.
    ASSERT_EQ(state.ConnectSelected(0), DropAndConnectState::ChooseResult::Added);
    EXPECT_EQ(labelText(0), u">> calls >>"_s);
    EXPECT_EQ(state.FirstSelected(), -1);
    EXPECT_EQ(state.SecondSelected(), -1);
    // Midway between the box centres: (50 + 445) / 2 - 66 / 2 = 214.5, rounded to even.
    EXPECT_EQ(state.Connections()[0].Label, QPoint(214, 32));

    // A, the from box, now lies right of the label, so the arrows turn.
    ASSERT_TRUE(state.MoveObject(0, QPoint(700, 5)));
    EXPECT_EQ(labelText(0), u"<< calls <<"_s);
    state.SelectConnection(0);
    ASSERT_TRUE(state.ReverseDirection());
    EXPECT_EQ(labelText(0), u">> calls >>"_s);
}

TEST_F(DragNConnectEditStateTest, ASelectedLabelIsBoldCentredAndStoredAtItsNormalPlace)
{
    load(threeObjects());
    const QRect normal = state.LabelRect(1);  // "uses": 24 wide, 28 in bold
    state.SelectConnection(1);
    const QRect bold = state.LabelRect(1);
    EXPECT_EQ(bold.width(), 28);
    // The bold label grows by 4, so keeping it centred moves its left edge 2 to the left.
    EXPECT_EQ(bold.left(), normal.left() - 2);
    // "One to Many" grows by 11: Round(5.5) moves it 6 to the left.
    const QRect oneNormal = state.LabelRect(2);
    state.SelectConnection(2);
    EXPECT_EQ(state.LabelRect(2).left(), oneNormal.left() - 6);
    // Selecting connection 2 returns connection 1 to its normal rectangle.
    EXPECT_EQ(state.LabelRect(1), normal);

    state.SetModified();
    TDropAndConnectQuestion copy(7);
    ASSERT_TRUE(state.StoreQuestion(copy));
    // The store still writes label 2 at its normal place, although that label is bold and
    // selected.
    EXPECT_EQ(copy.Layout(), question->Layout());
    EXPECT_EQ(state.SelectedConnection(), 2);
}

TEST_F(DragNConnectEditStateTest, RenamingAConnectorUpdatesEveryLabel)
{
    ConnectQuestion items = threeObjects();
    items.Connections.append({2, 1, 1, true, 300, 200});
    load(items);
    // The stored name is trimmed, while ConnectorNamesAsRead keeps the text with its surrounding
    // spaces.
    state.RenameConnector(1, u"  talks to  "_s);
    EXPECT_EQ(state.Connectors()[1].Name, u"talks to"_s);
    EXPECT_EQ(state.ConnectorNamesAsRead()[1], u"  talks to  "_s);
    EXPECT_EQ(labelText(1), u"talks to"_s);
    // Connection 3, appended above, also uses connector 1, so both of its labels change.
    EXPECT_EQ(labelText(3), u"talks to"_s);
    state.RenameConnector(1, QString(120, u'x'));
    // A 120-character name is cut to 100.
    EXPECT_EQ(state.Connectors()[1].Name.size(), 100);
}

TEST_F(DragNConnectEditStateTest, ConnectorKindWithAFixedNameTakesIt)
{
    load(threeObjects());
    // Kind 2 carries the fixed label "One to One". After a rename to its own name, the label shows
    // that text.
    state.SetConnectorKind(1, 2);
    state.RenameConnector(1, state.Connectors()[1].Name);
    EXPECT_EQ(labelText(1), u"One to One"_s);
    state.SetConnectorKind(1, 0);
    // Switching back to kind 0 keeps "One to One" as the connector's name.
    EXPECT_EQ(state.Connectors()[1].Name, u"One to One"_s);
}

TEST_F(DragNConnectEditStateTest, DeletingAConnectorRemovesItsConnectionsAndRenumbers)
{
    ConnectQuestion items = threeObjects();
    items.Connections.append({2, 0, 1, true, 300, 200});
    load(items);
    // Connector 1 is used by connection 1 and by the appended connection, so both are removed.
    state.DeleteConnector(1);  // used twice
    ASSERT_EQ(state.Connections().size(), 2u);
    EXPECT_EQ(state.Connections()[0].Connector, 0);
    EXPECT_EQ(state.Connections()[1].Connector, 1);  // One to Many moved down
    EXPECT_EQ(state.Connections()[1].Second, 2);
    ASSERT_EQ(state.Connectors().size(), 2);
    // The read names shift down with the connectors, so index 1 is now "One to Many".
    EXPECT_EQ(state.ConnectorNamesAsRead()[1], u"One to Many"_s);
}

TEST_F(DragNConnectEditStateTest, TheSelectedConnectionStaysOnItsRecord)
{
    // Deleting an earlier connection, through its object or its connector, moves the
    // selection down with the records instead of onto the wrong one or past the end.
    load(threeObjects());
    state.SelectConnection(2);
    // Connection 0 goes, so the selection moves from 2 to 1 and stays on the same record.
    state.DeleteConnector(0);  // takes connection 0
    ASSERT_EQ(state.SelectedConnection(), 1);
    EXPECT_EQ(state.Connections()[1].Connector, 1);  // still the One to Many
    // Removing B takes "uses", now at index 0, so the selection moves from 1 to 0, and C's index
    // drops from 2 to 1.
    state.DeleteObject(1);  // B: takes "uses", connection 0
    ASSERT_EQ(state.SelectedConnection(), 0);
    EXPECT_EQ(state.Connections()[0].Connector, 1);
    EXPECT_EQ(state.Connections()[0].Second, 1);  // C moved down with the boxes
    ASSERT_TRUE(state.DeleteConnection());
    // Deleting the selected connection leaves nothing selected.
    EXPECT_EQ(state.SelectedConnection(), -1);
    EXPECT_TRUE(state.Connections().empty());
}

TEST_F(DragNConnectEditStateTest, ShiftClickOnTheFirstSelectionDoesNotSelectItTwice)
{
    load(threeObjects());
    state.PressObject(0, false);
    // Shift-pressing the object that is already first selected does not also make it second.
    state.PressObject(0, true);
    EXPECT_EQ(state.FirstSelected(), 0);
    EXPECT_EQ(state.SecondSelected(), -1);
    // With only one selection, connecting is refused and no connection is added.
    EXPECT_EQ(state.ConnectSelected(1), DropAndConnectState::ChooseResult::NeedsTwoObjects);
    EXPECT_EQ(state.Connections().size(), 3u);
}

TEST_F(DragNConnectEditStateTest, AStoredConnectionOfAnObjectToItselfLoadsAsItIs)
{
    ConnectQuestion items = threeObjects();
    // This connection links B to itself. It must load and store unchanged.
    items.Connections.append({1, 1, 1, true, 60, 300});
    load(items);
    ASSERT_EQ(state.Connections().size(), 4u);
    EXPECT_EQ(state.Connections()[3].First, 1);
    EXPECT_EQ(state.Connections()[3].Second, 1);
    state.SetModified();
    TDropAndConnectQuestion copy(7);
    ASSERT_TRUE(state.StoreQuestion(copy));
    EXPECT_EQ(copy.AnswerData(), question->AnswerData());
}

TEST_F(DragNConnectEditStateTest, ResetPutsBoxesBackAndRemovesEveryConnection)
{
    ConnectQuestion items = threeObjects();
    items.Objects[2] = {u"C"_s, 250, 250};
    load(items);
    state.PressObject(0, false);
    state.SelectConnection(1);
    // Reset returns C from (250, 250) to its default place (5, 155), drops every connection,
    // clears both kinds of selection and marks the state modified.
    state.Reset();
    EXPECT_EQ(state.Objects()[2].Position, QPoint(5, 155));
    EXPECT_TRUE(state.Connections().empty());
    EXPECT_EQ(state.FirstSelected(), -1);
    EXPECT_EQ(state.SelectedConnection(), -1);
    EXPECT_TRUE(state.IsModified());
}
