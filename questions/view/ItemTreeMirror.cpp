#include "ItemTreeMirror.h"

#include <TreeViewEx.h>

#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

#include <utility>
#include <vector>

ItemTreeMirror::ItemTreeMirror(TTreeViewEx *view)
    : m_view(view)
{
}

void ItemTreeMirror::Sync(const ItemTree &tree, bool takeFocus)
{
    const int scrolled = m_view->verticalScrollBar()->value();
    {
        const QSignalBlocker blocker(m_view);
        removeGone(tree);
        // A control left empty is filled whole and its node heights measured once at the end.
        const bool isRefill = m_view->RootNode()->ChildCount() == 0;
        if (isRefill)
            m_view->SetAutoNodeHeights(false);
        QList<TVirtualNode *> expansions;
        std::vector<std::pair<const TreeItem *, TVirtualNode *>> pending{{tree.Root(), nullptr}};
        while (!pending.empty()) {
            const auto [item, shown] = pending.back();
            pending.pop_back();
            placeChildren(item, shown, expansions);
            for (int i = item->ChildCount() - 1; i >= 0; --i)
                pending.emplace_back(item->Child(i), NodeOf(item->Child(i)));
        }
        for (TVirtualNode *node : std::as_const(expansions))
            m_view->SetExpanded(node, m_items.value(node)->Expanded);
        if (isRefill) {
            m_view->SetAutoNodeHeights(true);
            m_view->UpdateNodeHeights();
        }
        m_view->SetFocusedNode(NodeOf(tree.Focused()));
        // A shown control scrolls to its focused node whenever it is set, unfolding the branch
        // it stands in, also where the focus stays on the same node.
        if (m_view->isVisible())
            m_view->ScrollToFocusedNode();
    }
    m_view->verticalScrollBar()->setValue(scrolled);
    if (takeFocus && m_view->isVisible())
        m_view->setFocus(Qt::OtherFocusReason);
}

void ItemTreeMirror::removeGone(const ItemTree &tree)
{
    if (m_items.isEmpty()) {
        m_nodes.clear();
        m_view->Clear();
        return;
    }
    QSet<const TreeItem *> live;
    live.reserve(m_items.size());
    std::vector<const TreeItem *> pending{tree.Root()};
    while (!pending.empty()) {
        const TreeItem *item = pending.back();
        pending.pop_back();
        for (int i = 0; i < item->ChildCount(); ++i) {
            live.insert(item->Child(i));
            pending.push_back(item->Child(i));
        }
    }
    QList<TVirtualNode *> gone;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (!live.contains(it.value()))
            gone.append(it.key());
    }
    // Nodes leave one at a time at the cost of their siblings: where most of them go, the
    // control is filled again whole, as cheap as one pass.
    if (gone.size() > m_items.size() / 2) {
        m_items.clear();
        m_nodes.clear();
        m_view->Clear();
        return;
    }
    for (TVirtualNode *node : std::as_const(gone)) {
        // A node may have left already with a gone ancestor.
        if (!m_items.contains(node))
            continue;
        forget(node);
        m_view->DeleteNode(node);
    }
}

void ItemTreeMirror::forget(TVirtualNode *node)
{
    std::vector<TVirtualNode *> pending{node};
    while (!pending.empty()) {
        TVirtualNode *each = pending.back();
        pending.pop_back();
        m_nodes.remove(m_items.take(each));
        for (int i = 0; i < each->ChildCount(); ++i)
            pending.push_back(each->Child(i));
    }
}

void ItemTreeMirror::placeChildren(const TreeItem *parent, TVirtualNode *shown, QList<TVirtualNode *> &expansions)
{
    for (int row = 0; row < parent->ChildCount(); ++row) {
        TreeItem *item = parent->Child(row);
        TVirtualNode *node = place(item, shown, row);
        if (item->ChildCount() > 0 && m_view->Expanded(node) != item->Expanded)
            expansions.append(node);
    }
    // Nodes past the items' count belong to items placed elsewhere, which take them there.
}

TVirtualNode *ItemTreeMirror::place(TreeItem *item, TVirtualNode *parent, int row)
{
    TVirtualNode *owner = parent != nullptr ? parent : m_view->RootNode();
    TVirtualNode *before = row < owner->ChildCount() ? owner->Child(row) : nullptr;
    TVirtualNode *node = NodeOf(item);
    if (node == nullptr) {
        node = before != nullptr ? m_view->AddNode(before, amInsertBefore, false, item->Tag, item->AcceptDrop,
                                                   item->Fixed, item->ImageIndex, item->Caption)
                                 : m_view->AddNode(parent, amAddChildLast, false, item->Tag, item->AcceptDrop,
                                                   item->Fixed, item->ImageIndex, item->Caption);
        m_items.insert(node, item);
        m_nodes.insert(item, node);
        return node;
    }
    if (node != before) {
        if (before != nullptr)
            m_view->MoveTo(node, before, amInsertBefore);
        else
            m_view->MoveTo(node, parent, amAddChildLast);
    }
    TNodeData &data = node->Data;
    if (data.Caption != item->Caption || data.Tag != item->Tag || data.ImageIndex != item->ImageIndex
        || data.Fixed != item->Fixed || data.AcceptDrop != item->AcceptDrop) {
        data.Caption = item->Caption;
        data.Tag = item->Tag;
        data.ImageIndex = item->ImageIndex;
        data.Fixed = item->Fixed;
        data.AcceptDrop = item->AcceptDrop;
        m_view->NodeChanged(node);
    }
    return node;
}
