/*
 * Edits the selected row in place: InitEdit takes an editor, and for value-list rows a drop-down
 * list, from the host, and freeEditor hands both back. Typed text reaches the data through
 * SetDisplayValue, either from Apply, which validates and keeps editing, or from DoneEdit, which
 * ends editing. The key, list and mouse handlers route through DropDown, CloseUp and the
 * button-tracking methods. They share m_editCtrl, m_listBox, m_droppedDown, m_tracking and
 * m_pressed. Any call that runs user handlers can free the item, so each such call is followed by
 * a check of a weak copy of m_life before members are touched again.
 */
#include "PropertyGridItems.h"

#include "PropertyGridErrors.h"
#include "PropertyGridHost.h"
#include "PropertyGridState.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

// The drop-down shows between 1 and 8 rows; more entries than that make it scroll.
constexpr int maxListRows = 8;
// A list width that reaches 600 pixels while measuring is cut to 500, so one long entry cannot
// make the list arbitrarily wide.
constexpr int listWidthLimit = 600;
constexpr int listWidthReplacement = 500;
// A gap of more than 4 seconds between typed characters starts the list search over; the search
// text never grows past 32 characters.
constexpr int searchRestartMilliseconds = 4000;
constexpr int searchTextLimit = 32;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Dropping the keypad flag lets the keypad Enter match the same rule as Return with no modifier.
Qt::KeyboardModifiers withoutKeypad(Qt::KeyboardModifiers modifiers)
{
    return modifiers & ~Qt::KeypadModifier;
}

} // namespace

// A row draws its button when it has a value list or an edit button; the mouse and hover code test
// this before hit-testing the button rectangle.
bool TJvCustomInspectorItem::hasButton() const
{
    return hasFlag(iifValueList) || hasFlag(iifEditButton);
}

// InitEdit stores this as m_editing, so a read-only item or inspector, or data that is
// uninitialized or has no value, gets no editor at all.
bool TJvCustomInspectorItem::CanEdit() const
{
    return !ReadOnly() && !(m_inspector && m_inspector->ReadOnly()) && m_data && m_data->IsInitialized() &&
           m_data->HasValue();
}

QString TJvCustomInspectorItem::editorValueText() const
{
    return m_editCtrl ? m_editCtrl->text() : QString();
}

// A disabled or fixed-value row still gets an editor, only read-only with its own look. Unassigned
// data shows an empty text, and the modified flag is cleared last so that only the user's own
// changes are later written back.
void TJvCustomInspectorItem::InitEdit()
{
    m_editing = CanEdit();
    if (!m_editing || !m_inspector)
        return;
    InspectorHost &host = m_inspector->host();
    m_editCtrl = host.createEditor(MultiLine());
    const bool fixedValue = hasFlag(iifFixedValue);
    m_editCtrl->setLook(fixedValue, !m_enabled);
    if (hasFlag(iifValueList))
        m_listBox = host.createList();
    m_editCtrl->setReadOnly(!m_enabled || fixedValue);
    m_editorPlace = Rects(iprEditValue);
    m_editCtrl->setBounds(m_editorPlace);
    m_editCtrl->setText(m_data->IsAssigned() ? ValueText() : QString());
    m_editCtrl->setModified(false);
}

// Each pointer is cleared with std::exchange before it is released, so code run during the release
// sees no editor or list; the host frees the widgets later.
void TJvCustomInspectorItem::freeEditor()
{
    if (!m_inspector)
        return;
    InspectorHost &host = m_inspector->host();
    if (m_listBox) {
        InspectorList *list = std::exchange(m_listBox, nullptr);
        host.releaseList(list);
    }
    if (m_editCtrl) {
        InspectorEditor *editor = std::exchange(m_editCtrl, nullptr);
        host.releaseEditor(editor);
    }
}

void TJvCustomInspectorItem::DoneEdit(bool cancel)
{
    // Applying the text runs the host's handlers, which may deselect this item again.
    if (!m_inspector || m_endingEdit)
        return;
    // The flag blocks the nested DoneEdit that a handler deselecting this item would start.
    m_endingEdit = true;
    m_inspector->host().capturePointer(false);
    m_tracking = false;
    m_pressed = false;
    if (m_editing && m_editCtrl) {
        // Text and focus are read before the list is closed and the editor is released.
        const QString text = editorValueText();
        const bool hadFocus = m_editCtrl->hasFocus();
        if (m_droppedDown)
            CloseUp(false);
        const bool modified = m_editCtrl && m_editCtrl->isModified();
        // Text is written only when the user changed it and the edit was not cancelled; a cancel
        // just drops it.
        if (!cancel && modified) {
            // A handler of the written value may rebuild the inspector and free this item.
            const std::weak_ptr<int> alive = m_life;
            try {
                // With assigned data a text equal to the shown value is not written again; with
                // unassigned data any modified text is.
                if (!m_data->IsAssigned() || text != DisplayValue())
                    SetDisplayValue(text);
            } catch (const Exception &error) {
                // A refused value is reported and editing still ends, so the editor is released
                // either way.
                m_inspector->reportError(error.Message());
            }
            // If the item was freed by the handler, nothing of it may be touched, not even the
            // flags.
            if (alive.expired())
                return;
        }
        freeEditor();
        // The control gets the focus back only when the editor had it, so a click into another
        // window keeps its focus.
        if (hadFocus)
            m_inspector->host().focusControl();
    } else {
        freeEditor();
    }
    m_editing = false;
    m_endingEdit = false;
}

// Unlike DoneEdit, this validates first, keeps the editor open, and reloads it from ValueText so
// the user sees the value as stored.
void TJvCustomInspectorItem::Apply()
{
    if (!m_editing || !m_editCtrl)
        return;
    const std::weak_ptr<int> alive = m_life;
    const QString text = editorValueText();
    // When editorValueText differs from the editor's own text, the editor is first made to show
    // the text that will be applied.
    if (text != m_editCtrl->text())
        m_editCtrl->setText(text);
    // An unchanged text of assigned data skips validation and the write; the editor is still reset
    // below.
    const bool unchanged = m_data && m_data->IsAssigned() && text == ValueText();
    if (!unchanged) {
        // A refused text stays in the editor for the user to correct.
        if (!DoValidate(text) || alive.expired())
            return;
        SetDisplayValue(text);
        if (alive.expired())
            return;
        InvalidateItem();
        if (m_editCtrl)
            m_editCtrl->setText(ValueText());
    }
    // Writing the value or repainting may have released the editor or left no inspector.
    if (!m_editCtrl || !m_inspector)
        return;
    if (m_inspector->host().canFocus())
        m_inspector->host().focusControl();
    if (m_editCtrl) {
        // Clearing the modified flag keeps a later DoneEdit from writing the same text again.
        m_editCtrl->setModified(false);
        m_editCtrl->clearUndo();
    }
}

// Without an OnValidate handler every text is accepted. The handler is copied before the call so
// the call uses a copy of the std::function rather than the member itself. A refused text gives
// the editor the focus back without selecting its text.
bool TJvCustomInspectorItem::DoValidate(const QString &text)
{
    if (!OnValidate)
        return true;
    InvalidateItem();
    const std::weak_ptr<int> alive = m_life;
    const ValidateEvent handler = OnValidate;
    const bool accepted = handler(text);
    if (alive.expired())
        return false;
    if (!accepted && m_editCtrl && !m_editCtrl->hasFocus())
        m_editCtrl->takeFocus(false);
    InvalidateItem();
    return accepted;
}

// Escape lands here: the editor returns to the stored value's text with no undo history.
void TJvCustomInspectorItem::Undo()
{
    if (!m_editing || !m_editCtrl)
        return;
    m_editCtrl->setText(ValueText());
    m_editCtrl->setModified(false);
    m_editCtrl->clearUndo();
    if (m_inspector && m_inspector->host().canFocus())
        m_inspector->host().focusControl();
}

void TJvCustomInspectorItem::SetFocus()
{
    if (m_editCtrl)
        m_editCtrl->takeFocus(true);
}

bool TJvCustomInspectorItem::EditFocused() const
{
    return m_editCtrl && m_editCtrl->hasFocus();
}

void TJvCustomInspectorItem::SetEditText(const QString &text, bool select)
{
    if (!m_editCtrl)
        return;
    m_editCtrl->setText(text);
    if (select)
        m_editCtrl->selectAllText();
}

// Moves delta places through the value list from the stored value or the editor text, wrapping
// both ways. With 3 entries, a text not in the list gives index -1, and delta 1 yields 0; index 0
// with delta -1 gives ((-1 % 3) + 3) % 3 = 2. The editor is marked modified so Apply or DoneEdit
// writes the new entry.
bool TJvCustomInspectorItem::stepInValueList(int delta, bool fromValue)
{
    if (!m_enabled || !m_editCtrl)
        return false;
    const InspectorEntries entries = GetValueEntries();
    if (entries.count <= 0)
        return false;
    const int count = entries.count;
    int index = entries.IndexOfText(fromValue ? ValueText() : m_editCtrl->text());
    index = ((index + delta) % count + count) % count;
    m_editCtrl->setText(entries.At(index));
    m_editCtrl->setModified(true);
    return true;
}

// Steps from the stored value and applies at once; StepEditText steps from the typed text and
// leaves the write for later.
void TJvCustomInspectorItem::SelectValue(int delta)
{
    if (stepInValueList(delta, true))
        Apply();
}

void TJvCustomInspectorItem::StepEditText(int delta)
{
    stepInValueList(delta, false);
}

void TJvCustomInspectorItem::NameDoubleClick()
{
    SetFocus();
}

void TJvCustomInspectorItem::Edit()
{
    if (const ValueChangedEvent handler = OnEditButtonClick)
        handler(this);
}

void TJvCustomInspectorItem::DoEditButton()
{
    Edit();
}

// Lays the list out under the value area. With a 16-pixel entry height and 20 entries, rows is 8,
// height is 16 * 8 + 4 = 132, and the list scrolls.
void TJvCustomInspectorItem::DropDown()
{
    if (m_droppedDown || !m_enabled || !m_listBox || !m_editCtrl || !m_inspector)
        return;
    InspectorHost &host = m_inspector->host();
    const QRect valueArea = Rects(iprValueArea);
    const InspectorEntries entries = GetValueEntries();
    m_listBox->setEntries(entries);
    m_listBox->setEntriesInOwnFont(listEntriesInOwnFont());
    const int entryHeight = host.textHeight(false);
    const int count = entries.count;
    const int rows = std::clamp(count, 1, maxListRows);
    const int height = entryHeight * rows + 4;
    m_listBox->setCurrentIndex(entries.IndexOfText(m_editCtrl->text()));
    const bool scrolls = count > rows;
    const int scrollBar = scrolls ? host.verticalScrollBarWidth() : 0;
    // The width starts as the value area less the scroll bar, grows to the widest entry, then gets
    // the scroll bar back. A 200-pixel area with a 17-pixel bar gives 183; a 250-pixel entry gives
    // 250 + 17 = 267.
    int width = valueArea.width() - scrollBar;
    // Past the limit the width is the replacement whatever the entries after.
    for (int i = 0; i < count && width < listWidthLimit; ++i)
        width = std::max(width, host.textWidth(entries.At(i)));
    width += scrollBar;
    if (width >= listWidthLimit)
        width = listWidthReplacement;
    const QRect editRect = Rects(iprEditValue);
    // The list's left edge is the value area's and its reference top is the editor's top, or the
    // value area's when no editor rectangle exists.
    const QPoint editTop = host.mapToScreen(QPoint(valueArea.left(), editRect.isNull() ? valueArea.top() : editRect.top()));
    int top = editTop.y() + valueArea.height();
    // A list that would pass the screen bottom opens above the editor instead.
    if (top + height > host.screenBottom())
        top = editTop.y() - height;
    m_listScreenRect = QRect(editTop.x(), top, width, height);
    m_searchText.clear();
    m_droppedDown = true;
    m_listBox->showAt(m_listScreenRect);
    InvalidateItem();
}

// The current entry is read before the list is hidden. With apply, that entry, or an empty text
// when none is current, goes into the editor and through Apply.
void TJvCustomInspectorItem::CloseUp(bool apply)
{
    if (!m_droppedDown || !m_listBox)
        return;
    if (m_inspector)
        m_inspector->host().capturePointer(false);
    const int index = m_listBox->currentIndex();
    const QString text = index >= 0 ? m_listBox->entry(index) : QString();
    m_droppedDown = false;
    m_listBox->hideList();
    InvalidateItem();
    if (apply && m_editCtrl) {
        m_editCtrl->setText(text);
        m_editCtrl->setModified(true);
        Apply();
    }
}

// Returns true when the key is used. Unmodified F4 opens a value list or stays consumed when it is
// already open, and otherwise runs the edit button or focuses the editor; a disabled row without a
// value list leaves F4 unused.
bool TJvCustomInspectorItem::EditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = withoutKeypad(modifiers);
    if (mods == Qt::NoModifier) {
        if (isEnter(key)) {
            Apply();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Undo();
            return true;
        }
        if (key == Qt::Key_F4) {
            if (hasFlag(iifValueList)) {
                if (!m_droppedDown) {
                    SetFocus();
                    DropDown();
                }
                return true;
            }
            if (m_enabled) {
                if (hasFlag(iifEditButton))
                    Edit();
                else
                    SetFocus();
                return true;
            }
        }
        return false;
    }
    if (mods == Qt::ControlModifier) {
        // Ctrl+Enter on a value list applies the next entry; on an edit-button row it presses the
        // button.
        if (isEnter(key) && hasFlag(iifValueList)) {
            SelectValue(1);
            return true;
        }
        if (isEnter(key) && hasFlag(iifEditButton)) {
            DoEditButton();
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && hasFlag(iifValueList)) {
            SelectValue(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return false;
}

// Accepts every character.
bool TJvCustomInspectorItem::EditKeyPress(QChar &)
{
    return true;
}

// With AutoUpdate each change of the editor text is written at once, without validation.
void TJvCustomInspectorItem::EditChange()
{
    if (!AutoUpdate() || !m_editCtrl)
        return;
    const std::weak_ptr<int> alive = m_life;
    SetDisplayValue(m_editCtrl->text());
    if (!alive.expired())
        InvalidateItem();
}

// Enter or Escape closes an open list, Enter applying; Alt+Up or Alt+Down toggles the list,
// applying when it closes; F4 closes an open list and applies.
bool TJvCustomInspectorItem::ListKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    if (m_droppedDown && !alt && (isEnter(key) || key == Qt::Key_Escape)) {
        CloseUp(isEnter(key));
        return true;
    }
    if (alt && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (m_droppedDown)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    if (key == Qt::Key_F4 && !alt && m_droppedDown) {
        CloseUp(true);
        return true;
    }
    return false;
}

// Typed characters search the entries case-insensitively by prefix: "a" then "r" within 4 seconds
// looks for the first entry starting with "ar", and after a longer pause "r" starts over. No match
// leaves the current entry.
bool TJvCustomInspectorItem::ListKeyPress(int key, const QString &text)
{
    if (!m_listBox)
        return false;
    if (key == Qt::Key_Backspace || key == Qt::Key_Escape) {
        m_searchText.clear();
        return false;
    }
    // Control characters and DEL are not search text; Backspace and Escape clear the search and
    // leave the key unused.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0) == QChar(127))
        return false;
    const qint64 now = m_inspector ? m_inspector->host().currentMilliseconds() : 0;
    if (now - m_lastSearchKey > searchRestartMilliseconds)
        m_searchText.clear();
    m_lastSearchKey = now;
    if (m_searchText.size() < searchTextLimit)
        m_searchText += text.left(searchTextLimit - m_searchText.size());
    for (int i = 0; i < m_listBox->entryCount(); ++i) {
        if (m_listBox->entry(i).startsWith(m_searchText, Qt::CaseInsensitive)) {
            m_listBox->setCurrentIndex(i);
            break;
        }
    }
    return true;
}

void TJvCustomInspectorItem::ListMouseUp(bool inside)
{
    CloseUp(inside);
}

void TJvCustomInspectorItem::ListExit()
{
    CloseUp(false);
}

void TJvCustomInspectorItem::DoDeactivate()
{
    CloseUp(false);
}

// A left press on the button of a list that is open closes it without applying. Otherwise the
// pointer is captured and the press tracked, and a value list opens. A double click on the value
// area applies the next value.
void TJvCustomInspectorItem::MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick)
{
    if (button != Qt::LeftButton || !m_editing)
        return;
    const QRect buttonRect = Rects(iprEditButton);
    if (hasButton() && buttonRect.contains(point)) {
        if (m_droppedDown) {
            CloseUp(false);
            return;
        }
        if (m_inspector)
            m_inspector->host().capturePointer(true);
        m_tracking = true;
        TrackButton(point);
        if (hasFlag(iifValueList))
            DropDown();
    } else if (doubleClick && hasFlag(iifValueList) && Rects(iprValueArea).contains(point)) {
        SelectValue(1);
    }
}

void TJvCustomInspectorItem::MouseMove(QPoint point)
{
    if (!m_tracking)
        return;
    TrackButton(point);
    // A drag from the button into the open list stops tracking and hands the press to the list at
    // the same screen point.
    if (m_droppedDown && m_listBox && m_inspector) {
        const QPoint screen = m_inspector->host().mapToScreen(point);
        if (m_listScreenRect.contains(screen)) {
            StopTracking();
            m_listBox->pressAt(screen);
        }
    }
}

// The edit button fires only when the press started on it and the pointer is still over it at
// release.
void TJvCustomInspectorItem::MouseUp(QPoint point, Qt::MouseButton button)
{
    const bool wasPressed = m_pressed;
    const bool wasTracking = m_tracking;
    StopTracking();
    if (button == Qt::LeftButton && wasTracking && wasPressed && hasFlag(iifEditButton))
        DoEditButton();
}

// Repaints only when the pointer crosses the button's edge.
void TJvCustomInspectorItem::TrackButton(QPoint point)
{
    const bool inside = Rects(iprEditButton).contains(point);
    if (inside != m_pressed) {
        m_pressed = inside;
        InvalidateItem();
    }
}

void TJvCustomInspectorItem::StopTracking()
{
    const bool changed = m_pressed;
    m_pressed = false;
    if (m_tracking && m_inspector)
        m_inspector->host().capturePointer(false);
    m_tracking = false;
    if (changed)
        InvalidateItem();
}

// Updates the hover highlight and, during a press, the pressed look, repainting once for either
// change.
void TJvCustomInspectorItem::RefreshButtonHotState(QPoint point)
{
    if (!hasButton())
        return;
    const bool inside = Rects(iprEditButton).contains(point);
    bool changed = inside != m_buttonHot;
    m_buttonHot = inside;
    if (m_tracking && inside != m_pressed) {
        m_pressed = inside;
        changed = true;
    }
    if (changed)
        InvalidateItem();
}
