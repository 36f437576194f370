/*
 * Builds the picture editor of the Question page and passes the view's mouse and key events on to
 * its ImageEditState. The palette and popup are made once from the kind and the tool list: each
 * tool action carries its tag and each zoom action its factor as data. The state does the work,
 * and after each step that can change the tool, zoom or selection, UpdatePalette copies the state
 * back into the checked and enabled actions. The state's OnModified and OnSelectionChanged
 * callbacks become the frame's signals, and the state is destroyed before the view whose model it
 * uses.
 */
#include "PictureEditFrame.h"

#include <ImageView32.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Each factor becomes one checkable zoom action with the factor as its data; 1x starts checked,
// and ZoomAction and UpdatePalette find an action by that data.
constexpr int ZoomFactors[] = {1, 2, 4, 6, 8};

// The pointer tool's picture: an arrow like the mouse pointer. The hot-area palette shows it
// without a caption, so the button is never blank.
QIcon pointerIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({{3, 1}, {3, 13}, {6, 10}, {8.5, 15}, {10.5, 14}, {8, 9.5}, {12, 9.5}});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

} // namespace

// The header declares m_scrollView before m_state, so the view and its model exist when the state
// is made from them; the order of those members must not change.
TPictureEditFrame::TPictureEditFrame(QWidget *parent, ImageEditState::EditKind kind, const QString &pointerCaption,
                                     const QList<Tool> &tools)
    : QFrame(parent)
    , m_scrollView(new ImageView32(this))
    , m_state(std::make_unique<ImageEditState>(m_scrollView->Model(), kind))
    , m_palette(new QToolBar(this))
    , m_popup(new QMenu(this))
{
    m_scrollView->setObjectName(u"ScrollView"_s);
    m_scrollView->SetColor(palette().color(QPalette::Dark));
    m_scrollView->setFocusPolicy(Qt::StrongFocus);
    m_scrollView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_palette->setObjectName(u"tblToolPalette"_s);
    m_palette->setMovable(false);
    m_palette->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // A point-and-shot editor gets no pointer, no drawing tools, no Same Size and no Delete, so
    // those pointers stay null; UpdatePalette and showPopup check for null before using them.
    const bool hasTools = kind != ImageEditState::EditKind::PointAndShot;
    if (hasTools) {
        auto *toolGroup = new QActionGroup(this);
        m_pointer = m_palette->addAction(pointerCaption);
        m_pointer->setObjectName(u"tbDefaultCursor"_s);
        m_pointer->setIcon(pointerIcon());
        // With an empty caption the pointer button shows only its arrow icon, not text beside it.
        if (pointerCaption.isEmpty()) {
            if (auto *button = qobject_cast<QToolButton *>(m_palette->widgetForAction(m_pointer)))
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        m_pointer->setCheckable(true);
        m_pointer->setChecked(true);
        // A QActionGroup is exclusive by default, so checking one tool unchecks the pointer and
        // the other tools.
        toolGroup->addAction(m_pointer);
        for (const Tool &tool : tools) {
            QAction *action = m_palette->addAction(tool.caption);
            action->setCheckable(true);
            // The tag goes back to the state: toolClicked passes it to PressTool, and
            // UpdatePalette compares it with Tool() to decide which action is checked.
            action->setData(tool.tag);
            toolGroup->addAction(action);
            m_tools.append(action);
        }
        connect(toolGroup, &QActionGroup::triggered, this, &TPictureEditFrame::toolClicked);
    }
    m_zoomLabel = new QLabel(u" Zoom: "_s, m_palette);
    m_zoomLabel->setObjectName(u"tbZoomLabel"_s);
    m_palette->addWidget(m_zoomLabel);
    auto *zoomGroup = new QActionGroup(this);
    for (int factor : ZoomFactors) {
        QAction *action = m_palette->addAction(u" %1x "_s.arg(factor));
        action->setObjectName(u"ac%1x"_s.arg(factor));
        action->setCheckable(true);
        action->setChecked(factor == 1);
        action->setData(factor);
        zoomGroup->addAction(action);
        m_zooms.append(action);
    }
    connect(zoomGroup, &QActionGroup::triggered, this, &TPictureEditFrame::zoomClicked);
    if (hasTools) {
        m_sameSize = m_palette->addAction(u"Same Size"_s);
        m_sameSize->setObjectName(u"acMakeSameSize"_s);
        m_sameSize->setToolTip(u"Make Same Size"_s);
        connect(m_sameSize, &QAction::triggered, this, [this] {
            m_state->MakeSameSize();
            UpdatePalette();
        });
        m_delete = new QAction(u"Delete"_s, this);
        m_delete->setObjectName(u"acDelete"_s);
        connect(m_delete, &QAction::triggered, this, [this] {
            m_state->DeleteSelected();
            UpdatePalette();
        });
        m_popup->addAction(m_delete);
        m_popup->addSeparator();
    }
    // The popup reuses the palette's zoom actions, so a zoom chosen in either place is checked in
    // both.
    for (QAction *zoom : std::as_const(m_zooms))
        m_popup->addAction(zoom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_palette);
    layout->addWidget(m_scrollView, 1);

    // The callbacks are set only after every widget exists, because UpdatePalette reads all the
    // actions.
    m_state->OnModified = [this] { Q_EMIT OnModified(this); };
    m_state->OnSelectionChanged = [this] {
        UpdatePalette();
        Q_EMIT OnSelectionChanged();
    };
    // Only the mouse-down handler passes on the layer under the pointer; move and up pass only the
    // point.
    connect(m_scrollView, &ImageView32::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *layer) {
                mouseDown(button, point, layer);
            });
    connect(m_scrollView, &ImageView32::OnMouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                mouseMove(buttons, point);
            });
    connect(m_scrollView, &ImageView32::OnMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                mouseUp(button, point);
            });
    connect(m_scrollView, &ImageView32::OnKeyDown, this, &TPictureEditFrame::keyDown);
    connect(m_scrollView, &QWidget::customContextMenuRequested, this, &TPictureEditFrame::showPopup);
    UpdatePalette();
}

TPictureEditFrame::~TPictureEditFrame()
{
    // The state's layers live in the view's model; the state goes first.
    m_state.reset();
}

// Returns null for a factor that is not in ZoomFactors, for example 3.
QAction *TPictureEditFrame::ZoomAction(int factor) const
{
    for (QAction *action : m_zooms) {
        if (action->data().toInt() == factor)
            return action;
    }
    return nullptr;
}

void TPictureEditFrame::UpdatePalette()
{
    const bool enabled = m_state->PaletteEnabled();
    if (m_pointer != nullptr) {
        m_pointer->setEnabled(enabled);
        // The pointer's checked state comes from the state's tool, not from the click, so a tool
        // the state refuses or resets is shown correctly.
        m_pointer->setChecked(m_state->Tool() == ImageEditState::PointerTool);
    }
    for (QAction *tool : std::as_const(m_tools)) {
        tool->setEnabled(enabled);
        tool->setChecked(tool->data().toInt() == m_state->Tool());
    }
    m_zoomLabel->setEnabled(enabled);
    for (QAction *zoom : std::as_const(m_zooms)) {
        zoom->setEnabled(enabled);
        // Only the action whose factor equals CheckedZoom is checked; if no factor matches, none
        // is.
        zoom->setChecked(zoom->data().toInt() == m_state->CheckedZoom());
    }
    if (m_sameSize != nullptr)
        m_sameSize->setEnabled(m_state->CanMakeSameSize());
    if (m_delete != nullptr)
        m_delete->setEnabled(m_state->CanDelete());
    m_scrollView->viewport()->setCursor(m_state->Tool() == ImageEditState::PointerTool ? Qt::ArrowCursor
                                                                                         : Qt::CrossCursor);
}

void TPictureEditFrame::toolClicked(QAction *action)
{
    if (action == m_pointer) {
        m_state->PressPointer();
    } else {
        // The view takes focus so that the keys pressed while drawing reach it and arrive at
        // keyDown.
        if (!m_scrollView->hasFocus())
            m_scrollView->setFocus();
        m_state->PressTool(action->data().toInt());
    }
    UpdatePalette();
}

void TPictureEditFrame::zoomClicked(QAction *action)
{
    m_state->ZoomClick(action->data().toInt());
    UpdatePalette();
}

void TPictureEditFrame::mouseDown(Qt::MouseButton button, QPoint viewPoint, ImageLayer *layer)
{
    // The pressed button is added to the application's set of held buttons, so the state sees it
    // even if that set does not list it yet.
    m_state->MouseDown(button, QApplication::mouseButtons() | button, viewPoint, layer);
    UpdatePalette();
}

void TPictureEditFrame::mouseMove(Qt::MouseButtons buttons, QPoint viewPoint)
{
    // A move does not refresh the palette; only down, up, key and palette clicks do.
    m_state->MouseMove(buttons, viewPoint);
}

void TPictureEditFrame::mouseUp(Qt::MouseButton button, QPoint viewPoint)
{
    m_state->MouseUp(button, viewPoint);
    UpdatePalette();
}

void TPictureEditFrame::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    m_state->KeyDown(key, modifiers);
    UpdatePalette();
}

void TPictureEditFrame::showPopup(const QPoint &position)
{
    // With no popup allowed in the current state, a right-click shows nothing.
    if (!m_state->PopupMenuAvailable())
        return;
    if (m_delete != nullptr)
        m_delete->setVisible(m_state->CanDelete());
    m_popup->popup(m_scrollView->mapToGlobal(position));
}
