/*
 * Implements the drag area: a scroll box whose content widget paints the object boxes, connection
 * lines and labels straight from the DropAndConnectState, with an event filter on the content and
 * the viewport that turns mouse input into signals. A press finds the topmost label or box and
 * emits a signal for the owner. A left press while drags are allowed also records a DragState.
 * Moves then place the DragOutline over the content, and a release emits a drop with the new
 * top-left in content coordinates. The owner changes the state and calls the Sync methods, which
 * repaint the content and recompute its size.
 */
#include "DragNConnectCanvas.h"

#include "ConnectFormUnit.h"
#include "DragNConnectViewFrameUnit.h"
#include "DropAndConnectState.h"

#include <OXAComponents.h>
#include <PictureColors.h>

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// The content widget's font; PaintItems paints the box captions in it, set in pixels, so its size
// does not follow the screen's resolution.
QFont dragAreaFont()
{
    QFont font(u"Arial"_s);
    font.setPixelSize(12);
    return font;
}

// The rectangle a drag shows: two pixels wide, drawn over everything in the drag area.
class DragOutline : public QWidget
{
public:
    explicit DragOutline(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"DragOutline"_s);
        // Lets presses fall through to the content beneath, where the filter finds the item under
        // them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(DragNConnectCanvas::OutlineColour(), 2));
        // Inset by one pixel so the two-pixel pen, centred on the rectangle's edge, is drawn
        // inside the widget instead of half clipped.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

// The content of the drag area: the canvas paints its boxes, lines and labels on it.
class DragContent : public QWidget
{
public:
    explicit DragContent(const DragNConnectCanvas &canvas) : m_canvas(canvas) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // Only the damaged rectangle is passed, so PaintItems can skip every item outside it.
        m_canvas.PaintItems(painter, event->rect());
    }

private:
    const DragNConnectCanvas &m_canvas;
};

// The area a connection's two lines can cover: they run between its label and anchors on the
// edges of its boxes, two pixels wide.
QRect connectionExtent(const DropAndConnectState &state, int index)
{
    // The index must be a valid connection index; it is converted to size_t for the vector.
    const DropAndConnectState::ConnectionRecord &record = state.Connections()[size_t(index)];
    return state.ObjectRect(record.First)
        .united(state.ObjectRect(record.Second))
        .united(state.LabelRect(index))
        .adjusted(-2, -2, 2, 2);
}

} // namespace

const QColor &DragNConnectCanvas::OutlineColour()
{
    // Built once, on the first call, and shared by every caller.
    static const QColor colour(136, 136, 153);
    return colour;
}

QFont DragNConnectCanvas::LabelFont(bool bold)
{
    // Set in points, unlike the content's pixel font; LabelSize measures with this same font, so a
    // label's rectangle matches the text painted in it.
    QFont font(u"Arial"_s, 10);
    font.setBold(bold);
    return font;
}

QSize DragNConnectCanvas::LabelSize(const QString &text, bool bold)
{
    // One line of text: the width is the whole string's advance and the height the font's line
    // height, as drawText with TextSingleLine paints it.
    const QFontMetrics metrics(LabelFont(bold));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

// The content is created without a parent and handed to the scroll box by setWidget below.
DragNConnectCanvas::DragNConnectCanvas(const DropAndConnectState &state, QWidget *parent)
    : QObject(parent)
    , m_state(state)
    , m_scrollBox(new TFlatScrollBox(parent))
    , m_content(new DragContent(*this))
{
    m_scrollBox->setObjectName(u"scrDragArea"_s);
    m_scrollBox->setFocusPolicy(Qt::StrongFocus);
    // The content keeps the size updateContentSize gives it, so scroll bars appear once boxes or
    // labels reach past the viewport.
    m_scrollBox->setWidgetResizable(false);
    m_content->setObjectName(u"DragContent"_s);
    m_content->setAutoFillBackground(true);
    QPalette window = m_content->palette();
    window.setColor(QPalette::Window, PictureColors::Window());
    m_content->setPalette(window);
    m_content->setFont(dragAreaFont());
    // The filter watches both the content and the viewport; eventFilter tells them apart by
    // pointer.
    m_content->installEventFilter(this);
    m_scrollBox->setWidget(m_content);
    // Stored before the viewport's filter is installed, so eventFilter can compare against it from
    // the first event.
    m_viewport = m_scrollBox->viewport();
    m_scrollBox->viewport()->installEventFilter(this);
    // The outline and the connectors window are children of the content, so they move with it when
    // it scrolls.
    m_outline = new DragOutline(m_content);
    m_connectForm = new TConnectForm(m_content);
}

void DragNConnectCanvas::SyncObjects()
{
    // A change of selection moves nothing, so the content's size is not recomputed.
    m_content->update();
}

void DragNConnectCanvas::SyncConnections()
{
    // Labels may have been added, moved or removed, so the extent is recomputed before repainting;
    // the form is raised to stay above the content's other children.
    updateContentSize();
    m_content->update();
    m_connectForm->raise();
}

void DragNConnectCanvas::SyncAll()
{
    // SyncConnections already resizes and repaints the whole content, so nothing more is needed.
    SyncConnections();
}

void DragNConnectCanvas::RepaintObject(int index, const QRect &before)
{
    // Both the old and the new rectangle are repainted, so no trace remains where the box was.
    m_content->update(before);
    m_content->update(m_state.ObjectRect(index));
}

void DragNConnectCanvas::PaintItems(QPainter &painter, const QRect &area) const
{
    // Three passes give the stacking: lines first, boxes over them, labels over everything.
    const auto &connections = m_state.Connections();
    const QFont boxFont = m_content->font();
    for (size_t i = 0; i < connections.size(); ++i) {
        if (!connectionExtent(m_state, int(i)).intersects(area))
            continue;
        const ConnectGeometry::Route route = m_state.RouteOf(int(i));
        TSimpleLine::PaintSegment(painter, route.lineOneFrom, route.lineOneTo);
        TSimpleLine::PaintSegment(painter, route.lineTwoFrom, route.lineTwoTo);
    }
    const auto &objects = m_state.Objects();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QRect box = m_state.ObjectRect(int(i));
        if (box.intersects(area))
            TDragObjectControl::PaintBox(painter, box, objects[i].Caption, boxFont, m_state.IsObjectSelected(int(i)));
    }
    // The normal font is set once; only the selected label switches to bold and back.
    const QFont normal = LabelFont(false);
    painter.setFont(normal);
    painter.setPen(PictureColors::WindowText());
    for (size_t i = 0; i < connections.size(); ++i) {
        const QRect label = m_state.LabelRect(int(i));
        if (!label.intersects(area))
            continue;
        // With no selection SelectedConnection gives a value no index equals, so every label stays
        // normal.
        const bool isSelected = int(i) == m_state.SelectedConnection();
        if (isSelected)
            painter.setFont(LabelFont(true));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, connections[i].LabelText);
        if (isSelected)
            painter.setFont(normal);
    }
}

void DragNConnectCanvas::PlaceConnectForm()
{
    // The window goes to the top-right corner of the visible area; between placings it
    // scrolls with the boxes.
    const int clientWidth = m_scrollBox->viewport()->width();
    // The form lives in content coordinates, so the horizontal scroll offset is added. A viewport
    // 600 wide, scrolled by 200, with a form 150 wide gives left = 200 + 600 - 150 - 5 = 645;
    // std::max keeps it at 0 when the viewport is narrower than the form.
    const int left = m_scrollBox->horizontalScrollBar()->value() + clientWidth - m_connectForm->width() - 5;
    m_connectForm->move(std::max(0, left), 5);
    m_connectForm->raise();
}

void DragNConnectCanvas::ScrollToOrigin()
{
    m_scrollBox->horizontalScrollBar()->setValue(0);
    m_scrollBox->verticalScrollBar()->setValue(0);
}

bool DragNConnectCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // The watched widgets keep sending events while the scroll box and its parts are being
    // destroyed (the canvas may outlive them by a little): only the events below, which a whole
    // area alone receives, reach into the area, and the watched object is compared, not used.
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    // A viewport resize can change the content's minimum size and the visible top-right corner;
    // returning false lets the scroll box handle the resize too.
    if (watched == m_viewport) {
        if (event->type() == QEvent::Resize) {
            updateContentSize();
            PlaceConnectForm();
        }
        return false;
    }
    // Besides the viewport, only the content is watched.
    if (watched != m_content)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint position = mouse->position().toPoint();
        const Item item = itemAt(position);
        pressItem(item, position, mouse);
        // Returning true stops the event; a press on empty space returns false and goes on to the
        // content.
        return item.kind != Item::Kind::None;
    }
    case QEvent::ContextMenu:
        // A label offers no menu of its own.
        return itemAt(static_cast<QContextMenuEvent *>(event)->pos()).kind == Item::Kind::Label;
    case QEvent::MouseMove: {
        // A drag is pending from the press on, before any move; moveDrag marks it started.
        const bool isDragging = m_drag.item.kind != Item::Kind::None;
        if (isDragging)
            moveDrag(static_cast<QMouseEvent *>(event));
        return isDragging;
    }
    case QEvent::MouseButtonRelease: {
        const bool isDragging = m_drag.item.kind != Item::Kind::None;
        // A release without any move still clears the drag, but releaseDrag emits nothing for it.
        if (isDragging)
            releaseDrag();
        return isDragging;
    }
    default:
        return false;
    }
}

DragNConnectCanvas::Item DragNConnectCanvas::itemAt(QPoint position) const
{
    // Labels lie over the boxes, later ones over earlier ones.
    for (int i = int(m_state.Connections().size()) - 1; i >= 0; --i) {
        if (m_state.LabelRect(i).contains(position))
            return {Item::Kind::Label, i};
    }
    for (int i = int(m_state.Objects().size()) - 1; i >= 0; --i) {
        if (m_state.ObjectRect(i).contains(position))
            return {Item::Kind::Object, i};
    }
    // Kind None with index -1: nothing under the point.
    return {};
}

QRect DragNConnectCanvas::itemRect(const Item &item) const
{
    switch (item.kind) {
    case Item::Kind::Object:
        return m_state.ObjectRect(item.index);
    case Item::Kind::Label:
        return m_state.LabelRect(item.index);
    case Item::Kind::None:
        break;
    }
    // A null rectangle stands for no item; pressItem and releaseDrag test for it.
    return {};
}

void DragNConnectCanvas::updateContentSize()
{
    // Starting from the viewport's size keeps the content at least as large as the visible area.
    QRect extent(QPoint(0, 0), m_scrollBox->viewport()->size());
    for (int i = 0; i < int(m_state.Objects().size()); ++i)
        extent = extent.united(m_state.ObjectRect(i).adjusted(0, 0, 5, 5));
    for (int i = 0; i < int(m_state.Connections().size()); ++i)
        extent = extent.united(m_state.LabelRect(i).adjusted(0, 0, 5, 5));
    const QSize size(extent.right() + 1, extent.bottom() + 1);
    // Resizing only on a change avoids needless resize events on every sync.
    if (size != m_content->size())
        m_content->resize(size);
}

void DragNConnectCanvas::pressItem(const Item &item, QPoint position, QMouseEvent *event)
{
    // Any press, even on empty space, gives the drag area keyboard focus.
    m_scrollBox->setFocus(Qt::MouseFocusReason);
    const Qt::MouseButton button = event->button();
    const QPoint global = event->globalPosition().toPoint();
    // Taken before the signals, whose handlers may change the item's rectangle.
    const QRect pressed = itemRect(item);
    switch (item.kind) {
    case Item::Kind::None:
        // A press on empty space only signals and never starts a drag.
        Q_EMIT CanvasPressed(button, global);
        return;
    case Item::Kind::Object:
        Q_EMIT ObjectPressed(item.index, button, event->modifiers(), global);
        break;
    case Item::Kind::Label:
        Q_EMIT LabelPressed(item.index, button, global);
        break;
    }
    // The press may have changed the state (a label turns bold): the item is carried as it
    // stands now, and only while it is still there, by the point it was taken at.
    const QRect rect = itemRect(item);
    // Right presses, presses in a locked frame and items gone after the press handling only
    // signal.
    if (button != Qt::LeftButton || !m_isDragAllowed || rect.isNull())
        return;
    m_drag = DragState();
    m_drag.item = item;
    // The offset is measured from the rectangle before the press, so the pointer keeps its place
    // in the item: a press at (120,45) on a label at (100,40) gives (20,5).
    m_drag.grabOffset = position - pressed.topLeft();
    // Held in global coordinates so the outline follows the pointer whatever the scroll position;
    // the size is the item's as it is now.
    m_drag.screenRect = QRect(m_content->mapToGlobal(rect.topLeft()), rect.size());
}

void DragNConnectCanvas::moveDrag(QMouseEvent *event)
{
    // Moves with the left button no longer held leave the drag as it is.
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    m_drag.isStarted = true;
    const QPoint pointer = event->globalPosition().toPoint();
    // Continuing the example, a pointer at global (520,345) with offset (20,5) puts the outline's
    // top-left at (500,340).
    m_drag.screenRect.moveTopLeft(pointer - m_drag.grabOffset);
    QWidget *viewport = m_scrollBox->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(pointer);
    const QPoint inForm = m_connectForm->mapFromGlobal(pointer);
    // Dropping is allowed only over the visible viewport and not over the connectors window.
    m_drag.isDropAllowed = viewport->rect().contains(inViewport) && !m_connectForm->rect().contains(inForm);
    if (m_drag.isDropAllowed) {
        // The outline is a child of the content, so its global rectangle is mapped back into
        // content coordinates.
        m_outline->setGeometry(QRect(m_content->mapFromGlobal(m_drag.screenRect.topLeft()), m_drag.screenRect.size()));
        m_outline->show();
        m_outline->raise();
        m_content->unsetCursor();
    } else {
        m_outline->hide();
        m_content->setCursor(Qt::ForbiddenCursor);
    }
}

void DragNConnectCanvas::releaseDrag()
{
    m_outline->hide();
    // Copied and cleared first, so the drag has ended before any signal handler runs.
    const DragState drag = m_drag;
    m_drag = DragState();
    m_content->unsetCursor();
    // A release before any move, over a forbidden place, or after the item is gone emits nothing.
    if (!drag.isStarted || !drag.isDropAllowed || itemRect(drag.item).isNull())
        return;
    // The outline's top-left, mapped into content coordinates, becomes the item's new position,
    // scrolling included.
    const QPoint position = m_content->mapFromGlobal(drag.screenRect.topLeft());
    if (drag.item.kind == Item::Kind::Object)
        Q_EMIT ObjectDropped(drag.item.index, position);
    else
        Q_EMIT LabelDropped(drag.item.index, position);
}
