/*
 * Checks the dialog TSNPForm: first its free sizing and positioning functions as pure
 * calculations, then the dialog itself, loaded from a fixture question and driven with QTest mouse
 * events on the view's viewport. The fixture installs a RecordingMessageService for its whole
 * lifetime, so confirmation boxes are recorded and answered from a queue instead of being shown.
 * Mouse positions are given in picture pixels and mapped through the view model, so the tests need
 * not know where the picture sits inside the window.
 */
#include "PictureQuestionFixtures.h"

#include <ImageView32.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <SNPFormUnit.h>

#include <ByteBuilder.h>
#include <GifWriter.h>

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace PictureQuestionFixtures;

namespace {

class SNPFormTest : public ::testing::Test
{
protected:
    // Clear comes first, and the mode and drag type are set before the picture, objects and
    // correct answer are loaded, the same sequence the state tests use.
    void load(const TImageQuestion &question)
    {
        dialog.Clear();
        dialog.SetMode(question.QuestionType());
        dialog.SetDragType(question.DragType());
        dialog.LoadPicture(question.Picture(), question.PictureFormat());
        dialog.LoadObjects(question.QuestionData());
        dialog.LoadCorrectAnswer(question.AnswerData());
    }

    // A picture point in the view's viewport.
    QPoint at(int x, int y)
    {
        // Maps a picture pixel through the model into viewport coordinates, where QTest must
        // deliver the mouse events.
        return dialog.scrQuestion->Model().BitmapToControl(QPointF(x, y)).toPoint();
    }

    QWidget *viewport() { return dialog.scrQuestion->viewport(); }

    // Declared before the dialog, so the recorder and its scope are built before it and destroyed
    // after it.
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TSNPForm dialog{nullptr};
};

} // namespace

TEST(SNPFormSizing, ClientFitsThePictureOrIsCappedToTheWorkAreaAndScrolls)
{
    const QSize workArea(1024, 738);
    const SNPFormSizing small = SNPClientSizing(QSize(400, 300), workArea, 16);
    // A 400 by 300 picture fits: the client comes out 14 pixels wider and 50 taller than the
    // picture, with no scrolling.
    EXPECT_EQ(small.client, QSize(414, 350));
    EXPECT_FALSE(small.scrolls);

    const SNPFormSizing tall = SNPClientSizing(QSize(400, 3000), workArea, 16);
    EXPECT_TRUE(tall.scrolls);
    // Only the height overflows, yet the width grows by the 16-pixel scroll bar width passed in.
    EXPECT_EQ(tall.client.width(), 414 + 16) << "room for the vertical scroll bar";
    // The client plus the frame allowances written here must fit the work area height.
    EXPECT_LE(tall.client.height() + 31 + 20, workArea.height());

    const SNPFormSizing huge = SNPClientSizing(QSize(5000, 5000), workArea, 16);
    EXPECT_TRUE(huge.scrolls);
    // A 5000-pixel square is capped in both directions.
    EXPECT_LE(huge.client.width() + 8 + 20, workArea.width());
    EXPECT_LE(huge.client.height() + 31 + 20, workArea.height());
}

TEST(SNPFormSizing, PositionCentresOverTheMainWindowAndKeepsTenPixelsInside)
{
    const QRect workArea(0, 0, 1000, 700);
    // Worked cases: a 200 by 100 dialog over a window centred at (400, 300) starts at (300, 250);
    // a 300 by 300 dialog centred at (850, 550) would end past 990, so it is pulled back to (690,
    // 390); when both limits cannot hold, the 10-pixel left and top one is kept.
    const struct
    {
        const char *name;
        QRect mainWindow;
        QSize dialog;
        QPoint expected;
    } cases[] = {
        {"centred", {100, 100, 600, 400}, {200, 100}, {300, 250}},
        {"pushed back from the right and bottom", {700, 400, 300, 300}, {300, 300}, {690, 390}},
        {"never above or left of 10", {-500, -500, 200, 200}, {300, 300}, {10, 10}},
        {"larger than the work area: the left and top win", {0, 0, 1000, 700}, {1200, 900}, {10, 10}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(SNPFormPosition(test.mainWindow, test.dialog, workArea), test.expected);
    }
}

TEST_F(SNPFormTest, ALargePictureIsCappedToTheWorkAreaAndScrolls)
{
    auto question = selectAndPlace(0, {});
    question->SetPicture(writeTestGif(cellPicture(400, 300)));
    // Gives the dialog a 250 by 200 work area before loading, so the 400 by 300 picture no longer
    // fits and the dialog must cap itself and scroll.
    dialog.SetScreenMetrics({QSize(250, 200), QSize(250, 200)});
    load(*question);
    EXPECT_LE(dialog.width() + 8 + 20, 250);
    EXPECT_LE(dialog.height() + 31 + 20, 200);
    EXPECT_EQ(dialog.scrQuestion->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    dialog.show();
    // The scroll ranges are read only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const ImageViewModel &model = dialog.scrQuestion->Model();
    EXPECT_GT(model.ScrollRange().width(), 0);
    EXPECT_GT(model.ScrollRange().height(), 0);
    dialog.hide();
}

TEST_F(SNPFormTest, ScriptedMouseDragThroughTheViewProducesTheExpectedBytes)
{
    // The correct links 0, -1, 1, -1 are exactly what the drag below produces, so the response
    // earns the full 5 points.
    const auto question = selectAndPlace(0, {0, -1, 1, -1});
    load(*question);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), u"Select and Place"_s);

    // The same drag as from O1 to P2 in the state tests.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at(15, 5));
    QTest::mouseMove(viewport(), at(5, 15));
    // The drag cursor shows mid-drag and the arrow returns on release.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::DragMoveCursor);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(5, 15));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(dialog.Modified());
    EXPECT_EQ(dialog.SaveResponse(), ByteBuilder().int32(4).int32(0).int32(-1).int32(1).int32(-1).data());
    EXPECT_EQ(dialog.GetEarnedPoints(5), 5);
    dialog.hide();
}

TEST_F(SNPFormTest, ReadOnlyShowsYourResponseAndDisablesReset)
{
    const auto question = pointAndShot(PixelRect{10, 10, 50, 30});
    load(*question);
    // In read-only mode the title gains " - Your Response", reset is disabled and a click leaves
    // the marker at its starting point (14, 14).
    dialog.SetReadOnly(true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Point and Shot - Your Response"_s);
    EXPECT_FALSE(dialog.cmdReset->isEnabled());
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(40, 30));
    EXPECT_EQ(dialog.State().MarkerPoint(), QPoint(14, 14));
    dialog.hide();

    // Leaving read-only restores the title and the reset button, and the same click now moves the
    // marker.
    dialog.SetReadOnly(false);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Point and Shot"_s);
    EXPECT_TRUE(dialog.cmdReset->isEnabled());
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(40, 30));
    EXPECT_EQ(dialog.State().MarkerPoint(), QPoint(40, 30));
    dialog.hide();
}

TEST_F(SNPFormTest, ResetAsksFirstAndOnlyYesResets)
{
    const auto question = pointAndShot(std::nullopt);
    load(*question);
    dialog.show();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(40, 30));
    ASSERT_TRUE(dialog.Modified());

    // The first confirmation is answered No: the one request carries the text and caption checked
    // below, and nothing is reset.
    messages.queueAnswer(IDNO);
    QTest::mouseClick(dialog.cmdReset, Qt::LeftButton);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().text,
              u"Are you sure you want to remove all changes you have made to this question?"_s);
    EXPECT_EQ(messages.requests().first().caption, u"Point and Shot"_s);
    EXPECT_EQ(dialog.State().MarkerPoint(), QPoint(40, 30));

    // Yes returns the marker to (14, 14) and clears Modified.
    messages.queueAnswer(IDYES);
    QTest::mouseClick(dialog.cmdReset, Qt::LeftButton);
    EXPECT_EQ(dialog.State().MarkerPoint(), QPoint(14, 14));
    EXPECT_FALSE(dialog.Modified());
    dialog.hide();
}
