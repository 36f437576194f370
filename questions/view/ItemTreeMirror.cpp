#include "ItemTreeMirror.h"

#include <TreeViewEx.h>

#include <QScrollBar>
#include <QSignalBlocker>

void MirrorItemTree(TTreeViewEx *view, const ItemTree &tree, QHash<TVirtualNode *, TreeItem *> &items,
                    bool takeFocus)
{
    const int scrolled = view->verticalScrollBar()->value();
    {
        const QSignalBlocker blocker(view);
        view->SetAutoNodeHeights(false);
        view->Clear();
        items.clear();
        QHash<const TreeItem *, TVirtualNode *> nodes;
        const QList<TreeItem *> all = tree.Items();
        for (TreeItem *item : all) {
            TVirtualNode *parent = item->Parent() == tree.Root() ? nullptr : nodes.value(item->Parent());
            TVirtualNode *node = view->AddNode(parent, amAddChildLast, false, item->Tag, item->AcceptDrop, item->Fixed,
                                               item->ImageIndex, item->Caption);
            nodes.insert(item, node);
            items.insert(node, item);
        }
        for (TreeItem *item : all) {
            if (item->ChildCount() > 0)
                view->SetExpanded(nodes.value(item), item->Expanded);
        }
        view->SetAutoNodeHeights(true);
        view->UpdateNodeHeights();
        view->SetFocusedNode(nodes.value(tree.Focused()));
    }
    view->verticalScrollBar()->setValue(scrolled);
    if (takeFocus && view->isVisible())
        view->setFocus(Qt::OtherFocusReason);
}
