#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVirtualNode;
struct TreeItem;

// The children of a TreeItem, in order, owned by it, in one pointer's room: nothing for a leaf
// (most items of a large tree), the child itself for an item of one (a chain of nodes), and for
// more one allocation that holds their count, its room and the children.
class TreeItemChildren
{
public:
    TreeItemChildren() = default;
    TreeItemChildren(const TreeItemChildren &) = delete;
    TreeItemChildren &operator=(const TreeItemChildren &) = delete;
    TreeItemChildren(TreeItemChildren &&other) noexcept;
    TreeItemChildren &operator=(TreeItemChildren &&other) noexcept;
    ~TreeItemChildren();

    int size() const;
    // throws std::out_of_range for an index past the children
    TreeItem *at(int index) const;
    // -1 when item is not one of the children.
    int indexOf(const TreeItem *item) const;
    void insert(int index, std::unique_ptr<TreeItem> item);
    // Deletes the child at index with its children.
    void erase(int index);
    // Deletes the children, the last first.
    void clear();

private:
    struct Header
    {
        qint32 size;
        qint32 capacity;
    };

    bool hasBlock() const;
    Header *block() const;
    TreeItem **items() const;
    // Makes room for one more child in a block.
    void grow();

    // 0, the only child, or the address of the block (its header followed by the room for
    // capacity pointers) with its lowest bit set.
    std::uintptr_t m_slot = 0;
};

// One node of an ItemTree: the same record a word-wrapping tree keeps per node (caption,
// image index, Fixed, AcceptDrop, tag) plus whether it is expanded. The picture index is one of
// the few node pictures, the flags stand together and the children are one pointer, so that an
// item of many keeps to the smallest allocation that holds it.
struct TreeItem
{
    int Tag = 0;
    qint8 ImageIndex = -1;
    bool AcceptDrop = false;
    bool Fixed = false;
    bool Expanded = true;
    QString Caption;

    TreeItem *Parent() const { return m_parent; }
    int ChildCount() const { return m_children.size(); }
    TreeItem *Child(int index) const { return m_children.at(index); }
    // The position among its siblings.
    int Index() const;

private:
    friend class ItemTree;
    friend class ItemTreeMirror;
    TreeItem *m_parent = nullptr;
    TreeItemChildren m_children;
    // The node of the tree control that shows the item, set by the mirror of its tree; nullptr
    // until the item is shown. An item added copies the data of another, never its node.
    TVirtualNode *m_shown = nullptr;
};

// A tree of TreeItems without any widget: the answering state of the tree and list
// questions keeps the candidate's trees in two of these, and the frame mirrors them into its
// tree controls. The tree owns its items; pointers stay valid until the item is deleted. At most
// one mirror shows a tree: the tree keeps, for it, the node showing each item and the nodes of
// the shown items deleted since the mirror last followed the tree.
class ItemTree
{
public:
    enum class Attach { Before, After, FirstChild, LastChild };

    ItemTree();
    ItemTree(const ItemTree &) = delete;
    ItemTree &operator=(const ItemTree &) = delete;

    // Inserts relative to node (nullptr: the invisible root, as its last or first child).
    TreeItem *Add(TreeItem *node, Attach mode, const TreeItem &data);
    // Deletes the item with its children; the focus moves off a deleted item (to nothing).
    void Delete(TreeItem *item);
    void Clear();

    TreeItem *Root() const { return m_root.get(); }
    bool IsEmpty() const { return m_root->ChildCount() == 0; }
    TreeItem *First() const;
    // Every item, depth first, expanded or not.
    QList<TreeItem *> Items() const;
    // The depth-first position of an item, -1 for nullptr or an item of another tree.
    int PositionOf(const TreeItem *item) const;
    TreeItem *ItemAt(int position) const;
    bool Contains(const TreeItem *item) const { return PositionOf(item) >= 0; }
    // The items a person sees: children of collapsed items left out.
    bool IsVisible(const TreeItem *item) const;

    TreeItem *PreviousSibling(const TreeItem *item) const;
    TreeItem *NextSibling(const TreeItem *item) const;
    // The child of parent whose Tag is tag and which is not Fixed; nullptr when none.
    TreeItem *MovableChildWithTag(const TreeItem *parent, int tag) const;

    TreeItem *Focused() const { return m_focused; }
    void SetFocused(TreeItem *item) { m_focused = item; }

private:
    friend class ItemTreeMirror;
    // Notes the node of a shown item about to be deleted with its branch: the nodes of its
    // children lie in that node's branch, as their items lie in the item's.
    void noteGone(const TreeItem *item);

    std::unique_ptr<TreeItem> m_root;
    TreeItem *m_focused = nullptr;
    std::vector<TVirtualNode *> m_goneNodes;
};
