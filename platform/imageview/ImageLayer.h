#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>

class ImageViewModel;
class QPainter;

// One layer over the picture of an ImageViewModel. Layers are owned by their model and kept in
// paint order: the last one is the topmost. A layer's Tag tells its owner what it shows.
class ImageLayer
{
public:
    enum Option {
        OptionVisible = 0x1,
        OptionMouseEvents = 0x2,
        OptionNoCapture = 0x4,  // a mouse press does not make the layer the mouse listener
    };

    using PaintHandler = std::function<void(ImageLayer &layer, QPainter &painter)>;
    // viewPoint is in the view's client coordinates.
    using MouseHandler = std::function<void(ImageLayer &layer, Qt::MouseButton button,
                                            Qt::KeyboardModifiers modifiers, QPoint viewPoint)>;

    explicit ImageLayer(ImageViewModel &owner);
    virtual ~ImageLayer();
    ImageLayer(const ImageLayer &) = delete;
    ImageLayer &operator=(const ImageLayer &) = delete;

    ImageViewModel &Owner() const { return m_owner; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    int Options() const { return m_options; }
    void SetOptions(int options);
    bool Visible() const { return m_options & OptionVisible; }
    void SetVisible(bool visible);
    bool MouseEventsEnabled() const { return m_options & OptionMouseEvents; }
    void SetMouseEvents(bool enabled);
    Qt::CursorShape Cursor() const { return m_cursor; }
    void SetCursor(Qt::CursorShape cursor) { m_cursor = cursor; }

    // Position in the owner's paint order (0 is the bottom).
    int Index() const;
    void BringToFront();

    // Asks the owner to repaint (deferred while the owner's updates are suspended).
    void Changed();

    virtual bool HitTest(QPoint viewPoint) const;
    // Paints in view coordinates; the default calls the paint handler.
    virtual void Paint(QPainter &painter);
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);

    // The handlers the default Paint and mouse operations call; none at first. The move
    // handler's button is Qt::NoButton, or the left button while it is held.
    void SetOnPaint(PaintHandler handler);
    void SetOnMouseDown(MouseHandler handler);
    void SetOnMouseMove(MouseHandler handler);
    void SetOnMouseUp(MouseHandler handler);

private:
    struct Handlers
    {
        PaintHandler paint;
        MouseHandler down;
        MouseHandler move;
        MouseHandler up;
    };
    Handlers &handlers();

    ImageViewModel &m_owner;
    int m_tag = 0;
    int m_options = OptionVisible;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    // Made when a first handler is set: views of many layers mostly set none, or only a paint
    // handler, and a layer then stays a few words long.
    std::unique_ptr<Handlers> m_handlers;
};

// Whether a view point lies in a location in view coordinates, as a positioned layer is hit:
// left <= x < right, top <= y < bottom.
bool LocationHit(const QRectF &viewLocation, QPoint viewPoint);

// A layer with a floating-point location. With Scaled set the location is in picture
// coordinates and follows the zoom and scrolling; otherwise it is in view coordinates.
class PositionedLayer : public ImageLayer
{
public:
    explicit PositionedLayer(ImageViewModel &owner);

    QRectF Location() const { return m_location; }
    virtual void SetLocation(const QRectF &location);
    bool Scaled() const { return m_scaled; }
    void SetScaled(bool scaled);

    // The location in view coordinates.
    QRectF GetAdjustedLocation() const;

    // Inside the adjusted location: left <= x < right, top <= y < bottom.
    bool HitTest(QPoint viewPoint) const override;

private:
    QRectF m_location;  // as a QRectF of left, top, width, height; see SetLocation
    bool m_scaled = true;
};

// A positioned layer that shows a bitmap of its own, stretched over its location.
class BitmapLayer : public PositionedLayer
{
public:
    explicit BitmapLayer(ImageViewModel &owner);

    const QImage &Bitmap() const { return m_bitmap; }
    QImage &Bitmap() { return m_bitmap; }
    void SetBitmap(const QImage &bitmap);

    // Draws the bitmap, then calls the paint handler.
    void Paint(QPainter &painter) override;

private:
    QImage m_bitmap;
};
