#pragma once

#include <QuestionLayouts.h>
#include <TreeViewEx.h>

#include <QList>
#include <QString>

// Small pieces of create-a-tree questions for the state and frame tests.

// A node of the stored tree; shape 2 is a category.
inline TreeNode node(const QString &caption, qint32 parent, bool accepts = true, qint32 shape = 2)
{
    TreeNode result;
    result.Caption = caption;
    result.Parent = parent;
    result.AcceptsChoices = accepts;
    result.Shape = shape;
    return result;
}

// A stored answer that gives each choice one node (-1: none).
inline QByteArray nodePerChoice(const QList<qint32> &nodes)
{
    TreeQuestionAnswer answer;
    answer.Form = TreeAnswerForm::NodePerChoice;
    answer.NodeOfChoice = nodes;
    return WriteTreeQuestionAnswer(answer);
}

// Every node of a tree control, level by level.
inline QList<TVirtualNode *> nodesOf(TTreeViewEx *view)
{
    QList<TVirtualNode *> nodes;
    QList<TVirtualNode *> pending{view->RootNode()};
    while (!pending.isEmpty()) {
        TVirtualNode *parent = pending.takeFirst();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            nodes.append(parent->Child(i));
            pending.append(parent->Child(i));
        }
    }
    return nodes;
}

// The first node of a tree control with the caption, or null.
inline TVirtualNode *nodeNamed(TTreeViewEx *view, const QString &caption)
{
    for (TVirtualNode *node : nodesOf(view)) {
        if (node->Data.Caption == caption)
            return node;
    }
    return nullptr;
}
