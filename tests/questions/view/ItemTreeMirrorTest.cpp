#include <ItemTreeMirror.h>

#include <ShownTree.h>
#include <TreeViewEx.h>

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the control must show for the tree, as the nodes of a control filled afresh from a copy
// of it (a tree is shown by one mirror at a time).
QList<ShownNode> expected(const ItemTree &tree, TTreeViewEx &fresh)
{
    ItemTree copy;
    std::vector<std::pair<const TreeItem *, TreeItem *>> pending{{tree.Root(), nullptr}};
    while (!pending.empty()) {
        const auto [item, copied] = pending.back();
        pending.pop_back();
        for (int i = 0; i < item->ChildCount(); ++i) {
            TreeItem *child = copy.Add(copied, ItemTree::Attach::LastChild, *item->Child(i));
            pending.emplace_back(item->Child(i), child);
        }
    }
    copy.SetFocused(copy.ItemAt(tree.PositionOf(tree.Focused())));
    fresh.Clear();
    ItemTreeMirror mirror(&fresh);
    mirror.Sync(copy, false);
    QCoreApplication::processEvents();
    return shownNodes(&fresh);
}

// What the control shows once laid out, as a person sees it.
QList<ShownNode> shownOnceLaidOut(TTreeViewEx &view)
{
    QCoreApplication::processEvents();
    return shownNodes(&view);
}

TreeItem item(int tag, const QString &caption, bool fixed = false)
{
    TreeItem data;
    data.Tag = tag;
    data.Caption = caption;
    data.Fixed = fixed;
    data.AcceptDrop = !fixed;
    data.ImageIndex = tag % 3;
    return data;
}

QString captionFor(int tag, int version)
{
    return tag % 4 == 0 ? u"Item %1 (%2) with a caption long enough to wrap over two lines or more"_s.arg(tag).arg(version)
                        : u"Item %1 (%2)"_s.arg(tag).arg(version);
}

// A tree control shown at a size where long captions wrap.
class ShownControl : public TTreeViewEx
{
public:
    ShownControl()
    {
        resize(260, 300);
        show();
    }
};

} // namespace

// A long run of every kind of change an item tree sees (items added anywhere, deleted with
// their branches, moved as the answering state moves them (a copy in the new place, the old one
// deleted), captions and flags changed, branches folded and unfolded, the focus moved): after
// each the control shows exactly what a control filled afresh shows, with the focus on the
// same item, and every node whose item the change did not replace is the same object as
// before.
TEST(ItemTreeMirror, FollowsEveryChangeTouchingOnlyTheNodesOfTheItemsItChanged)
{
    ShownControl view;
    ShownControl fresh;
    ItemTree tree;
    int nextTag = 0;
    for (; nextTag < 120; ++nextTag) {
        const QList<TreeItem *> items = tree.Items();
        TreeItem *parent = nextTag % 5 == 0 || items.isEmpty() ? nullptr : items.at((nextTag * 7) % items.size());
        tree.Add(parent, ItemTree::Attach::LastChild, item(nextTag, captionFor(nextTag, 0), nextTag % 6 == 0));
    }
    tree.SetFocused(tree.First());
    ItemTreeMirror mirror(&view);
    mirror.Sync(tree, false);

    QRandomGenerator random(7);
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        const QList<TreeItem *> items = tree.Items();
        ASSERT_FALSE(items.isEmpty());
        TreeItem *some = items.at(int(random.bounded(qsizetype(items.size()))));
        TreeItem *other = items.at(int(random.bounded(qsizetype(items.size()))));
        QHash<int, TVirtualNode *> before;
        for (TreeItem *each : items)
            before.insert(each->Tag, mirror.NodeOf(each));
        QSet<int> replaced;
        const int kind = int(random.bounded(7));
        SCOPED_TRACE(kind);
        switch (kind) {
        case 0: {
            const int tag = nextTag++;
            tree.Add(some, ItemTree::Attach(random.bounded(4)), item(tag, captionFor(tag, step)));
            break;
        }
        case 1:
            for (const TreeItem *each : items) {
                for (const TreeItem *up = each; up != nullptr; up = up->Parent()) {
                    if (up == some)
                        replaced.insert(each->Tag);
                }
            }
            // A branch of more than half the tree makes the control fill again whole.
            if (items.size() > 20 && replaced.size() <= items.size() / 2)
                tree.Delete(some);
            else
                replaced.clear();
            break;
        case 2: {
            // Moved as the answering state moves an entry: a copy in the new place, the old one
            // deleted. Only a leaf is moved so, as there.
            bool isInside = false;
            for (const TreeItem *up = other; up != nullptr; up = up->Parent())
                isInside = isInside || up == some;
            if (some->ChildCount() == 0 && !isInside) {
                replaced.insert(some->Tag);
                TreeItem *copy = tree.Add(other, random.bounded(2) == 0 ? ItemTree::Attach::Before
                                                                       : ItemTree::Attach::After,
                                          *some);
                if (tree.Focused() == some)
                    tree.SetFocused(copy);
                tree.Delete(some);
            }
            break;
        }
        case 3:
            some->Caption = captionFor(some->Tag, step);
            some->ImageIndex = (some->ImageIndex + 1) % 4;
            break;
        case 4:
            some->Fixed = !some->Fixed;
            some->AcceptDrop = !some->AcceptDrop;
            std::swap(some->Caption, other->Caption);
            break;
        case 5:
            some->Expanded = !some->Expanded;
            break;
        default:
            tree.SetFocused(some);
            break;
        }
        mirror.Sync(tree, false);

        EXPECT_TRUE(sameNodes(shownOnceLaidOut(view), expected(tree, fresh)));
        const int position = tree.PositionOf(tree.Focused());
        EXPECT_EQ(focusedPosition(&view), position);
        for (TreeItem *each : tree.Items()) {
            EXPECT_EQ(mirror.ItemOf(mirror.NodeOf(each)), each);
            if (before.contains(each->Tag) && !replaced.contains(each->Tag)) {
                EXPECT_EQ(mirror.NodeOf(each), before.value(each->Tag)) << "item " << each->Tag;
            }
        }
    }
}

// A tree emptied and filled again, as a reset leaves it, is shown whole again.
TEST(ItemTreeMirror, ATreeEmptiedAndFilledAgainIsShownWhole)
{
    ShownControl view;
    ShownControl fresh;
    ItemTree tree;
    for (int tag = 0; tag < 50; ++tag)
        tree.Add(nullptr, ItemTree::Attach::LastChild, item(tag, captionFor(tag, 0)));
    ItemTreeMirror mirror(&view);
    mirror.Sync(tree, false);
    tree.Clear();
    mirror.Sync(tree, false);
    EXPECT_EQ(view.TotalCount(), 0);
    for (int tag = 0; tag < 50; ++tag)
        tree.Add(nullptr, ItemTree::Attach::FirstChild, item(tag, captionFor(tag, 1)));
    tree.SetFocused(tree.Root()->Child(10));
    mirror.Sync(tree, false);
    const QList<ShownNode> shown = shownOnceLaidOut(view);
    EXPECT_TRUE(sameNodes(shown, expected(tree, fresh)));
    // Every other row shaded, from the second.
    EXPECT_FALSE(shown.at(0).shaded);
    EXPECT_TRUE(shown.at(1).shaded);
    EXPECT_EQ(focusedPosition(&view), 10);
}

// Several deletions between two steps, a child before its parent among them: the control loses
// exactly their nodes, the others stay the same objects; between a change and the next step a
// node whose place now holds another item answers no item.
TEST(ItemTreeMirror, DeletionsOfChildrenAndThenTheirParentsAreFollowedTogether)
{
    // Tall enough for every row, so that both measure their captions in one width.
    ShownControl view;
    ShownControl fresh;
    view.resize(260, 2000);
    fresh.resize(260, 2000);
    ItemTree tree;
    std::vector<TreeItem *> parents;
    for (int tag = 0; tag < 10; ++tag) {
        TreeItem *parent = tree.Add(nullptr, ItemTree::Attach::LastChild, item(tag, captionFor(tag, 0)));
        parents.push_back(parent);
        for (int child = 0; child < 3; ++child) {
            const int childTag = 100 + tag * 10 + child;
            tree.Add(parent, ItemTree::Attach::LastChild, item(childTag, captionFor(childTag, 0)));
        }
    }
    ItemTreeMirror mirror(&view);
    mirror.Sync(tree, false);
    TVirtualNode *firstShown = mirror.NodeOf(tree.Root()->Child(0));
    TVirtualNode *keptShown = mirror.NodeOf(parents[8]->Child(1));

    tree.Delete(parents[3]->Child(1));
    tree.Delete(parents[3]);
    tree.Delete(parents[7]->Child(0));
    tree.Delete(parents[7]->Child(1));
    tree.Delete(tree.Root()->Child(0));
    // The first place now holds the item that was second.
    EXPECT_EQ(mirror.ItemOf(view.RootNode()->Child(0)), nullptr);
    mirror.Sync(tree, false);

    EXPECT_TRUE(sameNodes(shownOnceLaidOut(view), expected(tree, fresh)));
    EXPECT_EQ(view.TotalCount(), tree.Items().size());
    EXPECT_EQ(mirror.NodeOf(parents[8]->Child(1)), keptShown);
    EXPECT_FALSE(nodeIdentities(&view).contains(firstShown));
    for (TreeItem *each : tree.Items())
        EXPECT_EQ(mirror.ItemOf(mirror.NodeOf(each)), each);
}
