#pragma once

#include "ItemTree.h"

#include <vector>

class TTreeViewEx;
class TVirtualNode;

// Keeps a tree control showing an item tree: the same nodes (caption, picture, tag, Fixed,
// AcceptDrop), expansion and focus. After a change of the item tree only the nodes whose items
// came, went, moved or changed are inserted, removed, moved or drawn again; every other node
// keeps its identity, its measured height and the scroll position, so that one candidate's
// step costs the nodes it touches and not the whole list. Nothing is kept per node beside the
// two trees: each item holds the node that shows it, and a node's item is the one at the
// node's place, as the control shows the tree.
class ItemTreeMirror
{
public:
    explicit ItemTreeMirror(TTreeViewEx *view);
    ItemTreeMirror(const ItemTreeMirror &) = delete;
    ItemTreeMirror &operator=(const ItemTreeMirror &) = delete;

    // Brings the control to the tree, always the same one. With takeFocus the visible control
    // takes the keyboard focus.
    void Sync(ItemTree &tree, bool takeFocus);
    // Empties the control: it shows no item until the next Sync fills it again.
    void Clear();
    // The item a node of the control shows, as of the last Sync; nullptr for none.
    TreeItem *ItemOf(TVirtualNode *node) const;
    TVirtualNode *NodeOf(const TreeItem *item) const { return item != nullptr ? item->m_shown : nullptr; }

private:
    void removeGone(ItemTree &tree);
    // The control emptied: no item is shown any more.
    void forgetAll(const ItemTree &tree);
    void placeChildren(TreeItem *parent, TVirtualNode *shown, std::vector<TreeItem *> &expansions);
    TVirtualNode *place(TreeItem *item, TVirtualNode *parent, int row);

    TTreeViewEx *m_view;
    ItemTree *m_tree = nullptr;
    int m_nodeCount = 0;  // the nodes the control holds
    mutable std::vector<int> m_path;
};
