/*
 * Implements the inspector's item tree. Each item owns its children through unique_ptr, keeps
 * flags, display name, order, height and paint rectangles, and passes changes to its
 * InspectorState as view, list, height or sort invalidations. An item is built by a kind's
 * constructor and then handed to attach, which normalizes its flags, adds it to the parent and
 * runs afterCreate. Deletion first calls the inspector's itemDestroying and then checks m_life
 * weak tokens, because a handler run there may free the item. Sorting gives display indices to the
 * shown descendants, with the children of hidden items placed in the nearest shown ancestor's
 * list.
 */
#include "PropertyGridItems.h"

#include "PropertyGridErrors.h"
#include "PropertyGridHost.h"
#include "PropertyGridState.h"

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;
using namespace InspectorItemFlag;

// Row sizing

void TJvInspectorItemSizing::SetMinHeight(int value)
{
    // A nonzero value becomes the explicit minimum. If the factor was irsNoReSize (zero), it is
    // replaced by a nonzero factor so that Height stops using the fixed item height.
    if (value != 0) {
        if (value == m_minHeight)
            return;
        if (m_sizingFactor == 0)
            m_sizingFactor = 0x0FFFFFFF;
        m_minHeight = value;
    } else if (m_sizingFactor == 0) {
        if (m_minHeight == TItemRowSizing::irsItemHeight)
            return;
        m_minHeight = TItemRowSizing::irsItemHeight;
    } else {
        m_sizingFactor = 0;
    }
    // Feeds the current height back so the row count and view are refreshed under the new rules.
    m_item->SetHeight(m_item->Height());
}

void TJvInspectorItemSizing::SetSizingFactor(int value)
{
    if (value == m_sizingFactor)
        return;
    m_sizingFactor = value;
    // A zero factor means no resize, so no row count is recomputed. The minimum goes back to the
    // item-height identifier.
    if (value != 0)
        m_item->SetHeight(m_item->Height());
    else
        m_minHeight = TItemRowSizing::irsItemHeight;
}

// Construction and tree

TJvCustomInspectorItem::TJvCustomInspectorItem(TJvCustomInspectorData *data)
    : m_data(data)
{
    // The shown name starts as the data's name. Items without data start with an empty name.
    if (data)
        m_displayName = data->Name();
}

TJvCustomInspectorItem *TJvCustomInspectorItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    // attach normalizes the flags, adds the item under parent and then runs afterCreate, in that
    // order.
    return attach(parent, std::unique_ptr<TJvCustomInspectorItem>(new TJvCustomInspectorItem(data)));
}

// Runs after the item is attached, so m_inspector has already been taken from the parent when
// DoAfterItemCreate is called.
void TJvCustomInspectorItem::afterCreate()
{
    if (m_data)
        m_data->AddItem(this);
    InvalidateItem();
    if (m_inspector)
        m_inspector->DoAfterItemCreate(this);
}

TJvCustomInspectorItem::~TJvCustomInspectorItem()
{
    // Makes InvalidateSort return at once while teardown runs, so nothing re-sorts an item that is
    // being destroyed.
    m_destroying = true;
    // Editing is ended only for an item that still has a parent.
    if (m_parent)
        DoneEdit(true);
    // Freed while its own editing was ending (a handler of the applied value): the editor goes too.
    freeEditor();
    if (m_inspector) {
        m_inspector->RemoveNotifySort(this);
        m_inspector->itemDestroying(this);
    }
    // Children are destroyed last to first. Each one's parent is cleared first, so its own
    // destructor skips DoneEdit.
    while (!m_items.empty()) {
        std::unique_ptr<TJvCustomInspectorItem> last = std::move(m_items.back());
        m_items.pop_back();
        last->m_parent = nullptr;
        last.reset();
    }
    if (m_data)
        m_data->RemoveItem(this);
}

TJvCustomInspectorItem *TJvCustomInspectorItem::Items(int index) const
{
    // Out-of-range indices give nullptr. Delete and NextSibling rely on this when IndexOf finds
    // nothing.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)].get();
}

int TJvCustomInspectorItem::IndexOf(const TJvCustomInspectorItem *item) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].get() == item)
            return i;
    }
    return -1;
}

// Returns the first child whose data pointer matches, or -1 when there is none.
int TJvCustomInspectorItem::IndexOf(const TJvCustomInspectorData *data) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)]->Data() == data)
            return i;
    }
    return -1;
}

void TJvCustomInspectorItem::Add(std::unique_ptr<TJvCustomInspectorItem> item)
{
    Insert(Count(), std::move(item));
}

// Recursively passes the parent's inspector down the whole subtree. A null parent leaves the
// subtree with no inspector.
void TJvCustomInspectorItem::setParent(TJvCustomInspectorItem *parent)
{
    m_parent = parent;
    m_inspector = parent ? parent->m_inspector : nullptr;
    for (auto &child : m_items)
        child->setParent(this);
}

void TJvCustomInspectorItem::Insert(int index, std::unique_ptr<TJvCustomInspectorItem> item)
{
    // Q_ASSERT checks this precondition only in debug builds.
    Q_ASSERT(item && !item->m_parent);
    TJvCustomInspectorItem *raw = item.get();
    // The parent is set before insertion, so the DisplayParent call below walks a valid chain.
    raw->setParent(this);
    // For example, Insert(99) on an item with three children appends at index 3.
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, std::move(item));
    // The sort is redone where the new child is listed: in the nearest shown ancestor, because a
    // hidden parent's children are sorted there.
    TJvCustomInspectorItem *sorter = raw->DisplayParent();
    (sorter ? sorter : this)->InvalidateSort();
}

void TJvCustomInspectorItem::Delete(int index)
{
    TJvCustomInspectorItem *child = Items(index);
    if (!child)
        return;
    // Taken now, while the child's parent chain is still intact.
    TJvCustomInspectorItem *displayParent = child->DisplayParent();
    // Moving the selection away applies its text; a handler may then free the child or this item.
    const std::weak_ptr<int> alive = m_life;
    const std::weak_ptr<int> childAlive = child->m_life;
    if (m_inspector)
        m_inspector->itemDestroying(child);
    if (alive.expired() || childAlive.expired())
        return;
    // A handler may have reordered m_items, so the child's index is looked up again.
    index = IndexOf(child);
    if (index < 0)
        return;
    // The child leaves the vector before it is destroyed, so code in its destructor no longer
    // finds it among this item's children.
    std::unique_ptr<TJvCustomInspectorItem> owned = std::move(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    owned.reset();
    // The display parent is this item, one of its ancestors or the root: all still alive.
    (displayParent ? displayParent : this)->InvalidateSort();
}

void TJvCustomInspectorItem::Delete(TJvCustomInspectorItem *item)
{
    Delete(IndexOf(item));
}

void TJvCustomInspectorItem::Delete(TJvCustomInspectorData *data)
{
    Delete(IndexOf(data));
}

void TJvCustomInspectorItem::Clear()
{
    InspectorState *inspector = m_inspector;
    const std::weak_ptr<int> alive = m_life;
    // Batches the invalidations of the many deletes. EndUpdate is paired with it even when a
    // delete throws.
    if (inspector)
        inspector->BeginUpdate();
    try {
        // A delete's handlers may free this item, and then the loop stops.
        while (!alive.expired() && Count() > 0)
            Delete(Count() - 1);
    } catch (...) {
        if (inspector)
            inspector->EndUpdate();
        throw;
    }
    if (inspector)
        inspector->EndUpdate();
}

// Names and levels

QString TJvCustomInspectorItem::DisplayName() const
{
    // With qualified names, the name is built recursively. For example, parent "Font" and child
    // "Size" give "Font.Size".
    if (m_parent && m_parent->QualifiedNames())
        return m_parent->DisplayName() + u'.' + m_displayName;
    return m_displayName;
}

void TJvCustomInspectorItem::SetDisplayName(const QString &value)
{
    QString name = value;
    // Removes the prefix that DisplayName adds, so setting "Font.Size" under a qualified "Font"
    // stores "Size".
    if (m_parent && m_parent->QualifiedNames()) {
        const QString prefix = m_parent->DisplayName() + u'.';
        if (name.startsWith(prefix))
            name.remove(0, prefix.size());
    }
    if (name == m_displayName)
        return;
    m_displayName = name;
    InvalidateItem();
}

int TJvCustomInspectorItem::Level() const
{
    // Counts the shown items on the chain from this item up, minus one. For example, an item with
    // one shown ancestor and one hidden ancestor gets 2 - 1 = 1.
    int level = -1;
    for (const TJvCustomInspectorItem *item = this; item; item = item->m_parent) {
        if (!item->Hidden())
            ++level;
    }
    return level;
}

TJvCustomInspectorItem *TJvCustomInspectorItem::DisplayParent() const
{
    // Hidden ancestors are skipped. With none shown, the inspector's root is returned, or nullptr
    // without an inspector.
    for (TJvCustomInspectorItem *item = m_parent; item; item = item->m_parent) {
        if (!item->Hidden())
            return item;
    }
    return m_inspector ? m_inspector->Root() : nullptr;
}

TJvCustomInspectorItem *TJvCustomInspectorItem::ParentCategory() const
{
    for (TJvCustomInspectorItem *item = m_parent; item; item = item->m_parent) {
        if (item->IsCategory())
            return item;
    }
    return nullptr;
}

TJvCustomInspectorItem *TJvCustomInspectorItem::Category() const
{
    // A top-level category is its own category. Otherwise the answer is the nearest ancestor
    // category at level 0 or below.
    if (IsCategory() && Level() == 0)
        return const_cast<TJvCustomInspectorItem *>(this);
    for (TJvCustomInspectorItem *item = ParentCategory(); item; item = item->ParentCategory()) {
        if (item->Level() <= 0)
            return item;
    }
    return nullptr;
}

bool TJvCustomInspectorItem::IsCompoundColumn() const
{
    // A column is linked to its compound item as parent but is not in that item's children.
    return m_parent && m_parent->IndexOf(this) < 0;
}

TJvCustomInspectorItem *TJvCustomInspectorItem::NextSibling() const
{
    if (!m_parent)
        return nullptr;
    // For the last child the index becomes Count(), and Items returns nullptr.
    return m_parent->Items(m_parent->IndexOf(this) + 1);
}

bool TJvCustomInspectorItem::HasVisibleChildren() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto &child) {
        // A hidden child counts only through its own visible children, and only when it is
        // expanded.
        return child->Visible() && (!child->Hidden() || (child->Expanded() && child->HasVisibleChildren()));
    });
}

// Flags

void TJvCustomInspectorItem::SetFlags(TInspectorItemFlags value)
{
    // The two owner-draw modes exclude each other, and variable wins.
    if ((value & iifOwnerDrawListFixed) && (value & iifOwnerDrawListVariable))
        value &= ~iifOwnerDrawListFixed;
    // Non-list values and owner drawing both imply a value list, so iifValueList is forced on.
    if (value & (iifAllowNonListValues | iifOwnerDrawListFixed | iifOwnerDrawListVariable))
        value |= iifValueList;
    storeFlags(value);
}

void TJvCustomInspectorItem::storeFlags(TInspectorItemFlags value)
{
    if (value == m_flags)
        return;
    const TInspectorItemFlags changed = value ^ m_flags;
    m_flags = value;
    // Hidden, expanded and visible change which rows are listed, so the list is rebuilt. Other
    // flags only repaint.
    if (changed & (iifHidden | iifExpanded | iifVisible))
        InvalidateList();
    else
        InvalidateItem();
}

void TJvCustomInspectorItem::setFlag(TInspectorItemFlags flag, bool value)
{
    if (hasFlag(flag) == value)
        return;
    // Goes through the virtual SetFlags, so a kind's normalization applies to single flags too.
    SetFlags(value ? (m_flags | flag) : (m_flags & ~flag));
}

void TJvCustomInspectorItem::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    InvalidateItem();
}

// Order

void TJvCustomInspectorItem::SetSortKind(int value)
{
    // Kind 3 needs a compare handler. Without one it falls back to 0, which keeps the children's
    // stored order.
    if (value == 3 && !m_onCompare)
        value = 0;
    if (value == m_sortKind)
        return;
    m_sortKind = value;
    InvalidateSort();
}

void TJvCustomInspectorItem::SetOnCompare(CompareEvent handler)
{
    m_onCompare = std::move(handler);
    // Dropping the handler also drops its sort kind.
    if (!m_onCompare)
        m_sortKind = 0;
    InvalidateSort();
}

QString TJvCustomInspectorItem::SortName() const
{
    // Padding to seven digits makes string order follow numeric order. For example, 5 becomes
    // "0000005" and sorts before "0000012".
    const QString key = QString::asprintf("%.7d", m_displayIndex);
    TJvCustomInspectorItem *parent = DisplayParent();
    if (parent && m_inspector && parent != m_inspector->Root())
        return parent->SortName() + QChar(31) + key;
    return key;
}

void TJvCustomInspectorItem::BuildSortList(std::vector<TJvCustomInspectorItem *> &list) const
{
    list.reserve(64);
    for (const auto &child : m_items) {
        // A hidden child is not listed itself; its children are flattened into this list.
        if (child->Hidden())
            child->BuildSortList(list);
        else
            list.push_back(child.get());
    }
}

void TJvCustomInspectorItem::sortChildren()
{
    std::vector<TJvCustomInspectorItem *> list;
    BuildSortList(list);
    if (m_sortKind == 1) {
        // Kind 1 sorts by name, ignoring case. The stable sort keeps stored order among equal
        // names.
        std::stable_sort(list.begin(), list.end(), [](auto *a, auto *b) {
            return a->DisplayName().compare(b->DisplayName(), Qt::CaseInsensitive) < 0;
        });
    } else if (m_sortKind == 3) {
        std::stable_sort(list.begin(), list.end(), [this](auto *a, auto *b) {
            // A negative handler result puts a before b.
            return m_onCompare ? m_onCompare(this, a, b) < 0 : false;
        });
    } else if (m_sortKind == 2) {
        // Kind 2 keeps the display indices as they are.
        return;
    }
    // Indices 0 to n-1 are given in sorted order.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->SetDisplayIndexValue(int(i));
}

void TJvCustomInspectorItem::ApplySortOrder()
{
    sortChildren();
}

void TJvCustomInspectorItem::InvalidateSort()
{
    if (m_destroying)
        return;
    // While the inspector is locked, the sort is queued with NotifySort. The destructor removes
    // the queued entry.
    if (m_inspector && m_inspector->LockCount() > 0) {
        m_inspector->NotifySort(this);
        return;
    }
    sortChildren();
    if (m_inspector && m_inspector->LockCount() >= 0)
        InvalidateList();
}

void TJvCustomInspectorItem::SetDisplayIndex(int value)
{
    if (value == m_displayIndex)
        return;
    // The move takes place in the display parent's list, where this item's index lives.
    TJvCustomInspectorItem *parent = DisplayParent();
    if (!parent)
        return;
    parent->moveItem(this, value);
    m_sortKind = 2;
}

void TJvCustomInspectorItem::moveItem(TJvCustomInspectorItem *item, int displayIndex)
{
    std::vector<TJvCustomInspectorItem *> list;
    BuildSortList(list);
    std::stable_sort(list.begin(), list.end(), [](auto *a, auto *b) {
        // Items not yet numbered (-1) sort to the end.
        const int ia = a->DisplayIndex() < 0 ? INT_MAX : a->DisplayIndex();
        const int ib = b->DisplayIndex() < 0 ? INT_MAX : b->DisplayIndex();
        return ia < ib;
    });
    // For example, moving C to 0 in A0, B1, C2 gives C0, A1, B2.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    // Out-of-range targets are clamped, so a large value places the item last.
    displayIndex = std::clamp(displayIndex, 0, int(list.size()));
    list.insert(list.begin() + displayIndex, item);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->SetDisplayIndexValue(int(i));
    InvalidateList();
}

// Height

namespace {

// Turns a row-sizing identifier into pixels. The name and value identifiers use the host's text
// height, which differs for categories. The item-height identifier uses the inspector's item
// height, or 17 without an inspector. Any other value is already a pixel count.
int resolveHeight(const TJvCustomInspectorItem &item, int value)
{
    InspectorState *inspector = item.Inspector();
    switch (value) {
    case TItemRowSizing::irsNameHeight:
        return inspector ? inspector->host().textHeight(item.IsCategory()) : 0;
    case TItemRowSizing::irsValueHeight:
        return inspector ? inspector->host().textHeight(item.IsCategory()) : 0;
    case TItemRowSizing::irsItemHeight:
        return inspector ? inspector->ItemHeight() : 17;
    default:
        return value;
    }
}

} // namespace

int TJvCustomInspectorItem::Height() const
{
    // Rows that do not resize always take the inspector's item height.
    if (m_rowSizing.SizingFactor() == TItemRowSizing::irsNoReSize)
        return m_inspector ? m_inspector->ItemHeight() : 17;
    // For example, a minimum resolving to 17 and a factor resolving to 13 give 17 + 13 × 2 = 43
    // with two rows.
    return resolveHeight(*this, m_rowSizing.MinHeight()) + resolveHeight(*this, m_rowSizing.SizingFactor()) * m_rowCount;
}

void TJvCustomInspectorItem::SetHeight(int value)
{
    // Inverse of Height. With the numbers above, 50 gives (50 − 17) / 13 = 2 rows, rounded down. A
    // factor resolving to 0 gives 0 rows.
    value = std::max(value - resolveHeight(*this, m_rowSizing.MinHeight()), 0);
    const int factor = resolveHeight(*this, m_rowSizing.SizingFactor());
    const int rows = factor != 0 ? value / factor : 0;
    if (rows != m_rowCount) {
        SetRowCount(rows);
        InvalidateItem();
    }
}

void TJvCustomInspectorItem::SetRowCount(int value)
{
    if (value == m_rowCount)
        return;
    m_rowCount = value;
    // A row count change alters the total height, so the inspector is told.
    if (m_inspector)
        m_inspector->InvalidateHeight();
    InvalidateItem();
}

// Rectangles

QRect TJvCustomInspectorItem::Rects(int kind) const
{
    // Rectangles count only for the current paint generation. Stale ones read as empty.
    if (kind < 0 || kind >= iprCount || !m_inspector || m_rectStamp != m_inspector->PaintGeneration())
        return QRect();
    return m_rects[size_t(kind)];
}

void TJvCustomInspectorItem::SetRects(int kind, const QRect &rect)
{
    if (kind < 0 || kind >= iprCount)
        return;
    // The first rectangle set in a new generation clears all the others, so kinds not set by this
    // paint read empty.
    if (m_inspector && m_rectStamp != m_inspector->PaintGeneration()) {
        m_rects.fill(QRect());
        m_rectStamp = m_inspector->PaintGeneration();
    }
    m_rects[size_t(kind)] = rect;
    // The editor moves only when its place really changed, not at every paint.
    if (kind == iprEditValue && rect != m_editorPlace) {
        m_editorPlace = rect;
        if (m_editCtrl) {
            m_editCtrl->setBounds(rect);
            // The open drop-down is closed without applying, because its anchor moved.
            if (m_droppedDown)
                CloseUp(false);
        }
    }
}

// Notifications

void TJvCustomInspectorItem::InvalidateItem()
{
    if (m_inspector)
        m_inspector->InvalidateView();
}

void TJvCustomInspectorItem::InvalidateList()
{
    if (m_inspector)
        m_inspector->InvalidateVisibleList();
}

void TJvCustomInspectorItem::DataValueChanged()
{
    DoValueChanged();
}

void TJvCustomInspectorItem::DoValueChanged()
{
    // The handler may free this item and with it the handler: run a copy.
    if (const ValueChangedEvent handler = OnValueChanged)
        handler(this);
}

// Values

QString TJvCustomInspectorItem::DisplayValue() const
{
    return QString();
}

void TJvCustomInspectorItem::SetDisplayValue(const QString &)
{
}

void TJvCustomInspectorItem::GetValueList(QStringList &strings)
{
    // Without a handler, strings is left as given.
    if (OnGetValueList)
        OnGetValueList(this, strings);
}

InspectorEntries TJvCustomInspectorItem::GetValueEntries()
{
    QStringList strings;
    GetValueList(strings);
    return InspectorEntries::Of(strings);
}

InspectorEntries InspectorEntries::Of(const QStringList &strings)
{
    // The lambda keeps its own copy of the list, so the entries outlive the caller's QStringList.
    return InspectorEntries{int(strings.size()), [strings](int index) { return strings.at(index); }};
}

int InspectorEntries::IndexOfText(const QString &text) const
{
    for (int i = 0; i < count; ++i) {
        // Returns the first entry that matches ignoring case, or -1.
        if (entry(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TJvCustomInspectorItem::ValueText() const
{
    // A data-less item shows the placeholder only after ForgetData. Otherwise it shows the kind's
    // own DisplayValue.
    if (!m_data)
        return m_dataForgotten ? u"(uninitialized)"_s : DisplayValue();
    if (!m_data->IsInitialized())
        return u"(uninitialized)"_s;
    if (!m_data->HasValue())
        return u"(no value)"_s;
    if (!m_data->IsAssigned())
        return u"(unassigned)"_s;
    // Errors raised while reading the value become the row text instead of propagating. The catch
    // clauses are tried in order.
    try {
        return DisplayValue();
    } catch (const EJvInspectorData &error) {
        return u"Exception EJvInspectorData: "_s + error.Message();
    } catch (const EInspectorItem &error) {
        return u"Exception EInspectorItem: "_s + error.Message();
    } catch (const EStringListError &error) {
        return u"Exception EStringListError: "_s + error.Message();
    } catch (const Exception &error) {
        return u"Exception Exception: "_s + error.Message();
    }
}

// Categories

TJvInspectorCustomCategoryItem *TJvInspectorCustomCategoryItem::Create(TJvCustomInspectorItem *parent,
                                                                      TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorCustomCategoryItem>(new TJvInspectorCustomCategoryItem(data)));
}

void TJvInspectorCustomCategoryItem::SetFlags(TInspectorItemFlags value)
{
    // Keeps read-only, hidden, expanded, visible, qualified names and the high flag bits. Drops
    // the value-list and editor bits, then forces read-only and fixed value.
    value &= TInspectorItemFlags(0x001F | 0xF000);
    TJvCustomInspectorItem::SetFlags(value | iifReadOnly | iifFixedValue);
}
