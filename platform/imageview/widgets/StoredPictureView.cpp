/*
 * Shows one picture held by a shared PictureBudget. Both the size hint and painting take the
 * picture's size from the budget, and the budget paints the picture into a rectangle of that size
 * placed by this widget.
 */
#include "StoredPictureView.h"

#include <PictureBudget.h>

#include <QPainter>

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
    // An invalid size from the budget gives a zero hint, so a layout reserves no room, and
    // paintEvent then draws nothing.
    return size.isValid() ? size : QSize(0, 0);
}

void StoredPictureView::paintEvent(QPaintEvent *)
{
    const QSize size = m_budget->size(m_picture);
    if (!size.isValid())
        return;
    // Centred in a view larger than the picture, as a centred label shows it.
    const QPoint origin(qMax(0, (width() - size.width()) / 2), qMax(0, (height() - size.height()) / 2));
    QPainter painter(this);
    m_budget->paint(painter, m_picture, QRect(origin, size));
}
