/*
 * Layers keep their option bits, tag and cursor, and report every change to their ImageViewModel
 * through Changed so it can repaint. Paint order belongs to the owner: a layer asks it for its
 * index and to move it. Paint and mouse calls go to optional handlers, allocated on first use. A
 * positioned layer maps its location to view coordinates through the owner when scaled, and a
 * bitmap layer draws its image there before its paint handler runs.
 */
#include "ImageLayer.h"

#include "ImageViewModel.h"

#include <QPainter>

ImageLayer::ImageLayer(ImageViewModel &owner) : m_owner(owner)
{
}

ImageLayer::~ImageLayer() = default;

void ImageLayer::SetOptions(int options)
{
    // Setting the same options asks for no repaint; SetVisible and SetMouseEvents rely on this.
    if (options == m_options)
        return;
    m_options = options;
    Changed();
}

void ImageLayer::SetVisible(bool visible)
{
    SetOptions(visible ? (m_options | OptionVisible) : (m_options & ~OptionVisible));
}

void ImageLayer::SetMouseEvents(bool enabled)
{
    SetOptions(enabled ? (m_options | OptionMouseEvents) : (m_options & ~OptionMouseEvents));
}

int ImageLayer::Index() const
{
    return m_owner.IndexOf(this);
}

void ImageLayer::BringToFront()
{
    // The last index is the topmost in paint order.
    m_owner.MoveLayer(this, m_owner.LayerCount() - 1);
}

void ImageLayer::Changed()
{
    m_owner.Changed();
}

bool ImageLayer::HitTest(QPoint) const
{
    // A plain layer is never hit; positioned layers override this.
    return false;
}

ImageLayer::Handlers &ImageLayer::handlers()
{
    // Allocated only when a first handler is set, so layers without handlers stay small.
    if (!m_handlers)
        m_handlers = std::make_unique<Handlers>();
    return *m_handlers;
}

void ImageLayer::SetOnPaint(PaintHandler handler)
{
    handlers().paint = std::move(handler);
}

void ImageLayer::SetOnMouseDown(MouseHandler handler)
{
    handlers().down = std::move(handler);
}

void ImageLayer::SetOnMouseMove(MouseHandler handler)
{
    handlers().move = std::move(handler);
}

void ImageLayer::SetOnMouseUp(MouseHandler handler)
{
    handlers().up = std::move(handler);
}

void ImageLayer::Paint(QPainter &painter)
{
    if (m_handlers && m_handlers->paint)
        m_handlers->paint(*this, painter);
}

void ImageLayer::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    if (m_handlers && m_handlers->down)
        m_handlers->down(*this, button, modifiers, viewPoint);
}

void ImageLayer::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    // Collapses the held buttons to the left button or none, as a handler takes a single button.
    if (m_handlers && m_handlers->move)
        m_handlers->move(*this, (buttons & Qt::LeftButton) ? Qt::LeftButton : Qt::NoButton, modifiers, viewPoint);
}

void ImageLayer::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    if (m_handlers && m_handlers->up)
        m_handlers->up(*this, button, modifiers, viewPoint);
}

PositionedLayer::PositionedLayer(ImageViewModel &owner) : ImageLayer(owner)
{
}

void PositionedLayer::SetLocation(const QRectF &location)
{
    if (location == m_location)
        return;
    m_location = location;
    Changed();
}

void PositionedLayer::SetScaled(bool scaled)
{
    if (scaled == m_scaled)
        return;
    m_scaled = scaled;
    Changed();
}

QRectF PositionedLayer::GetAdjustedLocation() const
{
    // A scaled location is in picture coordinates and follows zoom and scrolling through the
    // owner's mapping.
    return m_scaled ? Owner().BitmapToControl(m_location) : m_location;
}

bool LocationHit(const QRectF &r, QPoint viewPoint)
{
    // Half-open: a location from x 10 of width 5 takes x 10 to 14, but not 15.
    return viewPoint.x() >= r.left() && viewPoint.x() < r.right() && viewPoint.y() >= r.top()
        && viewPoint.y() < r.bottom();
}

bool PositionedLayer::HitTest(QPoint viewPoint) const
{
    return LocationHit(GetAdjustedLocation(), viewPoint);
}

BitmapLayer::BitmapLayer(ImageViewModel &owner) : PositionedLayer(owner)
{
}

void BitmapLayer::SetBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    Changed();
}

void BitmapLayer::Paint(QPainter &painter)
{
    if (!m_bitmap.isNull()) {
        const QRectF r = GetAdjustedLocation();
        // QRect's corners are inclusive, hence the minus one: 10.5 to 40.5 covers pixels 10 to 39.
        // A location within one pixel column, such as 10.2 to 10.8, gives an invalid target and
        // draws nothing.
        const QRect target(QPoint(qFloor(r.left()), qFloor(r.top())),
                           QPoint(qFloor(r.right()) - 1, qFloor(r.bottom()) - 1));
        if (target.isValid())
            painter.drawImage(target, m_bitmap);
    }
    // The handler runs after the bitmap, so it paints over it.
    PositionedLayer::Paint(painter);
}
