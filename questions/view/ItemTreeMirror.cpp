#include "ItemTreeMirror.h"

#include <TreeViewEx.h>

#include <QScrollBar>
#include <QSignalBlocker>

#include <utility>

namespace {

// The nodes of a branch, its top included.
int branchSize(TVirtualNode *top)
{
    int count = 0;
    std::vector<TVirtualNode *> pending{top};
    while (!pending.empty()) {
        TVirtualNode *node = pending.back();
        pending.pop_back();
        ++count;
        for (int i = 0; i < node->ChildCount(); ++i)
            pending.push_back(node->Child(i));
    }
    return count;
}

// Calls visit for every item below top, depth first, each before its children: the path down
// holds an item and its next child a level, never a whole level of siblings at once (a list of
// many entries is one level).
template<typename Visit>
void forEachBelow(TreeItem *top, Visit visit)
{
    std::vector<std::pair<TreeItem *, int>> path{{top, 0}};
    while (!path.empty()) {
        auto &[item, next] = path.back();
        if (next == item->ChildCount()) {
            path.pop_back();
            continue;
        }
        TreeItem *child = item->Child(next++);
        visit(child);
        path.emplace_back(child, 0);
    }
}

} // namespace

ItemTreeMirror::ItemTreeMirror(TTreeViewEx *view)
    : m_view(view)
{
}

void ItemTreeMirror::Sync(ItemTree &tree, bool takeFocus)
{
    Q_ASSERT(m_tree == nullptr || m_tree == &tree);
    m_tree = &tree;
    const int scrolled = m_view->verticalScrollBar()->value();
    {
        const QSignalBlocker blocker(m_view);
        removeGone(tree);
        // A control left empty is filled whole and its node heights measured once at the end.
        const bool isRefill = m_view->RootNode()->ChildCount() == 0;
        if (isRefill)
            m_view->SetAutoNodeHeights(false);
        std::vector<TreeItem *> expansions;
        placeChildren(tree.Root(), nullptr, expansions);
        forEachBelow(tree.Root(),
                     [this, &expansions](TreeItem *item) { placeChildren(item, NodeOf(item), expansions); });
        for (TreeItem *item : expansions)
            m_view->SetExpanded(NodeOf(item), item->Expanded);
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

void ItemTreeMirror::Clear()
{
    const QSignalBlocker blocker(m_view);
    if (m_tree == nullptr) {
        m_view->Clear();
        return;
    }
    m_tree->m_goneNodes.clear();
    forgetAll(*m_tree);
}

TreeItem *ItemTreeMirror::ItemOf(TVirtualNode *node) const
{
    if (node == nullptr || m_tree == nullptr)
        return nullptr;
    m_path.clear();
    TVirtualNode *top = node;
    for (; top->Parent() != nullptr; top = top->Parent())
        m_path.push_back(top->Index());
    if (top != m_view->RootNode())
        return nullptr;
    TreeItem *item = m_tree->Root();
    for (auto row = m_path.rbegin(); row != m_path.rend(); ++row) {
        if (*row >= item->ChildCount())
            return nullptr;
        item = item->Child(*row);
    }
    // Between a change of the tree and the next Sync a place may hold another item.
    return item->m_shown == node ? item : nullptr;
}

void ItemTreeMirror::removeGone(ItemTree &tree)
{
    const std::vector<TVirtualNode *> gone = std::exchange(tree.m_goneNodes, {});
    if (m_nodeCount == 0 || m_view->RootNode()->ChildCount() == 0) {
        forgetAll(tree);
        return;
    }
    // Nodes leave one at a time at the cost of their siblings: where most of them go, the
    // control is filled again whole, as cheap as one pass. (A branch noted after one of its
    // nodes counts that node twice here.)
    qint64 goneCount = 0;
    for (TVirtualNode *node : gone)
        goneCount += branchSize(node);
    if (goneCount > m_nodeCount / 2) {
        forgetAll(tree);
        return;
    }
    for (TVirtualNode *node : gone) {
        m_nodeCount -= branchSize(node);
        m_view->DeleteNode(node);
    }
}

void ItemTreeMirror::forgetAll(const ItemTree &tree)
{
    m_view->Clear();
    m_nodeCount = 0;
    tree.Root()->m_shown = nullptr;
    forEachBelow(tree.Root(), [](TreeItem *item) { item->m_shown = nullptr; });
}

void ItemTreeMirror::placeChildren(TreeItem *parent, TVirtualNode *shown, std::vector<TreeItem *> &expansions)
{
    for (int row = 0; row < parent->ChildCount(); ++row) {
        TreeItem *item = parent->Child(row);
        TVirtualNode *node = place(item, shown, row);
        if (item->ChildCount() > 0 && m_view->Expanded(node) != item->Expanded)
            expansions.push_back(item);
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
        item->m_shown = node;
        ++m_nodeCount;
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
