#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>

class QImage;
class QPainter;

// Pixel rules shared by the layers of the picture views and editors.

// The edges of a view-coordinate rectangle truncated toward zero, as left, top, right, bottom
// (right and bottom exclusive).
struct PixelEdges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PixelEdges TruncatedEdges(const QRectF &rect);

// The part of the painter's device that a paint may change, in the painter's coordinates: the
// device, within the painter's clip (a view clips to the area its paint event asks for). A layer
// of many shapes draws only those that cross it.
QRect PaintedArea(const QPainter &painter);

// The thickness of a layer frame at a zoom factor: Trunc(scale) pixels, at least 1.
int FrameThickness(double scale);

// Draws `thickness` one-pixel frames of the edges, each one pixel further inside; a frame covers
// columns left..right-1 and rows top..bottom-1.
void DrawPixelFrame(QPainter &painter, const PixelEdges &edges, const QColor &colour, int thickness = 1);

// The four-cornered area of a rectangle with its right and bottom edges taken one pixel inside:
// a fill (pixels left..right-2, top..bottom-2) and then, optionally, an outline along the corners
// (pixels of columns left and right-1, rows top and bottom-1), each blended once at the colour's
// alpha. An invalid colour skips that part.
void DrawAreaPolygon(QPainter &painter, const PixelEdges &edges, const QColor &fill, const QColor &outline);
