/*
 * Each test puts one picture frame on the fixture's host window and gives it the plan question,
 * with object, rectangle or area data laid over the boxes that planPicture draws. It then answers
 * the question, presses the show-answer button and captures the frame again. Select-and-place and
 * point-and-shot are answered in the frame's dialog, which openDialog opens while the test's work
 * runs. Hot areas are answered straight on the frame's picture. Every position is written in
 * picture pixels and mapped to viewport points, so the clicks follow the drawn layout at any zoom.
 */
#include "PictureQuestionFixtures.h"

#include <HotAreaViewFrameUnit.h>
#include <ImageQuestionViewFrameUnit.h>
#include <ImageView32.h>
#include <MessageService.h>
#include <OXAQuestions.h>
#include <PointAndShotViewFrameUnit.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <SNPFormUnit.h>

#include <GifWriter.h>
#include <Screenshots.h>

#include <QBuffer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace PictureQuestionFixtures;

// The select-and-place, point-and-shot and hot-area frames and the answer dialog, answering
// and in answer mode, as a candidate sees them. The pictures are written only when
// OXA_SCREENSHOT_DIR names a folder; the checks run always.
namespace {

void saveShot(QWidget &widget, const QString &name)
{
    // The grab is passed as a callable, and posted events are flushed first so that pending layout
    // and paint requests land before the widget is captured.
    saveScreenshot(u"frame-"_s + name, [&widget] {
        QCoreApplication::sendPostedEvents();
        return widget.grab();
    });
}

// Question data and answer data are left to each test. The complexity of 3 is the same number
// PointAndShot expects as earned points after a hit.
std::unique_ptr<TImageQuestion> planQuestion(quint8 kind)
{
    auto question = std::make_unique<TImageQuestion>(kind);
    question->SetPictureFormat(1);
    question->SetPicture(writeTestGif(planPicture()));
    question->SetComplexity(3);
    question->SetQuestionText(questionText(u"Put each device where it belongs in the plan."_s,
                                           u"The router joins the two segments."_s));
    return question;
}

// An empty response passes no stream, so the frame shows the question unanswered. Otherwise the
// bytes come from a local buffer that lives only for the ShowQuestion call. LayoutControls runs
// afterwards so that layout is done before any shot or click.
void show(QuestionViewFrame *frame, TQuestion *question, bool showAnswer, const QByteArray &response = {})
{
    QBuffer stream;
    stream.setData(response);
    stream.open(QIODevice::ReadOnly);
    frame->ShowQuestion(question, response.isEmpty() ? nullptr : &stream, u"Item 1 of 3"_s, true, showAnswer);
    frame->QuestionPane()->LayoutControls();
}

class PictureFramesGallery : public PictureDialogTest
{
protected:
    PictureFramesGallery() { host.resize(720, 560); }
};

} // namespace

TEST_F(PictureFramesGallery, SelectAndPlace)
{
    auto *frame = new TImageQuestionViewFrame(&host);
    frame->SetShowAnswerButton(true);
    frame->SetVisible(true);
    host.show();
    auto question = planQuestion(2);
    PlaceObjectList objects;
    // Entries of type 1 lie over the three coloured boxes of planPicture and entries of type 2
    // over the three grey places; for i = 1 these are (130,20)-(220,80) and (130,130)-(220,190).
    for (int i = 0; i < 3; ++i)
        objects.Objects.append({1, 0, {20 + i * 110, 20, 110 + i * 110, 80}});
    for (int i = 0; i < 3; ++i)
        objects.Objects.append({2, 0, {20 + i * 110, 130, 110 + i * 110, 190}});
    question->SetQuestionData(WritePlaceObjectList(objects));
    PlaceAnswerLinks links;
    // Links holds one value per entry, in entry order, so its six values pair with the six entries
    // above.
    links.Links = {-1, -1, -1, 2, 0, 1};
    question->SetAnswerData(WritePlaceAnswerLinks(links));

    show(frame, question.get(), false);
    saveShot(host, u"snp-question"_s);
    openDialog(frame, [](TSNPForm &dialog) {
        QWidget *viewport = dialog.scrQuestion->viewport();
        // The first drag goes from (60,50) in the first box to (60,160) in the first place. The
        // second goes from the third box to the middle place and is captured before release, so
        // one shot shows a piece mid-drag.
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(dialog, 60, 50));
        QTest::mouseMove(viewport, at(dialog, 60, 160));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(dialog, 60, 160));
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(dialog, 280, 50));
        QTest::mouseMove(viewport, at(dialog, 160, 160));
        saveShot(dialog, u"snp-dialog-dragging"_s);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(dialog, 160, 160));
        saveShot(dialog, u"snp-dialog"_s);
        // The whole picture and the buttons below it are in the dialog.
        EXPECT_GE(dialog.scrQuestion->viewport()->width(), 360);
        EXPECT_GE(dialog.scrQuestion->viewport()->height(), 220);
        // The OK button's geometry is in its parent's coordinates; mapTo shifts it into the
        // dialog's coordinates before the containment check.
        EXPECT_TRUE(dialog.rect().contains(dialog.cmdOK->geometry().translated(dialog.cmdOK->parentWidget()->mapTo(&dialog, QPoint(0, 0)))));
    });
    // Answered is checked only after openDialog returns, once the handler has accepted the dialog.
    EXPECT_TRUE(frame->Answered());

    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    frame->QuestionPane()->LayoutControls();
    saveShot(host, u"snp-answer"_s);
    openDialog(frame, [](TSNPForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Select and Place - Your Response"_s);
        saveShot(dialog, u"snp-dialog-answer"_s);
    });
}

TEST_F(PictureFramesGallery, PointAndShot)
{
    auto *frame = new TPointAndShotViewFrame(&host);
    frame->SetShowAnswerButton(true);
    frame->SetVisible(true);
    host.show();
    auto question = planQuestion(3);
    PointAnswerRect rect;
    // This is the middle grey place, so the click at (175,160) lands inside it and earns the 3
    // points checked below.
    rect.Rect = {130, 130, 220, 190};
    question->SetAnswerData(WritePointAnswerRect(rect));

    show(frame, question.get(), false);
    saveShot(host, u"pas-question"_s);
    openDialog(frame, [](TSNPForm &dialog) {
        saveShot(dialog, u"pas-dialog-start"_s);
        QTest::mouseClick(dialog.scrQuestion->viewport(), Qt::LeftButton, {}, at(dialog, 175, 160));
        saveShot(dialog, u"pas-dialog"_s);
    });
    EXPECT_EQ(frame->GetEarnedPoints(), 3);

    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    frame->QuestionPane()->LayoutControls();
    saveShot(host, u"pas-answer"_s);
    EXPECT_TRUE(frame->ShowAnswer());
    EXPECT_EQ(frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
    openDialog(frame, [](TSNPForm &dialog) {
        saveShot(dialog, u"pas-dialog-answer"_s);
        EXPECT_TRUE(dialog.windowTitle().startsWith(u"Point and Shot"_s)) << dialog.windowTitle().toStdString();
    });
}

TEST_F(PictureFramesGallery, HotArea)
{
    auto *frame = new THotAreaViewFrame(&host);
    frame->SetShowAnswerButton(true);
    frame->SetVisible(true);
    host.show();
    auto question = planQuestion(9);
    HotAreaList areas;
    // Each area frames one coloured box with a 5-pixel margin, e.g. (125,15)-(225,85) around the
    // box at (130,20)-(220,80).
    for (int i = 0; i < 3; ++i)
        areas.Areas.append({15 + i * 110, 15, 115 + i * 110, 85});
    question->SetQuestionData(WriteHotAreaList(areas));
    HotAreaAnswerFlags flags;
    flags.Correct = {false, true, false};
    question->SetAnswerData(WriteHotAreaAnswerFlags(flags));

    show(frame, question.get(), false);
    // The click at picture pixel (60,50) falls in the first area, and the mouse then rests over
    // the second area for the shot.
    const QPoint inside = frame->scrQuestion->Model().BitmapToControl(QPointF(60, 50)).toPoint();
    QTest::mouseClick(frame->scrQuestion->viewport(), Qt::LeftButton, {}, inside);
    QTest::mouseMove(frame->scrQuestion->viewport(),
                     frame->scrQuestion->Model().BitmapToControl(QPointF(170, 50)).toPoint());
    saveShot(host, u"hot-question"_s);
    // The first area chosen, which is not the correct one.
    EXPECT_EQ(frame->GetEarnedPoints(), 0);
    EXPECT_FALSE(frame->ShowAnswer());

    QTest::mouseClick(frame->ShowAnswerButton(), Qt::LeftButton);
    saveShot(host, u"hot-answer"_s);
    EXPECT_TRUE(frame->ShowAnswer());
    EXPECT_EQ(frame->ShowAnswerButton()->text(), u"Hide Answer"_s);
}
