#pragma once

#include "ItemTree.h"

#include <QHash>

class TTreeViewEx;
class TVirtualNode;

// Keeps a tree control showing an item tree: the same nodes (caption, picture, tag, Fixed,
// AcceptDrop), expansion and focus. After a change of the item tree only the nodes whose items
// came, went, moved or changed are inserted, removed, moved or drawn again; every other node
// keeps its identity, its measured height and the scroll position, so that one candidate's
// step costs the nodes it touches and not the whole list.
class ItemTreeMirror
{
public:
    explicit ItemTreeMirror(TTreeViewEx *view);
    ItemTreeMirror(const ItemTreeMirror &) = delete;
    ItemTreeMirror &operator=(const ItemTreeMirror &) = delete;

    // Brings the control to the tree. With takeFocus the visible control takes the keyboard
    // focus.
    void Sync(const ItemTree &tree, bool takeFocus);
    TreeItem *ItemOf(TVirtualNode *node) const { return m_items.value(node); }
    TVirtualNode *NodeOf(const TreeItem *item) const { return m_nodes.value(item); }

private:
    void removeGone(const ItemTree &tree);
    void forget(TVirtualNode *node);
    void placeChildren(const TreeItem *parent, TVirtualNode *shown, QList<TVirtualNode *> &expansions);
    TVirtualNode *place(TreeItem *item, TVirtualNode *parent, int row);

    TTreeViewEx *m_view;
    QHash<TVirtualNode *, TreeItem *> m_items;
    QHash<const TreeItem *, TVirtualNode *> m_nodes;
};
