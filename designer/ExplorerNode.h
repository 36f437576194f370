#pragma once

#include <DocumentHost.h>

#include <QIcon>

#include <memory>
#include <vector>

class DocumentItem;

// A node of the exam explorer: the record tying it to its model object and its place among its
// siblings. A file may hold millions of nodes, so a node is a plain value of a few words: its
// caption and its picture follow from its object when the tree draws it (ExplorerModel), and
// a node without children keeps no list for them. The explorer's item model owns the nodes and
// makes every change to them.
class ExplorerNode
{
public:
    explicit ExplorerNode(const TExamNodeData &data);
    ~ExplorerNode();
    ExplorerNode(const ExplorerNode &) = delete;
    ExplorerNode &operator=(const ExplorerNode &) = delete;

    const TExamNodeData &Data() const { return m_data; }
    quint8 Kind() const { return m_data.Kind; }
    // The node's object as the frames take it; the file node has none.
    DocumentItem *Item() const;
    // The picture of the node's kind: the file, an exam, a testlet, a question set, a question.
    int ImageIndex() const;

    ExplorerNode *ParentNode() const { return m_parent; }
    ExplorerNode *ChildNode(int index) const { return (*m_children)[std::size_t(index)].get(); }
    int childCount() const { return m_children ? int(m_children->size()) : 0; }
    // The node's row under its parent (0 for the top node).
    int Row() const { return m_row; }
    // The row of child under this node, -1 when it is not a child of it.
    int indexOfChild(const ExplorerNode *child) const;
    // Whether node is this node or lies below it.
    bool Contains(const ExplorerNode *node) const;
    // The node after this one and the one before it, in the order the tree lists every node
    // whether shown or folded; null past either end.
    ExplorerNode *NextInTree() const;
    ExplorerNode *PreviousInTree() const;

private:
    friend class ExplorerModel;
    using Children = std::vector<std::unique_ptr<ExplorerNode>>;

    ExplorerNode *m_parent = nullptr;
    TExamNodeData m_data;
    qint32 m_row = 0;
    std::unique_ptr<Children> m_children;
};

// The explorer pictures the Designer draws itself, by their index in the main window's list.
namespace ExplorerImages {
constexpr int File = 56;
constexpr int Question = 59;
constexpr int Testlet = 61;
constexpr int Exam = 62;
constexpr int QuestionSet = 63;
constexpr int Section = 65;
// Command pictures of the same list that the item list's menu shows; the Designer takes them
// from the desktop style, as the main window does for the same commands.
constexpr int Properties = 12;
constexpr int NewQuestion = 15;
constexpr int MoveUp = 51;
constexpr int MoveDown = 52;
} // namespace ExplorerImages

// The picture of an index; an index without a picture of its own gives an empty icon.
QIcon DesignerImage(int index);
