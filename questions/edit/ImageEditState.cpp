/*
 * Holds the editing state of a picture question's Question page for three editors:
 * select-and-place objects and places, hot areas, and one point-and-shot answer rectangle.
 * Rectangles live in two parallel lists, m_entries for their data and m_rects for their bitmap
 * positions, painted by one RectanglesLayer. A rubber-band layer sits over the selected rectangle
 * and writes moves back through bandChanged. LoadBlocks decodes the picture and the stored blocks
 * and StoreBlocks writes them back; after a failed read, writing stops until the next load.
 * Select-and-place links tie each object to the place it lies on.
 */
#include "ImageEditState.h"

#include "RectanglesLayer.h"

#include <PlaceLinkRule.h>

#include <OXAExceptions.h>
#include <OXAQuestions.h>
#include <OXAUtils.h>
#include <PictureDrawing.h>
#include <QuestionLayouts.h>

#include <ImageLayer.h>
#include <ImageViewModel.h>
#include <LayerPainting.h>
#include <PictureDecoder.h>
#include <RubberbandLayer.h>

#include <QPainter>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Width and height given to a rectangle made by a click without a drag, in bitmap pixels.
constexpr int ClickSize = 20;

qint32 trunc32(double value)
{
    // Truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return qint32(std::trunc(value));
}

QRectF edgesRect(double left, double top, double right, double bottom)
{
    // Builds a rectangle from its edges, so the QRectF's right and bottom equal the values passed.
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF rectOf(const PixelRect &rect)
{
    return edgesRect(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

PixelRect pixelRectOf(const QRectF &rect)
{
    // Each edge is truncated on its own, so fractional positions from zooming or dragging are
    // stored as whole pixels.
    return {trunc32(rect.left()), trunc32(rect.top()), trunc32(rect.right()), trunc32(rect.bottom())};
}

} // namespace

ImageEditState::ImageEditState(ImageViewModel &view, EditKind kind)
    : m_view(view)
    , m_kind(kind)
{
}

ImageEditState::~ImageEditState() = default;

void ImageEditState::SetModified()
{
    // OnModified is called on every reported change, even when the state is already modified.
    m_isModified = true;
    if (OnModified)
        OnModified();
}

// ---- the question ------------------------------------------------------------------------

QString ImageEditState::LoadBlocks(const TImageQuestion &question)
{
    // The load runs under an update lock with m_isLoading set, so band changes made while the
    // selection is built do not mark the question modified.
    m_questionType = question.QuestionKind();
    m_dragType = question.DragType();
    m_blocksUnreadable = false;
    // wasModified is kept so that a failed read can restore the flag that readBlocks may have set.
    const bool wasModified = m_isModified;
    m_isLoading = true;
    QString message;
    ImageViewUpdateLock lock(m_view);
    ClearPicture();
    try {
        LoadPicture(question.Picture(), question.PictureFormat());
        readBlocks(question);
    } catch (const Exception &error) {
        // What could be read stays out: no rectangle is shown or written until the question
        // is loaded again, so a text edit cannot wipe the stored ones.
        ClearPicture();
        // The picture alone is tried again so the author still sees it; if that fails too, the
        // view is left empty.
        try {
            LoadPicture(question.Picture(), question.PictureFormat());
        } catch (const Exception &) {
            ClearPicture();
        }
        // While m_blocksUnreadable is set, StoreBlocks and ReloadAnswer do nothing, until a later
        // LoadBlocks or ResetForPicture clears it.
        m_blocksUnreadable = true;
        m_isModified = wasModified;
        message = error.Message();
    }
    m_isLoading = false;
    // An empty message means the read succeeded.
    return message;
}

void ImageEditState::readBlocks(const TImageQuestion &question)
{
    // The choice follows the editor kind fixed at construction, not the question's kind.
    switch (m_kind) {
    case EditKind::SelectAndPlace:
        readPlaceBlocks(question);
        break;
    case EditKind::HotArea:
        readHotAreaBlocks(question);
        break;
    case EditKind::PointAndShot:
        readPointBlocks(question);
        break;
    }
}

void ImageEditState::readPlaceBlocks(const TImageQuestion &question)
{
    PlaceObjectList objects;
    // Missing object data marks the question modified so the empty list gets written; unreadable
    // data adds no rectangle.
    if (question.QuestionData().isEmpty()) {
        m_isModified = true;
    } else if (const std::optional<PlaceObjectList> read = ReadPlaceObjectList(question.QuestionData())) {
        for (const PlaceObject &object : read->Objects) {
            // AddRectangle returns null when there is no picture. Such an object is left out of
            // objects too, so the link indexes read below count only entries that exist.
            if (TObjectPlace *entry = AddRectangle(object.Kind, rectOf(object.Bounds))) {
                entry->Group = object.Group;
                objects.Objects.append(object);
            }
        }
    }
    // Missing answer data starts from the reset links. Present data is read only when some entry
    // exists, and unreadable links fall back to the reset ones.
    if (question.AnswerData().isEmpty()) {
        m_isModified = true;
        applyLinks(ResetPlaceAnswerLinks(objects).Links);
    } else if (EntryCount() > 0) {
        const std::optional<PlaceAnswerLinks> links = ReadPlaceAnswerLinks(question.AnswerData(), objects);
        applyLinks(links ? links->Links : ResetPlaceAnswerLinks(objects).Links);
    }
    if (EntryCount() > 0)
        SelectEntry(0);
}

void ImageEditState::readHotAreaBlocks(const TImageQuestion &question)
{
    if (question.QuestionData().isEmpty()) {
        m_isModified = true;
    } else if (m_questionType == HotAreaType) {
        if (const std::optional<HotAreaList> areas = ReadHotAreaList(question.QuestionData())) {
            for (const PixelRect &area : areas->Areas)
                AddRectangle(TObjectPlace::HotArea, rectOf(area));
        }
    }
    if (question.AnswerData().isEmpty()) {
        m_isModified = true;
        for (const auto &entry : m_entries)
            entry->Correct = false;
    } else if (m_questionType == HotAreaType) {
        // Flags are read against the entry count; a missing or unreadable flag leaves that area
        // not correct. For example, three areas with two stored flags leave the third false.
        const std::optional<HotAreaAnswerFlags> flags = ReadHotAreaAnswerFlags(question.AnswerData(), EntryCount());
        for (int i = 0; i < EntryCount(); ++i)
            Entry(i).Correct = flags ? flags->Correct.value(i, false) : false;
    }
    if (EntryCount() > 0)
        SelectEntry(0);
}

void ImageEditState::readPointBlocks(const TImageQuestion &question)
{
    // With no stored answer, the answer rectangle starts at NewPointAnswerRect; unreadable data
    // leaves the layer where it is. Either way it is selected, if the layer exists.
    if (question.AnswerData().isEmpty()) {
        m_isModified = true;
        if (m_answerLayer != nullptr) {
            m_answerLayer->SetLocation(rectOf(NewPointAnswerRect));
            SelectAnswer();
        }
    } else if (m_answerLayer != nullptr) {
        if (const std::optional<PointAnswerRect> answer = ReadPointAnswerRect(question.AnswerData()))
            m_answerLayer->SetLocation(rectOf(answer->Rect));
        SelectAnswer();
    }
}

// Reads only the answer data again, over the rectangles already shown, for the select-and-place
// and hot-area editors; point-and-shot and unreadable questions are left alone.
void ImageEditState::ReloadAnswer(const TImageQuestion &question)
{
    if (m_blocksUnreadable || EntryCount() == 0)
        return;
    if (m_kind == EditKind::SelectAndPlace) {
        PlaceObjectList objects;
        // The object list is rebuilt from the current entries, so link indexes are checked against
        // what is on screen, not against the stored object data.
        for (int i = 0; i < EntryCount(); ++i)
            objects.Objects.append({Entry(i).PlaceKind, Entry(i).Group, pixelRectOf(RectOf(i))});
        const std::optional<PlaceAnswerLinks> links = ReadPlaceAnswerLinks(question.AnswerData(), objects);
        applyLinks(links ? links->Links : ResetPlaceAnswerLinks(objects).Links);
    } else if (m_kind == EditKind::HotArea && m_questionType == HotAreaType) {
        const std::optional<HotAreaAnswerFlags> flags = ReadHotAreaAnswerFlags(question.AnswerData(), EntryCount());
        for (int i = 0; i < EntryCount(); ++i)
            Entry(i).Correct = flags ? flags->Correct.value(i, false) : false;
    }
}

void ImageEditState::StoreBlocks(TImageQuestion &question)
{
    // The question is left untouched while m_blocksUnreadable is set.
    if (m_blocksUnreadable)
        return;
    switch (m_kind) {
    case EditKind::SelectAndPlace: {
        PlaceObjectList objects;
        for (int i = 0; i < EntryCount(); ++i) {
            // Index is renumbered first because LinkIndexes reads each linked entry's Index.
            Entry(i).Index = i;
            objects.Objects.append({Entry(i).PlaceKind, Entry(i).Group, pixelRectOf(RectOf(i))});
        }
        question.SetQuestionData(WritePlaceObjectList(objects));
        PlaceAnswerLinks links;
        links.Links = LinkIndexes();
        question.SetAnswerData(WritePlaceAnswerLinks(links));
        break;
    }
    case EditKind::HotArea: {
        // A hot-area editor showing a question of another kind clears both blocks.
        if (m_questionType != HotAreaType) {
            question.SetQuestionData({});
            question.SetAnswerData({});
            break;
        }
        HotAreaList areas;
        HotAreaAnswerFlags flags;
        for (int i = 0; i < EntryCount(); ++i) {
            areas.Areas.append(pixelRectOf(RectOf(i)));
            flags.Correct.append(Entry(i).Correct);
        }
        question.SetQuestionData(WriteHotAreaList(areas));
        question.SetAnswerData(WriteHotAreaAnswerFlags(flags));
        break;
    }
    case EditKind::PointAndShot: {
        // Without a point-and-shot question or an answer layer, only the answer data is cleared;
        // the question data stays.
        if (m_questionType != PointAndShotType || m_answerLayer == nullptr) {
            question.SetAnswerData({});
            break;
        }
        PointAnswerRect answer;
        answer.Rect = pixelRectOf(m_answerLayer->Location());
        question.SetAnswerData(WritePointAnswerRect(answer));
        break;
    }
    }
}

// Runs after the picture changes. Both blocks are cleared before the new picture loads, so old
// rectangles never sit on a new picture; the question is marked modified whether or not the
// picture decodes.
QString ImageEditState::ResetForPicture(TImageQuestion &question)
{
    m_questionType = question.QuestionKind();
    m_blocksUnreadable = false;
    QString message;
    ImageViewUpdateLock lock(m_view);
    ClearPicture();
    question.SetQuestionData({});
    question.SetAnswerData({});
    try {
        LoadPicture(question.Picture(), question.PictureFormat());
    } catch (const Exception &error) {
        ClearPicture();
        m_blocksUnreadable = true;
        message = error.Message();
    }
    // A point-and-shot answer starts again at NewPointAnswerRect.
    if (m_answerLayer != nullptr) {
        m_answerLayer->SetLocation(rectOf(NewPointAnswerRect));
        SelectAnswer();
    }
    SetModified();
    return message;
}

// ---- picture and zoom --------------------------------------------------------------------

void ImageEditState::ClearPicture()
{
    // The band is detached and hidden first. All layer pointers are then nulled, since the view's
    // layers are cleared just after.
    if (m_band != nullptr) {
        m_band->SetChildLayer(nullptr);
        m_band->SetVisible(false);
    }
    m_tool = PointerTool;
    m_isDrawing = false;
    m_selection = NoSelection;
    m_drawingLayer = nullptr;
    m_answerLayer = nullptr;
    m_rectangles = nullptr;
    m_band = nullptr;
    m_view.ReleaseMouseListener();
    m_view.ClearLayers();
    m_entries.clear();
    m_rects.clear();
    m_view.ClearBitmap();
    // The scale and the checked zoom go back to 1.
    m_view.SetScale(1);
    m_checkedZoom = 1;
}

void ImageEditState::LoadPicture(const QByteArray &picture, quint8 format)
{
    m_tool = PointerTool;
    m_checkedZoom = 1;
    m_view.SetScale(1);
    QImage bitmap;
    // Format 1 is decoded as GIF and format 2 as JPEG; any other format, or empty data, leaves the
    // bitmap null.
    if (!picture.isEmpty() && format == 1)
        bitmap = DecodePicture(picture, PictureCoding::Gif, PictureDrawing::Limits());
    else if (!picture.isEmpty() && format == 2)
        bitmap = DecodePicture(picture, PictureCoding::Jpeg, PictureDrawing::Limits());
    m_view.SetBitmap(bitmap);
    // The drawing or answer layer is added first, then the rectangles layer. The rectangles layer
    // is added only when a picture decoded and the editor is not point-and-shot.
    switch (m_kind) {
    case EditKind::SelectAndPlace:
        createDrawingLayer();
        break;
    case EditKind::HotArea:
        if (m_questionType == HotAreaType)
            createDrawingLayer();
        break;
    case EditKind::PointAndShot:
        if (m_questionType == PointAndShotType && HasPicture())
            createAnswerLayer();
        break;
    }
    if (m_kind != EditKind::PointAndShot && HasPicture()) {
        m_rectangles = m_view.AddLayer<RectanglesLayer>(*this);
        m_rectangles->SetTag(RectanglesTag);
        m_rectangles->SetMouseEvents(true);
    }
}

bool ImageEditState::HasPicture() const
{
    return !m_view.BitmapEmpty();
}

QSize ImageEditState::pictureSize() const
{
    return {m_view.BitmapWidth(), m_view.BitmapHeight()};
}

bool ImageEditState::PaletteEnabled() const
{
    // The tool palette is usable only with a picture and while no rectangle is being drawn; in a
    // hot-area editor it also needs a hot-area question.
    return HasPicture() && !m_isDrawing && (m_kind != EditKind::HotArea || m_questionType == HotAreaType);
}

void ImageEditState::ZoomClick(int factor)
{
    // Clicking the checked factor again turns zoom off: at 4, a second click on 4 goes back to 1.
    if (factor == m_checkedZoom) {
        m_checkedZoom = 1;
        SetZoom(1);
    } else {
        m_checkedZoom = factor;
        SetZoom(factor);
    }
}

void ImageEditState::SetZoom(int factor)
{
    // A factor outside 1 to 8, a factor equal to the current scale, or the lack of a picture
    // leaves the zoom as it is.
    if (!HasPicture() || factor == m_view.Scale() || factor < 1 || factor > 8)
        return;
    ImageViewUpdateLock lock(m_view);
    const QSize scaled = m_view.ScaledBitmapSize();
    const int width = qMin(m_view.ViewportSize().width(), scaled.width());
    const int height = qMin(m_view.ViewportSize().height(), scaled.height());
    // The picture point under the middle of the visible area stays centred across the change. With
    // a 600-pixel-wide viewport and a 400-pixel scaled bitmap, the middle is taken at x = 200.
    const QPointF centre(double(RoundHalfEven(width, 2)), double(RoundHalfEven(height, 2)));
    const QPointF picturePoint = m_view.ControlToBitmap(centre);
    m_view.SetScale(factor);
    m_view.ScrollToCenter(picturePoint);
}

// ---- entries and selection ---------------------------------------------------------------

TObjectPlace *ImageEditState::AddRectangle(quint8 kind, const QRectF &rect)
{
    // No rectangle is added without a picture and its rectangles layer; callers treat null as
    // nothing added.
    if (!HasPicture() || m_rectangles == nullptr)
        return nullptr;
    auto entry = std::make_unique<TObjectPlace>();
    // Index equals the entry's position in m_entries; DeleteEntry renumbers the later entries to
    // keep this.
    entry->Index = EntryCount();
    entry->PlaceKind = kind;
    // A new object lies at home; a new place is empty.
    if (kind == TObjectPlace::SourceObject)
        entry->Link = entry.get();
    m_entries.push_back(std::move(entry));
    m_rects.push_back(rect);
    m_rectangles->Changed();
    return m_entries.back().get();
}

int ImageEditState::EntryAt(QPoint viewPoint) const
{
    // The search runs from the last entry down, so where rectangles overlap, the most recently
    // added one is found.
    for (int i = EntryCount() - 1; i >= 0; --i) {
        if (LocationHit(m_view.BitmapToControl(m_rects[std::size_t(i)]), viewPoint))
            return i;
    }
    return -1;
}

void ImageEditState::PressRectangle(int selection, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    QPoint viewPoint)
{
    // Presses select only while the pointer tool is armed.
    if (m_tool != PointerTool)
        return;
    // A second button pressed during a drag leaves the dragged rectangle selected.
    if (m_band == nullptr || !m_band->IsDragging())
        select(selection);
    // The press goes on to the frame, so a drag starts at once.
    if (m_band != nullptr && HasSelection())
        m_band->MouseDown(button, modifiers, viewPoint);
}

bool ImageEditState::showsSelection(bool isEntry) const
{
    // The band acts for a rectangle only when that rectangle is the current selection: an entry
    // when isEntry is set, the answer rectangle otherwise.
    return m_band != nullptr && (isEntry ? m_selection >= 0 : AnswerSelected());
}

void ImageEditState::DragRectangle(bool isEntry, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                   QPoint viewPoint)
{
    if (showsSelection(isEntry))
        m_band->MouseMove(buttons, modifiers, viewPoint);
}

void ImageEditState::ReleaseRectangle(bool isEntry, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                      QPoint viewPoint)
{
    if (showsSelection(isEntry))
        m_band->MouseUp(button, modifiers, viewPoint);
}

void ImageEditState::createDrawingLayer()
{
    m_drawingLayer = m_view.AddLayer<PositionedLayer>();
    m_drawingLayer->SetTag(DrawingTag);
    m_drawingLayer->SetLocation({});
    m_drawingLayer->SetOnPaint([this](ImageLayer &painted, QPainter &painter) { paintLayer(painted, painter); });
}

void ImageEditState::createAnswerLayer()
{
    m_answerLayer = m_view.AddLayer<PositionedLayer>();
    m_answerLayer->SetTag(AnswerTag);
    m_answerLayer->SetMouseEvents(true);
    m_answerLayer->SetOnPaint([this](ImageLayer &painted, QPainter &painter) { paintLayer(painted, painter); });
    m_answerLayer->SetOnMouseDown([this](ImageLayer &, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                         QPoint viewPoint) {
        PressRectangle(AnswerSelection, button, modifiers, viewPoint);
    });
    m_answerLayer->SetOnMouseMove([this](ImageLayer &, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                         QPoint viewPoint) {
        DragRectangle(false, Qt::MouseButtons(button), modifiers, viewPoint);
    });
    m_answerLayer->SetOnMouseUp([this](ImageLayer &, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                       QPoint viewPoint) {
        ReleaseRectangle(false, button, modifiers, viewPoint);
    });
}

void ImageEditState::paintLayer(ImageLayer &layer, QPainter &painter)
{
    // Frames are red. The exception is the select-and-place drawing rectangle while the
    // source-object tool is armed, which is blue. Thickness follows the view scale.
    const auto &positioned = static_cast<const PositionedLayer &>(layer);
    const PixelEdges edges = TruncatedEdges(positioned.GetAdjustedLocation());
    QColor colour = PlaceRed();
    if (m_kind == EditKind::SelectAndPlace && layer.Tag() == DrawingTag && m_tool == SourceObjectTool)
        colour = SourceBlue();
    DrawPixelFrame(painter, edges, colour, FrameThickness(m_view.Scale()));
}

void ImageEditState::SelectEntry(int index)
{
    // An index out of range clears the selection instead.
    select(index >= 0 && index < EntryCount() ? index : NoSelection);
}

void ImageEditState::SelectAnswer()
{
    select(m_answerLayer != nullptr ? AnswerSelection : NoSelection);
}

QRectF ImageEditState::selectedRect() const
{
    if (m_selection >= 0)
        return m_rects[std::size_t(m_selection)];
    // With nothing selected, an empty rectangle is returned.
    return AnswerSelected() ? m_answerLayer->Location() : QRectF();
}

void ImageEditState::setSelectedRect(const QRectF &rect)
{
    if (m_selection >= 0) {
        m_rects[std::size_t(m_selection)] = rect;
        m_rectangles->Changed();
    } else if (AnswerSelected()) {
        m_answerLayer->SetLocation(rect);
    }
}

void ImageEditState::select(int selection)
{
    // Selecting the current selection again does nothing, so OnSelectionChanged is not fired
    // twice.
    if (selection == m_selection)
        return;
    // The band lets go of the old selection before m_selection changes.
    if (m_band != nullptr) {
        m_band->SetChildLayer(nullptr);
        m_band->SetVisible(false);
        m_band->SetMouseEvents(false);
        m_view.Changed();
    }
    m_selection = selection;
    if (selection != NoSelection) {
        if (m_band == nullptr) {
            // The band is created on the first selection and reused afterwards; BringToFront keeps
            // it above the other layers.
            m_band = m_view.AddLayer<RubberbandLayer>();
            m_band->SetTag(SelectionTag);
            m_band->SetMinWidth(MinimumSize);
            m_band->SetMinHeight(MinimumSize);
            m_band->OnUserChange = [this](RubberbandLayer &) { bandChanged(); };
            m_band->OnResizing = [this](RubberbandLayer &, const QRectF &, QRectF &newLocation, DragState state,
                                        Qt::KeyboardModifiers) {
                // Resizing is held inside the picture by KeepInsidePicture.
                newLocation = KeepInsidePicture(newLocation, state, pictureSize());
            };
        } else {
            m_band->BringToFront();
        }
        // The frame holds the selected rectangle's place itself; bandChanged writes it back.
        m_band->SetLocation(selectedRect());
        m_band->SetVisible(true);
        m_band->SetMouseEvents(true);
    }
    // Only the select-and-place editor reports selection changes.
    if (m_kind == EditKind::SelectAndPlace && OnSelectionChanged)
        OnSelectionChanged();
}

void ImageEditState::bandChanged()
{
    setSelectedRect(m_band->Location());
    // Band moves made during loading do not count as changes.
    if (!m_isLoading)
        SetModified();
}

// ---- tools and input ---------------------------------------------------------------------

bool ImageEditState::drawingAllowed() const
{
    return m_kind == EditKind::SelectAndPlace || (m_kind == EditKind::HotArea && m_questionType == HotAreaType);
}

void ImageEditState::PressTool(int tool)
{
    // Pressing the pointer, or the tool already armed, goes back to the pointer; any other tool
    // clears the selection first.
    if (tool == PointerTool || tool == m_tool) {
        PressPointer();
        return;
    }
    ClearSelection();
    m_tool = tool;
}

void ImageEditState::PressPointer()
{
    m_tool = PointerTool;
}

void ImageEditState::CancelDrawing()
{
    endDrawing(true);
}

void ImageEditState::endDrawing(bool resetTool)
{
    if (m_drawingLayer != nullptr)
        m_drawingLayer->SetLocation({});
    m_isDrawing = false;
    if (resetTool)
        m_tool = PointerTool;
}

void ImageEditState::MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint viewPoint,
                               const ImageLayer *layer)
{
    // With a drawing tool armed, a left press inside the bitmap starts a rectangle at that pixel.
    // A right press while the left button is held cancels the drawing but keeps the tool.
    if (m_tool != PointerTool) {
        if (!drawingAllowed() || m_drawingLayer == nullptr || !HasPicture())
            return;
        if (button == Qt::LeftButton) {
            const QPoint point = m_view.ControlToBitmap(viewPoint);
            if (point.x() < m_view.BitmapWidth() && point.y() < m_view.BitmapHeight()) {
                ClearSelection();
                m_view.ReleaseMouseListener();
                m_isDrawing = true;
                m_anchor = point;
                m_drawingLayer->SetLocation(QRectF(point, QSizeF(0, 0)));
            }
        } else if (button == Qt::RightButton && (buttons & Qt::LeftButton) && m_isDrawing) {
            // Back to the armed tool.
            endDrawing(false);
        }
        return;
    }
    // With the pointer armed, a press that hits no layer clears the selection.
    if (layer == nullptr) {
        ClearSelection();
        m_view.ReleaseMouseListener();
    }
}

void ImageEditState::MouseMove(Qt::MouseButtons buttons, QPoint viewPoint)
{
    // Only a left-button drag during drawing resizes the new rectangle.
    if (!m_isDrawing || !(buttons & Qt::LeftButton))
        return;
    QPoint point = m_view.ControlToBitmap(viewPoint);
    // The point is clamped to 0..width and 0..height of the bitmap.
    point.setX(qBound(0, point.x(), m_view.BitmapWidth()));
    point.setY(qBound(0, point.y(), m_view.BitmapHeight()));
    double left = m_anchor.x(), top = m_anchor.y();
    double right = point.x(), bottom = point.y();
    // The rectangle never grows left of or above the anchor.
    if (point.x() < m_anchor.x())
        left = point.x() + 1;
    if (point.y() < m_anchor.y())
        top = point.y() + 1;
    m_drawingLayer->SetLocation(edgesRect(left, top, right, bottom));
}

void ImageEditState::MouseUp(Qt::MouseButton button, QPoint viewPoint)
{
    Q_UNUSED(viewPoint);
    if (m_isDrawing) {
        // NormalizeNewRect gives the drawn rectangle a minimum size and moves it inside the
        // picture; the armed tool's number becomes the new entry's kind.
        const QRectF rect = NormalizeNewRect(m_drawingLayer->Location(), pictureSize());
        if (AddRectangle(quint8(m_tool), rect) != nullptr) {
            // The new entry is selected, and the question marked modified, only if it was actually
            // added.
            SelectEntry(EntryCount() - 1);
            SetModified();
        }
        endDrawing(true);
    }
    // A right release also releases the view's mouse listener.
    if (button == Qt::RightButton)
        m_view.ReleaseMouseListener();
}

bool ImageEditState::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Escape ends an unfinished drawing and disarms the tool. With the pointer armed, or in
    // point-and-shot, it returns false so the key is not handled here.
    if (key == Qt::Key_Escape) {
        if (m_kind == EditKind::PointAndShot || m_tool == PointerTool)
            return false;
        endDrawing(true);
        return true;
    }
    if (!HasSelection() || m_band == nullptr)
        return false;
    const QRectF old = selectedRect();
    double left = old.left(), top = old.top(), right = old.right(), bottom = old.bottom();
    const bool shift = modifiers & Qt::ShiftModifier;
    // Arrow keys move the selection one bitmap pixel; with Shift only the right or bottom edge
    // moves, so the rectangle is resized.
    switch (key) {
    case Qt::Key_Left:
        if (!shift)
            --left;
        --right;
        break;
    case Qt::Key_Right:
        if (!shift)
            ++left;
        ++right;
        break;
    case Qt::Key_Up:
        if (!shift)
            --top;
        --bottom;
        break;
    case Qt::Key_Down:
        if (!shift)
            ++top;
        ++bottom;
        break;
    default:
        return false;
    }
    // The rules look at the rectangle the key would give.
    bool allowed = false;
    // A change is refused if it would leave the picture or make the rectangle smaller than
    // MinimumSize. For example, Shift+Left on a rectangle exactly MinimumSize wide is refused. The
    // key is still reported as handled.
    if (key == Qt::Key_Left)
        allowed = trunc32(right - left) >= MinimumSize && left >= 0;
    else if (key == Qt::Key_Right)
        allowed = trunc32(right - left) >= MinimumSize && right <= m_view.BitmapWidth();
    else if (key == Qt::Key_Up)
        allowed = trunc32(bottom - top) >= MinimumSize && top >= 0;
    else
        allowed = trunc32(bottom - top) >= MinimumSize && bottom <= m_view.BitmapHeight();
    if (allowed) {
        const QRectF moved = edgesRect(left, top, right, bottom);
        setSelectedRect(moved);
        // The band is moved by hand because this change did not come from the band.
        m_band->SetLocation(moved);
        SetModified();
    }
    return true;
}

// A click with no drag becomes ClickSize square, and any side below MinimumSize is widened. A
// rectangle running past the right or bottom edge is shifted back by the overflow. Example:
// picture 100 wide, left 90, right 110 gives a shift of 10, so left 80 and right 100.
QRectF ImageEditState::NormalizeNewRect(const QRectF &location, QSize picture)
{
    double left = location.left(), top = location.top();
    double right = location.right(), bottom = location.bottom();
    if (trunc32(right - left) == 0)
        right = left + ClickSize;
    if (trunc32(bottom - top) == 0)
        bottom = top + ClickSize;
    if (right - left < MinimumSize)
        right = left + MinimumSize;
    if (bottom - top < MinimumSize)
        bottom = top + MinimumSize;
    if (right > picture.width()) {
        const double shift = trunc32(right) - picture.width();
        left -= shift;
        right -= shift;
    }
    if (bottom > picture.height()) {
        const double shift = trunc32(bottom) - picture.height();
        top -= shift;
        bottom -= shift;
    }
    return edgesRect(left, top, right, bottom);
}

bool ImageEditState::CanMakeSameSize() const
{
    // Same-size needs a selected entry in an editor that is not point-and-shot; in a hot-area
    // editor it also needs a hot-area question.
    if (m_kind == EditKind::PointAndShot || SelectedIndex() < 0)
        return false;
    return m_kind != EditKind::HotArea || m_questionType == HotAreaType;
}

void ImageEditState::MakeSameSize()
{
    if (!CanMakeSameSize())
        return;
    const QRectF selected = selectedRect();
    // Every other entry keeps its top-left corner and takes the selected size, truncated to whole
    // pixels. An entry that would pass the right or bottom edge is shifted back by the overflow.
    const int width = trunc32(selected.width());
    const int height = trunc32(selected.height());
    {
        ImageViewUpdateLock lock(m_view);
        for (int i = 0; i < EntryCount(); ++i) {
            if (i == m_selection)
                continue;
            const QRectF old = m_rects[std::size_t(i)];
            double left = old.left(), top = old.top();
            double right = left + width, bottom = top + height;
            if (right > m_view.BitmapWidth()) {
                const double shift = trunc32(right) - m_view.BitmapWidth();
                left -= shift;
                right -= shift;
            }
            if (bottom > m_view.BitmapHeight()) {
                const double shift = trunc32(bottom) - m_view.BitmapHeight();
                top -= shift;
                bottom -= shift;
            }
            m_rects[std::size_t(i)] = edgesRect(left, top, right, bottom);
        }
        m_rectangles->Changed();
    }
    SetModified();
}

bool ImageEditState::CanDelete() const
{
    return m_kind != EditKind::PointAndShot && SelectedIndex() >= 0;
}

void ImageEditState::DeleteSelected()
{
    if (!CanDelete())
        return;
    // The index is taken before ClearSelection resets the selection.
    const int index = SelectedIndex();
    ClearSelection();
    DeleteEntry(index);
    SetModified();
}

// ---- select and place --------------------------------------------------------------------

qint32 ImageEditState::GetGroupIndex() const
{
    const int index = SelectedIndex();
    return index >= 0 ? Entry(index).Group : -1;
}

void ImageEditState::SetGroupIndex(qint32 value)
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    // After the group changes, every link whose two ends are now in different groups is dropped.
    Entry(index).Group = value;
    m_rectangles->Changed();
    dropMismatchedLinks();
    SetModified();
}

void ImageEditState::dropMismatchedLinks()
{
    for (int i = 0; i < EntryCount(); ++i) {
        const TObjectPlace &entry = Entry(i);
        if (entry.Link != nullptr && entry.Link->Group != entry.Group)
            DetachEntry(i);
    }
}

void ImageEditState::DetachEntry(int index)
{
    TObjectPlace &entry = Entry(index);
    // With a non-zero drag type the entry's link is simply cleared; with drag type 0, objects are
    // sent back home instead.
    if (m_dragType != 0) {
        entry.Link = nullptr;
        return;
    }
    // Sends an object home and every object that lay on its home, each entry visited once, so
    // that damaged links cannot make the walk go round.
    auto returnHome = [this](TObjectPlace *object) {
        QSet<const TObjectPlace *> visited;
        while (object != nullptr && object->PlaceKind == TObjectPlace::SourceObject && !visited.contains(object)) {
            visited.insert(object);
            TObjectPlace *next = object->Link;
            object->Link = object;
            object = next;
        }
    };
    // An object away from home is taken off the place that holds it. If no holder is found, the
    // links do not agree and an EOXAException is thrown.
    if (entry.PlaceKind == TObjectPlace::SourceObject && entry.Link != &entry) {
        TObjectPlace *holder = nullptr;
        for (const auto &other : m_entries) {
            if (other.get() != &entry && other->Link == &entry) {
                holder = other.get();
                break;
            }
        }
        if (holder == nullptr)
            throw EOXAException(u"Internal Error"_s);
        holder->Link = nullptr;
        returnHome(&entry);
    } else if (entry.PlaceKind == TObjectPlace::TargetPlace && entry.Link != nullptr) {
        TObjectPlace *object = entry.Link;
        entry.Link = nullptr;
        returnHome(object);
    }
}

void ImageEditState::DeleteEntry(int index)
{
    if (index < 0 || index >= EntryCount())
        return;
    // Select-and-place entries are detached first, so no object is left lying on the removed
    // entry.
    if (m_kind == EditKind::SelectAndPlace)
        DetachEntry(index);
    TObjectPlace *removed = &Entry(index);
    if (m_selection == index)
        ClearSelection();
    else if (m_selection > index)
        --m_selection;  // the same rectangle, one place down
    // Places that still show the removed object are emptied.
    for (const auto &entry : m_entries) {
        if (entry.get() != removed && entry->Link == removed)
            entry->Link = nullptr;
    }
    // Both lists are erased at the same index so they stay parallel, and the later entries are
    // renumbered.
    m_entries.erase(m_entries.begin() + index);
    m_rects.erase(m_rects.begin() + index);
    for (int i = index; i < EntryCount(); ++i)
        Entry(i).Index = i;
    m_rectangles->Changed();
}

void ImageEditState::ResetAnswerLinks()
{
    for (const auto &entry : m_entries)
        entry->Link = entry->PlaceKind == TObjectPlace::SourceObject ? entry.get() : nullptr;
}

void ImageEditState::applyLinks(const QList<qint32> &links)
{
    QList<quint8> kinds;
    for (const auto &entry : m_entries)
        kinds.append(entry->PlaceKind);
    // The stored indexes pass through SettlePlaceLinks with the entry kinds and the drag type; any
    // index left outside the list becomes no link.
    const QList<qint32> settled = SettlePlaceLinks(kinds, links, m_dragType);
    for (int i = 0; i < EntryCount(); ++i) {
        const qint32 link = settled.value(i, -1);
        Entry(i).Link = link >= 0 && link < EntryCount() ? &Entry(link) : nullptr;
    }
}

QList<qint32> ImageEditState::LinkIndexes() const
{
    // Every entry's Index is its position in the list (kept by adding and deleting).
    QList<qint32> links;
    links.reserve(EntryCount());
    for (int i = 0; i < EntryCount(); ++i) {
        const TObjectPlace *link = Entry(i).Link;
        // A link counts only if its Index points back to the same entry, so a pointer to an entry
        // no longer in the list is written as -1.
        const bool isListed = link != nullptr && link->Index >= 0 && link->Index < EntryCount()
                              && &Entry(link->Index) == link;
        links.append(isListed ? link->Index : -1);
    }
    return links;
}
