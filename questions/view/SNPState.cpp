/*
 * Holds the answering state of the picture dialog. Loading decodes the background, builds one
 * record with a piece layer for each object and adds the overlay layers of the mode, then reads
 * the correct answer and any stored response. Mouse input from the view drives drags in select and
 * place and marker moves in point and shot. Each drop rewires the records' Link and Position
 * pointers and moves layers. SetMode must come before LoadPicture, which picks the overlays by
 * mode, and LoadPicture before LoadObjects, which hands the background to every piece layer. Bulk
 * changes gather layer moves between beginBatch and endBatch.
 */
#include "SNPState.h"

#include "PieceLayer.h"
#include "PlaceLinkRule.h"

#include <OXAQuestions.h>
#include <OXAStream.h>
#include <PictureColors.h>
#include <PictureDrawing.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>
#include <LayerPainting.h>
#include <PictureDecoder.h>

#include <QBuffer>
#include <QPainter>

namespace {

// The marker is 25 pixels wide with its centre pixel 12 pixels in from each side, so a marker at
// picture point (x, y) covers x-12 to x+12.
constexpr int MarkerSize = 25;
constexpr int MarkerCentre = 12;

const QColor HoverRed(0xFF, 0x00, 0x00);
const QColor OutlineBlue(0x00, 0x00, 0xFF);
const QColor MarkerRed(0xFF, 0x00, 0x00);
const QColor AnswerGreen(0x00, 0x7F, 0x00);

QRect rectOf(const PixelRect &rect)
{
    return PictureDrawing::EdgesRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

// Width and height are right minus left and bottom minus top, so Bounds (10, 20, 50, 40) gives a
// 40 x 20 rectangle at (10, 20).
QRectF locationOf(const TFloatRect &bounds)
{
    return QRectF(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
}

// A one-pixel frame of the layer's location, as the hover frame and the drag outline show.
ImageLayer::PaintHandler framePainter(const QColor &colour)
{
    // The colour is captured by value, so the handler does not depend on the argument's lifetime.
    return [colour](ImageLayer &layer, QPainter &painter) {
        // The cast holds only because this handler is set on layers made by
        // AddLayer<PositionedLayer> in createOverlays.
        const auto &positioned = static_cast<const PositionedLayer &>(layer);
        DrawPixelFrame(painter, TruncatedEdges(positioned.GetAdjustedLocation()), colour);
    };
}

// The marker's 25 x 25 picture: the background under it (clipped at the picture's edges),
// a red crosshair through pixel 12 and a red circle in the box (2, 2)-(23, 23).
QImage markerImage(const QImage &background, QPoint point)
{
    QImage image(MarkerSize, MarkerSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!background.isNull())
        painter.drawImage(QPoint(MarkerCentre - point.x(), MarkerCentre - point.y()), background);
    painter.fillRect(MarkerCentre, 0, 1, MarkerSize, MarkerRed);
    painter.fillRect(0, MarkerCentre, MarkerSize, 1, MarkerRed);
    painter.setPen(QPen(MarkerRed, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(2, 2, 20, 20));
    return image;
}

} // namespace

SNPState::SNPState(ImageViewModel &view)
    : m_view(view)
{
}

SNPState::~SNPState() = default;

void SNPState::Clear()
{
    // The overlay and record pointers are nulled along with the layers and records, so until
    // LoadPicture runs again every overlay check sees none.
    m_dragged = nullptr;
    m_view.ReleaseMouseListener();
    m_view.ClearLayers();
    m_records.clear();
    m_objects = {};
    m_hover = nullptr;
    m_outline = nullptr;
    m_markerLayer = nullptr;
    m_background = QImage();
    m_view.ClearBitmap();
    m_marker = HomeMarkerPoint;
    m_correctRect = {};
}

void SNPState::LoadPicture(const QByteArray &picture, quint8 format)
{
    // An empty stream or an unknown format returns before SetBitmap, so the bitmap left by Clear
    // stays.
    if (picture.isEmpty())
        return;
    if (format == 1)
        m_background = DecodePicture(picture, PictureCoding::Gif, PictureDrawing::Limits());
    else if (format == 2)
        m_background = DecodePicture(picture, PictureCoding::Jpeg, PictureDrawing::Limits());
    else
        return;
    // The bitmap is set even when decoding gives a null image, but no overlays are made then.
    // Without a marker layer, SetMarker refuses every point.
    m_view.SetBitmap(m_background);
    if (!m_background.isNull())
        createOverlays();
}

void SNPState::createOverlays()
{
    // m_mode is read here, so the mode must be set before the picture is loaded.
    if (m_mode == SelectAndPlaceType) {
        m_hover = m_view.AddLayer<PositionedLayer>();
        m_hover->SetTag(HoverTag);
        m_hover->SetVisible(false);
        m_hover->SetOnPaint(framePainter(HoverRed));
        m_outline = m_view.AddLayer<PositionedLayer>();
        m_outline->SetTag(DragOutlineTag);
        m_outline->SetVisible(false);
        m_outline->SetOnPaint(framePainter(OutlineBlue));
    } else if (m_mode == PointAndShotType) {
        m_markerLayer = m_view.AddLayer<PositionedLayer>();
        m_markerLayer->SetTag(MarkerTag);
        // The layer is placed by hand at (2, 2), the home point (14, 14) minus 12, because
        // SetMarker refuses a point equal to m_marker, and m_marker already holds the home point.
        m_markerLayer->SetLocation(QRectF(2, 2, MarkerSize, MarkerSize));
        // The marker image is rebuilt on every paint from the current background and marker point.
        m_markerLayer->SetOnPaint([this](ImageLayer &layer, QPainter &painter) {
            const auto &positioned = static_cast<const PositionedLayer &>(layer);
            painter.drawImage(positioned.GetAdjustedLocation(), markerImage(m_background, m_marker));
        });
    }
}

void SNPState::LoadObjects(const QByteArray &questionData)
{
    if (m_mode != SelectAndPlaceType || questionData.isEmpty())
        return;
    const std::optional<PlaceObjectList> objects = ReadPlaceObjectList(questionData);
    // A list that reads as nothing leaves the records as they were.
    if (!objects)
        return;
    m_objects = *objects;
    m_records.reserve(std::size_t(m_objects.Objects.size()));
    ImageViewUpdateLock lock(m_view);
    for (const PlaceObject &object : std::as_const(m_objects.Objects))
        addRecord(object);
    // The piece layers are added after the overlays, so the overlays are brought back on top.
    keepOverlaysOnTop();
}

void SNPState::addRecord(const PlaceObject &object)
{
    auto record = std::make_unique<TObjectPlace>();
    // The index is the record's position in m_records and its layer's tag; recordOfLayer maps a
    // tag back through it.
    record->Index = int(m_records.size());
    record->PlaceKind = object.Kind;
    record->Group = object.Group;
    record->Bounds = {float(object.Bounds.Left), float(object.Bounds.Top), float(object.Bounds.Right),
                      float(object.Bounds.Bottom)};
    auto *layer = m_view.AddLayer<PieceLayer>(m_background, rectOf(object.Bounds));
    layer->SetTag(record->Index);
    // Mouse events let LayerAt find the piece, both to start a drag and as a drop target.
    layer->SetMouseEvents(true);
    layer->SetLocation(locationOf(record->Bounds));
    record->Layer = layer;
    // A source object starts at home, linked to and sitting on itself; other kinds keep the
    // record's default Link and Position.
    if (record->PlaceKind == TObjectPlace::SourceObject) {
        record->Link = record.get();
        record->Position = record.get();
    }
    m_records.push_back(std::move(record));
}

void SNPState::LoadCorrectAnswer(const QByteArray &answerData)
{
    if (m_mode == SelectAndPlaceType) {
        // No answer stored yet reads as the reset answer: every object belongs at home, as the
        // printed answer picture shows it.
        const PlaceAnswerLinks answer =
            ReadPlaceAnswerLinks(answerData, m_objects).value_or(ResetPlaceAnswerLinks(m_objects));
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            // Records past the end of the answer list get -1, no correct entry.
            const qint32 link = answer.Links.value(qsizetype(i), -1);
            // An index outside 0..RecordCount()-1 gives no correct entry.
            m_records[i]->CorrectEntry = (link >= 0 && link < RecordCount()) ? m_records[std::size_t(link)].get()
                                                                          : nullptr;
        }
    } else if (m_mode == PointAndShotType && !answerData.isEmpty()) {
        if (const std::optional<PointAnswerRect> answer = ReadPointAnswerRect(answerData))
            m_correctRect = answer->Rect;
        // After Clear the marker is already home, so this call then changes nothing.
        SetMarker(HomeMarkerPoint.x(), HomeMarkerPoint.y());
    }
}

QByteArray SNPState::SaveResponse() const
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Kind 2 writes the record count, then each record's occupant index or -1 for none; kind 3
    // writes x then y. Any other mode yields an empty array.
    if (m_mode == SelectAndPlaceType) {
        WriteInteger(stream, RecordCount());
        for (const auto &record : m_records)
            WriteInteger(stream, record->Link != nullptr ? record->Link->Index : -1);
    } else if (m_mode == PointAndShotType) {
        WriteInteger(stream, m_marker.x());
        WriteInteger(stream, m_marker.y());
    }
    return stream.data();
}

void SNPState::LoadResponse(QIODevice &stream)
{
    if (m_mode == PointAndShotType) {
        const qint32 x = ReadInteger(stream);
        const qint32 y = ReadInteger(stream);
        // A stored point outside the picture is refused by SetMarker, and the marker stays where
        // it was.
        SetMarker(x, y);
        return;
    }
    if (m_mode != SelectAndPlaceType)
        return;
    const qint32 count = ReadInteger(stream);
    // The product is taken in 64 bits, so a count near the qint32 maximum cannot overflow; 1000
    // entries need 4000 bytes.
    if (count > 0)
        requireBytesLeft(stream, qint64(count) * 4);
    // Entries past RecordCount are still read, so the stream ends after the fields; records
    // without an entry keep -1.
    QList<qint32> stored(RecordCount(), -1);
    for (qint32 i = 0; i < count; ++i) {
        const qint32 value = ReadInteger(stream);
        if (i < RecordCount())
            stored[i] = value;
    }
    QList<quint8> kinds;
    kinds.reserve(RecordCount());
    for (const auto &record : m_records)
        kinds.append(record->PlaceKind);
    const QList<qint32> occupants = SettlePlaceLinks(kinds, stored, m_dragType);
    ImageViewUpdateLock lock(m_view);
    // Every record first goes back home, then the settled occupants are applied, with all layer
    // changes of the batch applied once at the end.
    beginBatch();
    restoreRecords();
    if (isSingleInstance())
        applySingleInstance(occupants);
    else
        applyMultipleInstance(occupants);
    endBatch();
}

void SNPState::applySingleInstance(const QList<qint32> &occupants)
{
    // The links are settled: each object lies in one slot at most.
    for (qint32 i = 0; i < RecordCount(); ++i) {
        TObjectPlace &record = *m_records[std::size_t(i)];
        const qint32 object = occupants[i];
        if (object < 0) {
            record.Link = nullptr;
            // An empty home gets a hole, so it looks and works as it does after a drag takes its
            // object away.
            if (record.PlaceKind == TObjectPlace::SourceObject)
                putHole(record);
            continue;
        }
        TObjectPlace &occupant = *m_records[std::size_t(object)];
        record.Link = &occupant;
        // An object at its own home is left alone; restoreRecords already put it there.
        if (object != i) {
            occupant.Position = &record;
            moveObjectTo(occupant, record);
        }
    }
}

void SNPState::applyMultipleInstance(const QList<qint32> &occupants)
{
    // Objects stay at home; only the places show copies.
    for (qint32 i = 0; i < RecordCount(); ++i) {
        TObjectPlace &record = *m_records[std::size_t(i)];
        // Only target places take links in this mode; source objects keep the self links that
        // restoreRecords gave them.
        if (record.PlaceKind != TObjectPlace::TargetPlace)
            continue;
        record.Link = occupants[i] >= 0 ? m_records[std::size_t(occupants[i])].get() : nullptr;
        paintPlace(record);
    }
}

void SNPState::Reset()
{
    if (m_mode == SelectAndPlaceType) {
        ImageViewUpdateLock lock(m_view);
        beginBatch();
        restoreRecords();
        endBatch();
    } else if (m_mode == PointAndShotType) {
        SetMarker(HomeMarkerPoint.x(), HomeMarkerPoint.y());
    }
    // The flag is cleared in every mode, also in one that resets nothing.
    m_isModified = false;
}

void SNPState::restoreRecords()
{
    for (const auto &record : m_records) {
        // A hole is removed for every record; in a batch the removal waits for endBatch.
        removeHole(*record);
        if (record->PlaceKind == TObjectPlace::SourceObject) {
            record->Layer->SetLocation(locationOf(record->Bounds));
            record->Link = record.get();
            record->Position = record.get();
        } else {
            record->Link = nullptr;
            record->Position = nullptr;
            paintPlace(*record);
        }
    }
}

qint32 SNPState::GetEarnedPoints(qint32 points) const
{
    // Kind 3 earns 0 from this method.
    return m_mode == SelectAndPlaceType ? PlacementCreditRule(placementSlots(), points) : 0;
}

QList<PlacementSlot> SNPState::placementSlots() const
{
    QList<PlacementSlot> slots;
    slots.reserve(RecordCount());
    for (const auto &record : m_records)
        slots.append({record->PlaceKind, record->Link != nullptr ? record->Link->Index : -1,
                      record->CorrectEntry != nullptr ? record->CorrectEntry->Index : -1});
    return slots;
}

bool SNPState::IsPointInAnswer() const
{
    return PointInRectangleRule(m_correctRect, m_marker, 1) == 1;
}

QImage SNPState::CreateAnswerBitmap() const
{
    if (m_background.isNull())
        return {};
    QImage result = m_background.copy();
    if (m_mode == SelectAndPlaceType) {
        // An untouched second copy is the source of every draw, so a slot painted earlier never
        // feeds a later one.
        const QImage copy = result.copy();
        QPainter painter(&result);
        for (const auto &record : m_records) {
            const QRect target = rectOf(m_objects.Objects.at(record->Index).Bounds);
            if (target.width() <= 0 || target.height() <= 0)
                continue;
            // Each slot shows its correct object's pixels, scaled into the slot's rectangle when
            // the sizes differ.
            if (record->CorrectEntry != nullptr) {
                const QRect source = rectOf(m_objects.Objects.at(record->CorrectEntry->Index).Bounds);
                if (source.width() > 0 && source.height() > 0)
                    painter.drawImage(target, copy, source);
            } else if (record->PlaceKind == TObjectPlace::SourceObject && isSingleInstance()) {
                painter.fillRect(target, PictureColors::Window());
            }
        }
    } else if (m_mode == PointAndShotType) {
        QPainter painter(&result);
        const PixelRect &r = m_correctRect;
        DrawPixelFrame(painter, {r.Left, r.Top, r.Right, r.Bottom}, AnswerGreen);
        using PictureDrawing::MovedEdge;
        // A second frame one pixel outside the first gives a two-pixel green border.
        const PixelEdges outside{MovedEdge(r.Left, -1), MovedEdge(r.Top, -1), MovedEdge(r.Right, 1), MovedEdge(r.Bottom, 1)};
        DrawPixelFrame(painter, outside, AnswerGreen);
    }
    // The conversion to RGB32 drops any alpha.
    return result.convertToFormat(QImage::Format_RGB32);
}

void SNPState::MouseDown(Qt::MouseButton button, QPoint viewPoint)
{
    // Read-only mode and every button but the left one are ignored.
    if (m_isReadOnly || button != Qt::LeftButton)
        return;
    if (m_mode == PointAndShotType) {
        const QPoint point = m_view.ControlToBitmap(viewPoint);
        SetMarker(point.x(), point.y());
        m_isModified = true;
        return;
    }
    // A press while a drag is under way starts nothing.
    if (m_mode != SelectAndPlaceType || IsDragging())
        return;
    ImageLayer *layer = LayerAt(viewPoint);
    TObjectPlace *record = recordOfLayer(layer);
    // Only a source object's own piece starts a drag; its hole carries the same tag but is not
    // record->Layer.
    if (record == nullptr || record->PlaceKind != TObjectPlace::SourceObject || layer != record->Layer)
        return;
    m_dragged = record;
    layer->SetCursor(Qt::DragMoveCursor);
    if (m_outline != nullptr) {
        // The outline starts at the object's current location, which may be a place and not its
        // home.
        m_outline->SetLocation(record->Layer->Location());
        m_outline->SetVisible(true);
    }
}

void SNPState::MouseMove(QPoint viewPoint)
{
    if (!IsDragging())
        return;
    ImageLayer *layer = LayerAt(viewPoint);
    // Over no layer the hover frame is hidden and the drag cursor stays.
    if (layer == nullptr) {
        if (m_hover != nullptr)
            m_hover->SetVisible(false);
        m_dragged->Layer->SetCursor(Qt::DragMoveCursor);
        return;
    }
    TObjectPlace *record = recordOfLayer(layer);
    if (record == nullptr)
        return;
    const bool isPlace = record->PlaceKind == TObjectPlace::TargetPlace;
    // A hole is a home whose object is away; the hover frame is not shown over pieces of source
    // objects.
    const bool isEmptyHome = record->PlaceKind == TObjectPlace::SourceObject && layer == record->Hole;
    if ((isPlace || isEmptyHome) && m_hover != nullptr) {
        m_hover->SetLocation(locationOf(record->Bounds));
        m_hover->SetVisible(true);
    }
    // The forbidden cursor shows over any record of another group.
    m_dragged->Layer->SetCursor(record->Group == m_dragged->Group ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void SNPState::MouseUp(Qt::MouseButton button, QPoint viewPoint)
{
    // A right release frees the mouse listener whether or not a drag is under way.
    if (button == Qt::RightButton)
        m_view.ReleaseMouseListener();
    if (!IsDragging())
        return;
    TObjectPlace &object = *m_dragged;
    // The drag ends before the drop checks, so every release ends it, even when the drop is
    // refused.
    m_dragged = nullptr;
    object.Layer->SetCursor(Qt::ArrowCursor);
    if (m_hover != nullptr)
        m_hover->SetVisible(false);
    if (m_outline != nullptr)
        m_outline->SetVisible(false);

    ImageLayer *layer = LayerAt(viewPoint);
    // A release over nothing, over the dragged piece itself or over a layer with a negative tag
    // drops nothing.
    if (layer == nullptr || layer == object.Layer || layer->Tag() < 0)
        return;
    TObjectPlace *target = recordOfLayer(layer);
    if (target == nullptr || target->Group != object.Group)
        return;
    if (drop(object, *target, layer))
        m_isModified = true;
}

bool SNPState::drop(TObjectPlace &object, TObjectPlace &target, const ImageLayer *layerUnder)
{
    // With several instances the object stays home and only a target place takes a copy, replacing
    // any occupant.
    if (!isSingleInstance()) {
        if (target.PlaceKind != TObjectPlace::TargetPlace)
            return false;
        target.Link = &object;
        paintPlace(target);
        return true;
    }
    if (target.PlaceKind != TObjectPlace::SourceObject && target.PlaceKind != TObjectPlace::TargetPlace)
        return false;
    // An occupied slot refuses the drop; objects are never swapped.
    if (target.Link != nullptr)
        return false;
    // The piece of an away object lies where that object sits, not on its empty home, so a drop on
    // it is refused.
    if (target.PlaceKind == TObjectPlace::SourceObject && layerUnder == target.Layer)
        return false;
    ImageViewUpdateLock lock(m_view);
    // Example: A at home dropped on place P gets a hole at home, A.Link becomes null, then P.Link
    // = A and A.Position = P. Dropping A back on its hole removes the hole, empties P and links A
    // to itself.
    TObjectPlace *oldPlace = object.Position;
    if (oldPlace == &object)
        putHole(object);
    if (target.PlaceKind == TObjectPlace::SourceObject)
        removeHole(target);
    if (oldPlace != nullptr)
        oldPlace->Link = nullptr;
    moveObjectTo(object, target);
    target.Link = &object;
    object.Position = &target;
    return true;
}

void SNPState::SetMarker(int x, int y)
{
    // The same point or a missing marker layer changes nothing.
    if (QPoint(x, y) == m_marker || m_markerLayer == nullptr)
        return;
    // The limits are inclusive, so a picture 100 pixels wide takes x from 0 to 100.
    if (x < 0 || x > m_background.width() || y < 0 || y > m_background.height())
        return;
    // The layer's top left is the point minus 12, so (14, 14) places it at (2, 2).
    m_markerLayer->SetLocation(QRectF(x - MarkerCentre, y - MarkerCentre, MarkerSize, MarkerSize));
    m_marker = QPoint(x, y);
}

void SNPState::putHole(TObjectPlace &home)
{
    // A home gets one hole at most.
    if (home.Hole != nullptr)
        return;
    auto *hole = m_view.AddLayer<PositionedLayer>();
    // The hole carries its home's index, so recordOfLayer maps it back to that home.
    hole->SetTag(home.Index);
    // Mouse events let an object be dropped back on its empty home.
    hole->SetMouseEvents(true);
    hole->SetLocation(locationOf(home.Bounds));
    hole->SetOnPaint([](ImageLayer &layer, QPainter &painter) {
        const auto &positioned = static_cast<const PositionedLayer &>(layer);
        painter.fillRect(positioned.GetAdjustedLocation(), PictureColors::Window());
    });
    home.Hole = hole;
    // In a batch the hole is raised with the others at endBatch, above every layer raised before
    // it.
    if (m_isBatching)
        m_raised.push_back(hole);  // over what was raised before it, as when added alone
    else
        keepOverlaysOnTop();
}

void SNPState::removeHole(TObjectPlace &home)
{
    if (home.Hole == nullptr)
        return;
    if (m_isBatching)
        m_removed.push_back(home.Hole);
    else
        m_view.RemoveLayer(home.Hole);
    home.Hole = nullptr;
}

void SNPState::moveObjectTo(TObjectPlace &object, const TObjectPlace &place)
{
    // The object is drawn over the place it now sits on.
    object.Layer->SetLocation(locationOf(place.Bounds));
    // The object is drawn over the place it now sits on; outside a batch the overlays go back
    // above it.
    raise(object.Layer);
    if (!m_isBatching)
        keepOverlaysOnTop();
}

void SNPState::paintPlace(TObjectPlace &place)
{
    if (place.PlaceKind != TObjectPlace::TargetPlace)
        return;
    // A copy of the object, from the place's top-left corner; the place keeps its size.
    const QRect occupant = place.Link != nullptr ? rectOf(m_objects.Objects.at(place.Link->Index).Bounds) : QRect();
    // The cast holds because addRecord creates every record layer as a PieceLayer; an empty
    // rectangle leaves the place without a copy.
    static_cast<PieceLayer *>(place.Layer)->SetOccupant(occupant);
}

void SNPState::raise(const ImageLayer *layer)
{
    if (m_isBatching)
        m_raised.push_back(layer);
    else
        m_view.MoveLayer(layer, m_view.LayerCount() - 1);
}

void SNPState::beginBatch()
{
    m_isBatching = true;
    m_raised.clear();
    m_removed.clear();
}

void SNPState::endBatch()
{
    m_isBatching = false;
    m_view.RemoveLayers(m_removed);
    // The overlays are appended after every layer raised in the batch, so they end above them.
    for (const PositionedLayer *overlay : {m_hover, m_outline, m_markerLayer}) {
        if (overlay != nullptr)
            m_raised.push_back(overlay);
    }
    m_view.BringLayersToFront(m_raised);
    m_raised.clear();
    m_removed.clear();
}

void SNPState::keepOverlaysOnTop()
{
    for (PositionedLayer *overlay : {m_hover, m_outline, m_markerLayer}) {
        if (overlay != nullptr)
            overlay->BringToFront();
    }
}

Qt::CursorShape SNPState::Cursor() const
{
    return m_dragged != nullptr ? m_dragged->Layer->Cursor() : Qt::ArrowCursor;
}

ImageLayer *SNPState::LayerAt(QPoint viewPoint) const
{
    // Hidden layers and layers without mouse events are passed over.
    return m_view.FindLayerAtPos(viewPoint, ImageLayer::OptionVisible | ImageLayer::OptionMouseEvents);
}

TObjectPlace *SNPState::recordOfLayer(const ImageLayer *layer) const
{
    // Negative tags belong to overlays; tags past the records name none.
    if (layer == nullptr || layer->Tag() < 0 || layer->Tag() >= RecordCount())
        return nullptr;
    TObjectPlace *record = m_records[std::size_t(layer->Tag())].get();
    // Only the record's own piece or its hole maps to it.
    return (layer == record->Layer || layer == record->Hole) ? record : nullptr;
}
