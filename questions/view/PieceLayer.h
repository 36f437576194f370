#pragma once

#include <ImageLayer.h>

#include <QImage>
#include <QRect>

// The layer of a select-and-place record: the piece of the background inside the record's own
// rectangle, and on a target place of Multiple Instance the piece of its occupant over it, from
// the top-left corner and cut to the place's size. It is drawn from the background whenever it
// is painted, stretched over the layer's location, so that no record keeps pixels of its own;
// where the rectangle passes the picture's edges it shows the window colour.
class PieceLayer : public PositionedLayer
{
public:
    // background: shared, not copied (an implicitly shared QImage).
    PieceLayer(ImageViewModel &owner, const QImage &background, const QRect &own);

    // The rectangle of the background whose piece lies over the own one; null for none.
    void SetOccupant(const QRect &occupant);
    // What the layer shows at scale 1: the own rectangle's size; null when it shows nothing.
    QImage Picture() const;

    void Paint(QPainter &painter) override;

private:
    // Stretched over target (view coordinates).
    void paintAt(QPainter &painter, const QRect &target) const;
    // Draws the picture with its top-left corner at 0, 0 of the painter's coordinates.
    void drawPicture(QPainter &painter) const;

    QImage m_background;
    QRect m_own;
    QRect m_occupant;
};
