/*
 * Checks that ImageView32 centres a bitmap in its viewport, reports a click over a positioned
 * layer through OnMouseDown, and paints background, bitmap and layer where each belongs.
 */
#include <ImageView32.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(ImageView32, ForwardsMouseToTheLayersAndPaintsThem)
{
    ImageView32 view;
    view.SetBorder(false);
    view.SetScrollBars(false);
    view.resize(200, 100);
    view.show();
    QImage bitmap(100, 50, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    view.Model().SetBitmap(bitmap);
    ASSERT_EQ(view.Model().ViewportSize(), QSize(200, 100));
    // Centred: (200-100)/2 = 50 and (100-50)/2 = 25.
    EXPECT_EQ(view.Model().Offset(), QPoint(50, 25));

    auto *layer = view.Model().AddLayer<PositionedLayer>();
    layer->SetMouseEvents(true);
    layer->SetTag(7);
    layer->SetLocation(QRectF(QPointF(10, 10), QPointF(20, 20)));
    layer->SetOnPaint([](ImageLayer &l, QPainter &painter) {
        const QRectF r = static_cast<PositionedLayer &>(l).GetAdjustedLocation();
        painter.fillRect(r, Qt::red);
    });
    QSignalSpy downs(&view, &ImageView32::OnMouseDown);
    // The layer's square spans (60,35) to (70,45) once offset by (50,25), so (65,40) is its
    // middle.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(65, 40));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(65, 40));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][3].value<ImageLayer *>(), layer);

    QImage shot(200, 100, QImage::Format_RGB32);
    QPainter painter(&shot);
    view.PaintTo(painter);
    painter.end();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));
    // (55,30) is image point (5,5), inside the bitmap but outside the layer.
    EXPECT_EQ(shot.pixel(55, 30), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(65, 40), qRgb(255, 0, 0));
}
