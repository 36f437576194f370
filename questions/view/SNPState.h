#pragma once

#include "PictureScoring.h"

#include <OXAPlaces.h>
#include <OXAUtils.h>
#include <QuestionLayouts.h>

#include <QByteArray>
#include <QImage>
#include <QPoint>

#include <memory>
#include <vector>

class ImageLayer;
class ImageViewModel;
class PositionedLayer;
class QIODevice;

// The answering state of the select-and-place and point-and-shot dialog: the background, the
// records of the objects and places with their layers, the drag under way, the marker point,
// the correct answer and the response. It works on the picture view's model (borrowed) and
// owns no widget, so a drag or a click can be driven without a screen. Records are TObjectPlace
// entries: Link is the occupant, Position the place a source object sits on, CorrectEntry the
// object that belongs there.
class SNPState
{
public:
    // Layer tags of the overlays; record layers carry the record's index.
    static constexpr int HoverTag = -4;
    static constexpr int DragOutlineTag = -5;
    static constexpr int MarkerTag = -6;
    // The marker's point before any answer.
    static constexpr QPoint HomeMarkerPoint{14, 14};

    explicit SNPState(ImageViewModel &view);
    ~SNPState();
    SNPState(const SNPState &) = delete;
    SNPState &operator=(const SNPState &) = delete;

    quint8 Mode() const { return m_mode; }
    void SetMode(quint8 mode) { m_mode = mode; }
    quint8 DragType() const { return m_dragType; }
    void SetDragType(quint8 dragType) { m_dragType = dragType; }
    bool ReadOnly() const { return m_isReadOnly; }
    void SetReadOnly(bool value) { m_isReadOnly = value; }
    bool Modified() const { return m_isModified; }
    void SetModified(bool value) { m_isModified = value; }

    // No records, no layers, an empty picture; the marker at its home point and no correct
    // rectangle, so nothing of the previous question is left.
    void Clear();
    // Decodes the picture (1 GIF, 2 JPEG; other formats load nothing) and, when there is one,
    // creates the overlay layers of the mode. An empty stream changes nothing.
    // throws PictureError
    void LoadPicture(const QByteArray &picture, quint8 format);
    // Kind 2: one record per entry of the object list. throws EReadError
    void LoadObjects(const QByteArray &questionData);
    // Kind 2: the correct object of each record (an index naming no source object counts as
    // none; an empty stream is the reset answer); kind 3, when the stream is not empty: the
    // correct rectangle, and the marker goes to its home point.
    // throws EReadError
    void LoadCorrectAnswer(const QByteArray &answerData);

    // The kind's response fields without the answered flag.
    QByteArray SaveResponse() const;
    // Restores the response from the stream's position, which ends after the kind's fields.
    // Entries beyond the records are passed over; indexes that name no source object count as
    // none. throws EReadError
    void LoadResponse(QIODevice &stream);
    // Back to the unanswered state; modified := false.
    void Reset();

    qint32 GetEarnedPoints(qint32 points) const;
    bool IsPointInAnswer() const;
    // The correct answer drawn over a copy of the background; null without a picture.
    QImage CreateAnswerBitmap() const;

    // Input from the picture view, in view coordinates.
    void MouseDown(Qt::MouseButton button, QPoint viewPoint);
    void MouseMove(QPoint viewPoint);
    void MouseUp(Qt::MouseButton button, QPoint viewPoint);
    // Moves the marker to a picture point; a point outside 0..width, 0..height is refused.
    void SetMarker(int x, int y);

    int RecordCount() const { return int(m_records.size()); }
    const TObjectPlace &Record(int index) const { return *m_records.at(std::size_t(index)); }
    bool IsDragging() const { return m_dragged != nullptr; }
    QPoint MarkerPoint() const { return m_marker; }
    const PixelRect &CorrectRect() const { return m_correctRect; }
    const QImage &Background() const { return m_background; }
    PositionedLayer *HoverFrame() const { return m_hover; }
    PositionedLayer *DragOutline() const { return m_outline; }
    PositionedLayer *MarkerLayer() const { return m_markerLayer; }
    // The cursor the view shows: the dragged object's while a drag is under way.
    Qt::CursorShape Cursor() const;
    // The layer a drop at the view point would land on: the topmost visible layer that takes
    // mouse input.
    ImageLayer *LayerAt(QPoint viewPoint) const;

private:
    void addRecord(const PlaceObject &object);
    void createOverlays();
    bool isSingleInstance() const { return m_dragType == 0; }
    bool drop(TObjectPlace &object, TObjectPlace &target, const ImageLayer *layerUnder);
    void putHole(TObjectPlace &home);
    void removeHole(TObjectPlace &home);
    void moveObjectTo(TObjectPlace &object, const TObjectPlace &place);
    void paintPlace(TObjectPlace &place);
    void restoreRecords();
    void applySingleInstance(const QList<qint32> &occupants);
    void applyMultipleInstance(const QList<qint32> &occupants);
    void keepOverlaysOnTop();
    // A layer to the front, at once or, while a batch gathers them, at the batch's end.
    void raise(const ImageLayer *layer);
    // Layers raised and holes removed between these two are applied once, at the end: a
    // response or a reset of many records then passes over the layers once.
    void beginBatch();
    void endBatch();
    QList<PlacementSlot> placementSlots() const;
    TObjectPlace *recordOfLayer(const ImageLayer *layer) const;

    ImageViewModel &m_view;
    QImage m_background;
    quint8 m_mode = 2;
    quint8 m_dragType = 0;
    bool m_isReadOnly = false;
    bool m_isModified = false;
    std::vector<std::unique_ptr<TObjectPlace>> m_records;
    PlaceObjectList m_objects;
    TObjectPlace *m_dragged = nullptr;
    QPoint m_marker = HomeMarkerPoint;
    PixelRect m_correctRect;
    PositionedLayer *m_hover = nullptr;
    PositionedLayer *m_outline = nullptr;
    PositionedLayer *m_markerLayer = nullptr;
    bool m_isBatching = false;
    std::vector<const ImageLayer *> m_raised;
    std::vector<const ImageLayer *> m_removed;
};
