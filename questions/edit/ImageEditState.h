#pragma once

#include <OXAPlaces.h>

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ImageLayer;
class ImageViewModel;
class PositionedLayer;
class QPainter;
class RectanglesLayer;
class RubberbandLayer;
class TImageQuestion;

// The editing state of the Question page of the picture questions (select and place, point and
// shot, hot area): the rectangles over the background picture with their entries, the tool, the
// rectangle being drawn, the selection frame, the zoom, and the reading and writing of the
// kind's blocks. It works on the picture view's model (borrowed) and owns no widget, so drawing,
// keys and deleting can be driven without a screen; the edit-frame widget forwards its input
// here and keeps the question text itself. The entries' rectangles are kept here and shown by
// one layer that draws them all (RectanglesLayer); an entry has no layer of its own.
class ImageEditState
{
public:
    enum class EditKind { SelectAndPlace, PointAndShot, HotArea };

    // Layer tags.
    static constexpr int SelectionTag = -4;
    static constexpr int DrawingTag = -5;
    static constexpr int AnswerTag = -6;
    static constexpr int RectanglesTag = -7;
    // What is selected, beside an entry's index.
    static constexpr int NoSelection = -1;
    static constexpr int AnswerSelection = AnswerTag;
    // Tool tags: 0 the pointer.
    static constexpr int PointerTool = 0;
    static constexpr int SourceObjectTool = 1;
    static constexpr int TargetPlaceTool = 2;
    static constexpr int HotAreaTool = 3;
    // Smallest width and height of a rectangle, in picture pixels.
    static constexpr int MinimumSize = 10;
    // Frame colours of select and place: source objects, and target places (every hot area).
    static QColor SourceBlue() { return {0x00, 0x00, 0xFF}; }
    static QColor PlaceRed() { return {0xFF, 0x00, 0x00}; }

    ImageEditState(ImageViewModel &view, EditKind kind);
    ~ImageEditState();
    ImageEditState(const ImageEditState &) = delete;
    ImageEditState &operator=(const ImageEditState &) = delete;

    EditKind Kind() const { return m_kind; }
    ImageViewModel &View() const { return m_view; }

    // ---- the question --------------------------------------------------------------------
    // Fills the state from the question's picture and blocks. A picture that cannot be decoded
    // or a block that cannot be read leaves no rectangles and returns the message to show (else
    // an empty text); the blocks are then not written by StoreBlocks, and nothing is marked
    // modified by the reading.
    QString LoadBlocks(const TImageQuestion &question);
    // Writes the kind's blocks into the question (not the question text).
    void StoreBlocks(TImageQuestion &question);
    // After the question's picture changed: no rectangles, both data blocks emptied, the new
    // picture loaded (point and shot: the default rectangle, selected); marked modified.
    // Returns the message to show when the new picture cannot be decoded.
    QString ResetForPicture(TImageQuestion &question);
    // Reads the answer block again after the answer page wrote it: the links of select and
    // place, the correct flags of hot area. Nothing while the blocks could not be read.
    void ReloadAnswer(const TImageQuestion &question);
    bool BlocksUnreadable() const { return m_blocksUnreadable; }
    quint8 QuestionType() const { return m_questionType; }
    quint8 DragType() const { return m_dragType; }
    void SetDragType(quint8 dragType) { m_dragType = dragType; }

    bool Modified() const { return m_isModified; }
    void ClearModified() { m_isModified = false; }
    // modified := true, then OnModified.
    void SetModified();
    bool Loading() const { return m_isLoading; }

    std::function<void()> OnModified;
    std::function<void()> OnSelectionChanged;

    // ---- picture and zoom ----------------------------------------------------------------
    // Drops the selection, the tool, every entry and layer and the picture; scale 1.
    void ClearPicture();
    // Decodes the picture (1 GIF, 2 JPEG) and creates the drawing or answer layer.
    // throws PictureError
    void LoadPicture(const QByteArray &picture, quint8 format);
    bool HasPicture() const;
    // The palette (pointer, tools and zoom) can be used: a picture, no drawing under way, and
    // for hot area a question of kind 9.
    bool PaletteEnabled() const;
    // The zoom action that is down (1, 2, 4, 6 or 8).
    int CheckedZoom() const { return m_checkedZoom; }
    // A zoom action clicked: the zoom already in force goes back to 1x.
    void ZoomClick(int factor);
    // Zooms about the centre of the visible part of the picture; factors outside 1..8, the
    // scale in force and an empty picture are ignored.
    void SetZoom(int factor);

    // ---- entries and selection -----------------------------------------------------------
    int EntryCount() const { return int(m_entries.size()); }
    TObjectPlace &Entry(int index) const { return *m_entries.at(std::size_t(index)); }
    // The entry's rectangle in picture coordinates.
    QRectF RectOf(int index) const { return m_rects.at(std::size_t(index)); }
    // Adds an entry at the rectangle as given, over the others; nothing without a picture.
    TObjectPlace *AddRectangle(quint8 kind, const QRectF &rect);
    // The selected entry's index, -1 when none (or the answer rectangle) is selected.
    int SelectedIndex() const { return m_selection >= 0 ? m_selection : -1; }
    bool HasSelection() const { return m_selection != NoSelection; }
    bool AnswerSelected() const { return m_selection == AnswerSelection; }
    // An index outside the entries clears the selection.
    void SelectEntry(int index);
    void SelectAnswer();
    void ClearSelection() { select(NoSelection); }
    RubberbandLayer *SelectionFrame() const { return m_band; }
    PositionedLayer *DrawingLayer() const { return m_drawingLayer; }
    PositionedLayer *AnswerLayer() const { return m_answerLayer; }
    // The layer that draws the entries; none without a picture, and never in point and shot.
    RectanglesLayer *Rectangles() const { return m_rectangles; }

    // The topmost entry whose rectangle holds the view point (left and top edges in, right and
    // bottom out, as a layer is hit); -1 for none.
    int EntryAt(QPoint viewPoint) const;
    // A press on a rectangle's layer: with the pointer it selects the rectangle (an entry's
    // index, or AnswerSelection) and hands the press to the selection frame, so that a drag
    // starts at once. The moves and the release that follow go to the frame while it shows a
    // rectangle of that layer (entries, or the answer rectangle).
    void PressRectangle(int selection, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    void DragRectangle(bool isEntry, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint viewPoint);
    void ReleaseRectangle(bool isEntry, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint viewPoint);

    // ---- tools and input -----------------------------------------------------------------
    int Tool() const { return m_tool; }
    bool Drawing() const { return m_isDrawing; }
    bool PopupMenuAvailable() const { return !m_isDrawing; }
    // A drawing tool pressed down (the selection goes); pressing the tool in force, or the
    // pointer, goes back to the pointer.
    void PressTool(int tool);
    void PressPointer();
    // Ends an armed tool or a drawing without adding anything.
    void CancelDrawing();

    // Mouse input in view coordinates; layer is the layer that took the press (or none).
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint viewPoint, const ImageLayer *layer);
    void MouseMove(Qt::MouseButtons buttons, QPoint viewPoint);
    void MouseUp(Qt::MouseButton button, QPoint viewPoint);
    // Arrow keys move or resize the selected rectangle by one pixel; Escape ends a tool.
    // Returns true when the key was taken.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

    bool CanMakeSameSize() const;
    // Every other rectangle takes the selected one's truncated size.
    void MakeSameSize();
    bool CanDelete() const;
    void DeleteSelected();

    // A dragged-out rectangle made usable: a click gives 20 x 20, anything smaller than the
    // minimum is widened, and one that passes the right or bottom edge is shifted back.
    static QRectF NormalizeNewRect(const QRectF &location, QSize picture);

    // ---- select and place ----------------------------------------------------------------
    // The selected entry's group index; -1 without one.
    qint32 GetGroupIndex() const;
    // Sets the selected entry's group; links between different groups are dropped.
    void SetGroupIndex(qint32 value);
    // Takes entry index out of the answer (its place empties, objects go home).
    // throws EOXAException ("Internal Error") for a placed object that no slot holds
    void DetachEntry(int index);
    // Detaches and removes an entry; later entries move down by one. No link names it after.
    void DeleteEntry(int index);
    // Every source object at home, every place empty.
    void ResetAnswerLinks();
    // The stored form of the links: per entry the index of its link, -1 without one.
    QList<qint32> LinkIndexes() const;

private:
    void readBlocks(const TImageQuestion &question);
    void readPlaceBlocks(const TImageQuestion &question);
    void readHotAreaBlocks(const TImageQuestion &question);
    void readPointBlocks(const TImageQuestion &question);
    void applyLinks(const QList<qint32> &links);
    void dropMismatchedLinks();
    void paintLayer(ImageLayer &layer, QPainter &painter);
    void createDrawingLayer();
    void createAnswerLayer();
    void select(int selection);
    bool showsSelection(bool isEntry) const;
    QRectF selectedRect() const;
    void setSelectedRect(const QRectF &rect);
    bool drawingAllowed() const;
    void endDrawing(bool resetTool);
    void bandChanged();
    QSize pictureSize() const;

    ImageViewModel &m_view;
    EditKind m_kind;
    quint8 m_questionType = 0;
    quint8 m_dragType = 0;
    bool m_isModified = false;
    bool m_isLoading = false;
    bool m_blocksUnreadable = false;
    std::vector<std::unique_ptr<TObjectPlace>> m_entries;
    std::vector<QRectF> m_rects;  // per entry, picture coordinates
    int m_tool = PointerTool;
    bool m_isDrawing = false;
    QPoint m_anchor;
    int m_checkedZoom = 1;
    PositionedLayer *m_drawingLayer = nullptr;
    PositionedLayer *m_answerLayer = nullptr;
    RectanglesLayer *m_rectangles = nullptr;
    int m_selection = NoSelection;  // an entry's index, AnswerSelection or NoSelection
    RubberbandLayer *m_band = nullptr;
};
