#pragma once

#include <PictureDecoder.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Drawing steps shared by the question pictures: the classic button and edge frames, frames of
// one pixel, and texts in fixed pixel sizes so pictures do not depend on the screen's DPI.
namespace PictureDrawing {

// The bounds every question picture keeps to.
const PictureLimits &Limits();
// A bitmap of that size filled with the colour, or a null image when the size passes the limits.
QImage NewBitmap(int width, int height, const QColor &fill);

// "Arial" at a point size as the screen at 96 DPI shows it (9 pt = 12 pixels).
QFont ArialFont(int pointSize, bool bold = false);

// A rectangle given as left, top, right, bottom (right and bottom exclusive); an empty one
// when its size or its inclusive edges fall outside the int range.
QRect EdgesRect(int left, int top, int right, int bottom);
// An edge moved by delta pixels, held at the ends of the int range (a frame drawn around a
// stored rectangle whose edges come from a damaged record).
int MovedEdge(int edge, int delta);
// A one-pixel frame along the inside of the rectangle.
void FrameRect(QPainter &painter, const QRect &rect, const QColor &colour);
// A push-button frame over the rectangle; the inside two pixels in is filled with fill.
void DrawPushButton(QPainter &painter, const QRect &rect, const QColor &fill);
// A raised edge of two pixels along the inside of the rectangle.
void DrawRaisedEdge(QPainter &painter, const QRect &rect);
// Word-wrapped text centred horizontally in the rectangle and, with centreVertically, vertically.
void DrawWrappedText(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
                     const QColor &colour, bool centreVertically);
// Height of word-wrapped text in a column of the width.
int WrappedTextHeight(const QString &text, const QFont &font, int width);

} // namespace PictureDrawing
