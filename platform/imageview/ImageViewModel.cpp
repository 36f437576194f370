/*
 * Holds the picture, zoom, viewport and scroll state of a picture view, together with an owned,
 * bottom-first stack of layers, and converts between view and picture coordinates. Every setter
 * that can change the scroll range re-clamps the scroll position and emits OnScrollChanged before
 * Changed, so the view's scroll bars follow. Changed emits OnChanged at once, or, between
 * BeginUpdate and the matching EndUpdate, folds all changes into one signal. Mouse events go to
 * the captured listener if there is one, otherwise to the topmost hit layer. RemoveLayer and
 * RemoveLayers clear the listener and any rubber band child that points at a removed layer.
 */
#include "ImageViewModel.h"

#include "RubberbandLayer.h"

#include <QtMath>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

ImageViewModel::ImageViewModel(QObject *parent) : QObject(parent)
{
}

ImageViewModel::~ImageViewModel()
{
    // Cleared before the layers go, so it never points at a destroyed layer. Popping from the back
    // destroys the topmost layer first, the reverse of the order AddLayer gave them.
    m_mouseListener = nullptr;
    while (!m_layers.empty())
        m_layers.pop_back();
}

void ImageViewModel::SetBitmap(const QImage &bitmap)
{
    // Any other format is converted to ARGB32, so the stored picture is always 32-bit. A null
    // image leaves the model empty, with ScaledBitmapSize 0 x 0.
    if (bitmap.isNull())
        m_bitmap = QImage();
    else if (bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32)
        m_bitmap = bitmap;
    else
        m_bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    // A smaller picture shrinks the scroll range, so the position is clamped before the scroll
    // signal is sent.
    clampScroll();
    Q_EMIT OnScrollChanged();
    Changed();
}

void ImageViewModel::SetScale(double scale)
{
    // A non-positive scale is ignored because ControlToBitmap divides by it.
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    clampScroll();
    Q_EMIT OnScrollChanged();
    Changed();
}

void ImageViewModel::SetCentered(bool centered)
{
    if (centered == m_centered)
        return;
    // Centring only moves Offset and leaves the scroll range alone, so no scroll signal is needed.
    m_centered = centered;
    Changed();
}

void ImageViewModel::SetViewportSize(QSize size)
{
    if (size == m_viewport)
        return;
    m_viewport = size;
    clampScroll();
    Q_EMIT OnScrollChanged();
    Changed();
}

void ImageViewModel::SetScrollPosition(QPoint position)
{
    // Example: a scaled picture 1000 wide in a 400-wide viewport gives a range of 600. A request
    // for 700 stores 600, and one for -5 stores 0.
    const QSize range = ScrollRange();
    const QPoint clamped(std::clamp(position.x(), 0, range.width()),
                         std::clamp(position.y(), 0, range.height()));
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    Q_EMIT OnScrollChanged();
    Changed();
}

QSize ImageViewModel::ScrollRange() const
{
    const QSize scaled = ScaledBitmapSize();
    // Zero on an axis where the scaled picture fits in the viewport, so that axis cannot scroll.
    return {qMax(0, scaled.width() - m_viewport.width()), qMax(0, scaled.height() - m_viewport.height())};
}

void ImageViewModel::ScrollToCenter(QPointF picturePoint)
{
    // Example: picture x 100 at scale 2 with a 400-wide viewport gives 200 - 200 = 0.
    // SetScrollPosition then clamps the result.
    SetScrollPosition(QPoint(qRound(picturePoint.x() * m_scale) - m_viewport.width() / 2,
                             qRound(picturePoint.y() * m_scale) - m_viewport.height() / 2));
}

QSize ImageViewModel::ScaledBitmapSize() const
{
    if (m_bitmap.isNull())
        return {0, 0};
    return {qRound(m_bitmap.width() * m_scale), qRound(m_bitmap.height() * m_scale)};
}

QPoint ImageViewModel::Offset() const
{
    const QSize scaled = ScaledBitmapSize();
    // Example: centred, with an 800-wide viewport and a 600-wide scaled picture, x is 100. A wider
    // picture, or Centered off, gives minus the scroll position.
    const int x = (m_centered && scaled.width() < m_viewport.width())
        ? (m_viewport.width() - scaled.width()) / 2 : -m_scroll.x();
    const int y = (m_centered && scaled.height() < m_viewport.height())
        ? (m_viewport.height() - scaled.height()) / 2 : -m_scroll.y();
    return {x, y};
}

QPointF ImageViewModel::ControlToBitmap(QPointF viewPoint) const
{
    const QPoint offset = Offset();
    return {(viewPoint.x() - offset.x()) / m_scale, (viewPoint.y() - offset.y()) / m_scale};
}

QPoint ImageViewModel::ControlToBitmap(QPoint viewPoint) const
{
    // Floors rather than truncates, so a view point just left of or above the picture maps to -1
    // and not to pixel 0.
    const QPointF p = ControlToBitmap(QPointF(viewPoint));
    return {qFloor(p.x()), qFloor(p.y())};
}

QPointF ImageViewModel::BitmapToControl(QPointF picturePoint) const
{
    const QPoint offset = Offset();
    return {picturePoint.x() * m_scale + offset.x(), picturePoint.y() * m_scale + offset.y()};
}

QRectF ImageViewModel::BitmapToControl(const QRectF &pictureRect) const
{
    return {BitmapToControl(pictureRect.topLeft()), BitmapToControl(pictureRect.bottomRight())};
}

ImageLayer *ImageViewModel::Layer(int index) const
{
    if (index < 0 || index >= LayerCount())
        return nullptr;
    return m_layers[size_t(index)].get();
}

int ImageViewModel::IndexOf(const ImageLayer *layer) const
{
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].get() == layer)
            return int(i);
    return -1;
}

void ImageViewModel::MoveLayer(const ImageLayer *layer, int newIndex)
{
    const int from = IndexOf(layer);
    // A pointer that is not among the layers is ignored.
    if (from < 0 || LayerCount() == 0)
        return;
    // Example: with three layers, newIndex 7 moves the layer to index 2, the top.
    newIndex = std::clamp(newIndex, 0, LayerCount() - 1);
    if (newIndex == from)
        return;
    // The owning pointer is moved out before the erase, so the layer outlives its old slot and is
    // reinserted.
    auto moved = std::move(m_layers[size_t(from)]);
    m_layers.erase(m_layers.begin() + from);
    m_layers.insert(m_layers.begin() + newIndex, std::move(moved));
    Changed();
}

void ImageViewModel::RemoveLayer(ImageLayer *layer)
{
    const int index = IndexOf(layer);
    if (index < 0)
        return;
    // Before the layer is destroyed, the capture and any rubber band attached to it are cleared,
    // so none of them keeps a dangling pointer.
    if (m_mouseListener == layer)
        m_mouseListener = nullptr;
    for (const auto &other : m_layers) {
        auto *band = dynamic_cast<RubberbandLayer *>(other.get());
        if (band && band->ChildLayer() == layer)
            band->SetChildLayer(nullptr);
    }
    m_layers.erase(m_layers.begin() + index);
    Changed();
}

void ImageViewModel::BringLayersToFront(const std::vector<const ImageLayer *> &layers)
{
    if (layers.empty())
        return;
    // A pointer given twice keeps its last index, which decides its rank.
    std::unordered_map<const ImageLayer *, size_t> rank;
    for (size_t i = 0; i < layers.size(); ++i)
        rank[layers[i]] = i;
    // Layers not given keep their relative order at the bottom. The given ones follow them, sorted
    // by rank, so later ones are on top. Example: A B C D with D, B given becomes A C D B.
    // Pointers that are not layers of the model have no effect.
    const auto front = std::stable_partition(m_layers.begin(), m_layers.end(),
                                             [&rank](const auto &layer) { return !rank.contains(layer.get()); });
    std::sort(front, m_layers.end(),
              [&rank](const auto &a, const auto &b) { return rank.at(a.get()) < rank.at(b.get()); });
    Changed();
}

void ImageViewModel::RemoveLayers(const std::vector<const ImageLayer *> &layers)
{
    if (layers.empty())
        return;
    // The set makes each membership test constant time, so the pass over the layers stays linear.
    const std::unordered_set<const ImageLayer *> removed(layers.begin(), layers.end());
    if (removed.contains(m_mouseListener))
        m_mouseListener = nullptr;
    for (const auto &other : m_layers) {
        auto *band = dynamic_cast<RubberbandLayer *>(other.get());
        if (band && removed.contains(band->ChildLayer()))
            band->SetChildLayer(nullptr);
    }
    std::erase_if(m_layers, [&removed](const auto &layer) { return removed.contains(layer.get()); });
    Changed();
}

void ImageViewModel::ClearLayers()
{
    m_mouseListener = nullptr;
    while (!m_layers.empty())
        m_layers.pop_back();
    Changed();
}

ImageLayer *ImageViewModel::FindLayerAtPos(QPoint viewPoint, int mask) const
{
    // Searched from the back so the topmost layer wins.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        ImageLayer *layer = it->get();
        if ((layer->Options() & mask) == mask && layer->HitTest(viewPoint))
            return layer;
    }
    return nullptr;
}

ImageLayer *ImageViewModel::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                      QPoint viewPoint)
{
    // While a layer has captured the mouse, it receives the press wherever the press lands.
    ImageLayer *layer = m_mouseListener ? m_mouseListener : FindLayerAtPos(viewPoint);
    // Capture changes only when there is no listener. The hit layer becomes the listener unless it
    // carries OptionNoCapture, and a press on nothing keeps the listener null.
    if (layer != m_mouseListener && (!layer || !(layer->Options() & ImageLayer::OptionNoCapture)))
        m_mouseListener = layer;
    if (layer)
        layer->MouseDown(button, modifiers, viewPoint);
    return layer;
}

ImageLayer *ImageViewModel::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                      QPoint viewPoint)
{
    ImageLayer *layer = m_mouseListener ? m_mouseListener : FindLayerAtPos(viewPoint);
    if (layer)
        layer->MouseMove(buttons, modifiers, viewPoint);
    return layer;
}

ImageLayer *ImageViewModel::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    QPoint viewPoint)
{
    ImageLayer *layer = m_mouseListener ? m_mouseListener : FindLayerAtPos(viewPoint);
    if (layer) {
        // The handler may remove layers; the capture ends whatever it does.
        m_mouseListener = nullptr;
        layer->MouseUp(button, modifiers, viewPoint);
    }
    return layer;
}

void ImageViewModel::BeginUpdate()
{
    ++m_updateCount;
}

void ImageViewModel::EndUpdate()
{
    Q_ASSERT(m_updateCount > 0);
    // The zero check stops an unmatched EndUpdate from underflowing in release builds, where the
    // assertion is not compiled.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    // Nothing is emitted if no change happened inside the lock.
    if (m_changePending) {
        m_changePending = false;
        Q_EMIT OnChanged();
    }
}

void ImageViewModel::Changed()
{
    if (m_updateCount > 0) {
        m_changePending = true;
        return;
    }
    Q_EMIT OnChanged();
}

void ImageViewModel::clampScroll()
{
    const QSize range = ScrollRange();
    m_scroll = QPoint(std::clamp(m_scroll.x(), 0, range.width()), std::clamp(m_scroll.y(), 0, range.height()));
}
