#include <HotAreaEditFrameUnit.h>
#include <ImageQuestionEditFrameUnit.h>
#include <PointAndShotEditFrameUnit.h>

#include <GifWriter.h>

#include <ImageView32.h>
#include <OXAQuestions.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(captionsOf(place.ToolActions()), (QStringList{u"Source Object "_qs, u"Target Place "_qs}));
    EXPECT_EQ(place.tbDefaultCursor()->text(), u"Pointer"_qs);
    THotAreaEditFrame area;
    EXPECT_EQ(captionsOf(area.ToolActions()), (QStringList{u"Hot Area "_qs}));
    EXPECT_EQ(area.tbDefaultCursor()->text(), QString());
    // Without a caption the pointer button still shows its arrow.
    const TPictureEditFrame *withPointer[] = {&place, &area};
    for (const TPictureEditFrame *frame : withPointer) {
        EXPECT_FALSE(frame->tbDefaultCursor()->icon().isNull());
        auto *palette = frame->findChild<QToolBar *>(u"tblToolPalette"_qs);
        ASSERT_TRUE(palette);
        EXPECT_NE(palette->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }
    TPointAndShotEditFrame point;
    EXPECT_TRUE(point.ToolActions().isEmpty());
    EXPECT_EQ(point.tbDefaultCursor(), nullptr);
    EXPECT_EQ(point.acDelete(), nullptr);
    EXPECT_EQ(point.ZoomAction(4)->text(), u" 4x "_qs);
}

TEST(PictureEditFrameTest, DrawingWithTheMouseAddsASelectedRectangle)
{
    THotAreaEditFrame frame;
    frame.resize(500, 400);
    frame.show();
    auto question = whitePictureQuestion(9);
    frame.State().LoadBlocks(*question);
    frame.UpdatePalette();
    EXPECT_TRUE(frame.ToolActions().at(0)->isEnabled());
    QSignalSpy modified(&frame, &TPictureEditFrame::OnModified);

    frame.ToolActions().at(0)->trigger();
    EXPECT_EQ(frame.State().Tool(), ImageEditState::HotAreaTool);
    QWidget *viewport = frame.ScrollView()->viewport();
    const QPoint start = frame.ScrollView()->Model().BitmapToControl(QPointF(20, 20)).toPoint();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start);
    ASSERT_EQ(frame.State().EntryCount(), 1);
    EXPECT_EQ(frame.State().RectOf(0), QRectF(20, 20, 20, 20));
    EXPECT_TRUE(frame.tbDefaultCursor()->isChecked());
    EXPECT_TRUE(frame.acDelete()->isEnabled());
    EXPECT_GE(modified.count(), 1);

    frame.ScrollView()->setFocus();
    QTest::keyClick(frame.ScrollView(), Qt::Key_Right);
    EXPECT_EQ(frame.State().RectOf(0), QRectF(21, 20, 20, 20));

    frame.ZoomAction(4)->trigger();
    EXPECT_EQ(frame.ScrollView()->Model().Scale(), 4);
    frame.ZoomAction(4)->trigger();
    EXPECT_EQ(frame.ScrollView()->Model().Scale(), 1);
    EXPECT_TRUE(frame.ZoomAction(1)->isChecked());

    frame.acDelete()->trigger();
    EXPECT_EQ(frame.State().EntryCount(), 0);
}

TEST(PictureEditFrameTest, WithoutAPictureThePaletteIsDisabled)
{
    TImageQuestionEditFrame frame;
    TImageQuestion question(2);
    question.SetQuestionType(2);
    frame.State().LoadBlocks(question);
    frame.UpdatePalette();
    EXPECT_FALSE(frame.tbDefaultCursor()->isEnabled());
    EXPECT_FALSE(frame.ToolActions().at(1)->isEnabled());
    EXPECT_FALSE(frame.ZoomAction(2)->isEnabled());
}

} // namespace
