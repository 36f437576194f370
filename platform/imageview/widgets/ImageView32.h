#pragma once

#include <ImageViewModel.h>

#include <QAbstractScrollArea>
#include <QColor>

class ImageLayer;

// A scrollable, zoomable view of a 32-bit picture with layers over it. The view paints its
// ImageViewModel and forwards mouse input to it; what the picture, the layers and the zoom are
// lives in the model. Mouse signals carry the point in view coordinates and the layer that took
// the event (or none).
class ImageView32 : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ImageView32(QWidget *parent = nullptr);
    ~ImageView32() override;

    ImageViewModel &Model() { return *m_model; }
    const ImageViewModel &Model() const { return *m_model; }

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    // Scroll bars on or off (off: the picture is only centred or clipped).
    void SetScrollBars(bool visible);
    bool HasBorder() const { return frameShape() != QFrame::NoFrame; }
    void SetBorder(bool border);

    // Paints the picture and the visible layers as the view shows them.
    void PaintTo(QPainter &painter) const;

Q_SIGNALS:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint, ImageLayer *layer);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint, ImageLayer *layer);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint, ImageLayer *layer);
    void OnMouseLeave();
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateScrollBars();
    void updateCursor(ImageLayer *layer);

    ImageViewModel *m_model;  // child QObject
    QColor m_color = Qt::white;
    bool m_syncingScrollBars = false;
};
