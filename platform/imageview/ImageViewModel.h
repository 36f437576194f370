#pragma once

#include "ImageLayer.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <memory>
#include <utility>
#include <vector>

// The plain state of a scrollable, zoomable picture view: the 32-bit picture, its scale, the
// viewport and scroll position, and the layers drawn over it. The widget on top of it only paints
// and forwards input; everything here is testable without a screen.
//
// Coordinates: "view" is the client area of the view; "picture" are pixels of the picture at
// scale 1. A picture smaller than the viewport is centred (when Centered) and does not scroll.
class ImageViewModel : public QObject
{
    Q_OBJECT

public:
    explicit ImageViewModel(QObject *parent = nullptr);
    ~ImageViewModel() override;

    const QImage &Bitmap() const { return m_bitmap; }
    // Takes the picture as a 32-bit bitmap; a null image empties the view (0 x 0).
    void SetBitmap(const QImage &bitmap);
    void ClearBitmap() { SetBitmap({}); }
    bool BitmapEmpty() const { return m_bitmap.isNull(); }
    int BitmapWidth() const { return m_bitmap.width(); }
    int BitmapHeight() const { return m_bitmap.height(); }

    double Scale() const { return m_scale; }
    void SetScale(double scale);
    bool Centered() const { return m_centered; }
    void SetCentered(bool centered);

    QSize ViewportSize() const { return m_viewport; }
    void SetViewportSize(QSize size);
    QPoint ScrollPosition() const { return m_scroll; }
    void SetScrollPosition(QPoint position);  // clamped to the scroll range
    QSize ScrollRange() const;                // largest scroll position on each axis
    // Scrolls so that the picture point lies at the centre of the viewport.
    void ScrollToCenter(QPointF picturePoint);

    // The picture's size at the current scale, rounded to whole pixels.
    QSize ScaledBitmapSize() const;
    // Where the picture's top-left corner lies in view coordinates.
    QPoint Offset() const;
    QRect BitmapRect() const { return {Offset(), ScaledBitmapSize()}; }

    QPointF ControlToBitmap(QPointF viewPoint) const;
    // Floors to whole picture pixels.
    QPoint ControlToBitmap(QPoint viewPoint) const;
    QPointF BitmapToControl(QPointF picturePoint) const;
    QRectF BitmapToControl(const QRectF &pictureRect) const;

    // Layers, bottom first. The model owns them.
    template<class Layer, class... Arguments>
    Layer *AddLayer(Arguments &&...arguments)
    {
        auto layer = std::make_unique<Layer>(*this, std::forward<Arguments>(arguments)...);
        Layer *result = layer.get();
        m_layers.push_back(std::move(layer));
        Changed();
        return result;
    }
    int LayerCount() const { return int(m_layers.size()); }
    ImageLayer *Layer(int index) const;
    int IndexOf(const ImageLayer *layer) const;
    void MoveLayer(const ImageLayer *layer, int newIndex);
    void RemoveLayer(ImageLayer *layer);
    // Many layers at once, each in one pass over the layers however many there are: the layers
    // given go to the front in the order given (a later one over an earlier one, a layer given
    // twice where it is given last) while the others keep theirs; the layers given are removed.
    void BringLayersToFront(const std::vector<const ImageLayer *> &layers);
    void RemoveLayers(const std::vector<const ImageLayer *> &layers);
    void ClearLayers();

    // The topmost layer whose options include all of mask and that is hit at the point.
    ImageLayer *FindLayerAtPos(QPoint viewPoint, int mask = ImageLayer::OptionMouseEvents) const;

    // Mouse dispatch to the layers, as the view forwards it. A press makes the layer hit (or
    // none) the mouse listener, which then receives the moves and the release; the release ends
    // the capture. Each returns the layer that received the event, or nullptr.
    ImageLayer *MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    ImageLayer *MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    ImageLayer *MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    ImageLayer *MouseListener() const { return m_mouseListener; }
    void ReleaseMouseListener() { m_mouseListener = nullptr; }

    // Nested update lock: changes inside are reported once, when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();

    // Reports a change now, or at the end of the update lock.
    void Changed();

Q_SIGNALS:
    // The view must repaint.
    void OnChanged();
    // The scroll range or position changed (the view updates its scroll bars).
    void OnScrollChanged();

private:
    void clampScroll();

    QImage m_bitmap;
    double m_scale = 1.0;
    bool m_centered = true;
    QSize m_viewport;
    QPoint m_scroll;
    std::vector<std::unique_ptr<ImageLayer>> m_layers;
    ImageLayer *m_mouseListener = nullptr;
    int m_updateCount = 0;
    bool m_changePending = false;
};

// The update lock as a scope: changes are reported once, when the scope ends (also on an exception).
class ImageViewUpdateLock
{
public:
    explicit ImageViewUpdateLock(ImageViewModel &model) : m_model(model) { m_model.BeginUpdate(); }
    ~ImageViewUpdateLock() { m_model.EndUpdate(); }
    ImageViewUpdateLock(const ImageViewUpdateLock &) = delete;
    ImageViewUpdateLock &operator=(const ImageViewUpdateLock &) = delete;

private:
    ImageViewModel &m_model;
};
