/*
 * Makes one inspector row show several child items side by side, each held by a
 * TJvInspectorCompoundColumn. Turning a child into a column moves its ownership out of the child
 * list into the column, and deleting the column hands the item back through Add. Widths are
 * percentages: RecalcColumnWidths grants requested widths in column order and splits what is left
 * among zero-width columns, and DivideRect turns those percentages into pixel rectangles. Editing
 * and clicks are forwarded to the selected column's item through focusedPart, and
 * m_selectedColumnIndex is shifted whenever columns are inserted or removed.
 */
#include "PropertyGridCompound.h"

#include "PropertyGridErrors.h"
#include "PropertyGridState.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

// Column

TJvInspectorCompoundColumn::TJvInspectorCompoundColumn(TJvInspectorCustomCompoundItem *parent,
                                                       std::unique_ptr<TJvCustomInspectorItem> item)
    : m_parent(parent)
    , m_item(std::move(item))
{
}

TJvInspectorCompoundColumn::~TJvInspectorCompoundColumn() = default;

void TJvInspectorCompoundColumn::SetWidth(int value)
{
    // 0 is a valid request meaning an equal share of what is left; SetWidth(150) stores 100 and
    // SetWidth(-5) stores 0, and an unchanged value skips the recalculation.
    value = std::clamp(value, 0, 100);
    if (value == m_width)
        return;
    m_width = value;
    // Passing this column makes RecalcColumnWidths grant its request before any other column's, so
    // the new width wins over earlier ones.
    m_parent->RecalcColumnWidths(this);
}

// Compound item

TJvInspectorCustomCompoundItem *TJvInspectorCustomCompoundItem::Create(TJvCustomInspectorItem *parent,
                                                                      TJvCustomInspectorData *data)
{
    // The constructor is protected, so the object is built here and handed, owned, to attach
    // together with parent.
    return attach(parent, std::unique_ptr<TJvInspectorCustomCompoundItem>(new TJvInspectorCustomCompoundItem(data)));
}

TJvInspectorCustomCompoundItem::~TJvInspectorCustomCompoundItem()
{
    // The column items end their editing while this item still is their parent.
    while (!m_columns.empty()) {
        // The column is popped before it is destroyed at the end of the loop body, so code run
        // while its item goes down no longer finds it in m_columns; columns go last to first.
        std::unique_ptr<TJvInspectorCompoundColumn> last = std::move(m_columns.back());
        m_columns.pop_back();
    }
}

void TJvInspectorCustomCompoundItem::SetFlags(TInspectorItemFlags value)
{
    // Only the bits in 0x000F and 0xF000 of the requested flags are kept, and iifReadOnly and
    // iifFixedValue are added whatever the caller passed.
    value &= TInspectorItemFlags(0x000F | 0xF000);
    TJvCustomInspectorItem::SetFlags(value | iifReadOnly | iifFixedValue);
}

std::unique_ptr<TJvCustomInspectorItem> TJvInspectorCustomCompoundItem::takeChild(TJvCustomInspectorItem *item)
{
    // Throws before touching m_items, so callers such as InsertColumn change nothing when item is
    // not a child.
    const int index = IndexOf(item);
    if (index < 0)
        throw EInspectorItem(u"Specified Item is not a child of this item."_s);
    std::unique_ptr<TJvCustomInspectorItem> owned = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    // Still this item's: its parent, inspector and level stay.
    return owned;
}

void TJvInspectorCustomCompoundItem::AddColumn(TJvCustomInspectorItem *item)
{
    InsertColumn(ColumnCount(), item);
}

void TJvInspectorCustomCompoundItem::AddColumn(int childIndex)
{
    InsertColumn(ColumnCount(), childIndex);
}

void TJvInspectorCustomCompoundItem::InsertColumn(int index, int childIndex)
{
    // A null result from Items is reported with the same error takeChild raises.
    TJvCustomInspectorItem *child = Items(childIndex);
    if (!child)
        throw EInspectorItem(u"Specified Item is not a child of this item."_s);
    InsertColumn(index, child);
}

void TJvInspectorCustomCompoundItem::InsertColumn(int index, TJvCustomInspectorItem *item)
{
    std::unique_ptr<TJvCustomInspectorItem> owned = takeChild(item);
    // Out-of-range positions are clamped, not rejected: with two columns, index 7 appends at 2 and
    // -3 inserts at 0.
    index = std::clamp(index, 0, ColumnCount());
    auto column = std::make_unique<TJvInspectorCompoundColumn>(this, std::move(owned));
    TJvInspectorCompoundColumn *raw = column.get();
    m_columns.insert(m_columns.begin() + index, std::move(column));
    // Keeps the same column selected when one is inserted at or before it (selected 1, insert at
    // 0, selection 2). With nothing selected (-1) the check below picks column 0, so the first
    // column added becomes the selection.
    if (m_selectedColumnIndex >= index)
        ++m_selectedColumnIndex;
    if (m_selectedColumnIndex < 0)
        m_selectedColumnIndex = 0;
    // The new column's width is still 0, so passing it only makes it take a share of the remaining
    // percentage like any zero-width column.
    RecalcColumnWidths(raw);
    InvalidateSort();
    InvalidateItem();
}

void TJvInspectorCustomCompoundItem::DeleteColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        throw EInspectorItem(u"Specified column does not belong to this compound item."_s);
    // Editing of the column being removed ends without cancelling, before its item leaves the
    // column.
    const bool wasSelected = index == m_selectedColumnIndex;
    if (wasSelected && Editing()) {
        if (TJvCustomInspectorItem *item = m_columns[size_t(index)]->Item())
            item->DoneEdit(false);
    }
    // The item is moved out first so that erasing the column destroys only the column, not the
    // item.
    std::unique_ptr<TJvCustomInspectorItem> item = m_columns[size_t(index)]->takeItem();
    m_columns.erase(m_columns.begin() + index);
    // Example: selection 2, delete 0 gives 1; selection 2 of three columns, delete 2 leaves two
    // and 2 >= 2 gives 1, the new last column. Deleting the only column gives -1.
    if (m_selectedColumnIndex > index || m_selectedColumnIndex >= ColumnCount())
        --m_selectedColumnIndex;
    // The item is a child again.
    if (item) {
        item->m_parent = nullptr;
        Add(std::move(item));
    }
    RecalcColumnWidths();
    if (wasSelected && Editing()) {
        // Editing restarts on whichever column is selected now; with no column left focusedPart
        // returns this item and nothing is started.
        if (TJvCustomInspectorItem *selected = focusedPart(); selected && selected != this)
            selected->InitEdit();
    }
    InvalidateItem();
}

void TJvInspectorCustomCompoundItem::DeleteColumn(TJvInspectorCompoundColumn *column)
{
    const int index = IndexOfColumn(column);
    if (index < 0)
        throw EInspectorItem(u"Specified column does not belong to this compound item."_s);
    DeleteColumn(index);
}

void TJvInspectorCustomCompoundItem::DeleteColumn(TJvCustomInspectorItem *item)
{
    const int index = IndexOfColumn(item);
    if (index < 0)
        throw EInspectorItem(u"Specified item is not a column of this compound item."_s);
    DeleteColumn(index);
}

TJvInspectorCompoundColumn *TJvInspectorCustomCompoundItem::Columns(int index) const
{
    // Out-of-range indexes, including -1 for no selection, yield null, which SelectedColumn and
    // focusedPart rely on.
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return m_columns[size_t(index)].get();
}

int TJvInspectorCustomCompoundItem::IndexOfColumn(const TJvInspectorCompoundColumn *column) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[size_t(i)].get() == column)
            return i;
    }
    return -1;
}

int TJvInspectorCustomCompoundItem::IndexOfColumn(const TJvCustomInspectorItem *item) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[size_t(i)]->Item() == item)
            return i;
    }
    return -1;
}

void TJvInspectorCustomCompoundItem::SetSelectedColumnIndex(int index)
{
    // Invalid indexes are ignored, so SetSelectedColumn with a foreign column (IndexOfColumn gives
    // -1) does nothing.
    if (index < 0 || index >= ColumnCount() || index == m_selectedColumnIndex)
        return;
    const bool editing = Editing();
    if (editing) {
        if (TJvCustomInspectorItem *old = focusedPart(); old && old != this) {
            // Ending the old column's edit may destroy this item; an expired token makes the
            // method return without touching members.
            const std::weak_ptr<int> alive = lifeToken();
            old->DoneEdit(false);
            if (alive.expired())
                return;
        }
    }
    m_selectedColumnIndex = index;
    if (editing) {
        if (TJvCustomInspectorItem *next = focusedPart(); next && next != this)
            next->InitEdit();
    }
    InvalidateItem();
}

void TJvInspectorCustomCompoundItem::SetSelectedColumn(TJvInspectorCompoundColumn *column)
{
    SetSelectedColumnIndex(IndexOfColumn(column));
}

void TJvInspectorCustomCompoundItem::RecalcColumnWidths(TJvInspectorCompoundColumn *changed)
{
    // Example, widths 30, 0, 0 and no changed column: the first gets 30, leaving 70, and the two
    // sharing columns get 35 each. With widths 60, 50, 0 the second gets min(50, 40) = 40 and the
    // third 0; if the second is the changed one it gets 50 first, the first then 50, the third 0.
    int remaining = 100;
    if (changed && changed->Width() > 0) {
        changed->setWidthSet(std::min(changed->Width(), 100));
        remaining -= changed->WidthSet();
    }
    std::vector<TJvInspectorCompoundColumn *> sharing;
    for (const auto &column : m_columns) {
        // The changed column was granted above; a changed column of width 0 falls through and
        // shares like the others.
        if (column.get() == changed && column->Width() > 0)
            continue;
        if (column->Width() == 0) {
            sharing.push_back(column.get());
            continue;
        }
        column->setWidthSet(std::min(column->Width(), remaining));
        remaining -= column->WidthSet();
    }
    // Without zero-width columns any unclaimed percentage stays unassigned.
    if (sharing.empty())
        return;
    const int share = remaining / int(sharing.size());
    const int rest = remaining % int(sharing.size());
    // The remainder goes to the first sharing column: 100 over three gives 34, 33, 33.
    for (size_t i = 0; i < sharing.size(); ++i)
        sharing[i]->setWidthSet(share + (i == 0 ? rest : 0));
}

void TJvInspectorCustomCompoundItem::DivideRect(int kind, const QRect &rect, int dividerWidth)
{
    // Only columns with a positive computed percentage get a rectangle, so dividers are counted
    // between those alone.
    int shown = 0;
    for (const auto &column : m_columns) {
        if (column->WidthSet() > 0)
            ++shown;
    }
    // Exclusive right edge, as the layout counts.
    const int total = rect.isNull() ? 0 : rect.width();
    // A 101-pixel rect with two shown columns and 1-pixel dividers leaves 100 pixels to share.
    const int width = std::max(0, total - std::max(0, shown - 1) * dividerWidth);
    double exact = 0;
    int given = 0;
    int left = rect.left();
    for (const auto &column : m_columns) {
        TJvCustomInspectorItem *item = column->Item();
        const int percent = column->WidthSet();
        if (percent <= 0 || rect.isNull()) {
            // Hidden columns and a null rect get an empty rectangle so no earlier layout stays
            // with the item; left does not advance for them.
            item->SetRects(kind, QRect());
            continue;
        }
        // Each piece is rounded down, and exact tracks the unrounded total so a pixel is added
        // once the loss exceeds one. Example, width 99 at 33, 33, 34: 32 (loss 0.67), then 32 plus
        // one = 33 (loss had reached 1.34), then 33.
        int pixels = width * percent / 100;
        exact += double(width) * percent / 100.0;
        given += pixels;
        if (exact - given > 1) {
            ++pixels;
            ++given;
        }
        item->SetRects(kind, pixels > 0 ? QRect(left, rect.top(), pixels, rect.height()) : QRect());
        left += pixels + dividerWidth;
    }
}

void TJvInspectorCustomCompoundItem::SetSingleName(bool value)
{
    // Returns early only when nothing changes; turning it off still proceeds while the
    // first-column flag is set, so that flag gets cleared.
    if (value == m_singleName && (value || !m_singleNameUseFirstCol))
        return;
    m_singleName = value;
    if (!value)
        m_singleNameUseFirstCol = false;
    InvalidateItem();
}

QString TJvInspectorCustomCompoundItem::DisplayName() const
{
    if (m_singleNameUseFirstCol && ColumnCount() > 0)
        return m_columns.front()->Item()->DisplayName();
    return TJvCustomInspectorItem::DisplayName();
}

QString TJvInspectorCustomCompoundItem::DisplayValue() const
{
    // Values joined by single spaces: "10" and "px" give "10 px"; no columns give an empty string.
    QStringList values;
    for (const auto &column : m_columns)
        values.append(column->Item()->ValueText());
    return values.join(u' ');
}

TJvCustomInspectorItem *TJvInspectorCustomCompoundItem::focusedPart()
{
    TJvInspectorCompoundColumn *column = SelectedColumn();
    // With no column selected the compound item itself is returned; callers compare with this to
    // avoid forwarding to themselves.
    return column ? column->Item() : this;
}

void TJvInspectorCustomCompoundItem::InitEdit()
{
    // Marked first so Editing() is already true when the column item starts editing.
    markEditing(true);
    if (TJvCustomInspectorItem *item = focusedPart(); item != this)
        item->InitEdit();
}

void TJvInspectorCustomCompoundItem::DoneEdit(bool cancel)
{
    if (TJvCustomInspectorItem *item = focusedPart(); item != this) {
        // The column's DoneEdit may destroy this item; markEditing runs only if it still exists.
        const std::weak_ptr<int> alive = lifeToken();
        item->DoneEdit(cancel);
        if (alive.expired())
            return;
    }
    markEditing(false);
}

void TJvInspectorCustomCompoundItem::selectColumnAt(QPoint point)
{
    // The first column whose value or name rectangle holds point is selected; a miss leaves the
    // selection unchanged.
    for (int i = 0; i < ColumnCount(); ++i) {
        TJvCustomInspectorItem *item = m_columns[size_t(i)]->Item();
        if (item->Rects(iprValueArea).contains(point) || item->Rects(iprNameArea).contains(point)) {
            SetSelectedColumnIndex(i);
            return;
        }
    }
}

void TJvInspectorCustomCompoundItem::MouseDown(QPoint point, Qt::MouseButton button, bool doubleClick)
{
    if (TJvCustomInspectorItem *item = focusedPart(); item != this)
        item->MouseDown(point, button, doubleClick);
}

void TJvInspectorCustomCompoundItem::NameDoubleClick()
{
    if (TJvCustomInspectorItem *item = focusedPart(); item != this)
        item->NameDoubleClick();
}
