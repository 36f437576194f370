/*
 * Implements the rubber band: a dotted frame with eight handles that hit-tests, paints and turns
 * left-button drags into new locations for itself and its attached child layer. A press fixes the
 * drag state, the starting location and the start point. Each later move recomputes the location
 * from those, passes it through OnResizing, applies it through SetLocation (which copies it to the
 * child), and reports it through OnUserChange. Releasing the left button ends the drag.
 * KeepInsidePicture and CursorForDragState are also defined here as free functions.
 */
#include "RubberbandLayer.h"

#include "ImageViewModel.h"
#include "LayerPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RubberbandLayer::RubberbandLayer(ImageViewModel &owner) : PositionedLayer(owner)
{
    // Both options are needed for FindLayerAtPos, with its default mask, to find the band.
    SetOptions(OptionVisible | OptionMouseEvents);
}

RubberbandLayer::~RubberbandLayer() = default;

void RubberbandLayer::SetChildLayer(PositionedLayer *child)
{
    // Any drag in progress belonged to the previous child, so it is dropped.
    m_child = child;
    m_dragState = DragState::None;
    // The base setter takes the child's location without writing it back into the child.
    if (child)
        PositionedLayer::SetLocation(child->Location());
}

void RubberbandLayer::SetLocation(const QRectF &location)
{
    PositionedLayer::SetLocation(location);
    if (m_child)
        m_child->SetLocation(location);
}

DragState RubberbandLayer::GetDragState(QPoint viewPoint) const
{
    const QRectF r = GetAdjustedLocation();
    // Example: a handle size of 3 gives a grip of 4, so with the frame's left edge at 10, a press
    // at x 6..14 grabs that edge.
    const double grip = m_handleSize + 1;
    const double x = viewPoint.x(), y = viewPoint.y();
    if (x < r.left() - grip || x > r.right() + grip || y < r.top() - grip || y > r.bottom() + grip)
        return DragState::None;
    const bool left = std::abs(x - r.left()) <= grip;
    // On a band narrower or lower than the grip, both opposite edges would match. Left and top
    // take precedence.
    const bool right = !left && std::abs(x - r.right()) <= grip;
    const bool top = std::abs(y - r.top()) <= grip;
    const bool bottom = !top && std::abs(y - r.bottom()) <= grip;
    if (top && left)
        return DragState::SizeTL;
    if (top && right)
        return DragState::SizeTR;
    if (bottom && left)
        return DragState::SizeBL;
    if (bottom && right)
        return DragState::SizeBR;
    if (left)
        return DragState::SizeL;
    if (right)
        return DragState::SizeR;
    if (top)
        return DragState::SizeT;
    if (bottom)
        return DragState::SizeB;
    // The inside is half-open, matching the exclusive right and bottom of the painted frame.
    if (x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom())
        return DragState::Move;
    return DragState::None;
}

bool RubberbandLayer::HitTest(QPoint viewPoint) const
{
    return GetDragState(viewPoint) != DragState::None;
}

void RubberbandLayer::Paint(QPainter &painter)
{
    const PixelEdges edges = TruncatedEdges(GetAdjustedLocation());
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The frame covers columns left..right-1 and rows top..bottom-1, the last pixels inside the
    // exclusive edges.
    painter.drawRect(QRect(QPoint(edges.left, edges.top), QPoint(edges.right - 1, edges.bottom - 1)));
    const int h = m_handleSize;
    const int midX = (edges.left + edges.right) / 2, midY = (edges.top + edges.bottom) / 2;
    const QPoint handles[] = {{edges.left, edges.top}, {midX, edges.top}, {edges.right - 1, edges.top},
                              {edges.right - 1, midY}, {edges.right - 1, edges.bottom - 1},
                              {midX, edges.bottom - 1}, {edges.left, edges.bottom - 1}, {edges.left, midY}};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // Each handle is a square of side 2h, starting h pixels above and left of its point, at the
    // corners and the edge midpoints.
    for (const QPoint &centre : handles)
        painter.drawRect(QRect(centre.x() - h, centre.y() - h, 2 * h, 2 * h));
    painter.restore();
    PositionedLayer::Paint(painter);
}

void RubberbandLayer::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    if (button == Qt::LeftButton) {
        m_dragState = GetDragState(viewPoint);
        m_oldLocation = Location();
        // For a scaled band the start is kept in picture coordinates, so the drag deltas share
        // units with Location.
        m_dragStart = Scaled() ? Owner().ControlToBitmap(QPointF(viewPoint)) : QPointF(viewPoint);
    }
    PositionedLayer::MouseDown(button, modifiers, viewPoint);
}

QRectF RubberbandLayer::draggedLocation(QPointF point) const
{
    // Each move is computed from the location at the press rather than from the previous move, so
    // deltas do not build up step by step.
    const double dx = point.x() - m_dragStart.x();
    const double dy = point.y() - m_dragStart.y();
    double left = m_oldLocation.left(), top = m_oldLocation.top();
    double right = m_oldLocation.right(), bottom = m_oldLocation.bottom();
    const bool sizesLeft = m_dragState == DragState::SizeL || m_dragState == DragState::SizeTL
        || m_dragState == DragState::SizeBL;
    const bool sizesRight = m_dragState == DragState::SizeR || m_dragState == DragState::SizeTR
        || m_dragState == DragState::SizeBR;
    const bool sizesTop = m_dragState == DragState::SizeT || m_dragState == DragState::SizeTL
        || m_dragState == DragState::SizeTR;
    const bool sizesBottom = m_dragState == DragState::SizeB || m_dragState == DragState::SizeBL
        || m_dragState == DragState::SizeBR;
    if (m_dragState == DragState::Move) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // The minimum size wins over the pointer. Old edges 10..50, a minimum width of 5 and dx 60
    // give left = min(70, 45) = 45.
    if (sizesLeft)
        left = std::min(left + dx, right - m_minWidth);
    if (sizesRight)
        right = std::max(right + dx, left + m_minWidth);
    if (sizesTop)
        top = std::min(top + dy, bottom - m_minHeight);
    if (sizesBottom)
        bottom = std::max(bottom + dy, top + m_minHeight);
    return {QPointF(left, top), QPointF(right, bottom)};
}

void RubberbandLayer::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    // Without a drag, a move only updates the cursor to show what a press here would grab.
    if (m_dragState == DragState::None) {
        SetCursor(CursorForDragState(GetDragState(viewPoint)));
        PositionedLayer::MouseMove(buttons, modifiers, viewPoint);
        return;
    }
    const QPointF point = Scaled() ? Owner().ControlToBitmap(QPointF(viewPoint)) : QPointF(viewPoint);
    QRectF location = draggedLocation(point);
    // The handler receives the location by reference and may correct it before it is applied.
    if (OnResizing)
        OnResizing(*this, m_oldLocation, location, m_dragState, modifiers);
    // Only a real change is applied and reported.
    if (location != Location()) {
        SetLocation(location);
        if (OnUserChange)
            OnUserChange(*this);
    }
    PositionedLayer::MouseMove(buttons, modifiers, viewPoint);
}

void RubberbandLayer::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    if (button == Qt::LeftButton)
        m_dragState = DragState::None;
    PositionedLayer::MouseUp(button, modifiers, viewPoint);
}

QRectF KeepInsidePicture(const QRectF &location, DragState state, QSize picture)
{
    double left = location.left(), top = location.top();
    double right = location.right(), bottom = location.bottom();
    const double width = picture.width(), height = picture.height();
    // A moved rectangle is shifted back as a whole: with a picture width of 100, 80..120 becomes
    // 60..100.
    if (state == DragState::Move) {
        if (right > width) {
            left -= right - width;
            right = width;
        }
        if (bottom > height) {
            top -= bottom - height;
            bottom = height;
        }
        if (left < 0) {
            right -= left;
            left = 0;
        }
        if (top < 0) {
            bottom -= top;
            top = 0;
        }
    } else {
        // A resize clamps every edge to the picture, which only affects edges that left it.
        left = std::clamp(left, 0.0, width);
        right = std::clamp(right, 0.0, width);
        top = std::clamp(top, 0.0, height);
        bottom = std::clamp(bottom, 0.0, height);
    }
    return {QPointF(left, top), QPointF(right, bottom)};
}

Qt::CursorShape CursorForDragState(DragState state)
{
    switch (state) {
    case DragState::None:
        return Qt::ArrowCursor;
    case DragState::Move:
        return Qt::SizeAllCursor;
    case DragState::SizeL:
    case DragState::SizeR:
        return Qt::SizeHorCursor;
    case DragState::SizeT:
    case DragState::SizeB:
        return Qt::SizeVerCursor;
    case DragState::SizeTL:
    case DragState::SizeBR:
        return Qt::SizeFDiagCursor;
    case DragState::SizeTR:
    case DragState::SizeBL:
        return Qt::SizeBDiagCursor;
    }
    // Reached only for a value outside the enum's named cases.
    return Qt::ArrowCursor;
}
