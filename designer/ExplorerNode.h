#pragma once

#include <DocumentHost.h>

#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

class DocumentItem;

// A node of the exam explorer: the record tying it to its model object, its caption and its
// picture's index, and its place among its siblings. A file may hold millions of nodes, so a node
// is a plain value of a few words: no tree item, no per-node data the view keeps. The explorer's
// item model (ExplorerModel) owns the nodes and changes them; the tree asks it for the text and
// the picture (shared by every node of a kind) when it draws a row.
class ExplorerNode
{
public:
    ExplorerNode(const QString &caption, const TExamNodeData &data, int imageIndex);
    ~ExplorerNode();
    ExplorerNode(const ExplorerNode &) = delete;
    ExplorerNode &operator=(const ExplorerNode &) = delete;

    const TExamNodeData &Data() const { return m_data; }
    quint8 Kind() const { return m_data.Kind; }
    // The node's object as the frames take it; the file node has none.
    DocumentItem *Item() const;
    const QString &Caption() const { return m_caption; }
    int ImageIndex() const { return m_imageIndex; }

    ExplorerNode *ParentNode() const { return m_parent; }
    ExplorerNode *ChildNode(int index) const { return m_children[std::size_t(index)].get(); }
    int childCount() const { return int(m_children.size()); }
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

    ExplorerNode *m_parent = nullptr;
    std::vector<std::unique_ptr<ExplorerNode>> m_children;
    TExamNodeData m_data;
    QString m_caption;
    qint32 m_row = 0;
    qint16 m_imageIndex = -1;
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
