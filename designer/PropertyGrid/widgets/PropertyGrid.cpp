/*
 * Connects InspectorState to a Qt scroll area. Mouse, wheel, key, focus, activation and resize
 * events on the widget become calls on the state. The state calls back through the InspectorHost
 * methods here to measure text, create and free the editor and the drop-down list, show errors and
 * dialogs, and push its scroll position into the Qt scroll bars. Painting goes to the linked
 * painter once the state is prepared and laid out. m_updatingScrollBars stops scroll bar values
 * written by the state from echoing back to it, and m_destroying silences repaints, focus handling
 * and scroll updates once destruction has begun.
 */
#include "PropertyGrid.h"

#include "PropertyGridEditors.h"
#include "PropertyGridPainters.h"
#include "SLEditorFormUnit.h"

#include <PropertyGridErrors.h>
#include <OXAMessageDialog.h>
#include <RVStyle.h>

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

TCustomInspector::TCustomInspector(QWidget *parent)
    : FlatBorderControl<QAbstractScrollArea>(parent)
    , m_state(std::make_unique<InspectorState>(*this))
{
    setObjectName(u"Inspector"_s);
    SetBorderStyle(TBorderStyle::bsNone);
    resize(300, 100);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only scroll bar moves made by the user reach the state; values written by scrollBarsChanged
    // arrive while m_updatingScrollBars is set and are dropped, so the state is never told its own
    // position back.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_updatingScrollBars)
            m_state->VerticalScroll(InspectorScroll::ThumbPosition, value);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_updatingScrollBars)
            m_state->HorizontalScroll(InspectorScroll::ThumbPosition, value);
    });
}

TCustomInspector::~TCustomInspector()
{
    // Set first so that invalidate, scrollBarsChanged, releaseEditor and focusMayLeave do nothing
    // while the painter and the state are torn down.
    m_destroying = true;
    if (m_painter) {
        // m_painter is cleared before unlinking, so any call back into this inspector during
        // SetInspector(nullptr) already finds no painter.
        TJvInspectorPainter *painter = std::exchange(m_painter, nullptr);
        painter->SetInspector(nullptr);
    }
    // The state is freed here, before the base widget's destructor runs, while m_destroying is
    // already set.
    m_state.reset();
}

void TCustomInspector::SetPainter(TJvInspectorPainter *painter)
{
    if (painter == m_painter)
        return;
    // A painter linked to another inspector is refused; one linked to this inspector or to none is
    // accepted.
    if (painter && painter->Inspector() && painter->Inspector() != this)
        throw EInspector(u"Inspector painter can only be linked to one inspector."_s);
    // The old painter is unlinked before the new one is linked; the scroll bars and the view are
    // then refreshed for the new painter.
    if (m_painter)
        m_painter->SetInspector(nullptr);
    m_painter = painter;
    if (painter)
        painter->SetInspector(this);
    scrollBarsChanged();
    invalidate();
}

void TCustomInspector::painterDestroyed(TJvInspectorPainter *painter)
{
    // Only the current painter is forgotten; the death of any other painter changes nothing here.
    if (painter == m_painter) {
        m_painter = nullptr;
        invalidate();
    }
}

bool TCustomInspector::focusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // The list is a separate popup window, and isAncestorOf only covers children in the same
    // window, so the list is compared by pointer; the QPointer is null once the list is gone.
    return focus == this || isAncestorOf(focus) || (m_list && focus == m_list.data());
}

bool TCustomInspector::listIsActivePopup() const
{
    // Our own list opening may take the activation from the window: that is no deactivation.
    return m_list && QApplication::activePopupWidget() == m_list.data();
}

QSize TCustomInspector::clientSize() const
{
    return viewport()->size();
}

int TCustomInspector::horizontalScrollBarHeight() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int TCustomInspector::verticalScrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TCustomInspector::invalidate()
{
    if (!m_destroying)
        viewport()->update();
}

void TCustomInspector::scrollBarsChanged()
{
    if (m_destroying || !m_state)
        return;
    const InspectorState::ScrollBarState bar = m_state->scrollBar();
    // The state drives one bar at a time; the other gets an empty range, which ScrollBarAsNeeded
    // hides.
    QScrollBar *shown = bar.horizontal ? horizontalScrollBar() : verticalScrollBar();
    QScrollBar *other = bar.horizontal ? verticalScrollBar() : horizontalScrollBar();
    // Held around the writes so the valueChanged handlers connected in the constructor ignore
    // them.
    m_updatingScrollBars = true;
    // The range counts top positions, not rows: with maximum 20 and page 5 the range is 0..16 and
    // the page step 5. A page of 0 is treated as 1, so the step is never zero, and a maximum below
    // the page gives an empty range.
    shown->setRange(0, std::max(0, bar.maximum - std::max(bar.page, 1) + 1));
    shown->setPageStep(std::max(bar.page, 1));
    shown->setValue(bar.position);
    other->setRange(0, 0);
    m_updatingScrollBars = false;
}

void TCustomInspector::focusControl()
{
    setFocus(Qt::OtherFocusReason);
}

int TCustomInspector::textHeight(bool bold) const
{
    QFont measured = font();
    measured.setBold(bold);
    return QFontMetrics(measured).height();
}

int TCustomInspector::textWidth(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text);
}

QPoint TCustomInspector::mapToScreen(QPoint point) const
{
    return viewport()->mapToGlobal(point);
}

int TCustomInspector::screenBottom() const
{
    // Falls back to the primary screen, then to a fixed bottom when no screen is known; adding 1
    // turns QRect's inclusive bottom into the first row below the available area.
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry().bottom() + 1 : 768;
}

// Both editors are children of the viewport, so they scroll and clip with the rows; the caller
// gets back the InspectorEditor interface and hands it to releaseEditor.
InspectorEditor *TCustomInspector::createEditor(bool multiLine)
{
    if (multiLine) {
        auto *memo = new InspectorMemo(viewport(), *this);
        memo->show();
        return memo;
    }
    auto *edit = new InspectorLineEdit(viewport(), *this);
    edit->show();
    return edit;
}

void TCustomInspector::releaseEditor(InspectorEditor *editor)
{
    // The editor may be the one whose handler is running: hide it now, free it later.
    QWidget *widget = nullptr;
    // Only the two editor classes that createEditor makes are recognised; any other
    // InspectorEditor is left untouched.
    if (auto *edit = dynamic_cast<InspectorLineEdit *>(editor)) {
        edit->release();
        widget = edit;
    } else if (auto *memo = dynamic_cast<InspectorMemo *>(editor)) {
        memo->release();
        widget = memo;
    }
    if (!widget)
        return;
    // The focus is read before hiding, because hiding moves it; if the editor held it, the control
    // takes it back so keys keep reaching the inspector.
    const bool hadFocus = widget->hasFocus();
    widget->hide();
    widget->deleteLater();
    if (hadFocus && !m_destroying)
        setFocus(Qt::OtherFocusReason);
}

InspectorList *TCustomInspector::createList()
{
    auto *list = new TJvPopupListBox(*this);
    // m_list is a QPointer, so focusInside and listIsActivePopup see null once the popup has been
    // deleted.
    m_list = list;
    return list;
}

void TCustomInspector::releaseList(InspectorList *list)
{
    // m_list is not cleared here; the QPointer clears itself when deleteLater frees the popup.
    auto *popup = dynamic_cast<TJvPopupListBox *>(list);
    if (!popup)
        return;
    popup->release();
    popup->hide();
    popup->deleteLater();
}

void TCustomInspector::showError(const QString &text)
{
    ErrorBox(this, text);
}

QFont TCustomInspector::toQFont(const TFont &font)
{
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out. For example, Style 5 gives a bold
    // underlined font. A Size of zero or less keeps the default point size, and Color is not
    // carried over.
    QFont result(font.Name);
    if (font.Size > 0)
        result.setPointSize(shownFontSize(font.Size));
    result.setBold(font.Style & 0x01);
    result.setItalic(font.Style & 0x02);
    result.setUnderline(font.Style & 0x04);
    result.setStrikeOut(font.Style & 0x08);
    return result;
}

void TCustomInspector::fromQFont(const QFont &chosen, TFont &font)
{
    font.Name = chosen.family();
    // A pixel-sized font reports a pointSize of -1, so Size keeps its old value; Color is never
    // touched.
    if (chosen.pointSize() > 0)
        font.Size = chosen.pointSize();
    font.Style = quint8((chosen.bold() ? 0x01 : 0) | (chosen.italic() ? 0x02 : 0) | (chosen.underline() ? 0x04 : 0) |
                        (chosen.strikeOut() ? 0x08 : 0));
}

bool TCustomInspector::editFont(TFont &font)
{
    // Only scalable fonts are offered; on cancel the function returns false and leaves font
    // unchanged.
    QFontDialog dialog(toQFont(font), this);
    dialog.setObjectName(u"FontDialog"_s);
    dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fromQFont(dialog.selectedFont(), font);
    return true;
}

bool TCustomInspector::editStrings(QStringList &strings, const std::function<void()> &autoUpdate)
{
    // A non-empty autoUpdate both turns on the dialog's auto-update mode and becomes its handler;
    // the return value is true only when the dialog is accepted.
    TSLEditorForm dialog(this, strings, bool(autoUpdate));
    dialog.setAutoUpdateHandler(autoUpdate);
    return dialog.exec() == QDialog::Accepted;
}

QStringList TCustomInspector::screenFontNames() const
{
    return QFontDatabase::families();
}

qint64 TCustomInspector::currentMilliseconds() const
{
    // Tests install a clock with setClock; otherwise wall-clock milliseconds are used.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

bool TCustomInspector::editorKeyDown(QKeyEvent *event)
{
    // Editors route their keys here, so the state handles them as if they were pressed on the
    // control itself.
    return m_state->KeyDown(event->key(), event->modifiers());
}

void TCustomInspector::focusMayLeave(Qt::FocusReason reason)
{
    if (m_destroying)
        return;
    // The list taking the focus, a message box, or the focus moving between the control and
    // its editor is not the focus leaving the inspector.
    if (reason == Qt::PopupFocusReason || QApplication::activeModalWidget() || focusInside()) {
        invalidate();
        return;
    }
    // Losing window activation counts as Deactivate rather than FocusLeave, unless the inspector's
    // own popup list took the activation.
    if (reason == Qt::ActiveWindowFocusReason) {
        if (!listIsActivePopup())
            m_state->Deactivate();
        return;
    }
    // Any other reason, with the focus outside the control, the editor and the list, means the
    // user has moved away.
    m_state->FocusLeave();
}

bool TCustomInspector::event(QEvent *event)
{
    // With WantTabs, Tab and Backtab are caught before Qt would use them to move the focus, and go
    // through keyPressEvent to the state. m_state is checked because it is null once the
    // destructor has reset it.
    if (event->type() == QEvent::KeyPress && m_state && m_state->WantTabs()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return FlatBorderControl<QAbstractScrollArea>::event(event);
}

bool TCustomInspector::viewportEvent(QEvent *event)
{
    // Mouse and wheel input on the viewport goes straight to the state and is consumed. Enter and
    // Leave only report the pointer and still reach the base class.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_state->MouseDown(mouse->position().toPoint(), mouse->button(), event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        updateCursor(m_state->MouseMove(mouse->position().toPoint()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_state->MouseUp(mouse->position().toPoint(), mouse->button());
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Only the vertical delta is passed, in eighths of a degree, so a usual wheel notch gives
        // 120.
        m_state->MouseWheel(wheel->angleDelta().y());
        return true;
    }
    case QEvent::Enter:
    case QEvent::Leave:
        // A Leave event carries no position, so the current cursor position is mapped into
        // viewport coordinates instead.
        m_state->PointerEnterOrLeave(viewport()->mapFromGlobal(QCursor::pos()));
        break;
    default:
        break;
    }
    return FlatBorderControl<QAbstractScrollArea>::viewportEvent(event);
}

void TCustomInspector::updateCursor(InspectorCursor cursor)
{
    switch (cursor) {
    case InspectorCursor::HorizontalSplit: viewport()->setCursor(Qt::SplitHCursor); break;
    case InspectorCursor::VerticalSplit: viewport()->setCursor(Qt::SplitVCursor); break;
    case InspectorCursor::Default: viewport()->unsetCursor(); break;
    }
}

void TCustomInspector::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Without a painter only the background is filled; otherwise the state is prepared and laid
    // out before every paint.
    if (!m_painter) {
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
        return;
    }
    try {
        m_state->preparePaint();
        m_state->LayoutRows();
        m_painter->Paint(painter);
    } catch (const Exception &) {
        // A row that cannot be laid out is left unpainted; the next change repaints it.
    }
}

void TCustomInspector::keyPressEvent(QKeyEvent *event)
{
    // Keys the state does not take are ignored, so they propagate to the parent widget.
    if (m_state->KeyDown(event->key(), event->modifiers()))
        event->accept();
    else
        event->ignore();
}

void TCustomInspector::keyReleaseEvent(QKeyEvent *event)
{
    if (m_state->KeyUp(event->key(), event->modifiers()))
        event->accept();
    else
        event->ignore();
}

void TCustomInspector::focusInEvent(QFocusEvent *event)
{
    FlatBorderControl<QAbstractScrollArea>::focusInEvent(event);
    // Focus coming back from the inspector's own popup is not a fresh entry, so FocusEnter is
    // skipped; the repaint still updates the selection colours.
    if (event->reason() != Qt::PopupFocusReason && !listIsActivePopup())
        m_state->FocusEnter();
    invalidate();
}

void TCustomInspector::focusOutEvent(QFocusEvent *event)
{
    FlatBorderControl<QAbstractScrollArea>::focusOutEvent(event);
    // The base handling runs first, so the focus has already moved when focusMayLeave checks where
    // it went.
    focusMayLeave(event->reason());
}

void TCustomInspector::resizeEvent(QResizeEvent *event)
{
    FlatBorderControl<QAbstractScrollArea>::resizeEvent(event);
    // The state is told after the base class has resized the viewport, so clientSize already
    // reports the new size.
    m_state->Resized();
}

void TCustomInspector::changeEvent(QEvent *event)
{
    FlatBorderControl<QAbstractScrollArea>::changeEvent(event);
    // m_state is checked because it is null once the destructor has reset it.
    if (event->type() == QEvent::ActivationChange && m_state) {
        if (isActiveWindow())
            m_state->Activate();
        else if (!listIsActivePopup())
            m_state->Deactivate();
    }
}

void TCustomInspector::scrollContentsBy(int, int)
{
    // Scrolling moves TopIndex through the scroll bar handlers; the whole view repaints.
    invalidate();
}

// Adds only the category grouping accessors, which are declared inline; construction is that of
// the base class.
TInspector::TInspector(QWidget *parent)
    : TCustomInspector(parent)
{
}
