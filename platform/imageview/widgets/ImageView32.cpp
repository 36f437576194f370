/*
 * Shows an ImageViewModel in a scroll area. It paints the background, the scaled picture and the
 * visible layers, passes mouse input to the model's dispatch, and re-emits it with the receiving
 * layer as its own signals. The model's OnChanged repaints the viewport, and OnScrollChanged
 * copies the model's range and position into the scroll bars. Scroll bar moves write the position
 * back into the model, and the m_syncingScrollBars flag keeps those two directions apart.
 */
#include "ImageView32.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

ImageView32::ImageView32(QWidget *parent)
    : QAbstractScrollArea(parent), m_model(new ImageViewModel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets moves without a pressed button reach the layers, so hover cursors update.
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    connect(m_model, &ImageViewModel::OnChanged, this, [this] { viewport()->update(); });
    connect(m_model, &ImageViewModel::OnScrollChanged, this, [this] { updateScrollBars(); });
}

ImageView32::~ImageView32() = default;

void ImageView32::SetColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

void ImageView32::SetScrollBars(bool visible)
{
    const Qt::ScrollBarPolicy policy = visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void ImageView32::SetBorder(bool border)
{
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void ImageView32::PaintTo(QPainter &painter) const
{
    // The whole viewport gets the background first, covering the area the picture leaves when it
    // is centred or empty.
    painter.fillRect(QRect(QPoint(0, 0), m_model->ViewportSize()), m_color);
    if (!m_model->BitmapEmpty())
        painter.drawImage(m_model->BitmapRect(), m_model->Bitmap());
    // Layers are painted bottom first, so later ones draw over earlier ones.
    for (int i = 0; i < m_model->LayerCount(); ++i) {
        ImageLayer *layer = m_model->Layer(i);
        if (layer->Visible())
            layer->Paint(painter);
    }
}

void ImageView32::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Layers of many shapes draw only what crosses the clip.
    painter.setClipRect(event->rect());
    PaintTo(painter);
}

void ImageView32::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The model ignores an unchanged size and then sends no scroll signal, so the scroll bars are
    // refreshed here as well.
    m_model->SetViewportSize(viewport()->size());
    updateScrollBars();
}

void ImageView32::scrollContentsBy(int, int)
{
    // Setting scroll bar values in updateScrollBars lands here, and writing them back would only
    // feed the model its own position.
    if (m_syncingScrollBars)
        return;
    m_model->SetScrollPosition(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void ImageView32::updateScrollBars()
{
    // The flag is reset when the scope ends, including on an early exit.
    QScopedValueRollback<bool> syncing(m_syncingScrollBars, true);
    const QSize range = m_model->ScrollRange();
    horizontalScrollBar()->setRange(0, range.width());
    horizontalScrollBar()->setPageStep(m_model->ViewportSize().width());
    horizontalScrollBar()->setValue(m_model->ScrollPosition().x());
    verticalScrollBar()->setRange(0, range.height());
    verticalScrollBar()->setPageStep(m_model->ViewportSize().height());
    verticalScrollBar()->setValue(m_model->ScrollPosition().y());
}

void ImageView32::updateCursor(ImageLayer *layer)
{
    // Uses the layer's cursor. With no layer, the viewport falls back to the widget's own cursor.
    if (layer)
        viewport()->setCursor(layer->Cursor());
    else
        viewport()->setCursor(cursor());
}

void ImageView32::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    ImageLayer *layer = m_model->MouseDown(event->button(), event->modifiers(), point);
    Q_EMIT OnMouseDown(event->button(), event->modifiers(), point, layer);
}

void ImageView32::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    ImageLayer *layer = m_model->MouseMove(event->buttons(), event->modifiers(), point);
    updateCursor(layer);
    Q_EMIT OnMouseMove(event->buttons(), event->modifiers(), point, layer);
}

void ImageView32::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    ImageLayer *layer = m_model->MouseUp(event->button(), event->modifiers(), point);
    Q_EMIT OnMouseUp(event->button(), event->modifiers(), point, layer);
}

void ImageView32::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    Q_EMIT OnMouseLeave();
}

void ImageView32::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the base class handles the key, which may use it for scrolling.
    Q_EMIT OnKeyDown(event->key(), event->modifiers());
    QAbstractScrollArea::keyPressEvent(event);
}
