/*
 * Paints the rectangles of an image edit state in one layer and hands mouse input to that state.
 * PaintEntries maps each entry's bitmap rectangle to view coordinates, truncates its edges and
 * skips entries that are empty or outside the painted area. paintEntry clamps the edges near the
 * area, draws the frame and, in select and place, the group number. Hit testing and the press,
 * move and release handlers all defer to the state.
 */
#include "RectanglesLayer.h"

#include "ImageEditState.h"

#include <ImageViewModel.h>
#include <LayerPainting.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// How far past the painted area an entry's edges are taken as they are: what lies further out
// never shows, and the edges of a rectangle far out no longer fit an int.
constexpr double PaintReach = 65536;

// Select and place writes an entry's group index at its top left corner, inside its frame.
void drawGroupNumber(QPainter &painter, const PixelEdges &edges, const QColor &colour, qint32 group)
{
    // Right and bottom edges are exclusive, so the last pixel of the frame is each edge minus 1.
    const QRect clip(QPoint(edges.left, edges.top), QPoint(edges.right - 1, edges.bottom - 1));
    painter.save();
    painter.setClipRect(clip);
    painter.setPen(colour);
    // The number starts one pixel in from the left edge, and its width never goes below 0 for a
    // very narrow frame.
    painter.drawText(QRect(edges.left + 1, edges.top, qMax(0, clip.width() - 1), clip.height()),
                     Qt::AlignLeft | Qt::AlignTop, QString::number(group));
    painter.restore();
}

} // namespace

RectanglesLayer::RectanglesLayer(ImageViewModel &owner, ImageEditState &state)
    : ImageLayer(owner)
    , m_state(state)
{
}

bool RectanglesLayer::HitTest(QPoint viewPoint) const
{
    // EntryAt answers a negative index where no rectangle lies.
    return m_state.EntryAt(viewPoint) >= 0;
}

int RectanglesLayer::PaintEntries(QPainter &painter, const QRect &area) const
{
    if (area.isEmpty())
        return 0;
    const ImageViewModel &view = m_state.View();
    const int thickness = FrameThickness(view.Scale());
    int painted = 0;
    for (int i = 0; i < m_state.EntryCount(); ++i) {
        const QRectF r = view.BitmapToControl(m_state.RectOf(i));
        // Pixels of columns Trunc(left) .. Trunc(right) - 1 and rows Trunc(top) .. Trunc(bottom) - 1.
        const double left = std::trunc(r.left()), top = std::trunc(r.top());
        const double right = std::trunc(r.right()), bottom = std::trunc(r.bottom());
        // An entry with no whole pixel, or whose pixel range misses the area, is skipped. For
        // example, left 10.7 and right 11.2 truncate to 10 and 11, so only column 10 is drawn, and
        // it is kept only if that column lies within the area.
        if (right <= left || bottom <= top || left > area.right() || right - 1 < area.left() || top > area.bottom()
            || bottom - 1 < area.top())
            continue;
        paintEntry(painter, i, r, area, thickness);
        ++painted;
    }
    return painted;
}

void RectanglesLayer::paintEntry(QPainter &painter, int index, const QRectF &viewRect, const QRect &area,
                                 int thickness) const
{
    const auto reach = [](double value, int low, int high) {
        // Edges more than PaintReach outside the area are pulled in to that distance. What shows
        // inside the area stays the same, and the values still fit an int in TruncatedEdges.
        return std::clamp(value, low - PaintReach, high + PaintReach);
    };
    const PixelEdges edges = TruncatedEdges(QRectF(
        QPointF(reach(viewRect.left(), area.left(), area.right()), reach(viewRect.top(), area.top(), area.bottom())),
        QPointF(reach(viewRect.right(), area.left(), area.right()),
                reach(viewRect.bottom(), area.top(), area.bottom()))));
    const TObjectPlace &entry = m_state.Entry(index);
    const bool isSelectAndPlace = m_state.Kind() == ImageEditState::EditKind::SelectAndPlace;
    // Source objects in select and place are blue; every other entry, in every kind, is red.
    const QColor colour = isSelectAndPlace && entry.PlaceKind == TObjectPlace::SourceObject
                              ? ImageEditState::SourceBlue()
                              : ImageEditState::PlaceRed();
    DrawPixelFrame(painter, edges, colour, thickness);
    if (isSelectAndPlace)
        drawGroupNumber(painter, edges, colour, entry.Group);
}

void RectanglesLayer::Paint(QPainter &painter)
{
    PaintEntries(painter, PaintedArea(painter));
}

void RectanglesLayer::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    // A press where no rectangle lies still reaches the state, with the negative index that
    // EntryAt gave.
    m_state.PressRectangle(m_state.EntryAt(viewPoint), button, modifiers, viewPoint);
}

void RectanglesLayer::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    // Only a held left button is passed on; any other held buttons reach the state as no button.
    m_state.DragRectangle(true, (buttons & Qt::LeftButton) ? Qt::LeftButton : Qt::NoButton, modifiers, viewPoint);
}

void RectanglesLayer::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    m_state.ReleaseRectangle(true, button, modifiers, viewPoint);
}
