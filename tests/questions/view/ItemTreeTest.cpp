/*
 * Checks ItemTree's child ordering against a plain std::vector model during a long seeded random
 * run of adds and deletes. It then walks fixed cases of one and two children, and finally deletes
 * a whole branch and clears the tree. Every add goes through Add, with an Attach mode relative to
 * a parent or a sibling, and every delete goes through Delete. After each step the parent's child
 * tags must equal the model.
 */
#include <ItemTree.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only Tag is set, because the tests identify items by their tag alone.
TreeItem tagged(int tag)
{
    TreeItem data;
    data.Tag = tag;
    return data;
}

QList<int> childTags(const TreeItem *parent)
{
    QList<int> tags;
    for (int i = 0; i < parent->ChildCount(); ++i)
        tags.append(parent->Child(i)->Tag);
    return tags;
}

} // namespace

// Children added before, after, first and last and deleted anywhere, down to none and up again,
// keep the order a plain list of them keeps, each knowing its place and its parent.
TEST(ItemTree, ChildrenAddedAndDeletedAnywhereKeepTheirOrder)
{
    // A fixed seed makes the 3000-step run identical every time, so a reported failing step can be
    // replayed.
    QRandomGenerator random(17);
    ItemTree tree;
    TreeItem *parent = tree.Add(nullptr, ItemTree::Attach::LastChild, tagged(-1));
    std::vector<int> model;
    int next = 0;
    for (int step = 0; step < 3000; ++step) {
        const int count = int(model.size());
        // An empty list always adds. Otherwise adds win 70% of the time in the first 600 of every
        // 1000 steps and 20% in the remaining 400, so the list grows and then shrinks again in
        // each cycle.
        const bool adds = count == 0 || random.bounded(100) < (step % 1000 < 600 ? 70 : 20);
        if (adds) {
            const int tag = next++;
            if (count == 0 || random.bounded(4) == 0) {
                const bool first = random.bounded(2) == 0;
                tree.Add(parent, first ? ItemTree::Attach::FirstChild : ItemTree::Attach::LastChild, tagged(tag));
                model.insert(first ? model.begin() : model.end(), tag);
            } else {
                const int at = int(random.bounded(count));
                const bool before = random.bounded(2) == 0;
                tree.Add(parent->Child(at), before ? ItemTree::Attach::Before : ItemTree::Attach::After, tagged(tag));
                // After inserts one past the sibling's index: with model {5,7} and at=0, After
                // puts the new tag at index 1, giving {5,new,7}.
                model.insert(model.begin() + at + (before ? 0 : 1), tag);
            }
        } else {
            const int at = int(random.bounded(count));
            tree.Delete(parent->Child(at));
            model.erase(model.begin() + at);
        }
        ASSERT_EQ(childTags(parent), QList<int>(model.begin(), model.end())) << "step " << step;
    }
    for (int i = 0; i < parent->ChildCount(); ++i) {
        EXPECT_EQ(parent->Child(i)->Index(), i);
        EXPECT_EQ(parent->Child(i)->Parent(), parent);
    }
    // Indices outside 0..ChildCount()-1 must throw std::out_of_range rather than return an item.
    EXPECT_THROW(parent->Child(parent->ChildCount()), std::out_of_range);
    EXPECT_THROW(parent->Child(-1), std::out_of_range);

    // An item of one child and of two, in every order of adding and deleting.
    TreeItem *single = tree.Add(nullptr, ItemTree::Attach::LastChild, tagged(-2));
    // The same sequence runs twice, adding the second child once as first and once as last, so
    // both attach modes meet a parent that already has one child.
    for (const ItemTree::Attach second : {ItemTree::Attach::FirstChild, ItemTree::Attach::LastChild}) {
        TreeItem *first = tree.Add(single, ItemTree::Attach::LastChild, tagged(1));
        EXPECT_EQ(first->Index(), 0);
        EXPECT_EQ(single->Child(0), first);
        EXPECT_THROW(single->Child(1), std::out_of_range);
        TreeItem *other = tree.Add(single, second, tagged(2));
        const bool isFirst = second == ItemTree::Attach::FirstChild;
        EXPECT_EQ(childTags(single), isFirst ? (QList<int>{2, 1}) : (QList<int>{1, 2}));
        EXPECT_EQ(other->Index(), isFirst ? 0 : 1);
        tree.Delete(first);
        EXPECT_EQ(childTags(single), QList<int>{2});
        EXPECT_EQ(other->Index(), 0);
        tree.Add(other, ItemTree::Attach::Before, tagged(3));
        EXPECT_EQ(childTags(single), (QList<int>{3, 2}));
        tree.Delete(other);
        tree.Delete(single->Child(0));
        EXPECT_EQ(single->ChildCount(), 0);
    }
    tree.Delete(single);

    // A branch deleted takes its children with it; the tree emptied holds nothing.
    TreeItem *branch = parent->ChildCount() > 0 ? parent->Child(0) : parent;
    for (int i = 0; i < 50; ++i)
        tree.Add(branch, ItemTree::Attach::LastChild, tagged(i));
    // parent is now the only top-level item, so deleting it must remove every remaining item,
    // grandchildren included.
    tree.Delete(parent);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.Root()->ChildCount(), 0);
    tree.Add(nullptr, ItemTree::Attach::LastChild, tagged(1));
    // Clear on a non-empty tree must leave the same empty state, with Child(0) on the root
    // throwing out_of_range.
    tree.Clear();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_THROW(tree.Root()->Child(0), std::out_of_range);
}
