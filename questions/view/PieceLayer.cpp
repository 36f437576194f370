#include "PieceLayer.h"

#include <PictureColors.h>

#include <QPainter>
#include <QtMath>

PieceLayer::PieceLayer(ImageViewModel &owner, const QImage &background, const QRect &own)
    : PositionedLayer(owner)
    , m_background(background)
    , m_own(own)
{
    // A rectangle larger than the picture itself comes from a damaged list: nothing to show.
    if (m_background.isNull() || qint64(own.width()) * own.height() > qint64(m_background.width()) * m_background.height())
        m_own = QRect();
}

void PieceLayer::SetOccupant(const QRect &occupant)
{
    const bool isShown = occupant.isValid()
                         && qint64(occupant.width()) * occupant.height()
                                <= qint64(m_background.width()) * m_background.height();
    m_occupant = isShown ? occupant : QRect();
    Changed();
}

QImage PieceLayer::Picture() const
{
    if (!m_own.isValid())
        return {};
    QImage image(m_own.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    drawPicture(painter);
    painter.end();
    // The painter's engine stays with the image it painted: hand out a copy without it.
    return image.copy();
}

void PieceLayer::Paint(QPainter &painter)
{
    const QRectF r = GetAdjustedLocation();
    const QRect target(QPoint(qFloor(r.left()), qFloor(r.top())), QPoint(qFloor(r.right()) - 1, qFloor(r.bottom()) - 1));
    // Most pieces lie outside what is painted, and most are plain pieces at scale 1.
    const bool isOutside = painter.transform().isIdentity() && !target.intersects(painter.viewport());
    if (m_own.isValid() && target.isValid() && !isOutside)
        paintAt(painter, target);
    PositionedLayer::Paint(painter);
}

void PieceLayer::paintAt(QPainter &painter, const QRect &target) const
{
    if (target.size() == m_own.size() && m_occupant.isNull() && m_background.rect().contains(m_own)) {
        painter.drawImage(target.topLeft(), m_background, m_own);
        return;
    }
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    if (target.size() != m_own.size())
        painter.scale(qreal(target.width()) / m_own.width(), qreal(target.height()) / m_own.height());
    drawPicture(painter);
    painter.restore();
}

void PieceLayer::drawPicture(QPainter &painter) const
{
    const QRect own(QPoint(0, 0), m_own.size());
    const QRect picture = m_background.rect();
    if (!picture.contains(m_own))
        painter.fillRect(own, PictureColors::Window());
    const QRect inside = m_own.intersected(picture);
    if (!inside.isEmpty())
        painter.drawImage(inside.topLeft() - m_own.topLeft(), m_background, inside);
    if (m_occupant.isNull())
        return;
    // A copy of the occupant from the own top-left corner, cut to the own size.
    painter.save();
    painter.setClipRect(own, Qt::IntersectClip);
    if (!picture.contains(m_occupant))
        painter.fillRect(QRect(QPoint(0, 0), m_occupant.size()), PictureColors::Window());
    const QRect shown = m_occupant.intersected(picture);
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft() - m_occupant.topLeft(), m_background, shown);
    painter.restore();
}
