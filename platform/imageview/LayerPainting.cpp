/*
 * Turns view rectangles into whole-pixel edges and draws frames and areas as pixel-aligned
 * fillRect calls, so each covered pixel is painted once. Both drawing routines save and restore
 * the painter around a SourceOver composition mode, leaving the caller's mode untouched.
 */
#include "LayerPainting.h"

#include <QPainter>

#include <cmath>

namespace {

void fillPixels(QPainter &painter, int left, int top, int right, int bottom, const QColor &colour)
{
    // Empty or inverted spans draw nothing.
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

} // namespace

PixelEdges TruncatedEdges(const QRectF &rect)
{
    // Truncates toward zero: 10.7 becomes 10 and -0.5 becomes 0.
    return {int(std::trunc(rect.left())), int(std::trunc(rect.top())), int(std::trunc(rect.right())),
            int(std::trunc(rect.bottom()))};
}

QRect PaintedArea(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (device == nullptr)
        return {};
    // Not the paint engine's system clip: while a widget is painted into its window that one is
    // in the window's coordinates, not the widget's.
    const QRectF area(0, 0, device->width(), device->height());
    // The device rectangle is mapped back through the inverse of the combined transform, so a
    // scaled or translated painter gets the area in its own coordinates.
    QRectF logical = painter.combinedTransform().inverted().mapRect(area);
    if (painter.hasClipping())
        logical &= painter.clipBoundingRect();
    return logical.toAlignedRect();
}

int FrameThickness(double scale)
{
    // Example: scale 2.7 gives 2, and scale 0.5 gives 1.
    return std::max(1, int(std::trunc(scale)));
}

void DrawPixelFrame(QPainter &painter, const PixelEdges &edges, const QColor &colour, int thickness)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < thickness; ++i) {
        const int l = edges.left + i, t = edges.top + i, r = edges.right - i, b = edges.bottom - i;
        // Stops once a ring collapses. Edges 0..4 with thickness 3 draw rings 0..4 and 1..3, then
        // stop at 2..2.
        if (r <= l || b <= t)
            break;
        fillPixels(painter, l, t, r, t + 1, colour);           // top row
        if (b - 1 > t)
            fillPixels(painter, l, b - 1, r, b, colour);       // bottom row
        // The side columns skip the top and bottom rows, so no pixel of a translucent colour is
        // blended twice.
        fillPixels(painter, l, t + 1, l + 1, b - 1, colour);   // left column
        if (r - 1 > l)
            fillPixels(painter, r - 1, t + 1, r, b - 1, colour);  // right column
    }
    painter.restore();
}

void DrawAreaPolygon(QPainter &painter, const PixelEdges &edges, const QColor &fill, const QColor &outline)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (fill.isValid())
        fillPixels(painter, edges.left, edges.top, edges.right - 1, edges.bottom - 1, fill);
    // Restored before DrawPixelFrame, which saves and sets its own state.
    painter.restore();
    if (outline.isValid())
        DrawPixelFrame(painter, edges, outline, 1);
}
