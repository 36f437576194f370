/*
 * Drives SNPState directly, without a dialog, over a bare ImageViewModel: the fixture loads a
 * question in the dialog's order and feeds MouseDown, MouseMove and MouseUp with picture
 * coordinates. Responses are compared as byte streams: a count, then one int32 per record naming
 * the object it holds, or -1 for none. The fixture's four records are 10-pixel cells, two that
 * start out holding objects in the top row and two empty ones below them. The tests cover
 * single-instance moves with holes left at home, multiple-instance copies, damaged and over-long
 * responses, correct links that point nowhere, point-and-shot scoring, read-only mode and an
 * unknown picture format.
 */
#include "PictureQuestionFixtures.h"

#include <Exceptions.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <PieceLayer.h>
#include <SNPState.h>

#include <ByteBuilder.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace PictureQuestionFixtures;

namespace {

// The state over a bare picture model whose viewport is the picture, so view points are
// picture points.
class SNPStateTest : public ::testing::Test
{
protected:
    // The viewport is sized last, from the background that LoadPicture produced, so it must follow
    // that call.
    void load(const TImageQuestion &question)
    {
        state.Clear();
        state.SetMode(question.QuestionType());
        state.SetDragType(question.DragType());
        state.LoadPicture(question.Picture(), question.PictureFormat());
        state.LoadObjects(question.QuestionData());
        state.LoadCorrectAnswer(question.AnswerData());
        view.SetViewportSize(state.Background().size());
    }

    // One press, a single move straight to the target and a release there, all with the left
    // button.
    void drag(QPoint from, QPoint to)
    {
        state.MouseDown(Qt::LeftButton, from);
        state.MouseMove(to);
        state.MouseUp(Qt::LeftButton, to);
    }

    // LoadResponse takes a stream, so the bytes are wrapped in a read-only buffer that lives only
    // for this call.
    void loadResponse(const QByteArray &bytes)
    {
        QBuffer stream;
        stream.setData(bytes);
        stream.open(QIODevice::ReadOnly);
        state.LoadResponse(stream);
    }

    QImage placeBitmap(int index) const
    {
        // The cast is unchecked, so callers pass only records whose layer is a PieceLayer.
        return static_cast<PieceLayer *>(state.Record(index).Layer)->Picture();
    }

    // The 10 by 10 background cell at (left, top), the size of one record.
    QImage pieceAt(int left, int top) const { return state.Background().copy(left, top, 10, 10); }

    ImageViewModel view;
    SNPState state{view};
};

// Centres of the four entries of the fixture.
const QPoint O0(5, 5);
const QPoint O1(15, 5);
const QPoint P2(5, 15);
const QPoint P3(15, 15);

// Writes the count and then each occupant: placements({0, 1, -1, -1}) gives the int32s 4, 0, 1,
// -1, -1.
QByteArray placements(std::initializer_list<qint32> occupants)
{
    ByteBuilder bytes;
    bytes.int32(qint32(occupants.size()));
    for (qint32 occupant : occupants)
        bytes.int32(occupant);
    return bytes.data();
}

} // namespace

TEST_F(SNPStateTest, ScriptedDragProducesTheExpectedBytes)
{
    const auto question = selectAndPlace(0, {0, -1, 1, -1});
    load(*question);
    // Before any input each object record holds its own index and both lower records are empty.
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, -1, -1}));

    drag(O1, P2);
    EXPECT_TRUE(state.Modified());
    // Record 1 is now empty and record 2 holds object 1, matching the links 0, -1, 1, -1, so the
    // full 5 points are earned.
    EXPECT_EQ(state.SaveResponse(), placements({0, -1, 1, -1}));
    EXPECT_EQ(state.Record(1).Layer->Location(), QRectF(0, 10, 10, 10));
    // Moving an object off its home leaves a Hole on record 1.
    EXPECT_NE(state.Record(1).Hole, nullptr);
    EXPECT_EQ(state.GetEarnedPoints(5), 5);

    // Back home through the hole, then onto the other place.
    drag(P2, O1);
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, -1, -1}));
    // Coming back home removes the hole.
    EXPECT_EQ(state.Record(1).Hole, nullptr);
    drag(O1, P3);
    EXPECT_EQ(state.SaveResponse(), placements({0, -1, -1, 1}));
    // Object 1 on record 3 while the links want it on record 2 earns nothing.
    EXPECT_EQ(state.GetEarnedPoints(5), 0);
}

TEST_F(SNPStateTest, DragShowsOutlineHoverAndCursorAndHidesThemOnRelease)
{
    // The third argument gives record 3 a different group value from the other three, so a drag
    // from O0 to P3 crosses groups.
    const auto question = selectAndPlace(0, {}, {0, 0, 0, 1});
    load(*question);
    state.MouseDown(Qt::LeftButton, O0);
    ASSERT_TRUE(state.IsDragging());
    EXPECT_TRUE(state.DragOutline()->Visible());
    EXPECT_EQ(state.DragOutline()->Location(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(state.Cursor(), Qt::DragMoveCursor);

    state.MouseMove(P3);  // a place of group 1
    EXPECT_TRUE(state.HoverFrame()->Visible());
    EXPECT_EQ(state.HoverFrame()->Location(), QRectF(10, 10, 10, 10));
    // Hovering the other group's place still shows the hover frame but switches to the forbidden
    // cursor; P2, of the same group, gets the drag cursor back.
    EXPECT_EQ(state.Cursor(), Qt::ForbiddenCursor);
    state.MouseMove(P2);
    EXPECT_EQ(state.Cursor(), Qt::DragMoveCursor);
    state.MouseMove(QPoint(35, 15));  // no layer
    EXPECT_FALSE(state.HoverFrame()->Visible());

    // Releasing over P3 hides the outline and hover frame and resets the cursor, whether or not
    // the drop is taken.
    state.MouseUp(Qt::LeftButton, P3);
    EXPECT_FALSE(state.IsDragging());
    EXPECT_FALSE(state.DragOutline()->Visible());
    EXPECT_FALSE(state.HoverFrame()->Visible());
    EXPECT_EQ(state.Cursor(), Qt::ArrowCursor);
    EXPECT_FALSE(state.Modified()) << "the other group refuses the drop";
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, -1, -1}));
}

TEST_F(SNPStateTest, SingleInstanceRefusesOccupiedPlacesAndAcceptsAnyEmptyHomeOfTheGroup)
{
    const auto question = selectAndPlace(0, {});
    load(*question);
    // Both objects head for P2; the second drag is refused because P2 already holds object 0.
    drag(O0, P2);
    drag(O1, P2);
    EXPECT_EQ(state.SaveResponse(), placements({-1, 1, 0, -1})) << "a second object on P2 is refused";

    drag(O1, O0);  // O0's empty home
    EXPECT_EQ(state.SaveResponse(), placements({1, -1, 0, -1}));
    drag(P2, O1);  // O0 into O1's empty home
    EXPECT_EQ(state.SaveResponse(), placements({1, 0, -1, -1}));
    // An occupied home (its object layer under the pointer) refuses.
    drag(O0, O1);
    EXPECT_EQ(state.SaveResponse(), placements({1, 0, -1, -1}));
    // Nothing to drop on, or the dragged layer itself: nothing changes.
    state.SetModified(false);
    drag(O0, QPoint(35, 5));
    drag(O0, QPoint(6, 6));
    EXPECT_FALSE(state.Modified());
}

TEST_F(SNPStateTest, MultipleInstanceCopiesOneObjectOntoSeveralPlacesAndResetRestoresThem)
{
    // Drag type 1 copies: object 0 stays on its home while places 2 and 3 both show its cell's
    // pixels.
    const auto question = selectAndPlace(1, {0, 1, 0, 0});
    load(*question);
    drag(O0, P2);
    drag(O0, P3);
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, 0, 0}));
    EXPECT_EQ(state.Record(0).Layer->Location(), QRectF(0, 0, 10, 10)) << "the object stays at home";
    EXPECT_EQ(placeBitmap(2), pieceAt(0, 0));
    EXPECT_EQ(placeBitmap(3), pieceAt(0, 0));
    EXPECT_EQ(state.GetEarnedPoints(5), 5);
    drag(O1, P3);  // a place may be overwritten
    // Place 3 now shows the pixels of object 1's cell at (10, 0).
    EXPECT_EQ(placeBitmap(3), pieceAt(10, 0));
    // A home does not accept a copy.
    drag(O1, O0);
    // Place 2 keeps object 0 and place 3 holds object 1; the refused drop onto a home adds
    // nothing.
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, 0, 1}));

    // Reset empties both places, which show their own background cells again, and clears Modified.
    state.Reset();
    EXPECT_FALSE(state.Modified());
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, -1, -1}));
    EXPECT_EQ(placeBitmap(2), pieceAt(0, 10));
    EXPECT_EQ(placeBitmap(3), pieceAt(10, 10));
}

TEST_F(SNPStateTest, ResponsesRoundTripByteForByte)
{
    // Each response is loaded into a freshly loaded question and must save back unchanged, for
    // both drag types; the hex in the trace names the failing case.
    const struct
    {
        quint8 dragType;
        QByteArray response;
    } cases[] = {
        {0, placements({0, 1, -1, -1})},
        {0, placements({-1, 1, 0, -1})},
        {0, placements({-1, -1, 1, 0})},
        {0, placements({1, 0, -1, -1})},
        {1, placements({0, 1, 1, 0})},
        {1, placements({0, 1, -1, 1})},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.dragType) << " " << test.response.toHex().constData());
        const auto question = selectAndPlace(test.dragType, {});
        load(*question);
        loadResponse(test.response);
        EXPECT_EQ(state.SaveResponse(), test.response);
    }
}

TEST_F(SNPStateTest, LoadedSingleInstanceResponseMovesObjectsAndPutsHoles)
{
    const auto question = selectAndPlace(0, {});
    load(*question);
    // Loading a response that puts object 0 on record 2 moves its layer there, leaves a hole at
    // home and points Position at record 2, as a drag would.
    loadResponse(placements({-1, 1, 0, -1}));
    EXPECT_EQ(state.Record(0).Layer->Location(), QRectF(0, 10, 10, 10));
    EXPECT_NE(state.Record(0).Hole, nullptr);
    EXPECT_EQ(state.Record(0).Position, &state.Record(2));
    // The object can be dragged on from there.
    drag(P2, P3);
    EXPECT_EQ(state.SaveResponse(), placements({-1, 1, -1, 0}));
}

TEST_F(SNPStateTest, DamagedResponsesStayInsideTheRecords)
{
    // Each damaged response is paired with what SaveResponse must give after loading it; in every
    // case the result has one entry per record, e.g. occupants 7 and -9 lie outside 0 to 3 and
    // come back as -1.
    const struct
    {
        const char *name;
        quint8 dragType;
        QByteArray response;
        QByteArray expected;
    } cases[] = {
        {"indexes past the records count as none", 0, placements({0, 1, 7, -9}), placements({0, 1, -1, -1})},
        {"a place cannot sit on a place", 1, placements({0, 1, 3, 2}), placements({0, 1, -1, -1})},
        {"more entries than records: the extra ones are passed over", 1, placements({0, 1, 1, 0, 3, 3}),
         placements({0, 1, 1, 0})},
        {"fewer entries than records", 0, placements({0}), placements({0, 1, -1, -1})},
        {"one object on two places keeps the first", 0, placements({-1, 1, 0, 0}), placements({-1, 1, 0, -1})},
        {"an object named nowhere goes home", 0, placements({-1, -1, 1, -1}), placements({0, -1, 1, -1})},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const auto question = selectAndPlace(test.dragType, {});
        load(*question);
        loadResponse(test.response);
        EXPECT_EQ(state.SaveResponse(), test.expected);
    }
}

TEST_F(SNPStateTest, ResponseCountLargerThanTheStreamIsAReadError)
{
    const auto question = selectAndPlace(0, {});
    load(*question);
    // The count claims 0x7FFFFFFF entries while only one int32 follows, and loading throws
    // EReadError.
    EXPECT_THROW(loadResponse(ByteBuilder().int32(0x7FFFFFFF).int32(0).data()), EReadError);
}

TEST_F(SNPStateTest, CorrectLinksOutsideTheListCountAsNone)
{
    // P2 names a place and P3 an index past the list: neither has a correct object, so
    // only a filled place could cost anything.
    const auto question = selectAndPlace(0, {0, 1, 3, 99});
    load(*question);
    EXPECT_EQ(state.Record(2).CorrectEntry, nullptr);
    EXPECT_EQ(state.Record(3).CorrectEntry, nullptr);
    // Both places are empty after loading, so all 5 points are earned.
    EXPECT_EQ(state.GetEarnedPoints(5), 5);
}

TEST_F(SNPStateTest, AnswerBitmapEqualsTheQuestionsAnswerPicture)
{
    const struct
    {
        quint8 dragType;
        QList<qint32> links;
    } cases[] = {{0, {0, -1, 1, -1}}, {0, {-1, -1, 1, 0}}, {1, {0, 1, 0, 0}}, {0, {}}};
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.dragType));
        const auto question = selectAndPlace(test.dragType, test.links);
        load(*question);
        const QImage expected = CreateAnswerPicture(*question);
        ASSERT_FALSE(expected.isNull());
        // Both images are converted to RGB32 first, so only pixels are compared, not formats.
        EXPECT_EQ(state.CreateAnswerBitmap().convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32));
    }
    const auto point = pointAndShot(PixelRect{5, 6, 30, 20});
    load(*point);
    EXPECT_EQ(state.CreateAnswerBitmap().convertToFormat(QImage::Format_RGB32),
              CreateAnswerPicture(*point).convertToFormat(QImage::Format_RGB32));
}

TEST_F(SNPStateTest, PointAndShotScoresTheMarkerWhereverItCameFrom)
{
    const auto question = pointAndShot(PixelRect{10, 10, 50, 30});
    load(*question);
    // The marker starts at (14, 14) and its 25 by 25 layer sits 12 pixels up and left of it, at
    // (2, 2).
    EXPECT_EQ(state.MarkerPoint(), QPoint(14, 14));
    EXPECT_TRUE(state.IsPointInAnswer()) << "the home point lies inside without any input";
    EXPECT_EQ(state.MarkerLayer()->Location(), QRectF(2, 2, 25, 25));

    state.MouseDown(Qt::LeftButton, QPoint(60, 35));  // x equal to the picture's width
    EXPECT_EQ(state.MarkerPoint(), QPoint(60, 35));
    // At (60, 35) the layer moves to (48, 23), again the point less 12 in each direction.
    EXPECT_EQ(state.MarkerLayer()->Location(), QRectF(48, 23, 25, 25));
    EXPECT_FALSE(state.IsPointInAnswer());
    EXPECT_EQ(state.SaveResponse(), ByteBuilder().int32(60).int32(35).data());

    state.SetModified(false);
    state.MouseDown(Qt::LeftButton, QPoint(61, 5));  // outside the picture
    // x 61 is past the picture, so the marker stays, yet Modified is set.
    EXPECT_EQ(state.MarkerPoint(), QPoint(60, 35));
    EXPECT_TRUE(state.Modified()) << "a refused point still counts as answering";

    // A loaded point at (49, 29) lands inside the correct rectangle; Reset then returns the marker
    // to (14, 14) and clears Modified.
    loadResponse(ByteBuilder().int32(49).int32(29).data());
    EXPECT_TRUE(state.IsPointInAnswer());
    state.Reset();
    EXPECT_EQ(state.MarkerPoint(), QPoint(14, 14));
    EXPECT_FALSE(state.Modified());
}

TEST_F(SNPStateTest, ClearForgetsThePreviousQuestionsRectangleAndMarker)
{
    // The first question's rectangle holds (40, 30); the second load must drop both that rectangle
    // and the moved marker.
    const auto first = pointAndShot(PixelRect{0, 0, 60, 40});
    load(*first);
    state.MouseDown(Qt::LeftButton, QPoint(40, 30));
    ASSERT_TRUE(state.IsPointInAnswer());

    const auto second = pointAndShot(std::nullopt);  // no answer data
    load(*second);
    EXPECT_EQ(state.MarkerPoint(), QPoint(14, 14));
    EXPECT_EQ(state.MarkerLayer()->Location(), QRectF(2, 2, 25, 25));
    EXPECT_EQ(state.CorrectRect(), PixelRect{});
    EXPECT_FALSE(state.IsPointInAnswer());
    // With no answer data the rectangle is a default PixelRect and the saved response is the
    // starting point.
    EXPECT_EQ(state.SaveResponse(), ByteBuilder().int32(14).int32(14).data());
}

TEST_F(SNPStateTest, ReadOnlyTakesNoDragAndNoClick)
{
    const auto question = selectAndPlace(0, {});
    load(*question);
    // Read-only outlives the next load: the point question loaded below still ignores the click.
    state.SetReadOnly(true);
    drag(O0, P2);
    EXPECT_FALSE(state.Modified());
    EXPECT_EQ(state.SaveResponse(), placements({0, 1, -1, -1}));

    const auto point = pointAndShot(std::nullopt);
    load(*point);
    state.MouseDown(Qt::LeftButton, QPoint(30, 30));
    EXPECT_EQ(state.MarkerPoint(), QPoint(14, 14));
    EXPECT_FALSE(state.Modified());
}

TEST_F(SNPStateTest, UnknownPictureFormatLeavesRecordsOnAnEmptyPicture)
{
    auto question = selectAndPlace(0, {});
    // With format 7 the picture stays empty and no hover frame is made, yet all four records are
    // created and the answer bitmap is null.
    question->SetPictureFormat(7);
    load(*question);
    EXPECT_TRUE(view.BitmapEmpty());
    EXPECT_EQ(state.HoverFrame(), nullptr);
    EXPECT_EQ(state.RecordCount(), 4);
    EXPECT_TRUE(state.CreateAnswerBitmap().isNull());
}
