/*
 * Holds the answering state of a hot-area picture question over an ImageViewModel. LoadPicture
 * decodes the picture and adds a hover layer. LoadAreas adds one mouse-aware layer per area and
 * brings the hover layer to the front, and LoadCorrectFlags marks which areas are correct. A left
 * click toggles an area's choice, and answer mode shows correctness instead. Every loader,
 * SaveResponse, LoadResponse and EarnedPoints does nothing unless m_kind equals HotAreaType.
 */
#include "HotAreaState.h"

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <PictureDrawing.h>
#include <QuestionLayouts.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>
#include <LayerPainting.h>
#include <PictureDecoder.h>

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace {


const QColor AnswerGreen(0x00, 0x7F, 0x00);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The translucent fills let the picture show through. A chosen area is darker than a hovered one.
const QColor SelectedFill = withAlpha(Qt::black, 60);
const QColor CorrectFill = withAlpha(AnswerGreen, 60);
const QColor Outline = withAlpha(Qt::black, 40);
const QColor HoverFill = withAlpha(Qt::black, 30);

// The layer's rectangle rounded to whole view pixels.
PixelEdges roundedEdges(const PositionedLayer &layer)
{
    // std::lround rounds halves away from zero, so 10.5 becomes 11.
    const QRectF r = layer.GetAdjustedLocation();
    return {int(std::lround(r.left())), int(std::lround(r.top())), int(std::lround(r.right())),
            int(std::lround(r.bottom()))};
}

} // namespace

HotAreaState::HotAreaState(ImageViewModel &view)
    : m_view(view)
{
}

HotAreaState::~HotAreaState() = default;

void HotAreaState::SetAnswerMode(bool value)
{
    m_isAnswerMode = value;
    // The hover shading is hidden in answer mode, where it no longer marks a clickable area.
    if (value && m_hover != nullptr)
        m_hover->SetVisible(false);
    m_view.Changed();
}

void HotAreaState::Clear()
{
    // The layers go before the areas, because each area's paint callback holds a raw pointer to
    // its area.
    m_view.ReleaseMouseListener();
    m_view.ClearLayers();
    m_areas.clear();
    m_rects.clear();
    // The hover layer was removed with the other layers.
    m_hover = nullptr;
    m_picture = QImage();
    m_view.ClearBitmap();
    m_isAnswered = false;
}

void HotAreaState::LoadPicture(const QByteArray &picture, quint8 format)
{
    if (picture.isEmpty())
        return;
    // Format 1 is GIF and format 2 is JPEG. Any other format returns without changing the picture
    // or the view.
    if (format == 1)
        m_picture = DecodePicture(picture, PictureCoding::Gif, PictureDrawing::Limits());
    else if (format == 2)
        m_picture = DecodePicture(picture, PictureCoding::Jpeg, PictureDrawing::Limits());
    else
        return;
    m_view.SetBitmap(m_picture);
    // The hover layer exists only when a picture decoded and the question is a hot-area one.
    if (m_picture.isNull() || m_kind != HotAreaType)
        return;
    m_hover = m_view.AddLayer<PositionedLayer>();
    m_hover->SetTag(HoverTag);
    m_hover->SetOnPaint([this](ImageLayer &, QPainter &painter) { paintHover(painter); });
}

void HotAreaState::LoadAreas(const QByteArray &questionData)
{
    if (m_kind != HotAreaType || questionData.isEmpty())
        return;
    const std::optional<HotAreaList> list = ReadHotAreaList(questionData);
    if (!list)
        return;
    m_rects = list->Areas;
    m_areas.reserve(std::size_t(m_rects.size()));
    ImageViewUpdateLock lock(m_view);
    for (const PixelRect &rect : std::as_const(m_rects)) {
        // Each area is kept on the heap, so the pointer captured by its layer stays valid as
        // m_areas grows.
        auto area = std::make_unique<TObjectPlace>();
        area->Index = int(m_areas.size());
        area->PlaceKind = TObjectPlace::HotArea;
        area->Bounds = {float(rect.Left), float(rect.Top), float(rect.Right), float(rect.Bottom)};
        auto *layer = m_view.AddLayer<PositionedLayer>();
        // The tag is the area's index, which areaAt uses to map a hit back to its area.
        layer->SetTag(area->Index);
        layer->SetMouseEvents(true);
        layer->SetLocation(QRectF(rect.Left, rect.Top, qreal(rect.Right) - rect.Left, qreal(rect.Bottom) - rect.Top));
        const TObjectPlace *shown = area.get();
        layer->SetOnPaint([this, shown](ImageLayer &, QPainter &painter) { paintArea(*shown, painter); });
        area->Layer = layer;
        m_areas.push_back(std::move(area));
    }
    // The hover shading lies over the areas.
    if (m_hover != nullptr)
        m_hover->BringToFront();
}

void HotAreaState::LoadCorrectFlags(const QByteArray &answerData)
{
    if (m_kind != HotAreaType || answerData.isEmpty())
        return;
    const std::optional<HotAreaAnswerFlags> flags = ReadHotAreaAnswerFlags(answerData, AreaCount());
    if (!flags)
        return;
    // Areas without a flag are treated as incorrect.
    for (const auto &area : m_areas)
        area->Correct = flags->Correct.value(area->Index, false);
    m_view.Changed();
}

QByteArray HotAreaState::SaveResponse() const
{
    if (m_kind != HotAreaType)
        return {};
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The layout is the area count, one Boolean per area in index order, then the answered flag.
    WriteInteger(stream, AreaCount());
    for (const auto &area : m_areas)
        WriteBoolean(stream, area->Chosen);
    WriteBoolean(stream, m_isAnswered);
    return stream.data();
}

void HotAreaState::LoadResponse(QIODevice &stream)
{
    if (m_kind != HotAreaType)
        return;
    const qint32 count = ReadInteger(stream);
    // Extra flags beyond AreaCount are read and dropped. Areas beyond the stored count keep their
    // current choice.
    if (count > 0)
        requireBytesLeft(stream, count);
    for (qint32 i = 0; i < count; ++i) {
        const bool selected = ReadBoolean(stream);
        if (i < AreaCount())
            m_areas[std::size_t(i)]->Chosen = selected;
    }
    m_view.Changed();
    m_isAnswered = ReadBoolean(stream);
}

void HotAreaState::Reset()
{
    for (const auto &area : m_areas)
        area->Chosen = false;
    m_isAnswered = false;
    m_view.Changed();
}

qint32 HotAreaState::EarnedPoints(qint32 points) const
{
    if (m_kind != HotAreaType)
        return 0;
    // The slots follow the area order, so the credit rule sees the choices and correct flags in
    // matching pairs.
    QList<AreaSlot> slots;
    slots.reserve(AreaCount());
    for (const auto &area : m_areas)
        slots.append({area->Chosen, area->Correct});
    return AreaSelectionCreditRule(slots, points);
}

QImage HotAreaState::CreateSolutionPicture() const
{
    if (m_picture.isNull())
        return {};
    // The picture is drawn on a copy, so m_picture stays clean. Only correct areas are filled, and
    // the others are outlined.
    QImage result = m_picture.copy();
    QPainter painter(&result);
    for (const auto &area : m_areas) {
        const PixelRect &r = m_rects.at(area->Index);
        DrawAreaPolygon(painter, {r.Left, r.Top, r.Right, r.Bottom}, area->Correct ? CorrectFill : QColor(), Outline);
    }
    painter.end();
    // Converting to RGB32 drops the alpha channel from the result.
    return result.convertToFormat(QImage::Format_RGB32);
}

bool HotAreaState::takesInput() const
{
    return !m_isAnswerMode && !m_picture.isNull() && m_kind == HotAreaType;
}

int HotAreaState::areaAt(QPoint viewPoint) const
{
    const ImageLayer *layer =
        m_view.FindLayerAtPos(viewPoint, ImageLayer::OptionVisible | ImageLayer::OptionMouseEvents);
    if (layer == nullptr || layer->Tag() < 0 || layer->Tag() >= AreaCount())
        return -1;
    // The layer must be the area's own layer, so the hover layer or any other layer with a
    // matching tag is ignored.
    return layer == m_areas[std::size_t(layer->Tag())]->Layer ? layer->Tag() : -1;
}

void HotAreaState::MouseDown(Qt::MouseButton button, QPoint viewPoint)
{
    if (!takesInput() || button != Qt::LeftButton)
        return;
    const int index = areaAt(viewPoint);
    if (index < 0)
        return;
    TObjectPlace &area = *m_areas[std::size_t(index)];
    // Each click toggles the area, and any click on an area counts as answering.
    area.Chosen = !area.Chosen;
    m_isAnswered = true;
    m_view.Changed();
}

void HotAreaState::MouseMove(QPoint viewPoint)
{
    if (!takesInput() || m_hover == nullptr)
        return;
    const int index = areaAt(viewPoint);
    // Away from any area, the hover moves to an empty rectangle, which paintHover skips.
    m_hover->SetLocation(index >= 0 ? m_areas[std::size_t(index)]->Layer->Location() : QRectF());
    m_hover->SetVisible(true);
}

void HotAreaState::MouseLeave()
{
    if (!takesInput() || m_hover == nullptr)
        return;
    m_hover->SetVisible(false);
}

void HotAreaState::MouseUp(Qt::MouseButton button)
{
    if (!takesInput())
        return;
    // A right-button release gives up the view's mouse listener.
    if (button == Qt::RightButton)
        m_view.ReleaseMouseListener();
}

void HotAreaState::paintArea(const TObjectPlace &area, QPainter &painter) const
{
    QColor fill;
    // Answer mode fills the correct areas, and otherwise the chosen areas are filled.
    if (m_isAnswerMode)
        fill = area.Correct ? CorrectFill : QColor();
    else
        fill = area.Chosen ? SelectedFill : QColor();
    DrawAreaPolygon(painter, roundedEdges(*area.Layer), fill, Outline);
}

void HotAreaState::paintHover(QPainter &painter) const
{
    if (m_isAnswerMode || m_hover == nullptr || m_hover->Location().isEmpty())
        return;
    DrawAreaPolygon(painter, roundedEdges(*m_hover), HoverFill, QColor());
}
