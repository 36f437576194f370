/*
 * Keeps the layout and selection state of a property inspector. It owns a hidden root item and
 * flattens the visible, expanded part of the tree into a list of rows sorted by sort name. When
 * bands are used, the rows are mapped to y positions or to bands, which are columns of rows set
 * side by side. Setters for the settings drop the cached total height and band starts and ask the
 * host to refresh its scroll bars. A selection change first validates the pending editor text and
 * asks the BeforeSelection handler, then calls DoneEdit on the old item and InitEdit on the new
 * one. BeginUpdate and EndUpdate hold sorts and rebuilds while the lock count is above zero,
 * painting runs preparePaint, paintRows and LayoutRow to set each item's rectangles, and items
 * report their end through itemDestroying so that no row or selection keeps a freed item.
 */
#include "PropertyGridState.h"

#include "PropertyGridCompound.h"
#include "PropertyGridErrors.h"
#include "PropertyGridKinds.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

namespace {

// Pixels per nesting level, and also the width of the expand button area that LayoutRow places at
// that indent.
constexpr int levelIndent = 13;
// Wheel delta that scrolls one row; MouseWheel carries partial deltas over to the next call.
constexpr int wheelStep = 120;

// Every InspectorState that has been constructed and not yet destroyed. isAlive searches it, so a
// caller holding a raw pointer can check whether the state still exists.
std::vector<const InspectorState *> &liveStates()
{
    static std::vector<const InspectorState *> states;
    return states;
}

// Gives 0 for a zero or negative divisor. A band width of 0, for example, counts as zero bands per
// page instead of dividing by zero.
int safeDivide(int value, int divisor)
{
    return divisor > 0 ? value / divisor : 0;
}

// Walks the Parent() chain from item upward. It is true when ancestor is item itself or any of
// item's parents, and false for a null item.
bool isDescendantOrSelf(const TJvCustomInspectorItem *item, const TJvCustomInspectorItem *ancestor)
{
    for (; item; item = item->Parent()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// A rectangle with exclusive right and bottom edges, as the layout computes them, turned into
// the pixels it covers (empty when it covers none). Every stored rectangle goes through here.
QRect edgeRect(int left, int top, int right, int bottom)
{
    // For example, edgeRect(0, 0, 100, 20) covers the pixels (0,0) to (99,19), which is 100 by 20.
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

InspectorState::InspectorState(InspectorHost &host)
    : m_host(host)
{
    // The root has no parent and is never a row itself. Marking it hidden keeps it out of the
    // rows, and marking it expanded and visible makes RebuildVisible walk its children.
    m_root.reset(new TJvCustomInspectorItem(nullptr));
    m_root->m_inspector = this;
    m_root->m_flags = iifReadOnly | iifHidden | iifExpanded | iifVisible;
    // Registered so that isAlive can find this state until the destructor removes it.
    liveStates().push_back(this);
}

InspectorState::~InspectorState()
{
    // Set first so that InvalidateView, InvalidateVisibleList and itemDestroying skip redraws and
    // reselection while the tree is torn down.
    m_destroying = true;
    auto &states = liveStates();
    states.erase(std::remove(states.begin(), states.end(), this), states.end());
    // The editor of the selected item is closed while the item and its tree still exist.
    if (m_selected)
        m_selected->DoneEdit(true);
    m_selected = nullptr;
    // The rows are dropped before the root is freed, so no row points at a freed item.
    m_visible.clear();
    m_root.reset();
}

bool InspectorState::isAlive(const InspectorState *state)
{
    const auto &states = liveStates();
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Properties

void InspectorState::SetBandWidth(int value)
{
    if (value == m_bandWidth)
        return;
    m_bandWidth = value;
    // An absolute divider is clamped again against the new row width. A relative one follows the
    // width by itself.
    if (!m_relativeDivider)
        SetDividerAbs(DividerAbs());
    // Zero marks the cached total height as not computed. ImageHeight and BandStarts rebuild the
    // cached values on their next use.
    m_imageHeight = 0;
    m_bandsValid = false;
    updateScrollBars();
}

void InspectorState::SetUseBands(bool value)
{
    if (value == m_useBands)
        return;
    m_useBands = value;
    if (!m_relativeDivider)
        SetDividerAbs(DividerAbs());
    m_imageHeight = 0;
    m_bandsValid = false;
    // Passing the current top index snaps it to a band start in the new mode and clamps it to the
    // new maximum.
    SetTopIndex(m_topIndex);
    updateScrollBars();
}

void InspectorState::SetCategoryType(TInspectorCategoryType value)
{
    if (value == m_categoryType)
        return;
    CloseDropDown();
    // The selection must be gone before the root is emptied. If validation or BeforeSelection
    // refuses, the category type stays as it was.
    SetSelectedIndex(-1);
    if (m_selectedIndex != -1 || m_selected)
        return;
    // All items are dropped under the old grouping. The OnCategoryTypeChanged handler is where new
    // items can be added.
    m_root->Clear();
    m_categoryType = value;
    if (OnCategoryTypeChanged)
        OnCategoryTypeChanged();
}

void InspectorState::SetRelativeDivider(bool value)
{
    if (value == m_relativeDivider)
        return;
    // The pixel position is read under the old mode and written back under the new one, so the
    // divider keeps its place on screen.
    const int x = DividerAbs();
    m_relativeDivider = value;
    SetDividerAbs(x);
}

int InspectorState::rowWidth() const
{
    if (m_useBands)
        return m_bandWidth;
    return clientWidth();
}

int InspectorState::DividerAbs() const
{
    if (!m_relativeDivider)
        return m_divider;
    // m_divider holds a percentage here. With a row width of 300 and a divider of 40, this gives
    // 120 pixels.
    return rowWidth() * m_divider / 100;
}

void InspectorState::SetDividerAbs(int x)
{
    const int width = rowWidth();
    // The clamp keeps at least two row heights on each side of the divider. With a width of 300
    // and a row height of 16, x stays within 32 to 268. When the row is narrower than four row
    // heights, the max wins and x becomes 2 * m_itemHeight.
    x = std::min(x, width - 2 * m_itemHeight);
    x = std::max(x, 2 * m_itemHeight);
    if (m_relativeDivider) {
        // A zero width leaves the stored percentage unchanged. Otherwise 120 pixels of 300 are
        // stored as 40.
        if (width > 0)
            m_divider = x * 100 / width;
    } else {
        m_divider = x;
    }
    InvalidateView();
}

void InspectorState::SetDivider(int value)
{
    if (value == m_divider)
        return;
    if (!m_relativeDivider) {
        SetDividerAbs(value);
        return;
    }
    // value is a percentage of the row width here. For example, a width of 250 with a value of 41
    // gives 102 pixels, and converting back would store 40.
    const int width = rowWidth();
    const int pixels = width * value / 100;
    const int clamped = std::max(std::min(pixels, width - 2 * m_itemHeight), 2 * m_itemHeight);
    if (width <= 0 || clamped == pixels) {
        // Going through pixels and back would lose up to a percent per write: keep the value.
        m_divider = value;
        InvalidateView();
        return;
    }
    // Only a percentage that the clamp moves is stored again through pixels.
    SetDividerAbs(pixels);
}

void InspectorState::SetItemHeight(int value)
{
    // There is no early return on an equal value, so the cached height and bands are always
    // dropped.
    m_itemHeight = value;
    m_imageHeight = 0;
    m_bandsValid = false;
    updateScrollBars();
}

void InspectorState::SetCollapseButton(const QImage &image)
{
    m_collapseButton = image;
    updateScrollBars();
}

void InspectorState::SetExpandButton(const QImage &image)
{
    m_expandButton = image;
    updateScrollBars();
}

// Rows and selection

TJvCustomInspectorItem *InspectorState::VisibleItems(int index) const
{
    // Gives null for -1 and for any index outside the rows.
    if (index < 0 || index >= VisibleCount())
        return nullptr;
    return m_visible[size_t(index)].second;
}

// This is a linear search. It gives -1 for null and for an item that is not currently a row.
int InspectorState::VisibleIndex(const TJvCustomInspectorItem *item) const
{
    if (!item)
        return -1;
    for (int i = 0; i < VisibleCount(); ++i) {
        if (m_visible[size_t(i)].second == item)
            return i;
    }
    return -1;
}

bool InspectorState::Focused() const
{
    TJvCustomInspectorItem *edited = FocusedItem();
    // The inspector counts as focused when the host control has focus or the editor of the focused
    // item does.
    return m_host.controlHasFocus() || (edited && edited->EditFocused());
}

bool InspectorState::validatePending()
{
    TJvCustomInspectorItem *selected = FocusedItem();
    if (!selected || !selected->EditCtrl())
        return true;
    // Unchanged editor text never runs validation; only edited text reaches DoValidate.
    const QString text = selected->editorValueText();
    if (text == selected->ValueText())
        return true;
    return selected->DoValidate(text);
}

bool InspectorState::DoBeforeSelection(TJvCustomInspectorItem *newItem)
{
    // Pending editor text is validated before the BeforeSelection handler can veto the change.
    if (!validatePending())
        return false;
    if (BeforeSelection)
        return BeforeSelection(newItem);
    return true;
}

void InspectorState::SetSelectedIndex(int value)
{
    // Out-of-range values clamp: past the end selects the last row, and anything below -1 becomes
    // -1, which means no selection.
    value = std::max(std::min(value, VisibleCount() - 1), -1);
    TJvCustomInspectorItem *newItem = VisibleItems(value);
    // The item is compared as well as the index, because after a rebuild the same index can hold
    // another item.
    if (value == m_selectedIndex && newItem == m_selected)
        return;
    if (!DoBeforeSelection(newItem))
        return;
    // DoneEdit on the old item can apply its value and run host handlers that free newItem. An
    // expired token shows that this happened.
    const std::weak_ptr<int> newAlive = newItem ? newItem->lifeToken() : std::weak_ptr<int>();
    if (TJvCustomInspectorItem *old = m_selected) {
        old->DoneEdit(false);
        // A handler of the applied value chose the selection itself (a host rebuilding its
        // rows): that choice stands.
        if (m_selected != old)
            return;
    }
    if (newItem && newAlive.expired())
        newItem = nullptr;
    m_selected = newItem;
    // The index is looked up again because handlers may have rebuilt the rows. A new item that is
    // no longer a row leaves nothing selected.
    m_selectedIndex = VisibleIndex(newItem);
    if (m_selectedIndex < 0)
        m_selected = nullptr;
    if (m_selected) {
        // The row is brought into view before its editor is started.
        ScrollIntoView(m_selected);
        m_selected->InitEdit();
    }
    DoItemSelected();
    InvalidateView();
}

void InspectorState::SelectItem(TJvCustomInspectorItem *item)
{
    // Items that are not currently rows are ignored.
    const int index = VisibleIndex(item);
    if (index >= 0)
        SetSelectedIndex(index);
}

void InspectorState::forceDeselect()
{
    // This clears the selection without validation or the BeforeSelection veto. The member is
    // cleared before DoneEdit runs, so any call made from inside it already sees no selection.
    TJvCustomInspectorItem *selected = std::exchange(m_selected, nullptr);
    m_selectedIndex = -1;
    if (selected)
        selected->DoneEdit(true);
    DoItemSelected();
    InvalidateView();
}

void InspectorState::ScrollIntoView(TJvCustomInspectorItem *item)
{
    int row = -1;
    // An item that is not a row is represented by its nearest ancestor that is a row.
    for (TJvCustomInspectorItem *candidate = item; candidate && row < 0; candidate = candidate->Parent())
        row = VisibleIndex(candidate);
    if (row < 0)
        return;
    if (!m_useBands) {
        // When the row lies above the top, it becomes the top row.
        if (row < m_topIndex) {
            SetTopIndex(row);
            return;
        }
        int top = m_topIndex;
        // overflow is how far the row's bottom lies below the client area. Rows are dropped from
        // the top until it fits. With 20-pixel rows, a 100-pixel client, top 0 and row 6, overflow
        // is 120 + 20 - 100 = 40, so two rows are dropped and top becomes 2.
        int overflow = IdxToY(row) + VisibleItems(row)->Height() - IdxToY(top) - clientHeight();
        while (overflow > 0 && top < row) {
            overflow -= VisibleItems(top)->Height();
            ++top;
        }
        SetTopIndex(top);
        return;
    }
    // The list is copied because SetTopIndex can recompute the band starts that a reference would
    // point to.
    const std::vector<int> starts = BandStarts();
    const int band = BandForIndex(row);
    const int first = BandForIndex(m_topIndex);
    // At least one band counts as shown, even when the client is narrower than one band.
    const int shown = std::max(1, safeDivide(clientWidth(), m_bandWidth));
    // A band left of the first shown band becomes the first. A band right of the last shown band
    // becomes the last one shown.
    if (band < first)
        SetTopIndex(starts[size_t(band)]);
    else if (band >= first + shown)
        SetTopIndex(starts[size_t(band - shown + 1)]);
}

// Geometry

int InspectorState::clientWidth() const
{
    // A negative client size counts as zero.
    return std::max(0, m_host.clientSize().width());
}

int InspectorState::clientHeight() const
{
    return std::max(0, m_host.clientSize().height());
}

int InspectorState::IdxToY(int index) const
{
    // This sums the heights of the rows before index. An index past the end gives the total
    // height.
    int y = 0;
    for (int i = 0; i < index && i < VisibleCount(); ++i)
        y += m_visible[size_t(i)].second->Height();
    return y;
}

// Gives the first row whose bottom is at or below y, so y = 0 gives row 0 and y = 20 with 20-pixel
// rows also gives row 0. Past the last row it gives -1.
int InspectorState::YToIdx(int y) const
{
    int bottom = 0;
    for (int i = 0; i < VisibleCount(); ++i) {
        bottom += m_visible[size_t(i)].second->Height();
        if (bottom >= y)
            return i;
    }
    return -1;
}

int InspectorState::ImageHeight()
{
    // Zero means not computed, so an empty list recomputes on each call.
    if (m_imageHeight == 0)
        CalcImageHeight();
    return m_imageHeight;
}

void InspectorState::computeBandStarts()
{
    // A new band starts when the next row would overflow the height, unless the band is still
    // empty; a row taller than a band gets a band of its own. With 16-pixel rows and a height of
    // 40, rows 0 and 1 use 32 pixels, row 2 would reach 48, and the result is {0, 2, 4, ...}.
    const auto starts = [this](int height) {
        std::vector<int> result{0};
        int used = 0;
        for (int i = 0; i < VisibleCount(); ++i) {
            const int rowHeight = m_visible[size_t(i)].second->Height();
            if (used > 0 && used + rowHeight > height) {
                result.push_back(i);
                used = 0;
            }
            used += rowHeight;
        }
        return result;
    };
    // Two layouts are kept because whether a horizontal scroll bar appears depends on the number
    // of bands, and the bar takes height from every band.
    m_bandStartsWithScrollBar = starts(clientHeight() - m_host.horizontalScrollBarHeight());
    m_bandStartsWithoutScrollBar = starts(clientHeight());
    m_bandsValid = true;
}

void InspectorState::CalcImageHeight()
{
    m_imageHeight = IdxToY(VisibleCount());
    if (m_useBands)
        computeBandStarts();
    else
        m_bandsValid = false;
}

const std::vector<int> &InspectorState::BandStarts()
{
    if (!m_bandsValid)
        computeBandStarts();
    // When there are more bands than fit across the client, a horizontal scroll bar shows and the
    // shorter bands apply.
    if (safeDivide(clientWidth(), m_bandWidth) < int(m_bandStartsWithoutScrollBar.size()))
        return m_bandStartsWithScrollBar;
    return m_bandStartsWithoutScrollBar;
}

int InspectorState::bandCount()
{
    return int(BandStarts().size());
}

int InspectorState::BandForIndex(int index)
{
    // Gives the last band whose start is at or before index, and band 0 for any index before all
    // starts.
    const std::vector<int> &starts = BandStarts();
    int band = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] <= index)
            band = int(i);
    }
    return band;
}

int InspectorState::maxTopIndex()
{
    if (!m_useBands) {
        // With 10 rows of 20 pixels and a 100-pixel client, overflow is 100 and YToIdx(100) is 4,
        // so the top can be at most row 5; rows 5 to 9 then exactly fill the view.
        const int overflow = ImageHeight() - clientHeight();
        if (overflow < 1)
            return 0;
        return YToIdx(overflow) + 1;
    }
    const std::vector<int> &starts = BandStarts();
    // The last bands that fit across the width end the view. With 5 bands and room for 2, the top
    // is the start of band 3.
    const int band = std::max(0, int(starts.size()) - safeDivide(clientWidth(), m_bandWidth));
    return band < int(starts.size()) ? starts[size_t(band)] : 0;
}

void InspectorState::SetTopIndex(int value)
{
    value = std::clamp(value, 0, std::max(0, maxTopIndex()));
    if (m_useBands) {
        const std::vector<int> &starts = BandStarts();
        // The value snaps down to the start of the band that holds it, so in band mode the top row
        // is always a band start.
        int start = -1;
        for (int bandStart : starts) {
            if (bandStart <= value)
                start = bandStart;
        }
        if (start < 0)
            throw EInspector(u"TJvCustomInspector.SetTopIndex: unexpected MaxIdx <= -1"_s);
        value = start;
    }
    if (value == m_topIndex)
        return;
    m_topIndex = value;
    updateScrollBars();
}

int InspectorState::LastFullVisible() const
{
    // Gives the last row from the top that lies wholly inside the client area, or -1 when even the
    // top row is taller than the client.
    int result = -1;
    const int top = IdxToY(m_topIndex);
    int bottom = top;
    for (int i = m_topIndex; i < VisibleCount(); ++i) {
        bottom += m_visible[size_t(i)].second->Height();
        if (bottom - top > clientHeight())
            break;
        result = i;
    }
    return result;
}

int InspectorState::ItemAtPoint(QPoint point, QRect *rect)
{
    // Hit tests use the rectangles from the last layout. Rows that were never laid out have null
    // rectangles and are skipped.
    int first = m_topIndex;
    if (m_useBands && m_bandWidth > 0) {
        const std::vector<int> &starts = BandStarts();
        // The band under the point is counted from the first shown band in whole band widths of x.
        const int band = BandForIndex(m_topIndex) + point.x() / m_bandWidth;
        if (band < 0 || band >= int(starts.size()))
            return -1;
        first = starts[size_t(band)];
    }
    for (int i = std::max(0, first); i < VisibleCount(); ++i) {
        const QRect row = m_visible[size_t(i)].second->Rects(iprItem);
        if (row.isNull())
            continue;
        if (row.contains(point)) {
            if (rect)
                *rect = row;
            return i;
        }
    }
    return -1;
}

QRect InspectorState::GetItemRect(const TJvCustomInspectorItem *item) const
{
    return item ? item->Rects(iprItem) : QRect();
}

QRect InspectorState::GetButtonRect(int index) const
{
    const TJvCustomInspectorItem *item = VisibleItems(index);
    // Only rows with visible children have a button rectangle.
    if (!item || !item->HasVisibleChildren())
        return QRect();
    return item->Rects(iprButtonArea);
}

QRect InspectorState::GetPaintRect() const
{
    QRect rect(0, 0, clientWidth(), clientHeight());
    if (VisibleCount() > 0)
        rect.setTop(1);
    return rect;
}

// Scroll bars

InspectorState::ScrollBarState InspectorState::scrollBar()
{
    ScrollBarState state;
    // Vertically, one scroll unit is one row and a page is the client height in rows of
    // m_itemHeight. In bands, one unit is one band and a page is the number of bands that fit
    // across the client.
    if (!m_useBands) {
        state.maximum = std::max(0, VisibleCount() - 1);
        state.page = safeDivide(clientHeight(), m_itemHeight);
        state.position = m_topIndex;
    } else {
        state.horizontal = true;
        state.maximum = std::max(0, bandCount() - 1);
        state.page = safeDivide(clientWidth(), m_bandWidth);
        state.position = BandForIndex(m_topIndex);
    }
    return state;
}

void InspectorState::updateScrollBars()
{
    // Without a window there are no scroll bars to refresh or areas to repaint.
    if (!m_host.hasWindow())
        return;
    m_host.scrollBarsChanged();
    m_host.invalidate();
}

void InspectorState::VerticalScroll(InspectorScroll action, int position)
{
    // A page is counted in rows of the nominal height. Bottom asks for VisibleCount() - page, and
    // SetTopIndex clamps that to maxTopIndex.
    const int page = safeDivide(clientHeight(), m_itemHeight);
    switch (action) {
    case InspectorScroll::LineUp: SetTopIndex(m_topIndex - 1); break;
    case InspectorScroll::LineDown: SetTopIndex(m_topIndex + 1); break;
    case InspectorScroll::PageUp: SetTopIndex(m_topIndex - page); break;
    case InspectorScroll::PageDown: SetTopIndex(m_topIndex + page); break;
    case InspectorScroll::ThumbPosition: SetTopIndex(position); break;
    case InspectorScroll::Top: SetTopIndex(0); break;
    case InspectorScroll::Bottom: SetTopIndex(VisibleCount() - page); break;
    }
}

void InspectorState::HorizontalScroll(InspectorScroll action, int position)
{
    if (!m_useBands)
        return;
    // The list is copied for the same reason as in ScrollIntoView: SetTopIndex can recompute the
    // band starts.
    const std::vector<int> starts = BandStarts();
    const int page = safeDivide(clientWidth(), m_bandWidth);
    int band = BandForIndex(m_topIndex);
    switch (action) {
    case InspectorScroll::LineUp: --band; break;
    case InspectorScroll::LineDown: ++band; break;
    case InspectorScroll::PageUp: band -= page; break;
    case InspectorScroll::PageDown: band += page; break;
    // The thumb position is a band index, matching what scrollBar reports in band mode.
    case InspectorScroll::ThumbPosition: band = position; break;
    case InspectorScroll::Top: band = 0; break;
    case InspectorScroll::Bottom: band = int(starts.size()) - 1; break;
    }
    band = std::clamp(band, 0, std::max(0, int(starts.size()) - 1));
    SetTopIndex(starts.empty() ? 0 : starts[size_t(band)]);
}

void InspectorState::MouseWheel(int delta)
{
    // Partial deltas carry over. Two calls of 60 scroll one row up on the second call, and -180
    // scrolls one row down and leaves -60. Integer division truncates toward zero.
    m_wheelRemainder += delta;
    const int steps = m_wheelRemainder / wheelStep;
    m_wheelRemainder -= steps * wheelStep;
    if (steps != 0)
        SetTopIndex(m_topIndex - steps);
}

double InspectorState::ScaleFactor() const
{
    const int height = clientHeight();
    // Heights up to 32767 use a factor of 1. Above that the factor grows with the height, so 65534
    // gives 2.0.
    return height < 32768 ? 1.0 : height / 32767.0;
}

void InspectorState::Resized()
{
    // While a band is being sized, the cached layout and the top index are left alone.
    if (!m_sizingBand) {
        m_imageHeight = 0;
        m_bandsValid = false;
        SetTopIndex(m_topIndex);
    }
    updateScrollBars();
}

// Updates

void InspectorState::BeginUpdate()
{
    ++m_lockCount;
}

void InspectorState::EndUpdate()
{
    if (m_lockCount > 0)
        --m_lockCount;
    // An EndUpdate with the lock already at zero still flushes and redraws.
    if (m_lockCount == 0) {
        const bool sorted = !m_pendingSorts.empty();
        // -1 keeps the lock nonzero while sorts run. NotifySort then queues any nested sort, and
        // the indexed loop also reaches entries appended during the loop.
        m_lockCount = -1;
        try {
            for (size_t i = 0; i < m_pendingSorts.size(); ++i)
                m_pendingSorts[i]->ApplySortOrder();
        } catch (...) {
            // On a failed sort, the lock is reopened, the queue is dropped and the rows are
            // rebuilt before the exception goes on.
            m_lockCount = 0;
            m_pendingSorts.clear();
            InvalidateVisibleList();
            throw;
        }
        m_lockCount = 0;
        // A sort changes the row order, so the rows must be rebuilt.
        if (sorted)
            m_needRebuild = true;
        m_pendingSorts.clear();
        if (m_needRebuild)
            InvalidateVisibleList();
        else
            InvalidateView();
    }
    updateScrollBars();
}

void InspectorState::SetLockCount(int value)
{
    // This sets the lock directly, so queued sorts are not applied here.
    m_lockCount = value;
    if (value == 0) {
        if (m_needRebuild)
            InvalidateVisibleList();
        else
            InvalidateView();
    }
}

void InspectorState::InvalidateView()
{
    // The view redraws now only when it is unlocked, has a window and is not being destroyed.
    // Otherwise a redraw is noted, unless a pending rebuild already implies one.
    if (m_lockCount == 0 && m_host.hasWindow() && !m_destroying)
        updateScrollBars();
    else if (!m_needRebuild)
        m_needRedraw = true;
}

void InspectorState::InvalidateVisibleList()
{
    // A deferred rebuild happens later, in preparePaint or EndUpdate.
    if (m_destroying || m_lockCount != 0 || !m_host.hasWindow()) {
        m_needRebuild = true;
        return;
    }
    RebuildVisible();
    updateScrollBars();
}

void InspectorState::InvalidateHeight()
{
    m_imageHeight = 0;
    m_bandsValid = false;
    // Passing the current top index clamps it to the new maximum and band starts.
    if (!m_sizingBand)
        SetTopIndex(m_topIndex);
}

void InspectorState::NotifySort(TJvCustomInspectorItem *item)
{
    // An unlocked sort is applied at once. A locked one is queued once per item for EndUpdate.
    if (m_lockCount == 0) {
        item->ApplySortOrder();
        return;
    }
    if (std::find(m_pendingSorts.begin(), m_pendingSorts.end(), item) == m_pendingSorts.end())
        m_pendingSorts.push_back(item);
}

void InspectorState::RemoveNotifySort(TJvCustomInspectorItem *item)
{
    // Removes a destroyed item from the queue, so EndUpdate never sorts a freed item.
    m_pendingSorts.erase(std::remove(m_pendingSorts.begin(), m_pendingSorts.end(), item), m_pendingSorts.end());
}

void InspectorState::RebuildVisible()
{
    m_imageHeight = 0;
    m_bandsValid = false;
    m_visible.clear();
    // Depth-first walk with an explicit stack of (parent, next child index) pairs.
    std::vector<std::pair<TJvCustomInspectorItem *, int>> stack{{m_root.get(), 0}};
    while (!stack.empty()) {
        auto &[parent, next] = stack.back();
        if (next >= parent->Count()) {
            stack.pop_back();
            continue;
        }
        TJvCustomInspectorItem *item = parent->Items(next++);
        // A hidden item is not a row, but its children are still walked when it is visible and
        // expanded.
        if (!item->Hidden())
            m_visible.emplace_back(item->SortName(), item);
        if (item->Visible() && item->Expanded() && item->Count() > 0)
            stack.emplace_back(item, 0);
    }
    // The rows end up ordered by sort name, ignoring case. The stable sort keeps walk order among
    // equal names.
    std::stable_sort(m_visible.begin(), m_visible.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    m_needRebuild = false;
    // The selected item stays selected while it is a row; only its index moves.
    if (m_selected) {
        // The selected item stays selected while it is still a row. Otherwise the normal path is
        // tried first, which can be refused, and forceDeselect follows.
        const int index = VisibleIndex(m_selected);
        if (index >= 0) {
            m_selectedIndex = index;
        } else {
            SetSelectedIndex(-1);
            if (m_selected)
                forceDeselect();
        }
    }
    CalcImageHeight();
    // When the list has shrunk below the top index, the top moves to the last row.
    if (m_topIndex > 0 && m_topIndex >= VisibleCount())
        m_topIndex = std::max(0, VisibleCount() - 1);
}

void InspectorState::preparePaint()
{
    if (m_needRebuild && m_lockCount == 0)
        RebuildVisible();
    m_needRedraw = false;
    IncPaintGeneration();
}

std::vector<std::pair<int, QRect>> InspectorState::paintRows()
{
    std::vector<std::pair<int, QRect>> rows;
    const QRect paint = GetPaintRect();
    if (!m_useBands) {
        int top = paint.top();
        // Without bands, rows stack from the top index until the bottom of the paint area.
        for (int i = m_topIndex; i < VisibleCount() && top < paint.top() + paint.height(); ++i) {
            const int height = m_visible[size_t(i)].second->Height();
            rows.emplace_back(i, QRect(paint.left(), top, paint.width(), height));
            top += height;
        }
        return rows;
    }
    const std::vector<int> starts = BandStarts();
    int left = paint.left();
    for (int band = BandForIndex(m_topIndex); band < int(starts.size()) && left < clientWidth(); ++band) {
        const int end = band + 1 < int(starts.size()) ? starts[size_t(band + 1)] : VisibleCount();
        int top = paint.top();
        // In band mode each band is a column m_bandWidth wide, and each row in it is 4 pixels
        // narrower. Bands are added until the client width is filled.
        for (int i = starts[size_t(band)]; i < end && top < paint.top() + paint.height(); ++i) {
            const int height = m_visible[size_t(i)].second->Height();
            rows.emplace_back(i, QRect(left, top, std::max(0, m_bandWidth - 4), height));
            top += height;
        }
        left += m_bandWidth;
    }
    return rows;
}

QImage InspectorState::defaultButtonImage(bool expand, QRgb fill)
{
    // A 9 by 9 box with a minus sign. The expand image adds a vertical bar to make a plus.
    QImage image(9, 9, QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 8, 8);
    painter.drawLine(2, 4, 6, 4);
    if (expand)
        painter.drawLine(4, 2, 4, 6);
    return image;
}

QImage InspectorState::buttonImage(const TJvCustomInspectorItem *item) const
{
    if (!item)
        return QImage();
    // An expanded item shows the collapse image, and an item with visible children shows the
    // expand image. Images set by the host take the place of the drawn defaults.
    if (item->Expanded())
        return m_collapseButton.isNull() ? defaultButtonImage(false, qRgb(212, 208, 200)) : m_collapseButton;
    if (item->HasVisibleChildren())
        return m_expandButton.isNull() ? defaultButtonImage(true, qRgb(212, 208, 200)) : m_expandButton;
    return QImage();
}

void InspectorState::LayoutRow(TJvCustomInspectorItem *item, const QRect &row)
{
    const int level = item->Level();
    const int left = row.left();
    const int top = row.top();
    const int right = row.left() + row.width();
    // bottom is exclusive, so the item rectangle is one pixel shorter than the row. A 16-pixel row
    // at top 0 covers pixels 0 to 14.
    const int bottom = top + item->Height() - 1;
    const bool category = item->IsCategory();
    item->SetRects(iprItem, edgeRect(left, top, right, bottom));
    int buttonLeft = left + levelIndent * level;
    // A non-category item inside a category is indented one level less than its level.
    if (!category && item->Category())
        buttonLeft = left + levelIndent * (level - 1);
    const int buttonRight = buttonLeft + levelIndent;
    item->SetRects(iprButtonArea, edgeRect(buttonLeft, top, buttonRight, bottom));
    // The divider is measured from the row's own left edge, so each band has its own divider.
    const int divider = left + DividerAbs();
    // A category's name spans the whole row and it has no value area.
    const int nameRight = category ? right : divider;
    item->SetRects(iprNameArea, edgeRect(buttonRight, top, nameRight, bottom));
    const int valueLeft = divider + 1;
    item->SetRects(iprValueArea, category ? QRect() : edgeRect(valueLeft, top, right, bottom));
    item->SetRects(iprBtnSrcRect, QRect());
    item->SetRects(iprBtnDstRect, QRect());
    // Only categories get button image rectangles here. The image is centred in the button area,
    // and an image larger than the area is cropped around its centre.
    if (category) {
        const QImage image = buttonImage(item);
        if (!image.isNull()) {
            const int areaWidth = buttonRight - buttonLeft;
            const int areaHeight = bottom - top + 1;
            const int w = image.width();
            const int h = image.height();
            int srcLeft = 0, srcTop = 0, srcWidth = w, srcHeight = h;
            int dstLeft = 0, dstTop = 0, dstWidth = areaWidth, dstHeight = areaHeight;
            // With a 13-pixel area and a 9-pixel image, dstLeft is 2 and the image is drawn 9
            // pixels wide.
            if (areaWidth < w) {
                srcLeft = (w - areaWidth) / 2;
                srcWidth = areaWidth;
            } else if (w < areaWidth) {
                dstLeft = (areaWidth - w) / 2;
                dstWidth = w;
            }
            if (areaHeight < h) {
                srcTop = (h - areaHeight) / 2;
                srcHeight = areaHeight;
            } else if (h < areaHeight) {
                // A row at least two row heights tall centres the image within its first
                // m_itemHeight pixels. A 16-pixel row with a 9-pixel image gives dstTop 3, drawn
                // from top + 2.
                const int within = areaHeight >= 2 * m_itemHeight ? m_itemHeight : areaHeight;
                dstTop = (within - h) / 2;
                dstHeight = h;
            }
            item->SetRects(iprBtnSrcRect, QRect(srcLeft, srcTop, srcWidth, srcHeight));
            item->SetRects(iprBtnDstRect, QRect(buttonLeft + dstLeft, top - 1 + dstTop, dstWidth, dstHeight));
        }
    }
    const auto textRect = [&](int areaLeft, int areaRight, bool bold, int indent) {
        if (areaRight <= areaLeft)
            return QRect();
        const int textHeight = std::max(1, m_host.textHeight(bold));
        int textTop = top;
        int textBottom = bottom;
        // When the area holds more than one line of text, the text uses the whole area inset by
        // one pixel. Otherwise one line is centred: with top 0, bottom 15 and a text height of 13,
        // the text spans 1 to 14.
        if ((bottom - top) / textHeight > 1) {
            ++textTop;
            --textBottom;
        } else {
            textTop = top + (bottom - top - textHeight) / 2;
            textBottom = textTop + textHeight;
        }
        textTop = std::max(textTop, top);
        textBottom = std::min(textBottom, bottom);
        return edgeRect(areaLeft + indent, textTop, areaRight, textBottom);
    };
    item->SetRects(iprName, textRect(buttonRight, nameRight, category, 4));
    if (category) {
        item->SetRects(iprValue, QRect());
        item->SetRects(iprEditValue, QRect());
        item->SetRects(iprEditButton, QRect());
        return;
    }
    const QRect valueText = textRect(valueLeft, right, false, 3);
    item->SetRects(iprValue, valueText);
    // Compound items lay out each column instead of one editor and button.
    if (auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(item)) {
        layoutColumns(compound, row);
        return;
    }
    // The edit button is a square of m_itemHeight at the right end of the row, and the editor is
    // shortened by the same width.
    if (item->hasButton()) {
        item->SetRects(iprEditValue, valueText.isNull() ? QRect() : edgeRect(valueText.left(), valueText.top(),
                                                                             valueText.right() + 1 - m_itemHeight,
                                                                             valueText.bottom() + 1));
        item->SetRects(iprEditButton, edgeRect(right - m_itemHeight, top, right, bottom));
    } else {
        item->SetRects(iprEditValue, valueText);
        item->SetRects(iprEditButton, QRect());
    }
}

void InspectorState::layoutColumns(TJvInspectorCustomCompoundItem *compound, const QRect &row)
{
    // Each column gets its share of the name and value areas and lays out its own text, editor
    // and button inside that share as a row of its own would, so that no two columns overlap.
    constexpr int divider = 1; // the painter's divider width
    compound->DivideRect(iprNameArea, compound->Rects(iprNameArea), divider);
    compound->DivideRect(iprValueArea, compound->Rects(iprValueArea), divider);
    const QRect nameText = compound->Rects(iprName);
    const QRect valueText = compound->Rects(iprValue);
    // A column's text keeps the row's text top and bottom and spans its own column area after the
    // indent.
    const auto textIn = [](const QRect &area, const QRect &text, int indent) {
        if (area.isNull() || text.isNull())
            return QRect();
        return edgeRect(area.left() + indent, text.top(), area.right() + 1, text.bottom() + 1);
    };
    for (int i = 0; i < compound->ColumnCount(); ++i) {
        TJvCustomInspectorItem *item = compound->Columns(i)->Item();
        // Each column's item rectangle is the whole compound row, so hit tests on the row find it.
        item->SetRects(iprItem, row.isNull() ? QRect() : compound->Rects(iprItem));
        // When SingleName is set, the columns show no name text of their own.
        item->SetRects(iprName, compound->SingleName() ? QRect() : textIn(item->Rects(iprNameArea), nameText, 4));
        const QRect text = textIn(item->Rects(iprValueArea), valueText, 3);
        item->SetRects(iprValue, text);
        const QRect area = item->Rects(iprValueArea);
        if (item->hasButton() && !text.isNull()) {
            item->SetRects(iprEditValue, edgeRect(text.left(), text.top(), text.right() + 1 - m_itemHeight,
                                                  text.bottom() + 1));
            item->SetRects(iprEditButton, edgeRect(area.right() + 1 - m_itemHeight, area.top(), area.right() + 1,
                                                   area.bottom() + 1));
        } else {
            item->SetRects(iprEditValue, text);
            item->SetRects(iprEditButton, QRect());
        }
    }
    // The compound itself gets no editor or button; only its columns do.
    compound->SetRects(iprEditValue, QRect());
    compound->SetRects(iprEditButton, QRect());
}

void InspectorState::LayoutRows()
{
    bool selectedPainted = false;
    // Only rows that are painted are laid out. Other rows keep their last rectangles.
    for (const auto &[index, row] : paintRows()) {
        TJvCustomInspectorItem *item = VisibleItems(index);
        LayoutRow(item, row);
        selectedPainted = selectedPainted || item == m_selected;
    }
    // A selected row scrolled out of view moves its editor out of sight.
    if (m_selected && !selectedPainted) {
        // An empty editor rectangle moves the selected editor out of sight.
        m_selected->SetRects(iprEditValue, QRect());
        if (TJvCustomInspectorItem *edited = FocusedItem(); edited != m_selected)
            edited->SetRects(iprEditValue, QRect());
    }
}

// Events from items and data

void InspectorState::DoAfterItemCreate(TJvCustomInspectorItem *item)
{
    if (AfterItemCreate)
        AfterItemCreate(item);
}

TInspectorItemClass InspectorState::DoBeforeItemCreate(TJvCustomInspectorData *data, TInspectorItemClass itemClass)
{
    // The handler may replace the item class that will be created for the data.
    if (BeforeItemCreate)
        return BeforeItemCreate(data, itemClass);
    return itemClass;
}

void InspectorState::DoDataValueChanged(TJvCustomInspectorData *data)
{
    if (OnDataValueChanged)
        OnDataValueChanged(data);
}

void InspectorState::DoItemSelected()
{
    if (OnItemSelected)
        OnItemSelected();
}

void InspectorState::reportError(const QString &text)
{
    m_host.showError(text);
}

void InspectorState::itemDestroying(TJvCustomInspectorItem *item)
{
    // A sizing item inside the subtree that goes is dropped.
    if (m_sizingItem && isDescendantOrSelf(m_sizingItem, item))
        m_sizingItem = nullptr;
    // Removed from the sort queue so that EndUpdate never sorts it.
    RemoveNotifySort(item);
    // While the state itself is being destroyed, only the selection pointer is cleared.
    if (m_destroying) {
        if (m_selected == item)
            m_selected = nullptr;
        return;
    }
    if (m_selected && isDescendantOrSelf(m_selected, item)) {
        // The selection leaves the subtree that goes: to its display parent when that is a row,
        // else to no row; a refusal or a failure cannot keep a freed item selected.
        // Applying the selected text runs host handlers that may free the item themselves;
        // its destructor has then taken it out of the rows.
        const std::weak_ptr<int> alive = item->lifeToken();
        // The first try selects the display parent, provided it is a row outside the subtree that
        // goes. Each later step runs only while the item is still alive and the selection is still
        // inside the subtree.
        TJvCustomInspectorItem *target = item->DisplayParent();
        if (target && target != m_root.get() && !isDescendantOrSelf(target, item))
            SelectItem(target);
        if (alive.expired())
            return;
        if (m_selected && isDescendantOrSelf(m_selected, item))
            SetSelectedIndex(-1);
        if (alive.expired())
            return;
        if (m_selected && isDescendantOrSelf(m_selected, item))
            forceDeselect();
        if (alive.expired())
            return;
    }
    // Only the item itself leaves the rows. The cached height and band starts are dropped and a
    // full rebuild is flagged. The selected index is looked up again, and it is -1 when the
    // selection is no longer a row.
    const auto removed = std::remove_if(m_visible.begin(), m_visible.end(),
                                        [item](const auto &row) { return row.second == item; });
    if (removed != m_visible.end()) {
        m_visible.erase(removed, m_visible.end());
        m_imageHeight = 0;
        m_bandsValid = false;
        m_selectedIndex = VisibleIndex(m_selected);
        m_needRebuild = true;
    }
}
