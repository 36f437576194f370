/*
 * Tests ImageEditState as it drives an ImageViewModel for one edit kind at a time. The fixture
 * fixes the view geometry, loads a question's blocks into a new state, and sends it mouse and key
 * events at picture pixels mapped through the view, so every test must call start (or build
 * m_state itself) before touching m_state. Each check reads results back through the state's
 * entries, layers, link indexes and stored bytes, while m_modifiedEvents counts OnModified
 * callbacks to show when a change was reported. The expected values imply that
 * blankPictureQuestion gives a 200 by 100 picture unless a size is passed.
 */
#include <ImageEditState.h>

#include "PictureFixtures.h"

#include <OXAExceptions.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>
#include <RectanglesLayer.h>
#include <RubberbandLayer.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Truncates each edge to qint32, using right() and bottom(), which for QRectF are left plus width
// and top plus height; QRectF(10, 10, 20.7, 30.2) gives {10, 10, 30, 40}, since 30.7 and 40.2 both
// truncate down.
PixelRect edges(const QRectF &rect)
{
    return {qint32(rect.left()), qint32(rect.top()), qint32(rect.right()), qint32(rect.bottom())};
}

class ImageEditStateTest : public ::testing::Test
{
protected:
    // Centring is turned off and the viewport fixed at 400 by 300 before the state is built, so
    // the bitmap-to-control mapping is the same in every test; any earlier state is replaced, and
    // an empty string from LoadBlocks means the blocks loaded without error.
    void start(ImageEditState::EditKind kind, TImageQuestion &question)
    {
        m_view.SetCentered(false);
        m_view.SetViewportSize(QSize(400, 300));
        m_state = std::make_unique<ImageEditState>(m_view, kind);
        m_state->OnModified = [this] { ++m_modifiedEvents; };
        EXPECT_EQ(m_state->LoadBlocks(question), QString());
    }

    // Lets the tests name positions in picture pixels whatever the zoom, by mapping them to
    // control coordinates through the view.
    QPoint at(int x, int y) const { return m_view.BitmapToControl(QPointF(x, y)).toPoint(); }

    // Press and release at one point with no move in between: what the state treats as a click.
    void click(int x, int y)
    {
        m_state->MouseDown(Qt::LeftButton, Qt::LeftButton, at(x, y), nullptr);
        m_state->MouseUp(Qt::LeftButton, at(x, y));
    }

    // A single move between press and release is enough for the state to see a drag to the end
    // point.
    void drag(QPoint from, QPoint to)
    {
        m_state->MouseDown(Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()), nullptr);
        m_state->MouseMove(Qt::LeftButton, at(to.x(), to.y()));
        m_state->MouseUp(Qt::LeftButton, at(to.x(), to.y()));
    }

    ImageViewModel m_view;
    std::unique_ptr<ImageEditState> m_state;
    // Raised by the OnModified callback set in start, so a test can tell how many changes were
    // reported, not just whether Modified is set.
    int m_modifiedEvents = 0;
};

// The expected rectangles show the rules: a click makes a 20 by 20 box, a drag narrower than 10 is
// widened to 10 (30..35 becomes 30..40), and a box that would cross the 200 by 100 picture is
// shifted back inside (a click at x 195 gives 180..200).
TEST_F(ImageEditStateTest, DrawingAddsNormalisedRectanglesAndReturnsToThePointer)
{
    struct Case
    {
        const char *name;
        QPoint from;
        QPoint to;
        PixelRect expected;
    };
    const Case cases[] = {
        {"click", {30, 30}, {30, 30}, {30, 30, 50, 50}},
        {"5x30 drag", {30, 30}, {35, 60}, {30, 30, 40, 60}},
        {"click 5 px from the right edge", {195, 30}, {195, 30}, {180, 30, 200, 50}},
        {"click 5 px from the bottom edge", {30, 95}, {30, 95}, {30, 80, 50, 100}},
        {"drag up and left", {50, 50}, {40, 40}, {41, 41, 51, 51}},
        {"drag past the picture", {150, 50}, {400, 300}, {150, 50, 200, 100}},
    };
    auto question = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    // The state is kept across cases, so entries pile up and only the newest one, at EntryCount()
    // - 1, is checked.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The tool is armed again each time, because finishing a rectangle drops it back to the
        // pointer.
        m_state->PressTool(ImageEditState::TargetPlaceTool);
        ASSERT_EQ(m_state->Tool(), ImageEditState::TargetPlaceTool);
        drag(c.from, c.to);
        ASSERT_GT(m_state->EntryCount(), 0);
        const int last = m_state->EntryCount() - 1;
        EXPECT_EQ(edges(m_state->RectOf(last)), c.expected);
        EXPECT_EQ(m_state->Entry(last).PlaceKind, TObjectPlace::TargetPlace);
        EXPECT_EQ(m_state->SelectedIndex(), last);
        EXPECT_EQ(m_state->Tool(), ImageEditState::PointerTool);
        EXPECT_FALSE(m_state->Drawing());
        // After the drop the rubber band layer holds no rectangle, so nothing is left drawn on
        // screen.
        EXPECT_TRUE(m_state->DrawingLayer()->Location().isNull());
    }
}

TEST_F(ImageEditStateTest, ToolStatesArmDrawAndCancel)
{
    auto question = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    m_state->PressTool(ImageEditState::SourceObjectTool);
    // Pressing the armed tool a second time releases it.
    m_state->PressTool(ImageEditState::SourceObjectTool);
    EXPECT_EQ(m_state->Tool(), ImageEditState::PointerTool) << "pressing the tool in force releases it";

    m_state->PressTool(ImageEditState::SourceObjectTool);
    // While a rectangle is being drawn, the palette and the popup menu are both unavailable.
    m_state->MouseDown(Qt::LeftButton, Qt::LeftButton, at(20, 20), nullptr);
    EXPECT_TRUE(m_state->Drawing());
    EXPECT_FALSE(m_state->PaletteEnabled());
    EXPECT_FALSE(m_state->PopupMenuAvailable());
    // A right press during a draw cancels it but keeps the tool armed, so the next left press
    // draws again.
    m_state->MouseDown(Qt::RightButton, Qt::LeftButton | Qt::RightButton, at(20, 20), nullptr);
    EXPECT_FALSE(m_state->Drawing());
    EXPECT_EQ(m_state->Tool(), ImageEditState::SourceObjectTool) << "a right click goes back to the armed tool";
    EXPECT_TRUE(m_state->PaletteEnabled());

    m_state->MouseDown(Qt::LeftButton, Qt::LeftButton, at(20, 20), nullptr);
    // Escape, unlike the right button, cancels and also drops back to the pointer, and no entry is
    // added.
    EXPECT_TRUE(m_state->KeyDown(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(m_state->Drawing());
    EXPECT_EQ(m_state->Tool(), ImageEditState::PointerTool);
    EXPECT_EQ(m_state->EntryCount(), 0);

    m_state->PressTool(ImageEditState::SourceObjectTool);
    // x 200 lies just past the right edge of the 200-wide picture, so the press starts no
    // rectangle.
    m_state->MouseDown(Qt::LeftButton, Qt::LeftButton, at(200, 20), nullptr);
    EXPECT_FALSE(m_state->Drawing()) << "a press right of the picture draws nothing";
    // Cancelling with nothing being drawn still releases the armed tool.
    m_state->CancelDrawing();
    EXPECT_EQ(m_state->Tool(), ImageEditState::PointerTool);
}

// Plain arrows move the selected rectangle by one pixel and Shift with an arrow moves only its
// right or bottom edge; a result that would leave the picture or shrink below 10 pixels is
// refused, leaving the rectangle, the Modified flag and the event count unchanged.
TEST_F(ImageEditStateTest, ArrowKeysApplyOnlyWhenTheResultingRectangleIsAllowed)
{
    struct Case
    {
        const char *name;
        PixelRect start;
        int key;
        bool shift;
        PixelRect expected;
    };
    const Case cases[] = {
        {"left at left 0", {0, 20, 30, 40}, Qt::Key_Left, false, {0, 20, 30, 40}},
        {"shift+left at width 10", {20, 20, 30, 40}, Qt::Key_Left, true, {20, 20, 30, 40}},
        {"left", {20, 20, 40, 40}, Qt::Key_Left, false, {19, 20, 39, 40}},
        {"shift+left", {20, 20, 40, 40}, Qt::Key_Left, true, {20, 20, 39, 40}},
        {"shift+right below the edge", {180, 20, 199, 40}, Qt::Key_Right, true, {180, 20, 200, 40}},
        {"shift+right at the edge", {180, 20, 200, 40}, Qt::Key_Right, true, {180, 20, 200, 40}},
        {"right at the edge", {180, 20, 200, 40}, Qt::Key_Right, false, {180, 20, 200, 40}},
        {"up at top 0", {20, 0, 40, 40}, Qt::Key_Up, false, {20, 0, 40, 40}},
        {"shift+up at height 10", {20, 20, 40, 30}, Qt::Key_Up, true, {20, 20, 40, 30}},
        {"down", {20, 20, 40, 40}, Qt::Key_Down, false, {20, 21, 40, 41}},
        {"down at the bottom", {20, 80, 40, 100}, Qt::Key_Down, false, {20, 80, 40, 100}},
    };
    auto question = blankPictureQuestion(9);
    start(ImageEditState::EditKind::HotArea, *question);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TObjectPlace *entry = m_state->AddRectangle(TObjectPlace::HotArea,
                                                    QRectF(QPointF(c.start.Left, c.start.Top),
                                                           QPointF(c.start.Right, c.start.Bottom)));
        ASSERT_NE(entry, nullptr);
        m_state->SelectEntry(entry->Index);
        // Clearing Modified before the key makes Modified reflect this one key press only.
        m_state->ClearModified();
        const int before = m_modifiedEvents;
        // KeyDown returns true even when the move is refused, as the unchanged cases show.
        EXPECT_TRUE(m_state->KeyDown(c.key, c.shift ? Qt::ShiftModifier : Qt::NoModifier));
        EXPECT_EQ(edges(m_state->RectOf(entry->Index)), c.expected);
        // The selection frame must follow every accepted move.
        EXPECT_EQ(m_state->SelectionFrame()->Location(), m_state->RectOf(entry->Index));
        const bool changed = !(c.expected == c.start);
        EXPECT_EQ(m_state->Modified(), changed);
        // Each accepted key press reports exactly one change.
        EXPECT_EQ(m_modifiedEvents - before, changed ? 1 : 0);
    }
}

TEST_F(ImageEditStateTest, ZoomAboutTheCentreAndTheSameFactorTwiceReturnsToOne)
{
    auto question = blankPictureQuestion(9, 400, 200);
    start(ImageEditState::EditKind::HotArea, *question);
    // The viewport is shrunk after start to 100 by 50, smaller than the 400 by 200 picture, so
    // zooming has to choose which part stays in view.
    m_view.SetViewportSize(QSize(100, 50));
    m_state->ZoomClick(4);
    EXPECT_EQ(m_view.Scale(), 4);
    EXPECT_EQ(m_state->CheckedZoom(), 4);
    // The bitmap point at the viewport's centre (50, 25) is still there after zooming to 4, within
    // a pixel, so the zoom is about the centre.
    const QPointF centre = m_view.ControlToBitmap(QPointF(50, 25));
    EXPECT_NEAR(centre.x(), 50, 1);
    EXPECT_NEAR(centre.y(), 25, 1);
    // Choosing the factor already in force goes back to 1.
    m_state->ZoomClick(4);
    EXPECT_EQ(m_view.Scale(), 1);
    EXPECT_EQ(m_state->CheckedZoom(), 1);

    m_state->SetZoom(9);
    // After SetZoom(9) and SetZoom(0) the scale ends at 1.
    m_state->SetZoom(0);
    EXPECT_EQ(m_view.Scale(), 1);

    // A question of type 9 with no picture: zoom stays at 1 and the palette is off.
    auto empty = std::make_unique<TImageQuestion>(9);
    empty->SetQuestionType(9);
    start(ImageEditState::EditKind::HotArea, *empty);
    m_state->SetZoom(2);
    EXPECT_EQ(m_view.Scale(), 1);
    EXPECT_FALSE(m_state->PaletteEnabled());
}

TEST_F(ImageEditStateTest, SameSizeKeepsCornersAndShiftsInsideAndDeleteRenumbers)
{
    auto question = blankPictureQuestion(9);
    start(ImageEditState::EditKind::HotArea, *question);
    // Entry 0 is 20.7 by 30.2, which the other two take as 20 by 30, keeping their top left where
    // it fits: 50,10 gives {50, 10, 70, 40}, while 190,80 would overflow and is shifted to {180,
    // 70, 200, 100}.
    m_state->AddRectangle(TObjectPlace::HotArea, QRectF(10, 10, 20.7, 30.2));
    m_state->AddRectangle(TObjectPlace::HotArea, QRectF(50, 10, 10, 10));
    m_state->AddRectangle(TObjectPlace::HotArea, QRectF(190, 80, 10, 10));
    m_state->SelectEntry(0);
    ASSERT_TRUE(m_state->CanMakeSameSize());
    m_state->MakeSameSize();
    EXPECT_EQ(edges(m_state->RectOf(1)), (PixelRect{50, 10, 70, 40}));
    EXPECT_EQ(edges(m_state->RectOf(2)), (PixelRect{180, 70, 200, 100}));
    EXPECT_TRUE(m_state->Modified());

    m_state->SelectEntry(1);
    // Deleting entry 1 renumbers the old entry 2 to index 1 and leaves nothing selected, so
    // CanDelete turns false.
    m_state->DeleteSelected();
    ASSERT_EQ(m_state->EntryCount(), 2);
    EXPECT_FALSE(m_state->HasSelection());
    EXPECT_EQ(m_state->Entry(1).Index, 1);
    EXPECT_EQ(edges(m_state->RectOf(1)), (PixelRect{180, 70, 200, 100}));
    EXPECT_FALSE(m_state->CanDelete());
}

TEST_F(ImageEditStateTest, LayerTagsSayWhatEachLayerIs)
{
    auto question = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    m_state->AddRectangle(TObjectPlace::SourceObject, QRectF(10, 10, 20, 20));
    m_state->AddRectangle(TObjectPlace::TargetPlace, QRectF(40, 10, 20, 20));
    m_state->SelectEntry(1);
    EXPECT_EQ(m_state->DrawingLayer()->Tag(), ImageEditState::DrawingTag);
    EXPECT_EQ(m_state->SelectionFrame()->Tag(), ImageEditState::SelectionTag);
    EXPECT_EQ(m_state->Rectangles()->Tag(), ImageEditState::RectanglesTag);
    // Besides the drawing and selection layers, only one rectangles layer is in the view, whatever
    // the number of entries.
    EXPECT_EQ(m_view.LayerCount(), 3) << "one layer draws every rectangle";
    EXPECT_EQ(m_state->SelectionFrame()->Location(), m_state->RectOf(1));

    auto point = blankPictureQuestion(3);
    // PointAndShot has an answer layer and no drawing layer, since its only rectangle is the
    // answer.
    start(ImageEditState::EditKind::PointAndShot, *point);
    ASSERT_NE(m_state->AnswerLayer(), nullptr);
    EXPECT_EQ(m_state->AnswerLayer()->Tag(), ImageEditState::AnswerTag);
    EXPECT_EQ(m_state->DrawingLayer(), nullptr);
}

// ---- stored bytes ----------------------------------------------------------------------------

TEST_F(ImageEditStateTest, SelectAndPlaceStoresLinksOfAnObjectDroppedOnAPlace)
{
    auto question = blankPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    // The answer block is a count followed by one link per entry, with -1 for no link; here object
    // 0 and place 2 link to themselves and to object 1.
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{0, -1, 1, -1}));
    EXPECT_FALSE(m_state->Modified());
    // Loading leaves Modified clear and selects the first entry.
    EXPECT_EQ(m_state->SelectedIndex(), 0) << "the first entry is selected";

    const QByteArray objects = question->QuestionData();
    // SetModified forces StoreBlocks to write, so the unchanged bytes must come back exactly.
    m_state->SetModified();
    m_state->StoreBlocks(*question);
    EXPECT_EQ(question->QuestionData(), objects);
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));
}

TEST_F(ImageEditStateTest, NewQuestionsStoreTheirFirstBlocks)
{
    auto place = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *place);
    // A new question starts out modified, so its first blocks get written even before any edit.
    EXPECT_TRUE(m_state->Modified());
    m_state->StoreBlocks(*place);
    // With no entries both blocks hold just a count of 0.
    EXPECT_EQ(place->QuestionData(), integers({0}));
    EXPECT_EQ(place->AnswerData(), integers({0}));

    auto point = blankPictureQuestion(3, 100, 100);
    start(ImageEditState::EditKind::PointAndShot, *point);
    EXPECT_TRUE(m_state->Modified());
    EXPECT_TRUE(m_state->AnswerSelected());
    m_state->StoreBlocks(*point);
    // PointAndShot writes only the answer rectangle, by default {10, 10, 50, 50}, and leaves the
    // question block empty.
    EXPECT_EQ(point->AnswerData(), integers({10, 10, 50, 50}));
    EXPECT_TRUE(point->QuestionData().isEmpty());
    // Sixty one-pixel Shift+Right steps would move the right edge to 110, but the 100-wide picture
    // stops it at 100.
    for (int i = 0; i < 60; ++i)
        m_state->KeyDown(Qt::Key_Right, Qt::ShiftModifier);
    m_state->StoreBlocks(*point);
    EXPECT_EQ(point->AnswerData(), integers({10, 10, 100, 50})) << "Shift+Right stops at the edge";

    auto area = blankPictureQuestion(9);
    start(ImageEditState::EditKind::HotArea, *area);
    m_state->PressTool(ImageEditState::HotAreaTool);
    drag({10, 10}, {40, 30});
    // Pressed again because drawing the first area returned the state to the pointer.
    m_state->PressTool(ImageEditState::HotAreaTool);
    click(100, 50);
    m_state->StoreBlocks(*area);
    // The question block is the count 2 followed by each area's left, top, right and bottom; the
    // click at 100,50 gave a 20 by 20 area.
    EXPECT_EQ(area->QuestionData(), integers({2, 10, 10, 40, 30, 100, 50, 120, 70}));
    // The answer block is the count followed by one byte per area, here both zero.
    EXPECT_EQ(area->AnswerData(), integers({2}) + QByteArray(2, '\0'));
}

TEST_F(ImageEditStateTest, DeletingTheFirstOfThreeHotAreasMovesTheSecondToNumberZero)
{
    auto question = blankPictureQuestion(9);
    HotAreaList areas;
    areas.Areas = {{10, 10, 30, 30}, {40, 10, 60, 30}, {70, 10, 90, 30}};
    question->SetQuestionData(WriteHotAreaList(areas));
    HotAreaAnswerFlags flags;
    flags.Correct = {false, true, false};
    // Only the second area is marked correct.
    question->SetAnswerData(WriteHotAreaAnswerFlags(flags));
    start(ImageEditState::EditKind::HotArea, *question);
    ASSERT_EQ(m_state->SelectedIndex(), 0);
    m_state->DeleteSelected();
    m_state->StoreBlocks(*question);
    EXPECT_EQ(question->QuestionData(), integers({2, 40, 10, 60, 30, 70, 10, 90, 30}));
    // Deleting area 0 shifts the correct flag with its area, so the stored bytes become 1 then 0.
    EXPECT_EQ(question->AnswerData(), integers({2}) + QByteArray("\x01\x00", 2));
}

TEST_F(ImageEditStateTest, HotAreaOfAnotherKindDrawsAndStoresNothing)
{
    auto question = blankPictureQuestion(2);
    // HotArea editing on a type 2 question: the palette is off and no click adds an area.
    start(ImageEditState::EditKind::HotArea, *question);
    EXPECT_FALSE(m_state->PaletteEnabled());
    m_state->PressTool(ImageEditState::HotAreaTool);
    click(10, 10);
    EXPECT_EQ(m_state->EntryCount(), 0);
    question->SetQuestionData("x");
    // Storing empties both blocks, overwriting the data that was set.
    m_state->StoreBlocks(*question);
    EXPECT_TRUE(question->QuestionData().isEmpty());
    EXPECT_TRUE(question->AnswerData().isEmpty());
}

// ---- links -----------------------------------------------------------------------------------

TEST_F(ImageEditStateTest, DamagedLinksAreSettledAndDetachingEnds)
{
    // Single Instance: place 0 and source 1 both name source 1.
    PlaceObjectList list;
    // Kind 2 is a place and kind 1 a source object, as the comment above says; both sit in group
    // 0.
    list.Objects = {{2, 0, {10, 10, 30, 30}}, {1, 0, {40, 10, 60, 30}}};
    auto question = blankPictureQuestion(2);
    question->SetQuestionData(WritePlaceObjectList(list));
    question->SetAnswerData(integers({2, 1, 1}));
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    // Loading drops the place's claim, so the place is empty (-1) and the object links to itself,
    // at home.
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{-1, 1})) << "the object lies at home only";
    m_state->DeleteEntry(0);
    // Once the place is gone, the object renumbers to 0 and still links to itself.
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{0}));

    // Links set past the reading rule still end: a place and two objects naming each other.
    auto cycle = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *cycle);
    TObjectPlace *o0 = m_state->AddRectangle(1, QRectF(10, 10, 20, 20));
    TObjectPlace *o1 = m_state->AddRectangle(1, QRectF(40, 10, 20, 20));
    TObjectPlace *p2 = m_state->AddRectangle(2, QRectF(70, 10, 20, 20));
    // Links set by hand form a cycle that loading would never produce.
    o0->Link = o1;
    o1->Link = o0;
    p2->Link = o0;
    // Detaching the place ends despite the cycle and leaves both objects at home and the place
    // empty.
    m_state->DetachEntry(2);
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{0, 1, -1}));
    p2->Link = o1;
    // A self-link on the object the place holds also settles to the same result.
    o1->Link = o1;
    m_state->DetachEntry(2);
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{0, 1, -1}));
}

TEST_F(ImageEditStateTest, DeletingEntriesLeavesNoLinkToThem)
{
    struct Case
    {
        const char *name;
        quint8 dragType;
        QList<qint32> links;
        int deleted;
        QList<qint32> expected;
    };
    // O0, O1, P2, P3.
    const Case cases[] = {
        {"multiple: places showing a deleted object empty", 1, {0, 1, 1, 1}, 1, {0, -1, -1}},
        {"multiple: later links follow the renumbering", 1, {0, 1, 1, 0}, 0, {0, 0, -1}},
        {"single: a deleted place sends its object home", 0, {0, -1, 1, -1}, 2, {0, 1, -1}},
        {"single: a deleted placed object leaves its place empty", 0, {0, -1, 1, -1}, 1, {0, -1, -1}},
        {"single: an object on another's home goes home", 0, {1, -1, 0, -1}, 2, {0, 1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto question = blankPictureQuestion(2);
        question->SetDragType(c.dragType);
        question->SetQuestionData(fourObjects());
        // The answer block is built as the count 4 followed by this case's links.
        question->SetAnswerData(integers(QList<qint32>{4} + c.links));
        start(ImageEditState::EditKind::SelectAndPlace, *question);
        ASSERT_EQ(m_state->LinkIndexes(), c.links);
        m_state->DeleteEntry(c.deleted);
        EXPECT_EQ(m_state->LinkIndexes(), c.expected);
    }
}

TEST_F(ImageEditStateTest, APlacedObjectThatNoSlotHoldsIsAnInternalError)
{
    auto question = blankPictureQuestion(2);
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    TObjectPlace *object = m_state->AddRectangle(1, QRectF(10, 10, 20, 20));
    // A placed object with a null link breaks the rule that some entry holds every object.
    object->Link = nullptr;
    try {
        // DeleteEntry must throw EOXAException with "Internal Error" and delete nothing, so the
        // count stays 1.
        m_state->DeleteEntry(0);
        FAIL() << "no error";
    } catch (const EOXAException &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Internal Error"));
    }
    EXPECT_EQ(m_state->EntryCount(), 1);
}

TEST_F(ImageEditStateTest, AGroupChangeDropsLinksAcrossGroups)
{
    auto question = blankPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    m_state->SelectEntry(2);
    // Moving P2, which holds O1, into group 1 empties P2 and sends O1 home, since a link may not
    // cross groups.
    m_state->SetGroupIndex(1);
    EXPECT_EQ(m_state->GetGroupIndex(), 1);
    EXPECT_EQ(m_state->LinkIndexes(), (QList<qint32>{0, 1, -1, -1}));
    m_state->ClearSelection();
    // With nothing selected the group index reads -1.
    EXPECT_EQ(m_state->GetGroupIndex(), -1);
}

// ---- pictures that are missing or damaged ------------------------------------------------------

TEST_F(ImageEditStateTest, WithoutAPictureNothingIsAddedOrSelected)
{
    auto question = std::make_unique<TImageQuestion>(2);
    question->SetQuestionType(2);
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    // The blocks are read only over a picture, so without one no entry is loaded and nothing is
    // selected.
    start(ImageEditState::EditKind::SelectAndPlace, *question);
    EXPECT_EQ(m_state->EntryCount(), 0);
    EXPECT_FALSE(m_state->HasSelection());
    EXPECT_FALSE(m_state->PaletteEnabled());
}

TEST_F(ImageEditStateTest, AnUndecodablePictureKeepsTheBlocksAndMarksNothing)
{
    auto question = blankPictureQuestion(2);
    question->SetPicture("GIF89a broken");
    question->SetQuestionData(fourObjects());
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    m_view.SetViewportSize(QSize(400, 300));
    // Built without start, because start expects LoadBlocks to succeed and this load must fail.
    m_state = std::make_unique<ImageEditState>(m_view, ImageEditState::EditKind::SelectAndPlace);
    EXPECT_FALSE(m_state->LoadBlocks(*question).isEmpty());
    EXPECT_FALSE(m_state->Modified());
    // The load returns an error message, leaves Modified clear and marks the blocks unreadable.
    EXPECT_TRUE(m_state->BlocksUnreadable());
    m_state->SetModified();
    // Even when forced modified, StoreBlocks writes back the bytes it was given untouched.
    m_state->StoreBlocks(*question);
    EXPECT_EQ(question->QuestionData(), fourObjects());
    EXPECT_EQ(question->AnswerData(), integers({4, 0, -1, 1, -1}));

    auto unreadable = blankPictureQuestion(9);
    // The count 3 is followed by too few values for three areas, so the hot area block cannot be
    // read.
    unreadable->SetQuestionData(integers({3, 1, 2}));
    m_state = std::make_unique<ImageEditState>(m_view, ImageEditState::EditKind::HotArea);
    EXPECT_FALSE(m_state->LoadBlocks(*unreadable).isEmpty());
    EXPECT_EQ(m_state->EntryCount(), 0);
    EXPECT_TRUE(m_state->HasPicture()) << "the picture still shows";
    // The unreadable block is kept as it was rather than overwritten.
    m_state->StoreBlocks(*unreadable);
    EXPECT_EQ(unreadable->QuestionData(), integers({3, 1, 2}));
}

TEST_F(ImageEditStateTest, ResettingForANewPictureEmptiesBothBlocks)
{
    auto question = blankPictureQuestion(3);
    question->SetAnswerData(integers({60, 60, 90, 90}));
    start(ImageEditState::EditKind::PointAndShot, *question);
    EXPECT_EQ(edges(m_state->AnswerLayer()->Location()), (PixelRect{60, 60, 90, 90}));
    question->SetQuestionData("x");
    // ResetForPicture returns an empty string on success, empties the question block and puts the
    // answer back at the default {10, 10, 50, 50}, marking the state modified.
    EXPECT_EQ(m_state->ResetForPicture(*question), QString());
    EXPECT_TRUE(question->QuestionData().isEmpty());
    EXPECT_EQ(edges(m_state->AnswerLayer()->Location()), (PixelRect{10, 10, 50, 50}));
    EXPECT_TRUE(m_state->Modified());
}

} // namespace
