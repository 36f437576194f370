/*
 * Provides the widgets the inspector hosts for editing: a single-line editor, a multi-line memo,
 * and a popup drop-down list with its model. Each editor sends its keys through routeEditorKey.
 * The key goes first to the selected item's value list, then to the inspector's key table, then to
 * the item's EditKeyPress, and the editor gets whatever is left. Text changes reach the item's
 * EditChange unless a setText call muted them or the editor was released. The popup passes keys,
 * mouse releases and outside closing to the selected item, and each item call that may throw shows
 * its message through the inspector.
 */
#include "PropertyGridEditors.h"

#include "PropertyGrid.h"
#include "PropertyGridPainters.h"

#include <AnsiTextValidator.h>
#include <Exceptions.h>
#include <MissedRelease.h>
#include <PropertyGridItems.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Standard clipboard and undo sequences still reach the editor even when the inspector's key table
// consumed them.
bool isClipboardOrEditKey(QKeyEvent *event)
{
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll) ||
           event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

bool hasTypedText(QKeyEvent *event)
{
    // Only a printable first character counts as typed text, so the control characters that keys
    // such as Backspace produce do not.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isPostedKey(QKeyEvent *event)
{
    // These keys go to the inspector only and never to the editor. The keypad flag is masked out
    // so that keypad Enter counts too, while any real modifier lets the key through.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape ||
            event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
}

// The keys of an editor, in the order the inspector sees them: the value list first, then the
// keys the editor never takes, then the inspector's table and the item's keys. Returns the
// typed character the editor may still take (a null character when it takes nothing more) and
// whether the editor's own handling runs.
bool routeEditorKey(TCustomInspector &inspector, QKeyEvent *event, const bool &released, QKeyEvent *&filtered,
                    std::unique_ptr<QKeyEvent> &replacement)
{
    // The item is captured before routing; a key that moves the selection leaves the editor on
    // another row, and the check below then stops it.
    TJvCustomInspectorItem *item = inspector.Selected();
    // An open value list takes the key first; if it handles the key, neither the inspector nor the
    // editor sees it.
    if (item && item->hasFlag(InspectorItemFlag::iifValueList) && item->ListKeyDown(event->key(), event->modifiers()))
        return false;
    if (isPostedKey(event)) {
        inspector.editorKeyDown(event);
        return false;
    }
    const bool consumed = inspector.editorKeyDown(event);
    // A released editor, a key that changed the selection, or no selected item stops here, so the
    // editor sees nothing.
    if (released || inspector.Selected() != item || !item)
        return false;
    // A consumed key reaches the editor only if it still types a character or is a clipboard or
    // undo key; a consumed Up arrow stops here, while a consumed letter goes on.
    if (consumed && !hasTypedText(event) && !isClipboardOrEditKey(event))
        return false;
    // filtered points at the original event unless the item rewrites the character below.
    filtered = event;
    if (hasTypedText(event)) {
        QChar character = event->text().at(0);
        // What the code page cannot hold is the editors' own to refuse: they take a character
        // composed with the one before the caret as the same character typed whole.
        if (!item->EditKeyPress(character))
            return false;
        // When EditKeyPress has rewritten the character, a copy of the event carries the new text;
        // replacement owns the copy for the caller's scope.
        if (character != event->text().at(0)) {
            replacement = std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(),
                                                      QString(character));
            filtered = replacement.get();
        }
    }
    return true;
}

// Runs a key through the inspector and the item, then hands what is left of it to the
// editor's own handling.
void pressEditorKey(TCustomInspector &inspector, QKeyEvent *event, const bool &released,
                    const std::function<void(QKeyEvent *)> &editorKeyPress)
{
    QKeyEvent *filtered = nullptr;
    std::unique_ptr<QKeyEvent> replacement;
    // released is read again after routing, since routing may release this editor; replacement
    // stays alive until the editor's own handling returns.
    if (routeEditorKey(inspector, event, released, filtered, replacement) && !released)
        editorKeyPress(filtered);
    // Accepted in every case, so the key never propagates past the editor to the inspector a
    // second time.
    event->accept();
}

// The selected item hears of each change the user makes to the editor's text.
void tellEditChange(TCustomInspector &inspector)
{
    if (TJvCustomInspectorItem *item = inspector.Selected()) {
        // An exception from EditChange is shown to the user instead of escaping the textChanged
        // handler.
        try {
            item->EditChange();
        } catch (const Exception &error) {
            inspector.showError(error.Message());
        }
    }
}

void setEditorLook(QWidget &editor, TCustomInspector &inspector, bool fixedValue, bool disabled)
{
    // A fixed-value row takes the painter's background as its base colour, and disabled text takes
    // the palette's Dark colour; any colour not set here keeps the editor's own.
    QPalette colours = editor.palette();
    if (fixedValue && inspector.Painter())
        colours.setColor(QPalette::Base, inspector.Painter()->BackgroundColor());
    if (disabled)
        colours.setColor(QPalette::Text, editor.palette().color(QPalette::Dark));
    editor.setPalette(colours);
}

// A row out of view moves its editor out of sight; it keeps the focus.
void setEditorBounds(QWidget &editor, const QRect &rect)
{
    // The editor is moved rather than hidden, because hiding it would take away its focus.
    if (rect.isNull())
        editor.move(-10000, -10000);
    else
        editor.setGeometry(rect);
}

} // namespace

// Line editor

InspectorLineEdit::InspectorLineEdit(QWidget *parent, TCustomInspector &inspector)
    : QLineEdit(parent)
    , m_inspector(inspector)
{
    setObjectName(u"InspectorEdit"_s);
    setFrame(false);
    setFont(inspector.font());
    setValidator(new AnsiTextValidator(this));
    setMouseTracking(true);
    // setText and clearUndo set m_muted, so only the user's own edits reach the item.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_muted && !m_released)
            tellEditChange(m_inspector);
    });
}

void InspectorLineEdit::setText(const QString &text)
{
    QScopedValueRollback mute(m_muted, true);
    QLineEdit::setText(text);
}

void InspectorLineEdit::clearUndo()
{
    // Setting the same text again clears QLineEdit's undo history; the modified flag is saved and
    // restored around it, and the change is muted so the item hears nothing.
    const QString current = QLineEdit::text();
    QScopedValueRollback mute(m_muted, true);
    const bool modified = QLineEdit::isModified();
    QLineEdit::setText(current);
    QLineEdit::setModified(modified);
}

void InspectorLineEdit::takeFocus(bool selectText)
{
    setFocus(Qt::OtherFocusReason);
    if (selectText)
        selectAll();
    else
        deselect();
}

void InspectorLineEdit::setLook(bool fixedValue, bool disabled)
{
    setEditorLook(*this, m_inspector, fixedValue, disabled);
}

void InspectorLineEdit::setBounds(const QRect &rect)
{
    setEditorBounds(*this, rect);
}

bool InspectorLineEdit::event(QEvent *event)
{
    // Same Tab capture as on the control: with WantTabs, Tab and Backtab are routed as keys
    // instead of moving the focus out of the editor.
    if (event->type() == QEvent::KeyPress && m_inspector.WantTabs()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void InspectorLineEdit::keyPressEvent(QKeyEvent *event)
{
    // m_released is passed by reference, so a release that happens during routing is seen before
    // the editor's own handling.
    pressEditorKey(m_inspector, event, m_released, [this](QKeyEvent *key) { QLineEdit::keyPressEvent(key); });
}

void InspectorLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A released editor is being thrown away, so its loss of focus is no sign that the user left
    // the inspector.
    if (!m_released)
        m_inspector.focusMayLeave(event->reason());
}

void InspectorLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TJvCustomInspectorItem *item = m_inspector.Selected();
    // A left double-click on a value-list row goes to SelectValue(1) instead of selecting a word
    // in the text.
    if (event->button() == Qt::LeftButton && item && item->hasFlag(InspectorItemFlag::iifValueList)) {
        try {
            item->SelectValue(1);
        } catch (const Exception &error) {
            m_inspector.showError(error.Message());
        }
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void InspectorLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    if (TJvCustomInspectorItem *item = m_inspector.Selected())
        item->RefreshButtonHotState(mapTo(m_inspector.viewport(), event->position().toPoint()));
}

// Memo

InspectorMemo::InspectorMemo(QWidget *parent, TCustomInspector &inspector)
    : AnsiPlainTextEdit(parent)
    , m_inspector(inspector)
{
    setObjectName(u"InspectorMemo"_s);
    setFrameShape(QFrame::NoFrame);
    setFont(inspector.font());
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of typing a tab character; the memo has no WantTabs capture
    // like the line editor's.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_muted && !m_released)
            tellEditChange(m_inspector);
    });
}

void InspectorMemo::setText(const QString &text)
{
    QScopedValueRollback mute(m_muted, true);
    // The document's modified flag is saved and restored around setPlainText, and the change is
    // muted so the item hears nothing.
    const bool modified = document()->isModified();
    setPlainText(text);
    document()->setModified(modified);
}

void InspectorMemo::takeFocus(bool selectText)
{
    setFocus(Qt::OtherFocusReason);
    // Unlike the line editor, the memo keeps its caret and selection when selectText is false.
    if (selectText)
        selectAll();
}

void InspectorMemo::setLook(bool fixedValue, bool disabled)
{
    setEditorLook(*this, m_inspector, fixedValue, disabled);
}

void InspectorMemo::setBounds(const QRect &rect)
{
    setEditorBounds(*this, rect);
}

void InspectorMemo::keyPressEvent(QKeyEvent *event)
{
    pressEditorKey(m_inspector, event, m_released, [this](QKeyEvent *key) { AnsiPlainTextEdit::keyPressEvent(key); });
}

void InspectorMemo::focusOutEvent(QFocusEvent *event)
{
    AnsiPlainTextEdit::focusOutEvent(event);
    if (!m_released)
        m_inspector.focusMayLeave(event->reason());
}

void InspectorMemo::mouseMoveEvent(QMouseEvent *event)
{
    // A move that IsMoveAfterMissedRelease flags delivers the release built by MissedReleaseFor in
    // place of the move, and the move itself is dropped.
    if (IsMoveAfterMissedRelease(*event)) {
        AnsiPlainTextEdit::mouseReleaseEvent(MissedReleaseFor(*event).get());
        return;
    }
    AnsiPlainTextEdit::mouseMoveEvent(event);
}

// Drop-down list

void InspectorListEntries::setEntries(const InspectorEntries &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void InspectorListEntries::setInOwnFont(bool value, const QFont &font)
{
    m_inOwnFont = value;
    m_font = font;
    // Only the font role of existing rows changes; with no entries there is no valid range to
    // signal.
    if (m_entries.count > 0)
        Q_EMIT dataChanged(index(0), index(m_entries.count - 1), {Qt::FontRole});
}

int InspectorListEntries::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.count;
}

QVariant InspectorListEntries::data(const QModelIndex &index, int role) const
{
    // Rows at or past count yield an empty value, as do roles other than display and font.
    if (!index.isValid() || index.row() >= m_entries.count)
        return {};
    if (role == Qt::DisplayRole)
        return m_entries.At(index.row());
    if (role == Qt::FontRole) {
        QFont entryFont = m_font;
        // In own-font mode each entry is drawn in the family it names, so a list of font names
        // shows each name in its own font.
        if (m_inOwnFont)
            entryFont.setFamily(m_entries.At(index.row()));
        return entryFont;
    }
    return {};
}

TJvPopupListBox::TJvPopupListBox(TCustomInspector &inspector)
    : QListView(&inspector)
    , m_inspector(inspector)
    , m_entries(new InspectorListEntries(this))
{
    setObjectName(u"InspectorList"_s);
    // A popup window closes when the user clicks outside it and takes the keyboard while it is
    // shown.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFont(inspector.font());
    setModel(m_entries);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TJvPopupListBox::setEntries(const InspectorEntries &entries)
{
    m_entries->setEntries(entries);
}

void TJvPopupListBox::setEntriesInOwnFont(bool value)
{
    // Own-font entries build on the list's current font, taken at the time of this call.
    m_entries->setInOwnFont(value, font());
}

void TJvPopupListBox::setCurrentIndex(int index)
{
    QListView::setCurrentIndex(m_entries->index(index));
}

void TJvPopupListBox::showAt(const QRect &screenRect)
{
    setGeometry(screenRect);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void TJvPopupListBox::hideList()
{
    // m_hiding marks a hide the inspector asked for, so hideEvent does not treat it as a close
    // from outside.
    QScopedValueRollback hiding(m_hiding, true);
    hide();
}

void TJvPopupListBox::pressAt(QPoint screenPoint)
{
    const QPoint local = viewport()->mapFromGlobal(screenPoint);
    if (const QModelIndex row = indexAt(local); row.isValid())
        QListView::setCurrentIndex(row);
    // The mouse is grabbed, so the release reaches this list even when the pointer is outside it.
    grabMouse();
}

void TJvPopupListBox::keyPressEvent(QKeyEvent *event)
{
    TJvCustomInspectorItem *item = m_inspector.Selected();
    // With no selected item, or once released, the list behaves as a plain QListView.
    if (!item || m_released) {
        QListView::keyPressEvent(event);
        return;
    }
    try {
        // The item gets ListKeyDown and then ListKeyPress; whichever handles the key ends it, and
        // only a key both decline moves the list's own current row.
        if (item->ListKeyDown(event->key(), event->modifiers()))
            return;
        if (item->ListKeyPress(event->key(), event->text()))
            return;
    } catch (const Exception &error) {
        m_inspector.showError(error.Message());
        return;
    }
    QListView::keyPressEvent(event);
}

void TJvPopupListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The grab from pressAt ends first, so later clicks go to the widgets under them.
    releaseMouse();
    TJvCustomInspectorItem *item = m_inspector.Selected();
    if (event->button() != Qt::LeftButton || !item || m_released) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // The position is in list coordinates and is mapped into the viewport, the space indexAt works
    // in.
    if (const QModelIndex row = indexAt(viewport()->mapFrom(this, event->position().toPoint())); row.isValid())
        QListView::setCurrentIndex(row);
    try {
        // ListMouseUp is told whether the release fell inside the list, which is false after a
        // drag that ended outside it.
        item->ListMouseUp(rect().contains(event->position().toPoint()));
    } catch (const Exception &error) {
        m_inspector.showError(error.Message());
    }
}

void TJvPopupListBox::hideEvent(QHideEvent *event)
{
    QListView::hideEvent(event);
    // Closed from outside (a click elsewhere, the focus leaving): nothing is applied.
    if (m_hiding || m_released)
        return;
    // Only an item that still reports itself dropped down is told of the closing.
    if (TJvCustomInspectorItem *item = m_inspector.Selected(); item && item->DroppedDown())
        item->ListExit();
}
