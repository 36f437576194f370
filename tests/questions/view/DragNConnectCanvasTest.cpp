#include <DragNConnectCanvas.h>
#include <DragNConnectViewFrameUnit.h>
#include <DropAndConnectState.h>
#include <OXAComponents.h>
#include <PictureColors.h>
#include <QuestionLayouts.h>

#include <MouseInput.h>

#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QSize measureLabel(const QString &text, bool bold)
{
    return {int(text.size()) * (bold ? 8 : 7), 16};
}

// count objects crowded on a 10 x 10 grid of places, one connector, no correct answer.
DropAndConnectQuestionFields crowdedQuestion(int count)
{
    ConnectQuestion question;
    question.HasItems = true;
    question.HasLayout = true;
    question.Connectors = {{u"links"_s, 0}};
    for (int i = 0; i < count; ++i)
        question.Objects.append({u"O%1"_s.arg(i), (i % 10) * 60, (i / 10) % 10 * 45});
    DropAndConnectQuestionFields fields = DropAndConnectQuestionFields::FromStreams(WriteConnectQuestion(question), 1);
    fields.ObjectWidth = 50;
    fields.ObjectHeight = 30;
    return fields;
}

class DragNConnectCanvasTest : public ::testing::Test
{
protected:
    void showCanvas()
    {
        canvas.ScrollBox()->setGeometry(host.rect());
        canvas.SyncAll();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // A point of the content in the host window's coordinates.
    QPoint inWindow(QPoint content) const { return canvas.Content()->mapTo(&host, content); }

    DropAndConnectState state{measureLabel};
    QWidget host;
    DragNConnectCanvas canvas{state, &host};
};

} // namespace

TEST_F(DragNConnectCanvasTest, TenThousandBoxesAndConnectionsPaint)
{
    host.resize(640, 480);
    const int count = 10000;
    state.Start(crowdedQuestion(count));
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(state.AddConnection(i, (i + 1) % count, true, QPoint(), 1, 0));
    showCanvas();
    ASSERT_EQ(state.Connections().size(), size_t(count));

    EXPECT_FALSE(host.grab().isNull());
    EXPECT_FALSE(canvas.Content()->grab().isNull());
    // Painting walks the siblings of each level one stack frame each: no level holds many.
    qsizetype widest = canvas.Content()->children().size();
    for (const QWidget *widget : canvas.Content()->findChildren<QWidget *>())
        widest = std::max(widest, widget->children().size());
    EXPECT_LE(widest, 200);
    // The boxes, lines and labels are painted, not one widget each.
    EXPECT_LT(canvas.Content()->findChildren<QWidget *>().size(), 100);
}

TEST_F(DragNConnectCanvasTest, PaintsWhatCrossesTheAreaWithSelectionAndLabels)
{
    host.resize(640, 480);
    state.Start(crowdedQuestion(3));  // boxes of 50 x 30
    showCanvas();
    ASSERT_TRUE(state.AddConnection(0, 2, false, QPoint(60, 100), 1, 0));
    state.PressObject(0, false);
    const QColor blank(255, 0, 255);
    const auto paint = [this, &blank](const QRect &area) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(blank);
        QPainter painter(&image);
        canvas.PaintItems(painter, area);
        return image;
    };

    // Boxes stand on their grid places, columns of four; the fill is 2 pixels inside the frame.
    const QPoint inFirst = state.ObjectRect(0).topLeft() + QPoint(4, 4);
    const QPoint inSecond = state.ObjectRect(1).topLeft() + QPoint(4, 4);
    const QImage whole = paint(QRect(0, 0, 300, 200));
    EXPECT_EQ(whole.pixelColor(inFirst), QColor(PictureColors::Window()));  // selected
    EXPECT_EQ(whole.pixelColor(inSecond), QColor(PictureColors::BtnFace()));
    // The label's text, in its middle, where no line runs.
    const QRect label = state.LabelRect(0);
    int inked = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.center().x() - 5; x <= label.center().x() + 5; ++x)
            inked += whole.pixelColor(x, y) != blank ? 1 : 0;
    }
    EXPECT_GT(inked, 0);

    // An area that only the first box crosses leaves the others unpainted.
    const QImage corner = paint(state.ObjectRect(0));
    EXPECT_EQ(corner.pixelColor(inFirst), QColor(PictureColors::Window()));
    EXPECT_EQ(corner.pixelColor(inSecond), blank);
    EXPECT_EQ(corner.pixelColor(label.center()), blank);
}

TEST_F(DragNConnectCanvasTest, PressesReachTheTopmostBoxOrLabelThroughTheWindow)
{
    host.resize(640, 480);
    state.Start(crowdedQuestion(3));
    showCanvas();
    ASSERT_TRUE(state.AddConnection(0, 1, true, QPoint(), 1, 0));
    canvas.SyncAll();
    QSignalSpy objects(&canvas, &DragNConnectCanvas::ObjectPressed);
    QSignalSpy labels(&canvas, &DragNConnectCanvas::LabelPressed);
    QSignalSpy canvasPresses(&canvas, &DragNConnectCanvas::CanvasPressed);
    QSignalSpy drops(&canvas, &DragNConnectCanvas::ObjectDropped);
    QWindow *window = host.windowHandle();

    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(state.ObjectRect(2).center()));
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0][0].toInt(), 2);
    QTest::mouseClick(window, Qt::RightButton, {}, inWindow(state.LabelRect(0).center()));
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0][0].toInt(), 0);
    EXPECT_EQ(labels[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(QPoint(620, 460)));
    EXPECT_EQ(canvasPresses.size(), 1);
    EXPECT_EQ(objects.size(), 1);

    // A drag that starts on the content's press carries the box by the point it was taken at.
    const QPoint grab = state.ObjectRect(1).topLeft() + QPoint(10, 10);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(grab));
    QWidget *content = canvas.Content();
    sendMouse(content, QEvent::MouseMove, grab + QPoint(3, 3), Qt::LeftButton);
    sendMouse(content, QEvent::MouseMove, QPoint(310, 210), Qt::LeftButton);
    sendMouse(content, QEvent::MouseButtonRelease, QPoint(310, 210), Qt::NoButton);
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0][0].toInt(), 1);
    EXPECT_EQ(drops[0][1].toPoint(), QPoint(300, 200));
    EXPECT_FALSE(canvas.Outline()->isVisible());
}
