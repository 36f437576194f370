/*
 * Drives the select-and-place and point-and-shot question frames through real shown widgets. Each
 * test shows a question built by the picture fixtures, acts in the answering dialog with simulated
 * mouse events, and checks the saved response bytes, the score, the response texts and the answer
 * picture. The fixture owns a shown host widget holding one frame of each kind as children. The
 * show and save helpers wrap the view-frame fixtures, so every test goes through the same
 * show-then-save path. A response passed to show is read back into the frame before anything is
 * checked.
 */
#include "PictureQuestionFixtures.h"
#include "ViewFrameFixtures.h"

#include <Exceptions.h>
#include <ImageQuestionViewFrameUnit.h>
#include <ImageView32.h>
#include <MessageService.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <PointAndShotViewFrameUnit.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <SNPFormUnit.h>

#include <ByteBuilder.h>

#include <QBuffer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace PictureQuestionFixtures;

namespace {

class PictureDialogFrameTest : public PictureDialogTest
{
protected:
    PictureDialogFrameTest()
    {
        // Both frames are children of the host, so Qt deletes them with it; showing the host gives
        // them real geometry for the mouse positions and scroll bars the tests use.
        host.resize(700, 500);
        placeFrame = new TImageQuestionViewFrame(&host);
        pointFrame = new TPointAndShotViewFrame(&host);
        host.show();
    }

    // A non-null response is loaded into the frame as a saved answer; showAnswer puts the frame in
    // answer mode.
    static void show(PictureDialogViewFrame *frame, TQuestion *question, const QByteArray *response = nullptr,
                     bool showAnswer = false)
    {
        ViewFrameFixtures::showQuestion(*frame, question, response, u"Question"_s, showAnswer);
    }

    static QByteArray save(PictureDialogViewFrame *frame)
    {
        return ViewFrameFixtures::savedResponse(*frame);
    }

    TImageQuestionViewFrame *placeFrame = nullptr;
    TPointAndShotViewFrame *pointFrame = nullptr;
};

} // namespace

TEST_F(PictureDialogFrameTest, DragInTheDialogIsSavedWithTheAnsweredFlagAndRestored)
{
    const auto question = selectAndPlace(0, {0, -1, 1, -1});
    show(placeFrame, question.get());
    EXPECT_EQ(placeFrame->AnswerButton()->text(), u"Select and Place"_s);
    EXPECT_EQ(placeFrame->GetResponseText(), u"[None]"_s);
    EXPECT_EQ(placeFrame->GetResponseSummary(), QString());

    openDialog(placeFrame, [](TSNPForm &dialog) {
        QWidget *viewport = dialog.scrQuestion->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(dialog, 15, 5));
        QTest::mouseMove(viewport, at(dialog, 5, 15));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(dialog, 5, 15));
    });
    // The saved layout is a count of 4, then the same four values passed to selectAndPlace, then
    // true for answered; scoring 5 points confirms the drag produced this placement.
    const QByteArray expected = ByteBuilder().int32(4).int32(0).int32(-1).int32(1).int32(-1).boolean(true).data();
    EXPECT_EQ(save(placeFrame), expected);
    EXPECT_EQ(placeFrame->GetEarnedPoints(), 5);
    EXPECT_EQ(placeFrame->GetResponseText(), u"[Select and Place]"_s);

    // Showing the saved bytes again must save back the same bytes and report answered, so saving
    // and loading round-trip.
    show(placeFrame, question.get(), &expected);
    EXPECT_EQ(save(placeFrame), expected);
    EXPECT_TRUE(placeFrame->Answered());

    placeFrame->ResetResponse();
    // Reset keeps the count of 4 but changes the values and clears the answered flag.
    EXPECT_EQ(save(placeFrame), ByteBuilder().int32(4).int32(0).int32(1).int32(-1).int32(-1).boolean(false).data());
}

TEST_F(PictureDialogFrameTest, AnswerModeShowsTheAnswerPictureAndOpensTheDialogReadOnly)
{
    const auto question = selectAndPlace(0, {0, -1, 1, -1});
    show(placeFrame, question.get(), nullptr, true);
    EXPECT_EQ(placeFrame->AnswerPicture().convertToFormat(QImage::Format_RGB32),
              CreateAnswerPicture(*question).convertToFormat(QImage::Format_RGB32));
    const QVariant shown =
        placeFrame->QuestionPane()->document()->resource(QTextDocument::ImageResource, QUrl(u"oxa-answer-picture"_s));
    EXPECT_EQ(shown.value<QImage>().convertToFormat(QImage::Format_RGB32),
              CreateAnswerPicture(*question).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(placeFrame->QuestionPane()->toPlainText().contains(u"Answer: "_s));

    // In answer mode the dialog is read-only, so the drag below must leave the frame unanswered.
    openDialog(placeFrame, [](TSNPForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Select and Place - Your Response"_s);
        EXPECT_FALSE(dialog.cmdReset->isEnabled());
        QWidget *viewport = dialog.scrQuestion->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(dialog, 15, 5));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(dialog, 5, 15));
    });
    EXPECT_FALSE(placeFrame->Answered());
    EXPECT_EQ(placeFrame->GetResponseText(), u"[None]"_s);

    // Leaving answer mode takes the answer section away again.
    placeFrame->SetShowAnswer(false);
    EXPECT_FALSE(placeFrame->QuestionPane()->toPlainText().contains(u"Answer: "_s));
}

TEST_F(PictureDialogFrameTest, ShowingTheAnswerKeepsTheScrolledPosition)
{
    auto question = selectAndPlace(0, {0, -1, 1, -1});
    QStringList lines;
    // 250 lines make the text far taller than the 400x200 frame, so the scroll bar can reach 100;
    // the ASSERT stops the test if it cannot.
    for (int i = 0; i < 250; ++i)
        lines.append(u"A long question line number %1."_s.arg(i));
    QuestionTextBlocks blocks;
    blocks.QuestionText = ViewFrameFixtures::richText(lines.join(u' '));
    blocks.Explanation = ViewFrameFixtures::richText(u"Because."_s);
    question->SetQuestionText(WriteQuestionTextBlocks(blocks));
    placeFrame->resize(400, 200);
    show(placeFrame, question.get());
    QScrollBar *bar = placeFrame->QuestionPane()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(100);
    // Turning answer mode on and off rebuilds the pane's text, yet the scroll position must
    // survive both changes.
    placeFrame->SetShowAnswer(true);
    EXPECT_EQ(bar->value(), 100);
    placeFrame->SetShowAnswer(false);
    EXPECT_EQ(bar->value(), 100);
}

TEST_F(PictureDialogFrameTest, PointAndShotScoresTheMarkerAndKeepsNothingOfThePreviousQuestion)
{
    const auto first = pointAndShot(PixelRect{0, 0, 60, 40});
    show(pointFrame, first.get());
    EXPECT_EQ(pointFrame->AnswerButton()->text(), u"Point and Shot"_s);
    openDialog(pointFrame, [](TSNPForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Point and Shot"_s);
        QTest::mouseClick(dialog.scrQuestion->viewport(), Qt::LeftButton, {}, at(dialog, 40, 30));
    });
    // The click at 40,30 lies inside the 60x40 target, so it is saved as x then y with the
    // answered flag and earns 5 points.
    EXPECT_EQ(save(pointFrame), ByteBuilder().int32(40).int32(30).boolean(true).data());
    EXPECT_EQ(pointFrame->GetEarnedPoints(), 5);
    EXPECT_EQ(pointFrame->GetResponseSummary(), u"Point and Shot"_s);

    // A question without a target must not inherit the earlier click: the saved marker and flag
    // are the frame's defaults and earn nothing.
    const auto second = pointAndShot(std::nullopt);
    show(pointFrame, second.get());
    EXPECT_EQ(save(pointFrame), ByteBuilder().int32(14).int32(14).boolean(false).data());
    EXPECT_EQ(pointFrame->GetEarnedPoints(), 0);
    EXPECT_EQ(pointFrame->GetResponseText(), u"[None]"_s);
}

TEST_F(PictureDialogFrameTest, PointAndShotAnswerPictureAndRoundTrip)
{
    const auto question = pointAndShot(PixelRect{10, 10, 50, 30});
    // The point 20,12 lies inside the target; when it is loaded in answer mode it must save
    // unchanged and still score 5.
    const QByteArray response = ByteBuilder().int32(20).int32(12).boolean(true).data();
    show(pointFrame, question.get(), &response, true);
    EXPECT_EQ(save(pointFrame), response);
    EXPECT_EQ(pointFrame->GetEarnedPoints(), 5);
    EXPECT_EQ(pointFrame->AnswerPicture().convertToFormat(QImage::Format_RGB32),
              CreateAnswerPicture(*question).convertToFormat(QImage::Format_RGB32));
}

TEST_F(PictureDialogFrameTest, ShortResponseIsAReadError)
{
    const auto question = pointAndShot(PixelRect{10, 10, 50, 30});
    // Only one int32 is present, so reading the response fails and show throws EReadError instead
    // of displaying a partial answer.
    const QByteArray response = ByteBuilder().int32(20).data();
    EXPECT_THROW(show(pointFrame, question.get(), &response), EReadError);
}
