/*
 * Drives the three picture edit frames through their own widgets: it checks which palette buttons
 * each frame has and their captions, then simulates mouse, key and action input on a shown frame
 * and reads the results back from the frame's ImageEditState. Before any input, a test loads a
 * question's blocks into State() and calls UpdatePalette(), which enables or disables the palette.
 * Input points are given in picture pixels and mapped to the viewport through the view model's
 * BitmapToControl, so the expectations stay in picture pixels at any scale. Stored bytes are
 * compared with streams built by the shared fixtures.
 */
#include <HotAreaEditFrameUnit.h>
#include <ImageQuestionEditFrameUnit.h>
#include <PointAndShotEditFrameUnit.h>

#include "PictureFixtures.h"

#include <GifWriter.h>

#include <ImageView32.h>
#include <OXAQuestions.h>
#include <RubberbandLayer.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Builds a 200 x 100 question of the given kind over an indexed GIF with a single white
// colour-table entry, every pixel set to index 0, and picture format 1.
std::unique_ptr<TImageQuestion> whitePictureQuestion(quint8 kind)
{
    QImage image(200, 100, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 255)});
    image.fill(0);
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetQuestionType(kind);
    question->SetPicture(writeTestGif(image));
    question->SetPictureFormat(1);
    return question;
}

// Texts of the actions in their order, so that a whole palette can be compared as one list.
QStringList captionsOf(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *action : actions)
        captions.append(action->text());
    return captions;
}

TEST(PictureEditFrameTest, ToolsCarryTheirCaptions)
{
    TImageQuestionEditFrame place;
    // The select-and-place frame has one tool per rectangle kind and the hot-area frame has one;
    // the captions keep their trailing space.
    EXPECT_EQ(captionsOf(place.ToolActions()), (QStringList{u"Source Object "_qs, u"Target Place "_qs}));
    EXPECT_EQ(place.tbDefaultCursor()->text(), u"Pointer"_qs);
    THotAreaEditFrame area;
    EXPECT_EQ(captionsOf(area.ToolActions()), (QStringList{u"Hot Area "_qs}));
    EXPECT_EQ(area.tbDefaultCursor()->text(), QString());
    // Without a caption the pointer button still shows its arrow.
    const TPictureEditFrame *withPointer[] = {&place, &area};
    for (const TPictureEditFrame *frame : withPointer) {
        EXPECT_FALSE(frame->tbDefaultCursor()->icon().isNull());
        // The palette is found by its object name, so a renamed toolbar fails the ASSERT here.
        auto *palette = frame->findChild<QToolBar *>(u"tblToolPalette"_qs);
        ASSERT_TRUE(palette);
        EXPECT_NE(palette->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }
    // Point and shot has no drawing tools, no pointer button and no delete action, only the zoom
    // actions.
    TPointAndShotEditFrame point;
    EXPECT_TRUE(point.ToolActions().isEmpty());
    EXPECT_EQ(point.tbDefaultCursor(), nullptr);
    EXPECT_EQ(point.acDelete(), nullptr);
    EXPECT_EQ(point.ZoomAction(4)->text(), u" 4x "_qs);
}

TEST(PictureEditFrameTest, DrawingWithTheMouseAddsASelectedRectangle)
{
    THotAreaEditFrame frame;
    // The frame is sized and shown so that the viewport has real geometry before points are mapped
    // into it.
    frame.resize(500, 400);
    frame.show();
    auto question = whitePictureQuestion(9);
    frame.State().LoadBlocks(*question);
    frame.UpdatePalette();
    EXPECT_TRUE(frame.ToolActions().at(0)->isEnabled());
    QSignalSpy modified(&frame, &TPictureEditFrame::OnModified);

    // Tool 0 is the hot-area tool.
    frame.ToolActions().at(0)->trigger();
    EXPECT_EQ(frame.State().Tool(), ImageEditState::HotAreaTool);
    QWidget *viewport = frame.ScrollView()->viewport();
    const QPoint start = frame.ScrollView()->Model().BitmapToControl(QPointF(20, 20)).toPoint();
    // A press and a release at one point, picture (20, 20), with no move between them draws the
    // default 20 x 20 rectangle from that corner to (40, 40). Afterwards the pointer tool is
    // checked again and the new rectangle is selected, which enables Delete.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start);
    ASSERT_EQ(frame.State().EntryCount(), 1);
    EXPECT_EQ(frame.State().RectOf(0), QRectF(20, 20, 20, 20));
    EXPECT_TRUE(frame.tbDefaultCursor()->isChecked());
    EXPECT_TRUE(frame.acDelete()->isEnabled());
    EXPECT_GE(modified.count(), 1);

    frame.ScrollView()->setFocus();
    // The key goes to the scroll view, which must hold focus. One Right press moves the selected
    // rectangle one picture pixel, from x 20 to 21.
    QTest::keyClick(frame.ScrollView(), Qt::Key_Right);
    EXPECT_EQ(frame.State().RectOf(0), QRectF(21, 20, 20, 20));

    frame.ZoomAction(4)->trigger();
    EXPECT_EQ(frame.ScrollView()->Model().Scale(), 4);
    // Triggering the checked 4x zoom a second time turns it off: the scale falls back to 1 and 1x
    // becomes the checked action.
    frame.ZoomAction(4)->trigger();
    EXPECT_EQ(frame.ScrollView()->Model().Scale(), 1);
    EXPECT_TRUE(frame.ZoomAction(1)->isChecked());

    // Delete removes the selected rectangle, which is the only entry.
    frame.acDelete()->trigger();
    EXPECT_EQ(frame.State().EntryCount(), 0);
}

// What the author does with the mouse and keys on the select-and-place rectangles, and what is
// stored after each step: O0, O1 (source objects) and P2, P3 (places), O1 lying on P2.
TEST(PictureEditFrameTest, SelectAndPlaceRectanglesAreSelectedMovedResizedAddedAndDeletedWithTheMouse)
{
    TImageQuestionEditFrame frame;
    frame.resize(500, 400);
    frame.show();
    // Waiting for exposure makes the grab below hold painted pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto question = blankPictureQuestion(2);
    question->SetQuestionData(fourObjects());
    // The first integer is the entry count. As this test's expectations read the rest, a source
    // object holds its own index while at home and -1 once placed, and a place holds the index of
    // the object on it or -1. Here O0 is home, O1 lies on P2 and P3 is empty.
    question->SetAnswerData(integers({4, 0, -1, 1, -1}));
    ImageEditState &state = frame.State();
    ASSERT_EQ(state.LoadBlocks(*question), QString());
    frame.UpdatePalette();
    QWidget *viewport = frame.ScrollView()->viewport();
    const auto at = [&frame](double x, double y) {
        return frame.ScrollView()->Model().BitmapToControl(QPointF(x, y)).toPoint();
    };
    const auto drag = [viewport](QPoint from, QPoint to) {
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    };
    QSignalSpy modified(&frame, &TPictureEditFrame::OnModified);
    QSignalSpy selections(&frame, &TPictureEditFrame::OnSelectionChanged);
    // Loading selects the first entry, O0.
    ASSERT_EQ(state.SelectedIndex(), 0);

    // The picture shows every rectangle in its colour, where the view lies in the frame below
    // the palette.
    ASSERT_GT(viewport->mapTo(&frame, QPoint(0, 0)).y(), 0);
    const QImage shot = frame.grab().toImage();
    // Picture (40, 10) is O1's top-left corner and (40, 50) is P3's top-left corner. Both are
    // unselected, so their outlines show in blue for a source object and red for a place.
    EXPECT_EQ(shot.pixel(viewport->mapTo(&frame, at(40, 10))), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(viewport->mapTo(&frame, at(40, 50))), qRgb(255, 0, 0));

    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(50, 20));
    EXPECT_EQ(state.SelectedIndex(), 1) << "a click selects the rectangle under it";
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(modified.count(), 0) << "selecting changes nothing";

    // A drag from inside the selected O1 moves it by the drag, (+5, +7): (40, 10)-(60, 30) becomes
    // (45, 17)-(65, 37).
    drag(at(50, 20), at(55, 27));
    EXPECT_EQ(state.RectOf(1), QRectF(QPointF(45, 17), QPointF(65, 37))) << "moved";
    EXPECT_GE(modified.count(), 1);
    // Starting on the bottom-right corner resizes instead, and only that corner follows the mouse.
    drag(at(65, 37), at(75, 47));
    EXPECT_EQ(state.RectOf(1), QRectF(QPointF(45, 17), QPointF(75, 47))) << "resized by its corner";
    // Dragging the corner past the top-left would invert the rectangle, so it stops at the minimum
    // 10 x 10 from the fixed corner, giving (45, 17)-(55, 27).
    drag(at(75, 47), at(20, 5));
    EXPECT_EQ(state.RectOf(1), QRectF(QPointF(45, 17), QPointF(55, 27))) << "no smaller than 10 x 10";
    EXPECT_EQ(state.SelectionFrame()->Location(), state.RectOf(1));
    frame.ScrollView()->setFocus();
    QTest::keyClick(frame.ScrollView(), Qt::Key_Right);
    EXPECT_EQ(state.RectOf(1), QRectF(QPointF(46, 17), QPointF(56, 27)));

    // Tool 1 draws target places; the click appends entry 4 and selects it.
    frame.ToolActions().at(1)->trigger();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(120, 60));
    ASSERT_EQ(state.EntryCount(), 5);
    EXPECT_EQ(state.RectOf(4), QRectF(QPointF(120, 60), QPointF(140, 80))) << "a click draws 20 x 20";
    EXPECT_EQ(state.Entry(4).PlaceKind, TObjectPlace::TargetPlace);
    EXPECT_EQ(state.SelectedIndex(), 4);
    EXPECT_TRUE(frame.tbDefaultCursor()->isChecked());

    // (150, 20) lies outside every rectangle.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(150, 20));
    EXPECT_FALSE(state.HasSelection()) << "a click on the bare picture selects nothing";
    EXPECT_FALSE(frame.acDelete()->isEnabled());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(20, 20));
    ASSERT_EQ(state.SelectedIndex(), 0);
    ASSERT_TRUE(frame.acDelete()->isEnabled());
    // Deleting O0 shifts every later entry down by one.
    frame.acDelete()->trigger();
    ASSERT_EQ(state.EntryCount(), 4);

    // O1 is now entry 0 and the places are entries 1 to 3. The first field of each object is 1 for
    // a source object and 2 for a place, and the second is its group.
    PlaceObjectList expected;
    expected.Objects = {{1, 0, {46, 17, 56, 27}}, {2, 0, {10, 50, 30, 70}}, {2, 0, {40, 50, 60, 70}},
                        {2, 0, {120, 60, 140, 80}}};
    // The stored links are renumbered with the entries: O1, now index 0, reads -1 as placed, and
    // P2, now index 1, holds 0.
    state.StoreBlocks(*question);
    EXPECT_EQ(question->QuestionData(), WritePlaceObjectList(expected));
    EXPECT_EQ(question->AnswerData(), integers({4, -1, 0, -1, -1})) << "O1 still lies on P2";
}

TEST(PictureEditFrameTest, WithoutAPictureThePaletteIsDisabled)
{
    TImageQuestionEditFrame frame;
    // The question has no picture, so every palette action is disabled: tools, pointer and zoom.
    TImageQuestion question(2);
    question.SetQuestionType(2);
    frame.State().LoadBlocks(question);
    frame.UpdatePalette();
    EXPECT_FALSE(frame.tbDefaultCursor()->isEnabled());
    EXPECT_FALSE(frame.ToolActions().at(1)->isEnabled());
    EXPECT_FALSE(frame.ZoomAction(2)->isEnabled());
}

} // namespace
