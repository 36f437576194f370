#pragma once

#include "ImageLayer.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>

// What a press on the rubber band grabs.
enum class DragState
{
    None,
    Move,
    SizeL,
    SizeT,
    SizeR,
    SizeB,
    SizeTL,
    SizeTR,
    SizeBL,
    SizeBR,
};

// A frame with handles that moves and resizes the one layer attached to it (its child layer).
// The band's location is the child's; a drag changes both. The band keeps a minimum width and
// height (picture pixels) and lets its owner correct every new location (OnResizing) before it
// is applied; OnUserChange follows every change a drag made.
class RubberbandLayer : public PositionedLayer
{
public:
    using ResizingHandler = std::function<void(RubberbandLayer &band, const QRectF &oldLocation,
                                               QRectF &newLocation, DragState state,
                                               Qt::KeyboardModifiers modifiers)>;
    using ChangeHandler = std::function<void(RubberbandLayer &band)>;

    explicit RubberbandLayer(ImageViewModel &owner);
    ~RubberbandLayer() override;

    PositionedLayer *ChildLayer() const { return m_child; }
    // Attaches the band to a layer (or to none) and takes its location.
    void SetChildLayer(PositionedLayer *child);
    void SetLocation(const QRectF &location) override;

    double MinWidth() const { return m_minWidth; }
    void SetMinWidth(double width) { m_minWidth = width; }
    double MinHeight() const { return m_minHeight; }
    void SetMinHeight(double height) { m_minHeight = height; }
    int HandleSize() const { return m_handleSize; }
    void SetHandleSize(int size) { m_handleSize = size; }
    bool IsDragging() const { return m_dragState != DragState::None; }

    // What a press at the view point would grab: an edge or corner within HandleSize pixels of
    // the frame, the inside to move it, or nothing.
    DragState GetDragState(QPoint viewPoint) const;
    bool HitTest(QPoint viewPoint) const override;

    void Paint(QPainter &painter) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;

    ResizingHandler OnResizing;
    ChangeHandler OnUserChange;

private:
    QRectF draggedLocation(QPointF picturePoint) const;

    PositionedLayer *m_child = nullptr;
    double m_minWidth = 0;
    double m_minHeight = 0;
    int m_handleSize = 3;
    DragState m_dragState = DragState::None;
    QRectF m_oldLocation;
    QPointF m_dragStart;  // picture coordinates (view coordinates for an unscaled band)
};

// The selection-frame rule of the picture editors: a moved rectangle is shifted back inside the
// picture with its size kept; a resized one has each moved edge clamped to 0..width, 0..height.
QRectF KeepInsidePicture(const QRectF &location, DragState state, QSize picture);

// The cursor that shows what a drag state does.
Qt::CursorShape CursorForDragState(DragState state);
