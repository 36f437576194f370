#pragma once

#include <ImageLayer.h>

class ImageEditState;
class QRect;
class QRectF;

// The one layer that shows the rectangles of a picture editor: it draws every entry of its
// state from the state's own rectangles, in list order (a later entry over an earlier one), and
// only those that cross the painted area, so that no entry keeps a layer of its own however many
// there are. It is hit where a rectangle lies; a press, and the moves and the release that
// follow it, go to the state, which picks the topmost rectangle under the point.
class RectanglesLayer : public ImageLayer
{
public:
    RectanglesLayer(ImageViewModel &owner, ImageEditState &state);

    // Draws, in view coordinates, the entries whose frame or number would show in area (view
    // coordinates), in list order; answers how many were drawn.
    int PaintEntries(QPainter &painter, const QRect &area) const;

    bool HitTest(QPoint viewPoint) const override;
    void Paint(QPainter &painter) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint) override;

private:
    void paintEntry(QPainter &painter, int index, const QRectF &viewRect, const QRect &area, int thickness) const;

    ImageEditState &m_state;
};
