#pragma once

#include <TreeViewEx.h>

#include <QList>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

// What a person sees of one node of a tree control: its level, caption, picture, height,
// flags and expansion, and the tag its owner finds it by.
struct ShownNode
{
    int level = 0;
    QString caption;
    int tag = 0;
    int image = 0;
    bool fixed = false;
    bool acceptDrop = false;
    bool expanded = false;  // only for a node with children
    int height = 0;
    bool shaded = false;  // only for a node in view once painted

    bool operator==(const ShownNode &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const ShownNode &shown)
{
    return out << shown.level << ' ' << shown.caption.toStdString() << " tag " << shown.tag << " image "
               << shown.image << (shown.fixed ? " fixed" : "") << (shown.acceptDrop ? " accepts" : "")
               << (shown.expanded ? " expanded" : "") << " height " << shown.height << (shown.shaded ? " shaded" : "");
}

// The nodes of a control in the order a person reads them, expanded or not.
inline QList<TVirtualNode *> readingOrder(TTreeViewEx *view)
{
    QList<TVirtualNode *> nodes;
    std::vector<TVirtualNode *> pending;
    for (int i = view->RootNode()->ChildCount() - 1; i >= 0; --i)
        pending.push_back(view->RootNode()->Child(i));
    while (!pending.empty()) {
        TVirtualNode *node = pending.back();
        pending.pop_back();
        nodes.append(node);
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.push_back(node->Child(i));
    }
    return nodes;
}

inline QList<ShownNode> shownNodes(TTreeViewEx *view)
{
    QList<ShownNode> result;
    for (TVirtualNode *node : readingOrder(view)) {
        bool isInView = true;
        for (TVirtualNode *up = node->Parent(); up != view->RootNode(); up = up->Parent())
            isInView = isInView && view->Expanded(up);
        result.append({node->Level(), node->Data.Caption, node->Data.Tag, node->Data.ImageIndex, node->Data.Fixed,
                       node->Data.AcceptDrop, node->ChildCount() > 0 && view->Expanded(node), node->NodeHeight(),
                       isInView && node->Data.AltRow});
    }
    return result;
}

// The reading position of the focused node, -1 for none.
inline int focusedPosition(TTreeViewEx *view)
{
    return int(readingOrder(view).indexOf(view->FocusedNode()));
}

inline QSet<TVirtualNode *> nodeIdentities(TTreeViewEx *view)
{
    const QList<TVirtualNode *> nodes = readingOrder(view);
    return QSet<TVirtualNode *>(nodes.begin(), nodes.end());
}

// Whether two controls show the same nodes; else the first place where they differ.
inline ::testing::AssertionResult sameNodes(const QList<ShownNode> &actual, const QList<ShownNode> &expected)
{
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (!(actual[i] == expected[i])) {
            std::ostringstream out;
            out << "node " << i << " is " << actual[i] << ", expected " << expected[i];
            return ::testing::AssertionFailure() << out.str();
        }
    }
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " nodes, expected " << expected.size();
    return ::testing::AssertionSuccess();
}
