#include "StoredPictureView.h"

#include <PictureBudget.h>

#include <QPainter>
#include <QPaintEvent>

#include <utility>

StoredPictureView::StoredPictureView(std::shared_ptr<PictureBudget> budget, int picture, QWidget *parent)
    : QWidget(parent)
    , m_budget(std::move(budget))
    , m_picture(picture)
{
    resize(sizeHint());
}

QSize StoredPictureView::sizeHint() const
{
    const QSize size = m_budget->size(m_picture);
    return size.isValid() ? size : QSize(0, 0);
}

void StoredPictureView::paintEvent(QPaintEvent *event)
{
    const QImage &bitmap = m_budget->bitmap(m_picture);
    if (bitmap.isNull())
        return;
    // Centred in a view larger than the picture, as a centred label shows it.
    const QPoint origin(qMax(0, (width() - bitmap.width()) / 2), qMax(0, (height() - bitmap.height()) / 2));
    const QRect target = event->rect() & QRect(origin, bitmap.size());
    QPainter painter(this);
    painter.drawImage(target, bitmap, target.translated(-origin));
}
