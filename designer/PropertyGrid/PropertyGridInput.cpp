/*
 * Turns the control's keys, pointer events and focus changes into changes of the inspector's
 * state. A key first meets the control's own rules, which select rows, page, tab through the
 * columns of compound rows and expand or collapse rows, and what those leave goes to the edited
 * item's EditKeyDown. A press either starts dragging the divider, a row's height or a band's
 * width, which MouseMove continues and MouseUp ends, or selects the row and passes the press to
 * its focused part. Item handlers can rebuild the rows, so a life token is checked after such
 * calls, and item errors are caught and shown through reportError.
 */
#include "PropertyGridState.h"

#include "PropertyGridCompound.h"
#include "PropertyGridErrors.h"

#include <algorithm>

using namespace InspectorItemFlag;

namespace {

// Only these four modifiers count; the keypad flag is dropped so keypad keys match the plain rules
// and is tested on its own where needed.
Qt::KeyboardModifiers shortcutModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isOneOf(int key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

void InspectorState::selectPrevious()
{
    if (m_selectedIndex > 0)
        SetSelectedIndex(m_selectedIndex - 1);
}

void InspectorState::selectNext()
{
    if (m_selectedIndex < VisibleCount() - 1)
        SetSelectedIndex(m_selectedIndex + 1);
}

// Inside a compound row Tab moves to the next column; from the last column it moves to the next
// row. Nothing happens on the last row.
void InspectorState::tabForward()
{
    auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(m_selected);
    if (compound && compound->SelectedColumnIndex() < compound->ColumnCount() - 1) {
        compound->SetSelectedColumnIndex(compound->SelectedColumnIndex() + 1);
        return;
    }
    if (m_selectedIndex >= VisibleCount() - 1)
        return;
    // A compound row reached forwards starts at its first column.
    if (auto *next = dynamic_cast<TJvInspectorCustomCompoundItem *>(VisibleItems(m_selectedIndex + 1)))
        next->m_selectedColumnIndex = next->ColumnCount() > 0 ? 0 : -1;
    selectNext();
}

void InspectorState::tabBackward()
{
    auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(m_selected);
    if (compound && compound->SelectedColumnIndex() > 0) {
        compound->SetSelectedColumnIndex(compound->SelectedColumnIndex() - 1);
        return;
    }
    if (m_selectedIndex <= 0)
        return;
    // A compound row reached backwards is entered at its last column, or -1 when it has no
    // columns.
    if (auto *previous = dynamic_cast<TJvInspectorCustomCompoundItem *>(VisibleItems(m_selectedIndex - 1)))
        previous->m_selectedColumnIndex = previous->ColumnCount() - 1;
    selectPrevious();
}

// First jumps to the top shown row if the selection is below it, else goes up about a client
// height. With the selected row at y 400, height 20 and a 300-pixel client, y = 400 + 20 - 1 - 300
// = 119, and the row at 119 is selected; a negative y gives row 0.
void InspectorState::pageUp()
{
    if (m_topIndex < m_selectedIndex) {
        SetSelectedIndex(m_topIndex);
        return;
    }
    if (m_selectedIndex <= 0)
        return;
    const int y = IdxToY(m_selectedIndex) + VisibleItems(m_selectedIndex)->Height() - 1 - clientHeight();
    const int row = y < 0 ? 0 : YToIdx(y);
    SetSelectedIndex(std::max(row, 0));
}

void InspectorState::pageDown()
{
    if (VisibleCount() == 0)
        return;
    if (m_selectedIndex < 0) {
        // Nothing selected and perhaps no whole row shown: there is no row to page from.
        SetSelectedIndex(0);
        return;
    }
    // First jumps to the last fully shown row; from there it goes down about a client height, and
    // a point past the last row selects the last row.
    const int lastFull = LastFullVisible();
    if (m_selectedIndex < lastFull) {
        SetSelectedIndex(lastFull);
        return;
    }
    if (m_selectedIndex >= VisibleCount() - 1)
        return;
    const int row = YToIdx(IdxToY(m_selectedIndex) + VisibleItems(m_selectedIndex)->Height() + clientHeight());
    SetSelectedIndex(row < 0 ? VisibleCount() - 1 : row);
}

// The key table of the control for keys without modifiers: true when the key is consumed.
bool InspectorState::keyTable(int key, TJvCustomInspectorItem *selected, bool editorFocused)
{
    // Tab is used only with m_wantTabs. End, Home and, on non-category rows, Left and Right are
    // left to a focused editor. Left collapses and Right expands a category before moving. Up and
    // Down in an editor step a value list or are left to the editor. F2 is always consumed,
    // focusing the editor when there is one.
    switch (key) {
    case Qt::Key_Tab:
        if (!m_wantTabs)
            return false;
        tabForward();
        return true;
    case Qt::Key_PageUp:
        pageUp();
        return true;
    case Qt::Key_PageDown:
        pageDown();
        return true;
    case Qt::Key_End:
        if (editorFocused)
            return false;
        if (VisibleCount() > 0)
            SetSelectedIndex(VisibleCount() - 1);
        return true;
    case Qt::Key_Home:
        if (editorFocused)
            return false;
        if (VisibleCount() > 0)
            SetSelectedIndex(0);
        return true;
    case Qt::Key_Left:
        if (selected && selected->IsCategory() && selected->Expanded()) {
            selected->SetExpanded(false);
            return true;
        }
        if (selected && !selected->IsCategory() && editorFocused)
            return false;
        selectPrevious();
        return true;
    case Qt::Key_Right:
        if (selected && selected->IsCategory() && !selected->Expanded()) {
            selected->SetExpanded(true);
            return true;
        }
        if (selected && !selected->IsCategory() && editorFocused)
            return false;
        selectNext();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (editorFocused) {
            // editorFocused is true only when FocusedItem returned an item, so the result is not
            // checked here.
            TJvCustomInspectorItem *edited = FocusedItem();
            if (!edited->hasFlag(iifValueList))
                return false;
            edited->StepEditText(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Up)
            selectPrevious();
        else
            selectNext();
        return true;
    case Qt::Key_F2:
        if (TJvCustomInspectorItem *edited = FocusedItem(); edited && edited->Editing() && edited->EditCtrl())
            edited->SetFocus();
        return true;
    default:
        return false;
    }
}

bool InspectorState::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    TJvCustomInspectorItem *selected = m_selected;
    // Whether the editor has focus is taken before any navigation moves the selection.
    const bool editorFocused = selected && FocusedItem()->EditFocused();
    const Qt::KeyboardModifiers mods = shortcutModifiers(modifiers);
    const bool keypad = modifiers & Qt::KeypadModifier;
    bool consumed = false;
    bool passToItem = true;
    try {
        if (mods == Qt::NoModifier) {
            // Keypad plus expands a collapsed row with visible children and keypad minus collapses
            // an expanded one; both keys are consumed even when nothing changes.
            if (keypad && key == Qt::Key_Plus) {
                if (selected && selected->HasVisibleChildren() && !selected->Expanded())
                    selected->SetExpanded(true);
                consumed = true;
            } else if (keypad && key == Qt::Key_Minus) {
                if (selected && selected->Expanded())
                    selected->SetExpanded(false);
                consumed = true;
            } else {
                consumed = keyTable(key, selected, editorFocused);
            }
            passToItem = !consumed;
        } else if (mods == Qt::ShiftModifier) {
            // Shift+Tab goes back only with m_wantTabs. Any Shift key other than these six counts
            // as consumed, while the six are left for text selection in the editor; Ctrl works the
            // same without Delete.
            if (m_wantTabs && (key == Qt::Key_Backtab || key == Qt::Key_Tab)) {
                tabBackward();
                passToItem = false;
            }
            consumed = !isOneOf(key, {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert,
                                      Qt::Key_Delete});
        } else if (mods == Qt::ControlModifier) {
            consumed = !isOneOf(key, {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert});
        }
        // The item still sees a key the modifier rules consumed: Ctrl+Up steps its value.
        TJvCustomInspectorItem *item = FocusedItem();
        if (passToItem && item && item->Editing()) {
            ScrollIntoView(item);
            // The item's own handling can make a key consumed that the rules above did not
            // consume.
            if (item->EditKeyDown(key, modifiers))
                consumed = true;
        }
    } catch (const Exception &error) {
        reportError(error.Message());
        // A failed key is reported and counted as consumed.
        consumed = true;
    }
    return consumed;
}

// Reports the release of the unmodified navigation keys, and of Tab only with m_wantTabs; with any
// shortcut modifier the release is not used.
bool InspectorState::KeyUp(int key, Qt::KeyboardModifiers modifiers) const
{
    if (shortcutModifiers(modifiers) != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Tab)
        return m_wantTabs;
    return isOneOf(key, {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) ||
           ((modifiers & Qt::KeypadModifier) && isOneOf(key, {Qt::Key_Plus, Qt::Key_Minus}));
}

// Pointer

void InspectorState::MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick)
{
    try {
        QRect rowRect;
        const int row = ItemAtPoint(point, &rowRect);
        TJvCustomInspectorItem *item = VisibleItems(row);
        // A press while the control lacks focus, except on an editing row, gives the editor the
        // focus when it holds text that differs from the stored value, so that text stays in view;
        // otherwise the control takes the focus.
        if (!Focused() && (!item || !item->focusedPart()->Editing())) {
            TJvCustomInspectorItem *selected = FocusedItem();
            if (selected && selected->EditCtrl() && selected->editorValueText() != selected->ValueText())
                selected->EditCtrl()->takeFocus(false);
            else
                m_host.focusControl();
            InvalidateView();
        }
        // A press anywhere but on the edited row's button closes its list without applying; a
        // press on the button reaches the item, which closes the list itself.
        if (TJvCustomInspectorItem *edited = FocusedItem();
            edited && edited->DroppedDown() && !edited->Rects(iprEditButton).contains(point))
            edited->CloseUp(false);
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return;
        const int width = rowWidth();
        // Positions are taken within their band when rows are laid out in bands: with a band width
        // of 250, x 610 is 110 inside the third band.
        const int inBand = width > 0 ? point.x() % width : point.x();
        bool selectionChanged = false;
        bool skipToExpand = false;
        // A press within one pixel of the divider, within one pixel of a sizable row's bottom
        // edge, or on the last 3 pixels of a band that exists starts a drag; then no row is
        // selected.
        if (button == Qt::LeftButton && std::abs(inBand - DividerAbs()) <= 1) {
            m_draggingDivider = true;
            skipToExpand = true;
        } else if (button == Qt::LeftButton && item && item->RowSizing().Sizable() &&
                   std::abs(point.y() - (rowRect.bottom() + 1)) <= 1) {
            m_sizingItem = item;
            skipToExpand = true;
        } else if (button == Qt::LeftButton && m_useBands && inBand >= width - 3 && width > 0) {
            const int band = point.x() / width;
            if (BandForIndex(m_topIndex) + band < bandCount()) {
                m_sizingBand = true;
                m_sizingBandIndex = band;
                skipToExpand = true;
            }
        }
        if (!skipToExpand) {
            if (row < 0 || !item)
                return;
            bool accepted = false;
            if (row == m_selectedIndex) {
                // A press on the already selected row validates the pending text instead of
                // reselecting.
                accepted = validatePending();
                InvalidateView();
            } else {
                // The old row's value is applied here; its handlers may rebuild the rows.
                const std::weak_ptr<int> alive = item->lifeToken();
                SetSelectedIndex(row);
                if (alive.expired())
                    return;
                // The row is looked up again, and selectionChanged is set only when it actually
                // became the selection.
                item = VisibleItems(row);
                selectionChanged = item && item == m_selected;
            }
            if (!item)
                return;
            // A compound row edits in the column under the pointer.
            if (item == m_selected) {
                const std::weak_ptr<int> alive = item->lifeToken();
                item->selectColumnAt(point);
                if (alive.expired())
                    return;
            }
            TJvCustomInspectorItem *edited = item->focusedPart();
            // A press on the editor gives it the focus without selecting its text.
            if (edited->Editing() && edited->Rects(iprEditValue).contains(point)) {
                if (edited->EditCtrl())
                    edited->EditCtrl()->takeFocus(false);
            } else if (item->Rects(iprNameArea).contains(point)) {
                if (doubleClick && item->Editing()) {
                    const std::weak_ptr<int> alive = item->lifeToken();
                    item->NameDoubleClick();
                    if (alive.expired())
                        return;
                } else if ((selectionChanged || accepted) && m_host.canFocus()) {
                    m_host.focusControl();
                }
            }
        }
        if (!item || VisibleIndex(item) < 0)
            return;
        // A row toggles when it is expanded, or is collapsed with visible children. The press must
        // hit its button area, or be a double click left of the divider.
        const bool toggles = (item->HasVisibleChildren() && !item->Expanded()) || item->Expanded();
        if (toggles && (item->Rects(iprButtonArea).contains(point) || (doubleClick && inBand < DividerAbs() - 1))) {
            item->SetExpanded(!item->Expanded());
            return;
        }
        if (item->Rects(iprNameArea).contains(point) || item->Rects(iprValueArea).contains(point)) {
            // A press on the button of a row that this press just selected is not passed on, so
            // selecting a row never also presses its button.
            if (!item->focusedPart()->Rects(iprEditButton).contains(point) || !selectionChanged)
                item->MouseDown(point, button, doubleClick);
        }
    } catch (const Exception &error) {
        reportError(error.Message());
    }
}

// Returns the cursor for the point. A divider drag follows the pointer inside the client area. A
// band drag makes every band x / (band index + 1) wide with a minimum of 100, so x 500 on band 1
// gives 250. A row drag sets the height from the row's top to the pointer.
InspectorCursor InspectorState::MouseMove(QPoint point)
{
    const int width = rowWidth();
    const int inBand = width > 0 ? point.x() % width : point.x();
    if (m_draggingDivider) {
        if (QRect(0, 0, clientWidth(), clientHeight()).contains(point))
            SetDividerAbs(inBand);
        return InspectorCursor::HorizontalSplit;
    }
    if (m_sizingBand) {
        SetBandWidth(std::max(point.x() / (m_sizingBandIndex + 1), 100));
        return InspectorCursor::HorizontalSplit;
    }
    if (std::abs(inBand - DividerAbs()) <= 1)
        return InspectorCursor::HorizontalSplit;
    if (m_useBands && width > 0 && inBand >= width - 3 && BandForIndex(m_topIndex) + point.x() / width < bandCount())
        return InspectorCursor::HorizontalSplit;
    QRect rowRect;
    const int row = ItemAtPoint(point, &rowRect);
    if (m_sizingItem) {
        const QRect sized = m_sizingItem->Rects(iprItem);
        if (!sized.isNull())
            m_sizingItem->SetHeight(point.y() - sized.top());
        return InspectorCursor::VerticalSplit;
    }
    TJvCustomInspectorItem *item = VisibleItems(row);
    if (item && item->RowSizing().Sizable() && std::abs(point.y() - (rowRect.bottom() + 1)) <= 1)
        return InspectorCursor::VerticalSplit;
    if (m_selected) {
        try {
            FocusedItem()->MouseMove(point);
        } catch (const Exception &error) {
            reportError(error.Message());
        }
        // The selection is checked again after the item's handler, which may have cleared it.
        if (m_selected)
            FocusedItem()->RefreshButtonHotState(point);
    }
    return InspectorCursor::Default;
}

void InspectorState::MouseUp(QPoint point, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        if (m_draggingDivider) {
            m_draggingDivider = false;
        } else if (m_sizingItem) {
            m_sizingItem = nullptr;
        } else if (m_sizingBand) {
            m_sizingBand = false;
            // Setting the same top index again lays the rows out under the new band width.
            SetTopIndex(m_topIndex);
        }
    }
    try {
        TJvCustomInspectorItem *item = VisibleItems(ItemAtPoint(point));
        // The release goes to the focused part of the row under the pointer, and only inside its
        // name or value area.
        if (item && (item->Rects(iprNameArea).contains(point) || item->Rects(iprValueArea).contains(point)))
            item->focusedPart()->MouseUp(point, button);
        // A press on the button released away from its row fires nothing.
        if (m_selected && m_selected != item && FocusedItem()->Tracking())
            FocusedItem()->StopTracking();
    } catch (const Exception &error) {
        reportError(error.Message());
    }
}

// Focus and activation

void InspectorState::FocusEnter()
{
    // Any open drop-down closes without applying when the control gets the focus.
    CloseDropDown();
    InvalidateView();
}

void InspectorState::FocusLeave()
{
    CloseDropDown();
    TJvCustomInspectorItem *selected = FocusedItem();
    // The editor text is compared with the trimmed value text.
    if (selected && selected->Editing() && selected->EditCtrl() &&
        selected->EditCtrl()->text() != selected->ValueText().trimmed()) {
        // Text typed but not applied is dropped when the focus leaves the control.
        selected->EditCtrl()->setText(selected->ValueText());
        selected->EditCtrl()->setModified(false);
        selected->EditCtrl()->clearUndo();
    }
    InvalidateView();
}

void InspectorState::Activate()
{
    InvalidateView();
}

// The focused item's DoDeactivate closes its drop-down without applying.
void InspectorState::Deactivate()
{
    InvalidateView();
    if (m_selected)
        FocusedItem()->DoDeactivate();
}

void InspectorState::CloseDropDown()
{
    TJvCustomInspectorItem *edited = FocusedItem();
    if (edited && edited->Editing() && edited->DroppedDown())
        edited->CloseUp(false);
}

// Keeps the button's hover look right when the pointer enters or leaves the control.
void InspectorState::PointerEnterOrLeave(QPoint point)
{
    TJvCustomInspectorItem *edited = FocusedItem();
    if (edited && edited->hasButton())
        edited->RefreshButtonHotState(point);
}
