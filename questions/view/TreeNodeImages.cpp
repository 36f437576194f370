#include "TreeNodeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

constexpr int side = 16;

QPixmap blank()
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap root(const QColor &fill)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(160), 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(QPointF(8, 2), QPointF(8, 14));
    painter.drawLine(QPointF(2, 8), QPointF(14, 8));
    return pixmap;
}

QPixmap category(const QColor &fill)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(170), 1));
    painter.setBrush(fill);
    painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)}));
    return pixmap;
}

QPixmap child(const QColor &fold)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    painter.setBrush(fold);
    painter.drawPolygon(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
    painter.setPen(fold.darker(130));
    for (int y = 6; y <= 12; y += 2)
        painter.drawLine(5, y, 11, y);
    return pixmap;
}

QPixmap folder(bool open)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    const QColor back(222, 176, 64);
    const QColor front(250, 214, 110);
    painter.setPen(back.darker(150));
    painter.setBrush(back);
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
    painter.setBrush(front);
    if (open)
        painter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    else
        painter.drawRect(1, 6, 13, 7);
    return pixmap;
}

} // namespace

QList<QPixmap> TreeNodeImages()
{
    return {root(QColor(52, 101, 164)), root(QColor(78, 154, 6)),   category(QColor(204, 0, 0)),
            category(QColor(117, 80, 123)), child(QColor(114, 159, 207)), child(QColor(138, 226, 52)),
            folder(false), folder(true)};
}
