/*
 * Packs any number of children into one tagged word and builds a widget-free item tree on it.
 * m_slot is 0, a bare item address, or a heap block (Header followed by item pointers) marked by
 * the low bit, which item alignment leaves free. ItemTree owns a hidden root whose children are
 * the top items. Add copies an item's data but never its shown node. Delete and Clear note the
 * shown nodes of removed branches in m_goneNodes, to be removed by the mirror later. Depth-first
 * positions are worked out afresh by walking the whole tree on each call.
 */
#include "ItemTree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// An answering state holds one item per node and choice: on a 64-bit system each keeps to a
// 64-byte allocation.
static_assert(sizeof(void *) != 8 || sizeof(TreeItem) <= 56);

// Set in m_slot only when it holds a block address rather than a single child.
constexpr std::uintptr_t BlockBit = 1;
static_assert(alignof(TreeItem) > BlockBit, "an item's address leaves the block bit clear");

} // namespace

TreeItemChildren::TreeItemChildren(TreeItemChildren &&other) noexcept
    : m_slot(std::exchange(other.m_slot, 0))
{
}

TreeItemChildren &TreeItemChildren::operator=(TreeItemChildren &&other) noexcept
{
    if (this != &other) {
        // Children already held here are deleted before the other's are taken over.
        clear();
        m_slot = std::exchange(other.m_slot, 0);
    }
    return *this;
}

TreeItemChildren::~TreeItemChildren()
{
    clear();
}

bool TreeItemChildren::hasBlock() const
{
    return (m_slot & BlockBit) != 0;
}

TreeItemChildren::Header *TreeItemChildren::block() const
{
    return reinterpret_cast<Header *>(m_slot & ~BlockBit);
}

TreeItem **TreeItemChildren::items() const
{
    return reinterpret_cast<TreeItem **>(block() + 1);
}

int TreeItemChildren::size() const
{
    if (m_slot == 0)
        return 0;
    return hasBlock() ? block()->size : 1;
}

TreeItem *TreeItemChildren::at(int index) const
{
    if (index < 0 || index >= size())
        throw std::out_of_range("TreeItemChildren::at");
    // With a single child, m_slot itself is that child's address.
    return hasBlock() ? items()[index] : reinterpret_cast<TreeItem *>(m_slot);
}

int TreeItemChildren::indexOf(const TreeItem *item) const
{
    if (!hasBlock())
        return m_slot != 0 && reinterpret_cast<const TreeItem *>(m_slot) == item ? 0 : -1;
    TreeItem **first = items();
    TreeItem **last = first + block()->size;
    TreeItem **found = std::find(first, last, item);
    return found != last ? int(found - first) : -1;
}

void TreeItemChildren::grow()
{
    static_assert(sizeof(Header) % alignof(TreeItem *) == 0);
    const qint32 count = size();
    Q_ASSERT(count > 0);
    // Doubles the room: a full block of 4 grows to 8, and a single child becomes a block of 2.
    // Past half the qint32 range it grows by one so the product cannot overflow.
    const qint32 capacity = count <= std::numeric_limits<qint32>::max() / 2 ? count * 2 : count + 1;
    auto *grown = static_cast<Header *>(::operator new(sizeof(Header) + size_t(capacity) * sizeof(TreeItem *)));
    grown->size = count;
    grown->capacity = capacity;
    auto *slots = reinterpret_cast<TreeItem **>(grown + 1);
    if (hasBlock()) {
        // The slots are plain pointers, so a byte copy moves them; freeing the old block leaves
        // the items alive.
        std::memcpy(slots, items(), size_t(count) * sizeof(TreeItem *));
        ::operator delete(block());
    } else {
        slots[0] = reinterpret_cast<TreeItem *>(m_slot);
    }
    // The block's address comes from operator new, whose alignment leaves BlockBit clear before it
    // is set here.
    m_slot = reinterpret_cast<std::uintptr_t>(grown) | BlockBit;
}

void TreeItemChildren::insert(int index, std::unique_ptr<TreeItem> item)
{
    if (index < 0 || index > size())
        throw std::out_of_range("TreeItemChildren::insert");
    // An empty list keeps its first child directly in m_slot, with no block.
    if (m_slot == 0) {
        m_slot = reinterpret_cast<std::uintptr_t>(item.release());
        return;
    }
    // A single child is first moved into a block, and a full block grows, so one free slot always
    // exists below.
    if (!hasBlock() || block()->size == block()->capacity)
        grow();
    TreeItem **slots = items();
    // Shifts the children at and after index up by one; inserting at size() moves nothing.
    std::memmove(slots + index + 1, slots + index, size_t(block()->size - index) * sizeof(TreeItem *));
    slots[index] = item.release();
    ++block()->size;
}

void TreeItemChildren::erase(int index)
{
    if (index < 0 || index >= size())
        throw std::out_of_range("TreeItemChildren::erase");
    if (!hasBlock()) {
        // The unique_ptr deletes the child, and its own TreeItemChildren deletes all its
        // descendants.
        const std::unique_ptr<TreeItem> gone(reinterpret_cast<TreeItem *>(std::exchange(m_slot, 0)));
        return;
    }
    Header *header = block();
    TreeItem **slots = items();
    const std::unique_ptr<TreeItem> gone(slots[index]);
    std::memmove(slots + index, slots + index + 1, size_t(header->size - index - 1) * sizeof(TreeItem *));
    // Down to one child, the item holds it without a block.
    if (--header->size == 1) {
        m_slot = reinterpret_cast<std::uintptr_t>(slots[0]);
        ::operator delete(header);
    }
}

void TreeItemChildren::clear()
{
    // Erasing from the end means no remaining pointers need shifting.
    while (size() > 0)
        erase(size() - 1);
}

int TreeItem::Index() const
{
    if (m_parent == nullptr)
        return 0;
    const int index = m_parent->m_children.indexOf(this);
    // An item not found among its parent's children reports the parent's child count, one past the
    // last index.
    return index >= 0 ? index : m_parent->ChildCount();
}

ItemTree::ItemTree() : m_root(std::make_unique<TreeItem>())
{
}

TreeItem *ItemTree::Add(TreeItem *node, Attach mode, const TreeItem &data)
{
    // Fields are copied one by one, so m_parent, the children and m_shown keep their defaults and
    // the new item has no shown node.
    auto item = std::make_unique<TreeItem>();
    item->Tag = data.Tag;
    item->AcceptDrop = data.AcceptDrop;
    item->Fixed = data.Fixed;
    item->ImageIndex = data.ImageIndex;
    item->Caption = data.Caption;
    item->Expanded = data.Expanded;
    TreeItem *parent = node != nullptr ? node : m_root.get();
    int row = parent->ChildCount();
    // Before and After insert among node's siblings at its index or one past: After a node at
    // index 2 inserts at 3. FirstChild inserts at 0. LastChild, or Before or After without a node,
    // appends.
    if (node != nullptr && (mode == Attach::Before || mode == Attach::After)) {
        parent = node->m_parent;
        row = node->Index() + (mode == Attach::After ? 1 : 0);
    } else if (mode == Attach::FirstChild) {
        row = 0;
    }
    item->m_parent = parent;
    TreeItem *added = item.get();
    parent->m_children.insert(row, std::move(item));
    return added;
}

void ItemTree::Delete(TreeItem *item)
{
    if (item == nullptr || item == m_root.get())
        return;
    // Walks from the focused item up to the root; if the deleted item is the focus or one of its
    // ancestors, the focus is cleared.
    for (const TreeItem *focused = m_focused; focused != nullptr; focused = focused->m_parent) {
        if (focused == item) {
            m_focused = nullptr;
            break;
        }
    }
    // Noting must come before the erase, which frees the item and with it its m_shown pointer.
    noteGone(item);
    item->m_parent->m_children.erase(item->Index());
}

void ItemTree::Clear()
{
    m_focused = nullptr;
    TreeItemChildren &children = m_root->m_children;
    while (children.size() > 0) {
        // Only each top item's node is noted; the nodes of its descendants lie in that node's
        // branch.
        noteGone(children.at(children.size() - 1));
        children.erase(children.size() - 1);
    }
}

void ItemTree::noteGone(const TreeItem *item)
{
    if (item->m_shown != nullptr)
        m_goneNodes.push_back(item->m_shown);
}

TreeItem *ItemTree::First() const
{
    return IsEmpty() ? nullptr : m_root->Child(0);
}

QList<TreeItem *> ItemTree::Items() const
{
    QList<TreeItem *> items;
    std::vector<TreeItem *> pending;
    // Children are pushed in reverse so the first is popped first, giving pre-order: top items A
    // (with child B) and C yield A, B, C.
    for (int i = m_root->ChildCount() - 1; i >= 0; --i)
        pending.push_back(m_root->Child(i));
    while (!pending.empty()) {
        TreeItem *item = pending.back();
        pending.pop_back();
        items.append(item);
        for (int i = item->ChildCount() - 1; i >= 0; --i)
            pending.push_back(item->Child(i));
    }
    return items;
}

int ItemTree::PositionOf(const TreeItem *item) const
{
    if (item == nullptr)
        return -1;
    // Rebuilds the full list on each call, so the cost grows with the tree's size.
    return int(Items().indexOf(const_cast<TreeItem *>(item)));
}

TreeItem *ItemTree::ItemAt(int position) const
{
    const QList<TreeItem *> items = Items();
    return position >= 0 && position < items.size() ? items.at(position) : nullptr;
}

bool ItemTree::IsVisible(const TreeItem *item) const
{
    if (item == nullptr)
        return false;
    // Only the ancestors must be expanded, not the item itself; a chain that reaches nullptr
    // before the root, as for the root itself, counts as not visible.
    for (const TreeItem *parent = item->m_parent; parent != m_root.get(); parent = parent->m_parent) {
        if (parent == nullptr || !parent->Expanded)
            return false;
    }
    return true;
}

TreeItem *ItemTree::PreviousSibling(const TreeItem *item) const
{
    if (item == nullptr || item->m_parent == nullptr)
        return nullptr;
    const int index = item->Index();
    return index > 0 ? item->m_parent->Child(index - 1) : nullptr;
}

TreeItem *ItemTree::NextSibling(const TreeItem *item) const
{
    if (item == nullptr || item->m_parent == nullptr)
        return nullptr;
    const int index = item->Index();
    return index + 1 < item->m_parent->ChildCount() ? item->m_parent->Child(index + 1) : nullptr;
}

TreeItem *ItemTree::MovableChildWithTag(const TreeItem *parent, int tag) const
{
    const TreeItem *owner = parent != nullptr ? parent : m_root.get();
    for (int i = 0; i < owner->ChildCount(); ++i) {
        TreeItem *child = owner->Child(i);
        // Fixed children are skipped, and the first movable child with the tag is returned.
        if (!child->Fixed && child->Tag == tag)
            return child;
    }
    return nullptr;
}
