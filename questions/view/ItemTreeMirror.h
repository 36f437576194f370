#pragma once

#include "ItemTree.h"

#include <QHash>

class TTreeViewEx;
class TVirtualNode;

// Rebuilds a tree control from an item tree: the same nodes (caption, picture, tag, Fixed,
// AcceptDrop), expansion and focus, the scroll position kept and the node heights measured
// once. items maps each new control node to its item. With takeFocus the visible control
// takes the keyboard focus.
void MirrorItemTree(TTreeViewEx *view, const ItemTree &tree, QHash<TVirtualNode *, TreeItem *> &items,
                    bool takeFocus);
