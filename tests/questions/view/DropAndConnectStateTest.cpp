/*
 * Checks the drop-and-connect state on its own, without widgets: box placement, connector
 * captions, selection, scoring and the binary response it saves and loads. Labels are measured by
 * a fixed rule, 7 pixels per character or 8 in bold and 16 high, so label rectangles can be traced
 * exactly. Most tests start from network, three objects with two correct connections worth 5
 * points. They then add connections, move boxes or load bytes built with ByteBuilder. A response
 * is laid out as three object positions, a connection count, each connection, two object
 * selections, the selected connection and a trailing boolean.
 */
#include <DragNConnectViewFrameUnit.h>
#include <DropAndConnectState.h>
#include <Exceptions.h>
#include <QuestionLayouts.h>

#include <ByteBuilder.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Labels 7 pixels per character, 8 in bold, 16 high: sizes without fonts.
QSize measure(const QString &text, bool bold)
{
    // Width counts characters, so ">> feeds >>" is 77 wide, and "links" is 35 plain and 40 bold.
    return {int(text.size()) * (bold ? 8 : 7), 16};
}

// Objects A, B, C; connectors "links" (Undirected), "feeds" (Directed), "One to Many";
// correct: A feeds B, and B links C.
DropAndConnectQuestionFields network(bool withAnswer = true)
{
    // The 5 passed to FromStreams is the full score that EarnedPoints gives when every correct
    // connection is made.
    ConnectQuestion question;
    question.HasItems = true;
    question.Connectors = {{u"links"_s, 0}, {u"feeds"_s, 1}, {u"One to Many"_s, 3}};
    question.Objects = {{u"A"_s, 5, 5}, {u"B"_s, 200, 5}, {u"C"_s, 200, 200}};
    if (withAnswer) {
        question.HasConnections = true;
        // A is object 0, B 1 and C 2, so A feeds B is (0, 1, connector 1) and B links C is (1, 2,
        // connector 0).
        question.Connections = {{0, 1, 1, true, 100, 30}, {1, 2, 0, true, 210, 120}};
    }
    question.HasLayout = true;
    return DropAndConnectQuestionFields::FromStreams(WriteConnectQuestion(question), 5);
}

// One connection to add: the two objects, the connector index and the direction value passed as
// AddConnection's fifth argument.
struct Made
{
    int first;
    int second;
    int connector;
    quint8 direction;
};

} // namespace

TEST(DropAndConnectState, ConnectorCaptionsDropBlanksAndControlsOnly)
{
    // Control characters and plain blanks are cut from both ends; no-break spaces are kept.
    EXPECT_EQ(DropAndConnectState::ConnectorCaption(u"\x01 calls\t\x1F"_s, 0), u"calls"_s);
    EXPECT_EQ(DropAndConnectState::ConnectorCaption(u"\u00A0uses\u00A0"_s, 1), u"\u00A0uses\u00A0"_s);
    // Captions are cut to 100 characters.
    EXPECT_EQ(DropAndConnectState::ConnectorCaption(QString(120, u'x'), 0), QString(100, u'x'));
    // A connector of type 2 is captioned One to One whatever its stored name.
    EXPECT_EQ(DropAndConnectState::ConnectorCaption(u" pairs "_s, 2), u"One to One"_s);
    TConnector connector;
    // SetCaption trims the same way, keeping the no-break space.
    connector.SetCaption(u"\x02\u00A0calls "_s);
    EXPECT_EQ(connector.Caption(), u"\u00A0calls"_s);
}

TEST(DropAndConnectState, StartPlacesBoxesOnTheirGridPlaces)
{
    // Start sets each box on its grid place, 90 by 70 at x 5, one every 75 pixels down. Object 2
    // is thus at y 5 + 2 * 75 = 155.
    DropAndConnectState state(measure);
    state.Start(network());
    ASSERT_EQ(state.Objects().size(), 3);
    EXPECT_EQ(state.ObjectRect(0), QRect(5, 5, 90, 70));
    EXPECT_EQ(state.ObjectRect(2), QRect(5, 155, 90, 70));
    EXPECT_EQ(state.Connectors().size(), 3);
}

TEST(DropAndConnectState, ConnectionScores)
{
    struct Case
    {
        const char *name;
        QList<Made> made;
        qint32 points;
    };
    // Each case starts a fresh state, adds the listed connections and checks the score out of 5.
    // The expected values fit this rule: with two correct connections each match adds half, each
    // extra connection takes half away, and the result is never below zero. For example, one match
    // and one copy give 0, and one match alone gives 2.5, which becomes 2. Direction 0 reverses
    // first and second, so B to A reversed reads as A feeds B.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"both right", {{0, 1, 1, 1}, {2, 1, 0, 1}}, 5},
        {"one right only", {{0, 1, 1, 1}}, 2},  // Round(4 / 8 * 5)
        {"one right, one other", {{0, 1, 1, 1}, {0, 2, 0, 1}}, 0},
        {"directed the wrong way", {{1, 0, 1, 1}}, 0},
        {"directed reversed back", {{1, 0, 1, 0}}, 2},
        {"undirected in either order with another connector", {{2, 1, 2 - 2, 0}, {1, 0, 0, 0}}, 5},
        {"one to many runs from the first object", {{0, 1, 2, 1}}, 2},
        {"a right connection made twice counts once", {{0, 1, 1, 1}, {0, 1, 1, 1}}, 0},
        {"made three times, with the other right one", {{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {1, 2, 0, 1}}, 0},
        {"undirected copy takes the other slot", {{1, 2, 0, 1}, {2, 1, 0, 1}, {0, 1, 1, 1}}, 2},  // (8 - 4) / 8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DropAndConnectState state(measure);
        state.Start(network());
        for (const Made &m : c.made)
            ASSERT_TRUE(state.AddConnection(m.first, m.second, true, QPoint(), m.direction, m.connector));
        // Points are recomputed from the connections made, not kept from earlier cases.
        EXPECT_EQ(state.EarnedPoints(), c.points);
    }
}

TEST(DropAndConnectState, ThousandsOfCopiesOfOneConnectionAreScoredInProportion)
{
    // A file may hold one correct connection many times, and a record as many candidate ones:
    // each copy takes one of its own, so the score follows the counts.
    constexpr int copies = 10000;
    // The answer holds 10000 copies of A feeds B, so each copy in the response can match one copy
    // of its own.
    ConnectQuestion question;
    question.HasItems = true;
    question.Connectors = {{u"links"_s, 0}, {u"feeds"_s, 1}};
    question.Objects = {{u"A"_s, 5, 5}, {u"B"_s, 200, 5}};
    question.HasConnections = true;
    for (int i = 0; i < copies; ++i)
        question.Connections.append({0, 1, 1, true, 100, 30});
    question.HasLayout = true;
    const DropAndConnectQuestionFields fields = DropAndConnectQuestionFields::FromStreams(WriteConnectQuestion(question), 5);
    const struct
    {
        int feedsRight;
        int feedsWrong;
        int links;
        qint32 points;
    } cases[] = {
        {copies, 0, 0, 5},                    // every copy matched
        {copies / 2, 0, copies / 2, 5},       // the undirected take the copies left
        {0, copies / 2, copies / 2, 0},       // half the wrong way, half matched: nothing earned
        {copies / 2, 0, 0, 2},                // Round(4 / 8 * 5)
        {copies, copies / 2, 0, 2},           // every copy, and half as many again wrong
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.feedsRight << " " << c.feedsWrong << " " << c.links);
        ByteBuilder bytes;
        // The response is built by hand: positions of A and B, then the count of all connections
        // that follow.
        bytes.int32(5).int32(5).int32(200).int32(5).int32(c.feedsRight + c.feedsWrong + c.links);
        const auto made = [&bytes](int count, int first, int second, int connector) {
            for (int i = 0; i < count; ++i)
                bytes.int32(first).int32(second).int32(connector).boolean(true).int32(100).int32(30);
        };
        made(c.feedsRight, 0, 1, 1);
        made(c.feedsWrong, 1, 0, 1);
        made(c.links, 1, 0, 0);
        // Both object selections and the selected connection are -1, meaning none, followed by the
        // trailing boolean.
        bytes.int32(-1).int32(-1).int32(-1).boolean(true);
        DropAndConnectState state(measure);
        state.Start(fields);
        // Loading recomputes the score from the loaded connections, which is then checked against
        // the counts.
        ASSERT_TRUE(state.LoadResponse(bytes.data()));
        EXPECT_EQ(state.EarnedPoints(), c.points);
    }
}

TEST(DropAndConnectState, WithoutCorrectConnectionsEveryResponseEarnsFullPoints)
{
    // Without correct connections the score is full from the start and stays so whatever is added.
    DropAndConnectState state(measure);
    state.Start(network(false));
    EXPECT_EQ(state.EarnedPoints(), 5);
    ASSERT_TRUE(state.AddConnection(0, 2, true, QPoint(), 1, 1));
    EXPECT_EQ(state.EarnedPoints(), 5);
}

TEST(DropAndConnectState, ReverseDirectionTurnsAMatchIntoAMissAndBack)
{
    DropAndConnectState state(measure);
    state.Start(network());
    // B moves onto A's row, to its right, and that placement sets which way the label's arrows
    // point.
    ASSERT_TRUE(state.MoveObject(1, QPoint(300, 5)));
    ASSERT_TRUE(state.AddConnection(0, 1, true, QPoint(), 1, 1));
    EXPECT_EQ(state.EarnedPoints(), 2);
    EXPECT_EQ(state.Connections()[0].LabelText, u">> feeds >>"_s);
    // Nothing is selected yet, so reversing is not offered.
    EXPECT_FALSE(state.CanReverse());
    state.SelectConnection(0);
    ASSERT_TRUE(state.ReverseDirection());
    EXPECT_EQ(state.EarnedPoints(), 0);
    EXPECT_EQ(state.Connections()[0].LabelText, u"<< feeds <<"_s);  // A on the left, B on the right
    ASSERT_TRUE(state.ReverseDirection());
    EXPECT_EQ(state.EarnedPoints(), 2);
    EXPECT_EQ(state.Connections()[0].LabelText, u">> feeds >>"_s);
    // -1 clears the connection selection.
    state.SelectConnection(-1);
    // Connector 0 is undirected, so its connection cannot be reversed.
    ASSERT_TRUE(state.AddConnection(0, 1, true, QPoint(), 1, 0));
    state.SelectConnection(1);
    EXPECT_FALSE(state.ReverseDirection());
}

TEST(DropAndConnectState, ObjectSelectionRules)
{
    DropAndConnectState state(measure);
    state.Start(network());
    // A Shift press on an empty selection makes the object the first.
    state.PressObject(0, true);
    EXPECT_EQ(state.FirstSelected(), 0);
    state.PressObject(0, true);
    EXPECT_EQ(state.SecondSelected(), -1);  // an object is never its own partner
    state.PressObject(2, true);
    EXPECT_EQ(state.SecondSelected(), 2);
    // A further Shift press is ignored while two objects are selected.
    state.PressObject(1, true);
    EXPECT_EQ(state.SecondSelected(), 2);
    state.PressObject(2, false);  // the second becomes the only selection
    EXPECT_EQ(state.FirstSelected(), 2);
    EXPECT_EQ(state.SecondSelected(), -1);
    state.PressObject(0, true);
    state.PressObject(2, false);  // the first clears the second
    EXPECT_EQ(state.FirstSelected(), 2);
    EXPECT_EQ(state.SecondSelected(), -1);
    state.PressObject(1, false);
    EXPECT_EQ(state.FirstSelected(), 1);
}

TEST(DropAndConnectState, ChoosingAConnector)
{
    DropAndConnectState state(measure);
    state.Start(network());
    // With one object selected, the choice asks for two and adds nothing.
    state.PressObject(0, false);
    EXPECT_EQ(state.ChooseConnector(1), DropAndConnectState::ChooseResult::NeedsTwoObjects);
    EXPECT_TRUE(state.Connections().empty());
    state.PressObject(1, true);
    // A locked state refuses the choice even though two objects are selected.
    state.SetLocked(true);
    EXPECT_EQ(state.ChooseConnector(1), DropAndConnectState::ChooseResult::Refused);
    state.SetLocked(false);
    EXPECT_FALSE(state.Answered());
    EXPECT_EQ(state.ChooseConnector(1), DropAndConnectState::ChooseResult::Added);
    EXPECT_EQ(state.FirstSelected(), -1);
    EXPECT_EQ(state.SecondSelected(), -1);
    EXPECT_TRUE(state.Answered());
    // Midway between the box centres (50, 40) and (50, 115): ">> feeds >>" is 77 wide.
    EXPECT_EQ(state.LabelRect(0), QRect(12, 70, 77, 16));
    // Adds are refused for an object joined to itself, an object index past the three objects and
    // a connector index past the three connectors.
    EXPECT_FALSE(state.AddConnection(1, 1, true, QPoint(), 1, 0));
    EXPECT_FALSE(state.AddConnection(0, 3, true, QPoint(), 1, 0));
    EXPECT_FALSE(state.AddConnection(0, 1, true, QPoint(), 1, 3));
}

TEST(DropAndConnectState, SelectedLabelIsBoldAndKeepsItsCentre)
{
    DropAndConnectState state(measure);
    state.Start(network());
    ASSERT_TRUE(state.AddConnection(0, 1, false, QPoint(100, 100), 1, 0));
    // A placed label keeps its given top-left, and "links" is 5 characters, so 35 wide.
    EXPECT_EQ(state.LabelRect(0), QRect(100, 100, 35, 16));
    state.SelectConnection(0);
    // Selected, the label is bold and 40 wide. The 5 extra pixels move its left edge from 100 to
    // 98, keeping the centre near 118.
    EXPECT_EQ(state.LabelRect(0), QRect(98, 100, 40, 16));
    ASSERT_TRUE(state.MoveLabel(0, QPoint(150, 90)));
    // Moving the bold rect to x 150 stores the plain left edge, 2 further right, at 152.
    EXPECT_EQ(state.Connections()[0].Label, QPoint(152, 90));
    state.SelectConnection(-1);
    EXPECT_EQ(state.LabelRect(0), QRect(152, 90, 35, 16));
}

TEST(DropAndConnectState, ObjectSizeMovesOnlyBoxesOnTheirGridPlaces)
{
    DropAndConnectState state(measure);
    state.Start(network());
    ASSERT_TRUE(state.MoveObject(1, QPoint(300, 40)));
    // The new size restacks only the boxes still on grid places. Spacing becomes 50 + 5, so object
    // 2 goes to y 5 + 2 * 55 = 115, while the moved object 1 keeps (300, 40).
    state.SetObjectSize(100, 50);
    EXPECT_EQ(state.ObjectRect(0), QRect(5, 5, 100, 50));
    EXPECT_EQ(state.ObjectRect(1), QRect(300, 40, 100, 50));
    EXPECT_EQ(state.ObjectRect(2), QRect(5, 115, 100, 50));
}

TEST(DropAndConnectState, ScriptedOperationsGiveTheResponseBytes)
{
    DropAndConnectState state(measure);
    state.Start(network());
    // B is written at (250, 20) after its move, while C is written at its grid place (5, 155).
    ASSERT_TRUE(state.MoveObject(1, QPoint(250, 20)));
    state.PressObject(0, false);
    state.PressObject(1, true);
    ASSERT_EQ(state.ChooseConnector(1), DropAndConnectState::ChooseResult::Added);
    // The plain press on C makes it the only object selection, written as 2 then -1 before the
    // selected connection 0.
    state.PressObject(2, false);
    state.SelectConnection(0);
    const QPoint label = state.Connections()[0].Label;
    EXPECT_EQ(state.SaveResponse(), ByteBuilder()
                                        .int32(5).int32(5).int32(250).int32(20).int32(5).int32(155)
                                        .int32(1)
                                        .int32(0).int32(1).int32(1).boolean(true).int32(label.x()).int32(label.y())
                                        .int32(2).int32(-1).int32(0).boolean(true)
                                        .data());
}

TEST(DropAndConnectState, RestoringAndSavingAgainIsByteIdentical)
{
    DropAndConnectState state(measure);
    state.Start(network());
    ASSERT_TRUE(state.MoveObject(2, QPoint(400, 300)));
    ASSERT_TRUE(state.AddConnection(0, 2, true, QPoint(), 1, 2));
    ASSERT_TRUE(state.AddConnection(1, 2, false, QPoint(320, 200), 1, 1));
    state.SelectConnection(1);
    ASSERT_TRUE(state.ReverseDirection());
    state.PressObject(1, false);
    // The saved bytes hold a moved box, a One to Many connection, a placed and reversed label, a
    // selected connection and an object selection.
    const QByteArray saved = state.SaveResponse();

    DropAndConnectState restored(measure);
    restored.Start(network());
    restored.SetLocked(true);  // restoring works in answer mode too
    ASSERT_TRUE(restored.LoadResponse(saved));
    // Saving the restored state must give the same bytes. The derived label rect, direction,
    // selection and score must also agree.
    EXPECT_EQ(restored.SaveResponse(), saved);
    EXPECT_EQ(restored.SelectedConnection(), 1);
    EXPECT_EQ(restored.LabelRect(1), state.LabelRect(1));
    EXPECT_EQ(restored.Connections()[1].Direction, 0);
    EXPECT_EQ(restored.FirstSelected(), 1);
    EXPECT_TRUE(restored.Answered());
    EXPECT_EQ(restored.EarnedPoints(), state.EarnedPoints());
}

TEST(DropAndConnectState, DamagedResponsesAreRefused)
{
    // Positions for three boxes, valid on their own; each case then appends one value that the
    // load refuses.
    const auto positions = [] { return ByteBuilder().int32(5).int32(5).int32(5).int32(80).int32(5).int32(155); };
    const auto connection = [](int first, int second, int connector) {
        return ByteBuilder().int32(first).int32(second).int32(connector).boolean(true).int32(10).int32(10).data();
    };
    struct Case
    {
        const char *name;
        QByteArray response;
    };
    const Case cases[] = {
        {"object past the list", positions().int32(1).raw(connection(0, 3, 0)).int32(-1).int32(-1).int32(-1)},
        {"connector past the list", positions().int32(1).raw(connection(0, 1, 3)).int32(-1).int32(-1).int32(-1)},
        {"object joined to itself", positions().int32(1).raw(connection(1, 1, 0)).int32(-1).int32(-1).int32(-1)},
        {"selection past the objects", positions().int32(0).int32(4).int32(-1).int32(-1)},
        {"same object selected twice", positions().int32(0).int32(1).int32(1).int32(-1)},
        {"selected connection past the list", positions().int32(1).raw(connection(0, 1, 0)).int32(-1).int32(-1).int32(1)},
        {"position far outside", ByteBuilder().int32(5).int32(2000000).int32(5).int32(80).int32(5).int32(155)
                                      .int32(0).int32(-1).int32(-1).int32(-1)},
        // The lowest int has no positive counterpart: it is as far outside as any other.
        {"position at the lowest int", ByteBuilder().int32(5).int32(5).int32(-2147483647 - 1).int32(80).int32(5)
                                            .int32(155).int32(0).int32(-1).int32(-1).int32(-1)},
        {"label at the lowest int", positions().int32(1).raw(ByteBuilder().int32(0).int32(1).int32(0).boolean(true)
                                                                   .int32(10).int32(-2147483647 - 1).data())
                                        .int32(-1).int32(-1).int32(-1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DropAndConnectState state(measure);
        state.Start(network());
        const QByteArray before = state.SaveResponse();
        // Every case gets the trailing boolean, and a refused load must leave the saved response
        // as it was before.
        EXPECT_FALSE(state.LoadResponse(c.response + ByteBuilder().boolean(true).data()));
        EXPECT_EQ(state.SaveResponse(), before);
    }
    DropAndConnectState state(measure);
    state.Start(network());
    // A count of 100000 with no connection bytes after it runs past the data. That throws
    // EReadError instead of returning false, and still adds no connection.
    EXPECT_THROW(state.LoadResponse(positions().int32(100000).data()), EReadError);
    EXPECT_TRUE(state.Connections().empty());
}

TEST(DropAndConnectState, ResetAndResponseTexts)
{
    DropAndConnectState state(measure);
    state.Start(network());
    EXPECT_EQ(state.ResponseText(), u"[None]"_s);
    ASSERT_TRUE(state.MoveObject(0, QPoint(300, 300)));
    ASSERT_TRUE(state.AddConnection(0, 1, true, QPoint(), 1, 0));
    state.PressObject(2, false);
    // Any change, here a moved box and a connection, makes the text [Drop and Connect].
    EXPECT_EQ(state.ResponseText(), u"[Drop and Connect]"_s);
    // Reset drops the connections, returns boxes to their grid places and clears the selections,
    // leaving the summary empty.
    state.Reset();
    EXPECT_TRUE(state.Connections().empty());
    EXPECT_EQ(state.ObjectRect(0).topLeft(), QPoint(5, 5));
    EXPECT_EQ(state.FirstSelected(), -1);
    EXPECT_EQ(state.ResponseSummary(), QString());
}

TEST(DropAndConnectState, DeleteConnection)
{
    DropAndConnectState state(measure);
    state.Start(network());
    ASSERT_TRUE(state.AddConnection(0, 1, true, QPoint(), 1, 0));
    ASSERT_TRUE(state.AddConnection(1, 2, true, QPoint(), 1, 0));
    // With no connection selected there is nothing to delete.
    EXPECT_FALSE(state.DeleteConnection());
    state.SelectConnection(0);
    ASSERT_TRUE(state.DeleteConnection());
    ASSERT_EQ(state.Connections().size(), 1u);
    // Removing index 0 moves the second connection down to 0 and clears the selection.
    EXPECT_EQ(state.Connections()[0].First, 1);
    EXPECT_EQ(state.SelectedConnection(), -1);
}

TEST(DropAndConnectState, HandBuiltResponseReadsIntoBoxesConnectionsAndSelections)
{
    DropAndConnectState state(measure);
    state.Start(network());
    // Connection 0 carries false, read back as direction 0, and connection 1 joins C to B by One
    // to Many. The selections are C, none and connection 1.
    const QByteArray bytes = ByteBuilder()
                                 .int32(5).int32(5).int32(250).int32(20).int32(40).int32(155)
                                 .int32(2)
                                 .int32(0).int32(1).int32(1).boolean(false).int32(120).int32(60)
                                 .int32(2).int32(1).int32(2).boolean(true).int32(150).int32(100)
                                 .int32(2).int32(-1).int32(1).boolean(true)
                                 .data();
    ASSERT_TRUE(state.LoadResponse(bytes));
    EXPECT_EQ(state.ObjectRect(0).topLeft(), QPoint(5, 5));
    EXPECT_EQ(state.ObjectRect(1).topLeft(), QPoint(250, 20));
    EXPECT_EQ(state.ObjectRect(2).topLeft(), QPoint(40, 155));
    ASSERT_EQ(state.Connections().size(), 2u);
    const auto &first = state.Connections()[0];
    EXPECT_EQ(first.First, 0);
    EXPECT_EQ(first.Second, 1);
    EXPECT_EQ(first.Connector, 1);
    EXPECT_EQ(first.Direction, 0);
    EXPECT_EQ(first.Label, QPoint(120, 60));
    const auto &second = state.Connections()[1];
    EXPECT_EQ(second.First, 2);
    EXPECT_EQ(second.Second, 1);
    EXPECT_EQ(second.Connector, 2);
    EXPECT_EQ(second.Direction, 1);
    EXPECT_EQ(second.Label, QPoint(150, 100));
    EXPECT_EQ(state.FirstSelected(), 2);
    EXPECT_EQ(state.SecondSelected(), -1);
    EXPECT_EQ(state.SelectedConnection(), 1);
    EXPECT_TRUE(state.Answered());
    // Comparing hex text shows which bytes differ if the round trip fails.
    EXPECT_EQ(state.SaveResponse().toHex(' '), bytes.toHex(' '));
}
