/*
 * Tests the hot-area view frame and its HotAreaState: clicks on a picture toggle rectangular
 * areas, and the chosen set is scored with partial credit. The frame passes viewport mouse input,
 * mapped through the image model, to the state, which keeps one chosen flag per area, an answered
 * flag and a hover layer that follows the pointer. Responses are saved as a count, one flag per
 * area and the answered flag; reading caps them at the question's areas and refuses counts with no
 * data behind them. Answer mode swaps the picture for an explanation pane that holds the solution
 * picture and ignores clicks.
 */
#include "PictureQuestionFixtures.h"
#include "ViewFrameFixtures.h"

#include <Exceptions.h>
#include <HotAreaViewFrameUnit.h>
#include <ImageView32.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <QuestionView.h>

#include <ByteBuilder.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>

#include <QBuffer>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace PictureQuestionFixtures;

namespace {

class HotAreaViewFrameTest : public ViewFrameFixtures::ShownViewFrameTest<THotAreaViewFrame>
{
protected:
    HotAreaViewFrameTest()
        : ShownViewFrameTest({700, 500}, u"Question"_s, false)
    {
    }

    // Clicks are given in picture pixels and mapped to viewport coordinates through the model, so
    // they land on the intended area whatever the view's scale or offset.
    void click(int x, int y)
    {
        const QPoint point = frame->scrQuestion->Model().BitmapToControl(QPointF(x, y)).toPoint();
        QTest::mouseClick(frame->scrQuestion->viewport(), Qt::LeftButton, {}, point);
    }

    // Builds a stored response: a 4-byte count, one boolean per area, then the answered flag.
    static QByteArray response(std::initializer_list<bool> selected, bool answered)
    {
        ByteBuilder bytes;
        bytes.int32(qint32(selected.size()));
        for (bool flag : selected)
            bytes.boolean(flag);
        bytes.boolean(answered);
        return bytes.data();
    }

};

// Areas A0 and A1 correct, A2 wrong, A3 correct.
const QList<PixelRect> areas{{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}, {0, 20, 10, 30}};
// One correctness flag per area in the list above, whose entries read as left, top, right and
// bottom.
const QList<bool> flags{true, true, false, true};

} // namespace

TEST_F(HotAreaViewFrameTest, ClicksToggleAreasAndScoreWithPartialCredit)
{
    const auto question = hotArea(areas, flags);
    show(question.get());
    EXPECT_EQ(frame->GetResponseText(), u"[None]"_s);
    click(5, 5);
    click(25, 5);
    click(45, 5);
    // Two correct areas less one wrong give a net of 1 out of 3 correct areas: 5 × 1 / 3 = 1.67,
    // rounded to 2.
    EXPECT_EQ(frame->GetEarnedPoints(), 2) << "sum 1 of 3 correct areas, 5 points";
    EXPECT_EQ(save(), response({true, true, true, false}, true));
    EXPECT_EQ(frame->GetResponseText(), u"[Hot Area]"_s);

    // A2 was chosen, so three more clicks leave it off, and A0 and A1 are then toggled off too.
    click(45, 5);
    click(45, 5);
    click(45, 5);
    click(5, 5);
    click(25, 5);
    // Once a click has been made, the response stays answered even with nothing chosen, so the
    // summary remains Hot Area.
    EXPECT_EQ(save(), response({false, false, false, false}, true)) << "toggled back, still answered";
    EXPECT_EQ(frame->GetResponseSummary(), u"Hot Area"_s);
    EXPECT_EQ(frame->GetEarnedPoints(), 0);

    frame->ResetResponse();
    EXPECT_EQ(frame->GetResponseSummary(), QString());
}

TEST_F(HotAreaViewFrameTest, HoverFollowsThePointerAndHidesOnLeave)
{
    const auto question = hotArea(areas, flags);
    show(question.get());
    // The hover layer belongs to the state and is kept between moves, so one pointer is checked
    // throughout.
    const PositionedLayer *hover = frame->State().HoverLayer();
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->Tag(), -7);
    QTest::mouseMove(frame->scrQuestion->viewport(),
                     frame->scrQuestion->Model().BitmapToControl(QPointF(25, 5)).toPoint());
    // Over A1 the hover layer covers that area, as x, y, width and height.
    EXPECT_EQ(hover->Location(), QRectF(20, 0, 10, 10));
    QTest::mouseMove(frame->scrQuestion->viewport(),
                     frame->scrQuestion->Model().BitmapToControl(QPointF(55, 35)).toPoint());
    // Outside every area the layer's rectangle becomes empty; only leaving the view hides it.
    EXPECT_TRUE(hover->Location().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(frame->scrQuestion, &leave);
    EXPECT_FALSE(hover->Visible());
}

TEST_F(HotAreaViewFrameTest, ResponsesRoundTripAndExtraEntriesArePassedOver)
{
    const auto question = hotArea(areas, flags);
    const QByteArray stored = response({true, false, true, true}, true);
    show(question.get(), &stored);
    EXPECT_EQ(save(), stored);
    // A0 and A3 are correct and A2 is wrong, which again nets 1 of 3.
    EXPECT_EQ(frame->GetEarnedPoints(), RoundHalfEven(1 * 5, 3));

    const QByteArray longer = response({false, true, false, false, true, true}, false);
    show(question.get(), &longer);
    // Entries past the question's four areas are read and dropped, and the answered flag false is
    // kept.
    EXPECT_EQ(save(), response({false, true, false, false}, false));

    // A count of 0x7FFFFFFF followed by one byte must fail as a read error.
    const QByteArray hostile = ByteBuilder().int32(0x7FFFFFFF).boolean(true).data();
    EXPECT_THROW(show(question.get(), &hostile), EReadError);
}

TEST_F(HotAreaViewFrameTest, AnswerModeSwapsThePanesAndTakesNoClicks)
{
    const auto question = hotArea(areas, flags);
    const QByteArray stored = response({true, false, false, false}, true);
    show(question.get(), &stored);
    EXPECT_TRUE(frame->scrQuestion->isVisible());
    EXPECT_FALSE(frame->rvExplanation->isVisible());

    frame->SetShowAnswer(true);
    EXPECT_FALSE(frame->scrQuestion->isVisible());
    EXPECT_TRUE(frame->rvExplanation->isVisible());
    // Answer mode also hides the hover layer.
    EXPECT_FALSE(frame->State().HoverLayer()->Visible());
    click(25, 5);  // the view is hidden; its input is ignored in answer mode anyway
    EXPECT_EQ(save(), stored);

    frame->SetShowAnswer(false);
    EXPECT_TRUE(frame->scrQuestion->isVisible());
    // Leaving answer mode restores the picture without touching the saved choice.
    EXPECT_EQ(save(), stored) << "the candidate's selection is unchanged";

    // Shown in answer mode from the start.
    show(question.get(), nullptr, true);
    EXPECT_TRUE(frame->rvExplanation->isVisible());
    EXPECT_TRUE(frame->rvExplanation->toPlainText().contains(u"Answer: "_s));
}

TEST_F(HotAreaViewFrameTest, SolutionPictureEqualsTheQuestionsAnswerPicture)
{
    // The flag sets cover the normal case, no flags at all, and a set whose only correct area is
    // A2.
    for (const QList<bool> &correct : {flags, QList<bool>{}, QList<bool>{false, false, true, false}}) {
        const auto question = hotArea(areas, correct);
        show(question.get());
        // Both pictures are converted to one format so only their pixels are compared.
        const QImage expected = CreateAnswerPicture(*question).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(frame->State().CreateSolutionPicture().convertToFormat(QImage::Format_RGB32), expected);
        // The explanation pane must show the same picture under this resource name.
        const QVariant shown = frame->rvExplanation->document()->resource(QTextDocument::ImageResource,
                                                                          QUrl(u"oxa-hot-area-solution"_s));
        EXPECT_EQ(shown.value<QImage>().convertToFormat(QImage::Format_RGB32), expected);
    }
}

TEST_F(HotAreaViewFrameTest, QuestionPaneKeepsItsHeightAndReportsSplitterMoves)
{
    const auto question = hotArea(areas, flags);
    show(question.get());
    // The question pane starts 140 pixels high and can be set from outside.
    EXPECT_EQ(frame->QuestionPane()->height(), 140);
    frame->SetQuestionPaneHeight(200);
    EXPECT_EQ(frame->QuestionPane()->height(), 200);

    int reported = -1;
    QObject listener;  // destroyed before reported, taking the connection with it
    QObject::connect(frame, &THotAreaViewFrame::QuestionPaneHeightChanged, &listener,
                     [&reported](int height) { reported = height; });
    // Handle 1 lies between the question pane and the pane below it.
    QSplitterHandle *handle = frame->splDrag->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 1));
    // A drag of 40 pixels upward makes the pane shorter, so the reported height differs from 200.
    QTest::mouseMove(handle, QPoint(5, -39));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, -39));
    EXPECT_EQ(reported, frame->QuestionPane()->height());
    EXPECT_NE(reported, 200);
}

TEST_F(HotAreaViewFrameTest, OtherKindsHaveNoAreasAndAnEmptyResponse)
{
    auto question = hotArea(areas, flags);
    // Another question kind with the same picture and data: the frame reads no areas from it.
    auto other = std::make_unique<TImageQuestion>(3);
    other->SetPictureFormat(1);
    other->SetPicture(question->Picture());
    other->SetQuestionData(question->QuestionData());
    show(other.get());
    EXPECT_EQ(frame->State().AreaCount(), 0);
    EXPECT_EQ(frame->State().HoverLayer(), nullptr);
    click(5, 5);
    // With no areas the saved response is empty, not a zero count.
    EXPECT_EQ(save(), QByteArray());
    EXPECT_EQ(frame->GetEarnedPoints(), 0);
}

TEST(HotAreaState, AnswerModeAndAnEmptyPictureTakeNoInput)
{
    const auto question = hotArea(areas, flags);
    ImageViewModel view;
    // The state is driven directly, with the frame left out, through a bare view model.
    HotAreaState state(view);
    state.SetKind(9);
    state.LoadPicture(question->Picture(), question->PictureFormat());
    state.LoadAreas(question->QuestionData());
    // The viewport is sized to the picture so that the point (5, 5) falls in area A0.
    view.SetViewportSize(state.Picture().size());
    state.SetAnswerMode(true);
    // In answer mode the click is ignored and the response stays unanswered.
    state.MouseDown(Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(state.Answered());
    state.SetAnswerMode(false);
    state.MouseDown(Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(state.Answered());
    EXPECT_TRUE(state.Area(0).Chosen);

    state.Clear();
    state.SetKind(9);
    // After Clear, areas loaded without any picture take no clicks.
    state.LoadAreas(question->QuestionData());  // areas without a picture
    state.MouseDown(Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(state.Answered());
}
