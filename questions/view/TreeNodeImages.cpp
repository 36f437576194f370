/*
 * Draws the node pictures for the tree controls as 16 x 16 pixmaps at a given device pixel ratio.
 * It makes triangles, squares and circles, each in a darker and a lighter colour, then a closed
 * and an open folder. Each picture starts from a transparent pixmap whose physical size is scaled
 * by the ratio, so all drawing coordinates stay in the 16-unit space.
 */
#include "TreeNodeImages.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int side = 16;

// A transparent picture of 16 x 16 device-independent pixels with a painter on it.
QPixmap blank(qreal devicePixelRatio)
{
    // E.g. at ratio 1.5 the pixmap is qRound(24.0) = 24 physical pixels square, while its device
    // pixel ratio keeps painters working in 16 x 16 units.
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen outline(const QColor &fill)
{
    // The outline is always the fill darkened by a factor of 150, so each shape's edge matches its
    // own colour.
    QPen pen(fill.darker(150), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QPixmap triangle(const QColor &fill, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline(fill));
    painter.setBrush(fill);
    // The corners lie on half pixels, so the 1-pixel antialiased outline is centred on whole pixel
    // rows and columns.
    painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
    return pixmap;
}

QPixmap square(const QColor &fill, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    // Edges on whole pixels, without smoothing: crisp at every density.
    painter.fillRect(QRectF(2, 2, 12, 12), fill.darker(150));
    painter.fillRect(QRectF(3, 3, 10, 10), fill);
    return pixmap;
}

QPixmap circle(const QColor &fill, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline(fill));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pixmap;
}

QPixmap folder(bool isOpen, qreal devicePixelRatio)
{
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    const QColor back(222, 176, 64);
    const QColor front(250, 214, 110);
    painter.setPen(back.darker(150));
    painter.setBrush(back);
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
    painter.setBrush(front);
    // The open folder's front is a slanted flap; the closed one is a plain rectangle over the
    // back.
    if (isOpen)
        painter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    else
        painter.drawRect(1, 6, 13, 7);
    return pixmap;
}

} // namespace

QList<QPixmap> TreeNodeImages(qreal devicePixelRatio)
{
    // A ratio of 0 or less falls back to 1, so blank never makes a pixmap of zero size.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Eight pictures in a fixed order: the darker then the lighter of each shape, then the closed
    // and the open folder.
    return {triangle(QColor(204, 0, 0), ratio),   triangle(QColor(239, 60, 50), ratio),
            square(QColor(40, 90, 180), ratio),   square(QColor(70, 120, 220), ratio),
            circle(QColor(60, 160, 20), ratio),   circle(QColor(110, 205, 40), ratio),
            folder(false, ratio),                 folder(true, ratio)};
}
