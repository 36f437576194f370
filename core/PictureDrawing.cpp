/*
 * Implements the shared drawing helpers of the question pictures. Bitmaps are only created within
 * the shared PictureLimits, and fonts are sized in pixels from point sizes at 96 DPI with
 * antialiasing turned off. Frames and bevels are built from one-pixel fillRect strips. Rectangles
 * from stored records go through EdgesRect and MovedEdge, which work in 64 bits, so damaged edges
 * give an empty rectangle or a clamped edge instead of int overflow. DrawWrappedText measures with
 * WrappedTextHeight before drawing when it centres vertically.
 */
#include "PictureDrawing.h"

#include "PictureColors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace PictureDrawing {

const PictureLimits &Limits()
{
    // A function-local static: one default-constructed PictureLimits shared by every caller and
    // built on first use.
    static const PictureLimits limits;
    return limits;
}

QImage NewBitmap(int width, int height, const QColor &fill)
{
    // The size is checked before the QImage is constructed, so an oversized request allocates
    // nothing; callers must handle the null image.
    if (!pictureSizeAllowed(width, height, Limits()))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // The QImage can still be null if allocation fails, so only a valid image is filled.
    if (!image.isNull())
        image.fill(fill);
    return image;
}

QFont ArialFont(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // Points become pixels at 96 DPI, and adding 36 (half of 72) rounds to the nearest pixel: 9 pt
    // gives (864+36)/72 = 12, and 10 pt gives 996/72 = 13.
    font.setPixelSize((pointSize * 96 + 36) / 72);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QRect EdgesRect(int left, int top, int right, int bottom)
{
    // Edges from a damaged record can lie so far apart (or so close to the ends of the int
    // range) that the width, the height or the inclusive right and bottom edges of a QRect
    // cannot be held: such a rectangle is empty, as nothing of it can be drawn.
    const qint64 width = qint64(right) - left, height = qint64(bottom) - top;
    const auto fits = [](qint64 value) {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    };
    // left + width - 1 is QRect's inclusive right edge. For example, left = -10 with right =
    // INT_MAX needs a width past INT_MAX, so the result is empty.
    if (!fits(width) || !fits(height) || !fits(qint64(left) + width - 1) || !fits(qint64(top) + height - 1))
        return {};
    return QRect(left, top, int(width), int(height));
}

int MovedEdge(int edge, int delta)
{
    // The sum is taken in 64 bits and clamped, so INT_MAX + 1 stays INT_MAX instead of wrapping.
    return int(std::clamp<qint64>(qint64(edge) + delta, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

void FrameRect(QPainter &painter, const QRect &rect, const QColor &colour)
{
    // An empty or inverted rectangle draws nothing. A width or height of 1 still draws, with the
    // strips overlapping.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top() + rect.height() - 1, rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter.fillRect(rect.left() + rect.width() - 1, rect.top(), 1, rect.height(), colour);
}

namespace {

void bevel(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Both colours paint full rows and columns, with the top-left ones first. So the bottom-right
    // colour wins on the top-right and bottom-left corner pixels.
    const int right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    painter.fillRect(r.left(), bottom, r.width(), 1, bottomRight);
    painter.fillRect(right, r.top(), 1, r.height(), bottomRight);
}

} // namespace

void DrawPushButton(QPainter &painter, const QRect &rect, const QColor &fill)
{
    // The outer ring is drawn first and the second ring one pixel in. The fill starts two pixels
    // in, so a rectangle 4 pixels or less across gets no fill.
    bevel(painter, rect, PictureColors::BtnHighlight(), PictureColors::ThreeDDkShadow());
    bevel(painter, rect.adjusted(1, 1, -1, -1), PictureColors::ThreeDLight(), PictureColors::BtnShadow());
    const QRect inside = rect.adjusted(2, 2, -2, -2);
    if (inside.width() > 0 && inside.height() > 0)
        painter.fillRect(inside, fill);
}

void DrawRaisedEdge(QPainter &painter, const QRect &rect)
{
    // These are the same two rings as a push button, with the light and highlight colours swapped
    // and no fill, so the inside keeps whatever was painted there.
    bevel(painter, rect, PictureColors::ThreeDLight(), PictureColors::ThreeDDkShadow());
    bevel(painter, rect.adjusted(1, 1, -1, -1), PictureColors::BtnHighlight(), PictureColors::BtnShadow());
}

int WrappedTextHeight(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    // Text is measured in a column at least 1 pixel wide and 100000 pixels tall, so only the width
    // decides the wrapping. The wrap flags match those DrawWrappedText uses.
    return metrics.boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::AlignHCenter | Qt::TextWordWrap, text)
        .height();
}

void DrawWrappedText(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
                     const QColor &colour, bool centreVertically)
{
    // save and restore bracket the font, pen and clip changes, so the caller's painter comes back
    // unchanged.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    QRect target = rect;
    if (centreVertically) {
        const int height = WrappedTextHeight(text, font, rect.width());
        // The text box starts half the free height down. Text taller than rect gives a negative
        // offset, and the clip then cuts off its overflow.
        target.setTop(rect.top() + (rect.height() - height) / 2);
        target.setHeight(height);
    }
    painter.setClipRect(rect);
    painter.drawText(target, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace PictureDrawing
