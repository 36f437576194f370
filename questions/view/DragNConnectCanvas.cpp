#include "DragNConnectCanvas.h"

#include "ConnectFormUnit.h"
#include "DragNConnectViewFrameUnit.h"
#include "DropAndConnectState.h"

#include <OXAComponents.h>
#include <PictureColors.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// The most widgets one group of a sheet holds.
constexpr size_t GroupSize = 128;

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
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(DragNConnectCanvas::OutlineColour(), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

const QColor &DragNConnectCanvas::OutlineColour()
{
    static const QColor colour(136, 136, 153);
    return colour;
}

QFont DragNConnectCanvas::LabelFont(bool bold)
{
    QFont font(u"Arial"_s, 10);
    font.setBold(bold);
    return font;
}

DragNConnectCanvas::DragNConnectCanvas(const DropAndConnectState &state, QWidget *parent)
    : QObject(parent)
    , m_state(state)
    , m_scrollBox(new TFlatScrollBox(parent))
    , m_content(new QWidget)
    , m_lineSheet(newSheet())
    , m_objectSheet(newSheet())
    , m_labelSheet(newSheet())
{
    m_scrollBox->setObjectName(u"scrDragArea"_s);
    m_scrollBox->setFocusPolicy(Qt::StrongFocus);
    m_scrollBox->setWidgetResizable(false);
    m_content->setObjectName(u"DragContent"_s);
    m_content->setAutoFillBackground(true);
    QPalette window = m_content->palette();
    window.setColor(QPalette::Window, PictureColors::Window());
    m_content->setPalette(window);
    m_content->setFont(dragAreaFont());
    m_content->installEventFilter(this);
    m_scrollBox->setWidget(m_content);
    m_viewport = m_scrollBox->viewport();
    m_scrollBox->viewport()->installEventFilter(this);
    m_outline = new DragOutline(m_content);
    m_connectForm = new TConnectForm(m_content);
}

TDragObjectControl *DragNConnectCanvas::Object(int index) const
{
    return index >= 0 && index < int(m_objects.size()) ? m_objects[size_t(index)].data() : nullptr;
}

QLabel *DragNConnectCanvas::ConnectionLabel(int index) const
{
    return index >= 0 && index < int(m_connections.size()) ? m_connections[size_t(index)].label.data() : nullptr;
}

void DragNConnectCanvas::SyncObjects()
{
    const auto &objects = m_state.Objects();
    while (m_objects.size() > size_t(objects.size())) {
        delete m_objects.back().data();
        m_objects.pop_back();
    }
    while (m_objects.size() < size_t(objects.size())) {
        auto *box = new TDragObjectControl(groupFor(m_objectSheet, m_objects.size()));
        box->setObjectName(u"Object%1"_s.arg(m_objects.size()));
        box->installEventFilter(this);
        box->show();
        m_objects.push_back(box);
    }
    for (size_t i = 0; i < m_objects.size(); ++i) {
        TDragObjectControl *box = m_objects[i].data();
        if (box == nullptr)
            continue;
        box->SetIndex(int(i));
        box->SetObjectCaption(objects[qsizetype(i)].Caption);
        box->setGeometry(m_state.ObjectRect(int(i)));
        box->SetSelected(m_state.IsObjectSelected(int(i)));
    }
}

void DragNConnectCanvas::SyncConnections()
{
    const auto &records = m_state.Connections();
    while (m_connections.size() > records.size()) {
        ConnectionWidgets &last = m_connections.back();
        delete last.label.data();
        delete last.lineOne.data();
        delete last.lineTwo.data();
        m_connections.pop_back();
    }
    while (m_connections.size() < records.size()) {
        ConnectionWidgets widgets;
        const size_t index = m_connections.size();
        widgets.label = new QLabel(groupFor(m_labelSheet, index));
        widgets.label->setObjectName(u"lblConnection"_s);
        widgets.label->setContextMenuPolicy(Qt::PreventContextMenu);
        widgets.label->installEventFilter(this);
        widgets.lineOne = new TSimpleLine(groupFor(m_lineSheet, 2 * index));
        widgets.lineTwo = new TSimpleLine(groupFor(m_lineSheet, 2 * index + 1));
        m_connections.push_back(widgets);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        ConnectionWidgets &widgets = m_connections[i];
        const bool isSelected = int(i) == m_state.SelectedConnection();
        widgets.label->setFont(LabelFont(isSelected));
        widgets.label->setText(records[i].LabelText);
        widgets.label->setProperty("tag", int(i));
        widgets.label->setGeometry(m_state.LabelRect(int(i)));
        const ConnectGeometry::Route route = m_state.RouteOf(int(i));
        widgets.lineOne->SetPoints(route.lineOneFrom, route.lineOneTo);
        widgets.lineTwo->SetPoints(route.lineTwoFrom, route.lineTwoTo);
        widgets.lineOne->show();
        widgets.lineTwo->show();
        widgets.label->show();
    }
    updateContentSize();
    m_connectForm->raise();
}

void DragNConnectCanvas::SyncAll()
{
    SyncObjects();
    SyncConnections();
}

void DragNConnectCanvas::PlaceConnectForm()
{
    // The window goes to the top-right corner of the visible area; between placings it
    // scrolls with the boxes.
    const int clientWidth = m_scrollBox->viewport()->width();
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
    if (watched == m_viewport) {
        if (event->type() == QEvent::Resize) {
            updateContentSize();
            PlaceConnectForm();
        }
        return false;
    }
    // Besides the viewport, only the content, the boxes and the labels are watched.
    auto *control = qobject_cast<QWidget *>(watched);
    if (control == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (control == m_content)
            resizeSheets();
        return false;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint position = mouse->position().toPoint();
        if (control != m_content) {
            pressControl(control, control, position, mouse);
            return true;
        }
        QWidget *beneath = controlAt(position);
        if (beneath == nullptr)
            pressControl(m_content, m_content, position, mouse);
        else
            pressControl(beneath, m_content, beneath->mapFrom(m_content, position), mouse);
        return beneath != nullptr;
    }
    case QEvent::ContextMenu: {
        // A label offers no menu of its own, wherever the press came to.
        if (control != m_content)
            return false;
        const QWidget *beneath = controlAt(static_cast<QContextMenuEvent *>(event)->pos());
        return beneath != nullptr && beneath->property("tag").isValid();
    }
    case QEvent::MouseMove:
        if (m_drag.receiver == control)
            moveDrag(static_cast<QMouseEvent *>(event));
        return control != m_content || m_drag.receiver == control;
    case QEvent::MouseButtonRelease: {
        const bool isDragging = m_drag.receiver == control;
        if (isDragging)
            releaseDrag();
        return control != m_content || isDragging;
    }
    default:
        return false;
    }
}

QWidget *DragNConnectCanvas::newSheet()
{
    auto *sheet = new QWidget(m_content);
    sheet->setAttribute(Qt::WA_TransparentForMouseEvents);
    sheet->setGeometry(m_content->rect());
    sheet->show();
    return sheet;
}

QWidget *DragNConnectCanvas::groupFor(QWidget *sheet, size_t index) const
{
    const qsizetype group = qsizetype(index / GroupSize);
    const QObjectList &groups = sheet->children();
    if (group < groups.size())
        return static_cast<QWidget *>(groups.at(group));
    auto *made = new QWidget(sheet);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    made->setGeometry(sheet->rect());
    made->show();
    return made;
}

void DragNConnectCanvas::resizeSheets()
{
    for (QWidget *sheet : {m_lineSheet, m_objectSheet, m_labelSheet}) {
        sheet->setGeometry(m_content->rect());
        for (QObject *group : sheet->children())
            static_cast<QWidget *>(group)->setGeometry(m_content->rect());
    }
}

QWidget *DragNConnectCanvas::controlAt(QPoint position) const
{
    for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it) {
        if (it->label && !it->label->isHidden() && it->label->geometry().contains(position))
            return it->label.data();
    }
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if (*it && !(*it)->isHidden() && (*it)->geometry().contains(position))
            return it->data();
    }
    return nullptr;
}

void DragNConnectCanvas::updateContentSize()
{
    QRect extent(QPoint(0, 0), m_scrollBox->viewport()->size());
    for (const QPointer<TDragObjectControl> &object : m_objects) {
        if (object)
            extent = extent.united(object->geometry().adjusted(0, 0, 5, 5));
    }
    for (const ConnectionWidgets &widgets : m_connections) {
        if (widgets.label)
            extent = extent.united(widgets.label->geometry().adjusted(0, 0, 5, 5));
    }
    m_content->resize(extent.right() + 1, extent.bottom() + 1);
}

void DragNConnectCanvas::pressControl(QWidget *control, QWidget *receiver, QPoint position, QMouseEvent *event)
{
    m_scrollBox->setFocus(Qt::MouseFocusReason);
    const Qt::MouseButton button = event->button();
    const QPoint global = event->globalPosition().toPoint();
    const QPointer<QWidget> pressed = control;
    if (auto *box = qobject_cast<TDragObjectControl *>(control)) {
        Q_EMIT ObjectPressed(box->Index(), button, event->modifiers(), global);
    } else if (control == m_content) {
        Q_EMIT CanvasPressed(button, global);
        return;
    } else if (control->property("tag").isValid()) {
        Q_EMIT LabelPressed(control->property("tag").toInt(), button, global);
    } else {
        return;
    }
    if (button != Qt::LeftButton || !m_isDragAllowed || !pressed)
        return;
    m_drag = DragState();
    m_drag.control = pressed;
    m_drag.receiver = receiver;
    m_drag.grabOffset = position;
    m_drag.screenRect = QRect(pressed->mapToGlobal(QPoint(0, 0)), pressed->size());
}

void DragNConnectCanvas::moveDrag(QMouseEvent *event)
{
    if (!m_drag.control || !m_drag.receiver || !event->buttons().testFlag(Qt::LeftButton))
        return;
    m_drag.isStarted = true;
    const QPoint pointer = event->globalPosition().toPoint();
    m_drag.screenRect.moveTopLeft(pointer - m_drag.grabOffset);
    QWidget *viewport = m_scrollBox->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(pointer);
    const QPoint inForm = m_connectForm->mapFromGlobal(pointer);
    m_drag.isDropAllowed = viewport->rect().contains(inViewport) && !m_connectForm->rect().contains(inForm);
    if (m_drag.isDropAllowed) {
        m_outline->setGeometry(QRect(m_content->mapFromGlobal(m_drag.screenRect.topLeft()), m_drag.screenRect.size()));
        m_outline->show();
        m_outline->raise();
        m_drag.receiver->unsetCursor();
    } else {
        m_outline->hide();
        m_drag.receiver->setCursor(Qt::ForbiddenCursor);
    }
}

void DragNConnectCanvas::releaseDrag()
{
    m_outline->hide();
    const DragState drag = m_drag;
    m_drag = DragState();
    if (drag.receiver)
        drag.receiver->unsetCursor();
    if (!drag.control)
        return;
    if (!drag.isStarted || !drag.isDropAllowed)
        return;
    const QPoint position = m_content->mapFromGlobal(drag.screenRect.topLeft());
    if (auto *box = qobject_cast<TDragObjectControl *>(drag.control.data()))
        Q_EMIT ObjectDropped(box->Index(), position);
    else
        Q_EMIT LabelDropped(drag.control->property("tag").toInt(), position);
}
