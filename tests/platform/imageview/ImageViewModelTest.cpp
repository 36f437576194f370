/*
 * Tests ImageViewModel's mapping between control and bitmap coordinates, its stack of layers with
 * mouse capture, and its batched change signal, along with the RubberbandLayer and LayerPainting
 * helpers built on it. A model gets a bitmap and a viewport size. Scale and scroll position then
 * set the offset used by ControlToBitmap, BitmapToControl and layer hit tests. Layers come from
 * AddLayer, ordered bottom to top by index. Mouse input goes to them through MouseDown, MouseMove
 * and MouseUp, with the pressed layer kept as MouseListener until release. RubberbandLayer edits
 * its child layer's Location by dragging.
 */
#include <ImageViewModel.h>
#include <LayerPainting.h>
#include <RubberbandLayer.h>

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// White pictures make any painted pixel stand out in the pixel checks.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(ImageViewModel, SmallPictureIsCentredAndLargeOneScrolls)
{
    ImageViewModel model;
    model.SetBitmap(picture(100, 50));
    // A 100×50 bitmap in a 301×200 viewport is centred: (301 - 100) / 2 truncates to 100, and (200
    // - 50) / 2 = 75. A point left of or above the offset maps to negative bitmap coordinates
    // rather than being clamped.
    model.SetViewportSize(QSize(301, 200));
    EXPECT_EQ(model.Offset(), QPoint(100, 75));
    EXPECT_EQ(model.ControlToBitmap(QPoint(100, 75)), QPoint(0, 0));
    EXPECT_EQ(model.ControlToBitmap(QPoint(99, 74)), QPoint(-1, -1));

    // At scale 4 the bitmap is 400×200, so the scroll range is 400 - 301 = 99 across and 0 down.
    // The requested 500,500 is clamped to that range, and the offset becomes minus the scroll
    // position.
    model.SetScale(4);
    EXPECT_EQ(model.ScaledBitmapSize(), QSize(400, 200));
    EXPECT_EQ(model.ScrollRange(), QSize(99, 0));
    model.SetScrollPosition(QPoint(500, 500));
    EXPECT_EQ(model.ScrollPosition(), QPoint(99, 0));
    EXPECT_EQ(model.Offset(), QPoint(-99, 0));
    // Bitmap (25,10) goes to 25×4 - 99 = 1 and 10×4 = 40. Control (1,43) goes back to (1 + 99) / 4
    // = 25 and 43 / 4 = 10, so anything inside a scaled pixel maps to that pixel.
    EXPECT_EQ(model.BitmapToControl(QPointF(25, 10)), QPointF(1, 40));
    EXPECT_EQ(model.ControlToBitmap(QPoint(1, 43)), QPoint(25, 10));

    // Centring bitmap x 50 needs 50×4 - 301/2 ≈ 50. Vertically the range is 0, so y stays at 0.
    model.ScrollToCenter(QPointF(50, 25));
    EXPECT_EQ(model.ScrollPosition(), QPoint(50, 0));
}

TEST(ImageViewModel, FindLayerAtPosTakesTopmostMatchingLayer)
{
    ImageViewModel model;
    model.SetBitmap(picture(100, 100));
    model.SetViewportSize(QSize(100, 100));
    // Layers stack in the order added, so top lies above bottom where their rectangles overlap.
    auto *bottom = model.AddLayer<PositionedLayer>();
    bottom->SetLocation(QRectF(QPointF(10, 10), QPointF(50, 50)));
    bottom->SetOptions(ImageLayer::OptionVisible | ImageLayer::OptionMouseEvents);
    bottom->SetTag(1);
    auto *top = model.AddLayer<PositionedLayer>();
    top->SetLocation(QRectF(QPointF(30, 30), QPointF(60, 60)));
    top->SetOptions(ImageLayer::OptionVisible | ImageLayer::OptionMouseEvents);
    top->SetTag(2);

    EXPECT_EQ(model.FindLayerAtPos(QPoint(40, 40)), top);
    EXPECT_EQ(model.FindLayerAtPos(QPoint(20, 20)), bottom);
    // Right and bottom edges are exclusive.
    EXPECT_EQ(model.FindLayerAtPos(QPoint(60, 45)), nullptr);
    EXPECT_EQ(model.FindLayerAtPos(QPoint(59, 59)), top);

    top->SetVisible(false);
    EXPECT_EQ(model.FindLayerAtPos(QPoint(40, 40)), top) << "the default mask asks for mouse events only";
    // Adding OptionVisible to the mask skips the hidden top layer and finds the one beneath.
    EXPECT_EQ(model.FindLayerAtPos(QPoint(40, 40), ImageLayer::OptionVisible | ImageLayer::OptionMouseEvents), bottom);

    bottom->BringToFront();
    // BringToFront moves bottom to the last index, the topmost place, so it now wins the overlap.
    EXPECT_EQ(model.IndexOf(bottom), 1);
    EXPECT_EQ(model.FindLayerAtPos(QPoint(40, 40)), bottom);

    // Layers follow the zoom.
    model.SetScale(2);
    // At scale 2 the 200×200 scaled bitmap cannot scroll in a 50×50 viewport. Control 21 maps to
    // bitmap 10, inside bottom's rectangle from 10; 19 maps to 9, outside it.
    model.SetViewportSize(QSize(50, 50));
    EXPECT_EQ(model.FindLayerAtPos(QPoint(21, 21)), bottom);
    EXPECT_EQ(model.FindLayerAtPos(QPoint(19, 19)), nullptr);
}

TEST(ImageViewModel, LayersRaisedOrRemovedTogetherEndAsWhenMovedOneByOne)
{
    ImageViewModel model;
    std::vector<ImageLayer *> layers;
    for (int tag = 0; tag < 6; ++tag) {
        layers.push_back(model.AddLayer<PositionedLayer>());
        layers.back()->SetTag(tag);
    }
    const auto tags = [&model] {
        std::vector<int> order;
        for (int i = 0; i < model.LayerCount(); ++i)
            order.push_back(model.Layer(i)->Tag());
        return order;
    };
    // The band is added last, above all six layers, and its child is the layer tagged 2.
    auto *band = model.AddLayer<RubberbandLayer>();
    band->SetTag(-4);
    band->SetChildLayer(static_cast<PositionedLayer *>(layers[2]));

    // 4, then 1, then 4 again: the last time counts, as BringToFront one by one would give.
    model.BringLayersToFront({layers[4], layers[1], layers[4]});
    // Raising 4 gives 0,1,2,3,5,-4,4; raising 1 gives 0,2,3,5,-4,4,1; raising 4 again gives the
    // order checked here.
    EXPECT_EQ(tags(), (std::vector<int>{0, 2, 3, 5, -4, 1, 4}));
    // Removing the band's child clears the band's ChildLayer, so the band is not left pointing at
    // a removed layer.
    model.RemoveLayers({layers[2], layers[0]});
    EXPECT_EQ(tags(), (std::vector<int>{3, 5, -4, 1, 4}));
    EXPECT_EQ(band->ChildLayer(), nullptr);
    // An empty list leaves the order untouched.
    model.BringLayersToFront({});
    EXPECT_EQ(tags(), (std::vector<int>{3, 5, -4, 1, 4}));
}

TEST(ImageViewModel, PressCapturesTheLayerUntilRelease)
{
    ImageViewModel model;
    model.SetBitmap(picture(100, 100));
    model.SetViewportSize(QSize(100, 100));
    auto *layer = model.AddLayer<PositionedLayer>();
    layer->SetLocation(QRectF(0, 0, 10, 10));
    layer->SetMouseEvents(true);
    QList<QPoint> moves;
    layer->SetOnMouseMove([&moves](ImageLayer &, Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) {
        moves.append(p);
    });
    // The press hits the layer at (5,5) and captures it. The move to (80,80), outside the layer,
    // still goes to it.
    EXPECT_EQ(model.MouseDown(Qt::LeftButton, {}, QPoint(5, 5)), layer);
    EXPECT_EQ(model.MouseListener(), layer);
    EXPECT_EQ(model.MouseMove(Qt::LeftButton, {}, QPoint(80, 80)), layer);
    EXPECT_EQ(model.MouseUp(Qt::LeftButton, {}, QPoint(80, 80)), layer);
    EXPECT_EQ(model.MouseListener(), nullptr);
    // After release, capture has ended, so the same point reaches no layer and the callback
    // records nothing more.
    EXPECT_EQ(model.MouseMove(Qt::NoButton, {}, QPoint(80, 80)), nullptr);
    EXPECT_EQ(moves, QList<QPoint>{QPoint(80, 80)});

    // Removing the captured layer ends the capture.
    model.MouseDown(Qt::LeftButton, {}, QPoint(5, 5));
    // Removing the layer while it holds the capture clears MouseListener as well.
    model.RemoveLayer(layer);
    EXPECT_EQ(model.MouseListener(), nullptr);
    EXPECT_EQ(model.LayerCount(), 0);
}

TEST(ImageViewModel, NestedUpdateLockReportsOnceAtTheOutermostEnd)
{
    ImageViewModel model;
    QSignalSpy changed(&model, &ImageViewModel::OnChanged);
    {
        // The locks nest: changes inside either one are held back, and OnChanged fires once when
        // the outer lock ends.
        ImageViewUpdateLock outer(model);
        model.SetBitmap(picture(10, 10));
        {
            ImageViewUpdateLock inner(model);
            model.AddLayer<PositionedLayer>()->SetLocation(QRectF(1, 1, 2, 2));
        }
        EXPECT_EQ(changed.count(), 0);
        model.SetScale(2);
    }
    EXPECT_EQ(changed.count(), 1);
    // A begin and end pair with no change inside emits nothing.
    model.BeginUpdate();
    model.EndUpdate();
    EXPECT_EQ(changed.count(), 1) << "nothing changed inside";
}

TEST(RubberbandLayer, DragMovesAndResizesTheChildWithMinimumSize)
{
    ImageViewModel model;
    model.SetBitmap(picture(200, 200));
    model.SetViewportSize(QSize(200, 200));
    auto *child = model.AddLayer<PositionedLayer>();
    child->SetLocation(QRectF(QPointF(50, 50), QPointF(100, 100)));
    auto *band = model.AddLayer<RubberbandLayer>();
    band->SetMinWidth(10);
    band->SetMinHeight(10);
    band->SetChildLayer(child);
    int userChanges = 0;
    band->OnUserChange = [&userChanges](RubberbandLayer &) { ++userChanges; };

    // Inside the child is Move, its corner is SizeTL, and points on or just inside an edge select
    // that edge. A point outside the child selects None.
    EXPECT_EQ(band->GetDragState(QPoint(75, 75)), DragState::Move);
    EXPECT_EQ(band->GetDragState(QPoint(50, 50)), DragState::SizeTL);
    EXPECT_EQ(band->GetDragState(QPoint(100, 75)), DragState::SizeR);
    EXPECT_EQ(band->GetDragState(QPoint(75, 97)), DragState::SizeB);
    EXPECT_EQ(band->GetDragState(QPoint(20, 20)), DragState::None);

    model.MouseDown(Qt::LeftButton, {}, QPoint(75, 75));
    // A move of (+10,-5) shifts the child from 50..100 to 60..110 across and 45..95 down. The
    // user-change handler runs once for this press, move and release.
    model.MouseMove(Qt::LeftButton, {}, QPoint(85, 70));
    model.MouseUp(Qt::LeftButton, {}, QPoint(85, 70));
    EXPECT_EQ(child->Location(), QRectF(QPointF(60, 45), QPointF(110, 95)));
    EXPECT_EQ(userChanges, 1);

    // Dragging the right edge past the left one stops at the minimum width.
    model.MouseDown(Qt::LeftButton, {}, QPoint(110, 70));
    // The right edge dragged to 20 would cross the left edge at 60. It stops at 60 + 10, the
    // minimum width.
    model.MouseMove(Qt::LeftButton, {}, QPoint(20, 70));
    model.MouseUp(Qt::LeftButton, {}, QPoint(20, 70));
    EXPECT_EQ(child->Location(), QRectF(QPointF(60, 45), QPointF(70, 95)));
}

TEST(RubberbandLayer, ResizingHandlerKeepsTheRectangleInsideThePicture)
{
    ImageViewModel model;
    model.SetBitmap(picture(100, 100));
    model.SetViewportSize(QSize(100, 100));
    auto *child = model.AddLayer<PositionedLayer>();
    child->SetLocation(QRectF(QPointF(10, 10), QPointF(30, 30)));
    auto *band = model.AddLayer<RubberbandLayer>();
    band->SetChildLayer(child);
    // OnResizing may overwrite the proposed location. Here it is clamped to the picture on every
    // drag step.
    band->OnResizing = [&model](RubberbandLayer &, const QRectF &, QRectF &location, DragState state,
                                Qt::KeyboardModifiers) {
        location = KeepInsidePicture(location, state, model.Bitmap().size());
    };
    model.MouseDown(Qt::LeftButton, {}, QPoint(20, 20));
    // Moving by (-20,+180) would put the child at -10..10 and 190..210. As a move it keeps its
    // 20×20 size and is pushed back to 0..20 and 80..100.
    model.MouseMove(Qt::LeftButton, {}, QPoint(0, 200));
    model.MouseUp(Qt::LeftButton, {}, QPoint(0, 200));
    EXPECT_EQ(child->Location(), QRectF(QPointF(0, 80), QPointF(20, 100)));
}

TEST(RubberbandLayer, KeepInsidePictureRules)
{
    const QSize pictureSize(100, 80);
    struct Case
    {
        const char *name;
        QRectF location;
        DragState state;
        QRectF expected;
    };
    // A move shifts the rectangle whole and keeps its size: width 20 ends at 80..100 and height 25
    // at 55..80. A resize clamps each edge on its own, so the size shrinks.
    const Case cases[] = {
        {"move past right and bottom", QRectF(QPointF(90, 70), QPointF(110, 95)), DragState::Move,
         QRectF(QPointF(80, 55), QPointF(100, 80))},
        {"move past left and top", QRectF(QPointF(-5, -2), QPointF(15, 8)), DragState::Move,
         QRectF(QPointF(0, 0), QPointF(20, 10))},
        {"resize clamps the edge", QRectF(QPointF(-5, 10), QPointF(120, 90)), DragState::SizeBR,
         QRectF(QPointF(0, 10), QPointF(100, 80))},
        {"inside stays", QRectF(QPointF(5, 5), QPointF(20, 20)), DragState::Move,
         QRectF(QPointF(5, 5), QPointF(20, 20))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepInsidePicture(c.location, c.state, pictureSize), c.expected);
    }
}

TEST(LayerPainting, FrameThicknessFollowsTheZoom)
{
    // Thickness is the zoom truncated, so 2.9 gives 2. TruncatedEdges truncates every edge in the
    // same way, so 12.99 gives 12.
    EXPECT_EQ(FrameThickness(1), 1);
    EXPECT_EQ(FrameThickness(2.9), 2);
    EXPECT_EQ(FrameThickness(4), 4);
    const PixelEdges edges = TruncatedEdges(QRectF(QPointF(2.9, 3.2), QPointF(12.99, 9.5)));
    EXPECT_EQ(edges.left, 2);
    EXPECT_EQ(edges.top, 3);
    EXPECT_EQ(edges.right, 12);
    EXPECT_EQ(edges.bottom, 9);

    QImage image = picture(20, 20);
    {
        QPainter painter(&image);
        // Rectangle {2,2,12,10} with thickness 2 puts the frame inside its edges. Columns 2, 3, 10
        // and 11 and rows 2, 3, 8 and 9 turn red, while 12 and 10 are outside and stay white.
        DrawPixelFrame(painter, {2, 2, 12, 10}, Qt::red, 2);
    }
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(image.pixel(2, 2), red);
    EXPECT_EQ(image.pixel(11, 9), red);
    EXPECT_EQ(image.pixel(3, 5), red);
    EXPECT_EQ(image.pixel(10, 8), red);
    EXPECT_EQ(image.pixel(4, 4), white);
    EXPECT_EQ(image.pixel(12, 5), white);
    EXPECT_EQ(image.pixel(5, 10), white);
}

TEST(LayerPainting, AreaPolygonFillsInsideAndOutlinesOnce)
{
    QImage image = picture(20, 20);
    {
        QPainter painter(&image);
        // Black at alpha a over white leaves red near 255 - a: about 195 for the fill and 215 for
        // the outline. At x 2 the outline lies over the fill and comes out darker. At x 9 only the
        // outline is present. Nothing is painted at x 10 or y 10.
        DrawAreaPolygon(painter, {2, 2, 10, 10}, QColor(0, 0, 0, 60), QColor(0, 0, 0, 40));
    }
    const int filled = qRed(image.pixel(5, 5));
    const int outlineOnly = qRed(image.pixel(9, 5));
    const int both = qRed(image.pixel(2, 5));
    EXPECT_NEAR(filled, 255 - 60, 2);
    EXPECT_NEAR(outlineOnly, 255 - 40, 2);
    EXPECT_LT(both, outlineOnly);
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 10), qRgb(255, 255, 255));
}
