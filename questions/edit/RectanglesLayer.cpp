#include "RectanglesLayer.h"

#include "ImageEditState.h"

#include <LayerPainting.h>

RectanglesLayer::RectanglesLayer(ImageViewModel &owner, ImageEditState &state)
    : ImageLayer(owner)
    , m_state(state)
{
}

bool RectanglesLayer::HitTest(QPoint viewPoint) const
{
    return m_state.EntryAt(viewPoint) >= 0;
}

void RectanglesLayer::Paint(QPainter &painter)
{
    m_state.PaintEntries(painter, PaintedArea(painter));
}

void RectanglesLayer::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    m_state.PressRectangle(m_state.EntryAt(viewPoint), button, modifiers, viewPoint);
}

void RectanglesLayer::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    m_state.DragRectangle(true, (buttons & Qt::LeftButton) ? Qt::LeftButton : Qt::NoButton, modifiers, viewPoint);
}

void RectanglesLayer::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint)
{
    m_state.ReleaseRectangle(true, button, modifiers, viewPoint);
}
