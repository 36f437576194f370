/*
 * Authors picture questions through the designer's own frames, then checks that the saved file
 * holds them and that they score full points when answered with the answering states. The tests
 * build on ThroughDesignerTest, which supplies fixture, file, inspector and frame lookup. The
 * constructor writes a generated GIF to a temporary path, and newPictureQuestion makes a question
 * of a given kind, loads that picture through the Background Image property and sets Complexity to
 * 3. Mouse helpers map picture coordinates to viewport points, so events land on the same picture
 * pixels whatever the view's scale or scroll. A second test checks that one picture frame's
 * splitter sets the pane height of every frame.
 */
#include "AuthoredFiles.h"

#include <ExamDocument.h>
#include <GifWriter.h>
#include <HotAreaAnswerFrameUnit.h>
#include <HotAreaFrameUnit.h>
#include <HotAreaState.h>
#include <ImageEditState.h>
#include <ImageQuestionAnswerFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <ImageView32.h>
#include <ImageViewModel.h>
#include <OXAQuestions.h>
#include <PictureEditFrame.h>
#include <PointAndShotFrameUnit.h>
#include <QuestionLayouts.h>
#include <QuestionTableEditor.h>
#include <SNPState.h>

#include <QAction>
#include <QFile>
#include <QSplitter>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A 240 by 160 indexed picture with 20-pixel squares: the left half is colour 1, the right half
// colour 2, on index 0. Pixel (10, 10) gives 0 + 0, even, so colour 1; (30, 10) gives 1 + 0, odd,
// so background. The saved picture is compared with a fresh call, so the output must be the same
// on every call.
QByteArray pictureBytes()
{
    QImage image(240, 160, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 255, 240), qRgb(30, 90, 160), qRgb(200, 40, 40)});
    image.fill(0);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
            if ((x / 20 + y / 20) % 2 == 0)
                image.setPixel(x, y, x < 120 ? 1 : 2);
    return writeTestGif(image);
}

QPoint viewPointOf(ImageView32 *view, QPointF picturePoint)
{
    // Converts a picture point to viewport coordinates; toPoint rounds to whole pixels.
    return view->Model().BitmapToControl(picturePoint).toPoint();
}

// Draws a rectangle with a drawing tool of the palette by dragging over the picture.
void drawRectangle(TPictureEditFrame &edit, int toolIndex, QPointF from, QPointF to)
{
    // Picks the palette tool by index, then presses, moves once and releases on the viewport.
    edit.ToolActions().at(toolIndex)->trigger();
    ImageView32 *view = edit.ScrollView();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, from));
    // The move is built by hand with LeftButton among its buttons, so the view sees a drag in
    // progress.
    QMouseEvent move(QEvent::MouseMove, viewPointOf(view, to), view->viewport()->mapToGlobal(viewPointOf(view, to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, viewPointOf(view, to));
}

void typeQuestion(QuestionAuthoringFrame &frame, const QString &text)
{
    frame.Editor()->setFocus();
    // Puts the caret in cell (1, 0) of the editor's first table before typing.
    frame.Editor()->PutCaretInCell(frame.Editor()->Table(0), 1, 0);
    QTest::keyClicks(frame.Editor(), text);
}

class PictureAuthoringThroughDesignerTest : public ThroughDesignerTest
{
protected:
    PictureAuthoringThroughDesignerTest()
    {
        picturePath = fixture.temporaryPath(u"map.gif"_s);
        writeAll(picturePath, pictureBytes());
    }

    // A new question of the kind through the New Question command, with the picture chosen.
    void newPictureQuestion(quint8 kind, QWidget &frameWidget)
    {
        // The host's queued answer picks the kind when the command asks. The frame for that kind
        // must then be shown.
        fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{kind, false});
        file.NewQuestionCommand();
        ASSERT_TRUE(frameWidget.isVisible()) << fixture.messages.texts().join(u'\n').toStdString();
        // The handler chooses the temporary GIF when the Background Image property opens its file
        // dialog.
        fixture.messages.setDialogHandler(backgroundImageChooser(picturePath));
        inspector.click(u"Background Image"_s);
        ASSERT_EQ(inspector.display(u"Background Image"_s), u"(GIF Image)"_s);
        // Complexity 3 is the full score that the answering states must later award.
        ASSERT_TRUE(inspector.type(u"Complexity"_s, u"3"_s));
        QApplication::processEvents();
    }

    QString picturePath;
};

} // namespace

TEST_F(PictureAuthoringThroughDesignerTest, EachPictureKindAuthoredSavedAndAnsweredScoresFull)
{
    // Kind 0 makes a standard file. Question 1 is selected so each new question follows it, which
    // puts the three new ones at indexes 1 to 3.
    file.NewFile(u"Pictures.oxa"_s, 0);
    ASSERT_TRUE(file.IsOpen());
    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));

    // Select and place: two objects and two places drawn, one object dragged onto a place.
    auto &place = frame<TImageQuestionFrame>(FrameSlot::ImageQuestion);
    newPictureQuestion(2, place);
    typeQuestion(place, u"Put the blue square on its place."_s);
    TPictureEditFrame &placeEdit = *place.EditFrame();
    // Tool 0 draws the two objects and tool 1 the two places.
    drawRectangle(placeEdit, 0, {20, 20}, {60, 60});
    drawRectangle(placeEdit, 0, {80, 20}, {120, 60});
    drawRectangle(placeEdit, 1, {20, 100}, {60, 140});
    drawRectangle(placeEdit, 1, {160, 100}, {200, 140});
    ASSERT_EQ(placeEdit.State().EntryCount(), 4);
    // On the Answer page, a drag from the first object's centre (40, 40) to the second place's
    // centre (180, 120) records the link.
    place.SetActivePage(1);
    QApplication::processEvents();
    ImageView32 *answerView = place.AnswerFrame()->ScrollView();
    QTest::mousePress(answerView->viewport(), Qt::LeftButton, {}, viewPointOf(answerView, {40, 40}));
    QTest::mouseMove(answerView->viewport(), viewPointOf(answerView, {180, 120}));
    QTest::mouseRelease(answerView->viewport(), Qt::LeftButton, {}, viewPointOf(answerView, {180, 120}));
    place.SetActivePage(0);
    // Only the dragged object, entry 0, and the place it reached, entry 3, carry links; the other
    // two stay -1.
    EXPECT_EQ(placeEdit.State().LinkIndexes(), (QList<qint32>{-1, 1, -1, 0}));

    // Point and shot: the default rectangle moved by the keyboard.
    auto &point = frame<TPointAndShotFrame>(FrameSlot::PointAndShot);
    newPictureQuestion(3, point);
    typeQuestion(point, u"Click the red corner."_s);
    point.EditFrame()->ScrollView()->setFocus();
    // Five Right presses move the default rectangle; the saved correct rectangle must then span 15
    // to 55.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(point.EditFrame()->ScrollView(), Qt::Key_Right);

    // Hot area: three areas, the middle one made correct on the Answer page.
    auto &hot = frame<THotAreaFrame>(FrameSlot::HotArea);
    newPictureQuestion(9, hot);
    typeQuestion(hot, u"Mark the middle field."_s);
    TPictureEditFrame &hotEdit = *hot.EditFrame();
    // Three areas along the top. The click at (120, 30) falls inside only the middle one, from 100
    // to 140.
    drawRectangle(hotEdit, 0, {10, 10}, {50, 50});
    drawRectangle(hotEdit, 0, {100, 10}, {140, 50});
    drawRectangle(hotEdit, 0, {190, 10}, {230, 50});
    hot.SetActivePage(1);
    QApplication::processEvents();
    ImageView32 *hotView = hot.AnswerFrame()->ScrollView();
    QTest::mouseClick(hotView->viewport(), Qt::LeftButton, {}, viewPointOf(hotView, {120, 30}));
    hot.SetActivePage(0);
    EXPECT_TRUE(file.Modified());

    // Saves the file and reads it back as a separate document, so the checks see only what was
    // written.
    const std::unique_ptr<ExamDocument> read = saveAndReadBack(fixture, u"Pictures.oxa"_s);
    ASSERT_NE(read, nullptr);
    const TExam *exam = read->Exams().GetExam(0);
    // The question from the new file plus the three made here.
    ASSERT_EQ(exam->Count(), 4);
    // dynamic_cast gives null for a question of another type, which the assert below turns into a
    // failure.
    const auto *placeQuestion = dynamic_cast<const TImageQuestion *>(exam->GetQuestion(1));
    const auto *pointQuestion = dynamic_cast<const TImageQuestion *>(exam->GetQuestion(2));
    const auto *hotQuestion = dynamic_cast<const TImageQuestion *>(exam->GetQuestion(3));
    ASSERT_TRUE(placeQuestion && pointQuestion && hotQuestion);
    EXPECT_EQ(placeQuestion->QuestionKind(), 2);
    EXPECT_EQ(pointQuestion->QuestionKind(), 3);
    EXPECT_EQ(hotQuestion->QuestionKind(), 9);
    for (const TImageQuestion *question : {placeQuestion, pointQuestion, hotQuestion}) {
        EXPECT_EQ(question->Picture(), pictureBytes());
        EXPECT_EQ(question->Complexity(), 3);
        EXPECT_TRUE(ReadQuestionTextBlocks(question->QuestionText()).has_value());
    }

    // The candidate's side: the answering states of the Manager's frames score full points.
    ImageViewModel placeView;
    SNPState placeState(placeView);
    // Mode 2 matches the select-and-place kind. No points are earned before the drag; repeating
    // the authored drag earns all 3.
    placeState.SetMode(2);
    placeState.SetDragType(placeQuestion->DragType());
    placeState.LoadPicture(placeQuestion->Picture(), placeQuestion->PictureFormat());
    placeState.LoadObjects(placeQuestion->QuestionData());
    placeState.LoadCorrectAnswer(placeQuestion->AnswerData());
    ASSERT_EQ(placeState.RecordCount(), 4);
    EXPECT_EQ(placeState.GetEarnedPoints(3), 0);
    placeState.MouseDown(Qt::LeftButton, placeView.BitmapToControl(QPointF(40, 40)).toPoint());
    placeState.MouseMove(placeView.BitmapToControl(QPointF(180, 120)).toPoint());
    placeState.MouseUp(Qt::LeftButton, placeView.BitmapToControl(QPointF(180, 120)).toPoint());
    EXPECT_EQ(placeState.GetEarnedPoints(3), 3);

    ImageViewModel pointView;
    SNPState pointState(pointView);
    pointState.SetMode(3);
    pointState.LoadPicture(pointQuestion->Picture(), pointQuestion->PictureFormat());
    pointState.LoadCorrectAnswer(pointQuestion->AnswerData());
    EXPECT_EQ(pointState.CorrectRect().Left, 15);
    EXPECT_EQ(pointState.CorrectRect().Right, 55);
    // x = 52 lies within the saved span of 15 to 55, so the marker counts as inside the answer.
    pointState.SetMarker(52, 30);
    EXPECT_TRUE(pointState.IsPointInAnswer());

    ImageViewModel hotView2;
    HotAreaState hotState(hotView2);
    hotState.SetKind(9);
    hotState.LoadPicture(hotQuestion->Picture(), hotQuestion->PictureFormat());
    hotState.LoadAreas(hotQuestion->QuestionData());
    hotState.LoadCorrectFlags(hotQuestion->AnswerData());
    ASSERT_EQ(hotState.AreaCount(), 3);
    // A single press inside the middle area, the one marked correct, earns all 3 points.
    hotState.MouseDown(Qt::LeftButton, hotView2.BitmapToControl(QPointF(120, 30)).toPoint());
    EXPECT_EQ(hotState.EarnedPoints(3), 3);
    // No prompt was raised anywhere in the run; on failure the streamed text lists what was shown.
    EXPECT_TRUE(fixture.messages.requests().isEmpty()) << fixture.messages.texts().join(u'\n').toStdString();
}

TEST_F(PictureAuthoringThroughDesignerTest, MovingTheSplitterOfAPictureFrameSetsThePaneOfEveryFrame)
{
    file.NewFile(u"Pane.oxa"_s, 0);
    file.SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    auto &place = frame<TImageQuestionFrame>(FrameSlot::ImageQuestion);
    fixture.host.newQuestionAnswers.push_back(NewQuestionChoice{2, false});
    file.NewQuestionCommand();
    ASSERT_TRUE(place.isVisible());
    // The fake host's work panel has no height of its own.
    place.parentWidget()->setMinimumHeight(520);
    QApplication::processEvents();
    const int before = place.Editor()->height();
    EXPECT_EQ(before, place.GetQuestionPaneHeight());
    auto *splitter = place.findChild<QSplitter *>(u"splDrag"_s);
    ASSERT_NE(splitter, nullptr);
    // Handle 1 is the first handle a user can drag, since a QSplitter's handle 0 is never shown.
    QSplitterHandle *handle = splitter->handle(1);
    // Taken at the handle's horizontal middle, one pixel down.
    const QPoint from(handle->width() / 2, 1);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // Built by hand with the left button held, so the handle treats the move as a drag of 40
    // pixels down.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, 40), handle->mapToGlobal(from + QPoint(0, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, 40));
    // The handle moves by the drag, give or take the pixel it was taken at.
    const int after = place.Editor()->height();
    EXPECT_NEAR(after, before + 40, 1);
    // The new height is shared: the frame collection and the other two picture frames report the
    // same pane height.
    EXPECT_EQ(place.GetQuestionPaneHeight(), after);
    EXPECT_EQ(fixture.frames().GetSplitterHeight(), after);
    EXPECT_EQ(frame<THotAreaFrame>(FrameSlot::HotArea).GetQuestionPaneHeight(), after);
    EXPECT_EQ(frame<TPointAndShotFrame>(FrameSlot::PointAndShot).GetQuestionPaneHeight(), after);
}
