#include "ItemTree.h"

#include <algorithm>

int TreeItem::Index() const
{
    if (m_parent == nullptr)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const auto &child) { return child.get() == this; });
    return int(found - siblings.begin());
}

ItemTree::ItemTree() : m_root(std::make_unique<TreeItem>())
{
}

TreeItem *ItemTree::Add(TreeItem *node, Attach mode, const TreeItem &data)
{
    auto item = std::make_unique<TreeItem>();
    item->Tag = data.Tag;
    item->AcceptDrop = data.AcceptDrop;
    item->Fixed = data.Fixed;
    item->ImageIndex = data.ImageIndex;
    item->Caption = data.Caption;
    item->Expanded = data.Expanded;
    TreeItem *parent = node != nullptr ? node : m_root.get();
    int row = parent->ChildCount();
    if (node != nullptr && (mode == Attach::Before || mode == Attach::After)) {
        parent = node->m_parent;
        row = node->Index() + (mode == Attach::After ? 1 : 0);
    } else if (mode == Attach::FirstChild) {
        row = 0;
    }
    item->m_parent = parent;
    TreeItem *added = item.get();
    parent->m_children.insert(parent->m_children.begin() + row, std::move(item));
    return added;
}

void ItemTree::Delete(TreeItem *item)
{
    if (item == nullptr || item == m_root.get())
        return;
    for (const TreeItem *focused = m_focused; focused != nullptr; focused = focused->m_parent) {
        if (focused == item) {
            m_focused = nullptr;
            break;
        }
    }
    noteGone(item);
    auto &siblings = item->m_parent->m_children;
    siblings.erase(siblings.begin() + item->Index());
}

void ItemTree::Clear()
{
    m_focused = nullptr;
    while (!m_root->m_children.empty()) {
        noteGone(m_root->m_children.back().get());
        m_root->m_children.pop_back();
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
        if (!child->Fixed && child->Tag == tag)
            return child;
    }
    return nullptr;
}
