#pragma once

#include <DocumentHost.h>

#include <QTreeWidgetItem>

class DocumentItem;

// A node of the exam explorer: a tree item that carries the record tying it to its model
// object. The record dies with the item. A file may hold hundreds of thousands of nodes, so a
// node keeps only its caption, its picture's index and the record: the tree asks it for the
// text and the picture (shared by every node of a kind) when it draws the node.
class ExplorerNode : public QTreeWidgetItem
{
public:
    ExplorerNode(const QString &caption, const TExamNodeData &data);

    const TExamNodeData &Data() const { return m_data; }
    void SetData(const TExamNodeData &data) { m_data = data; }
    quint8 Kind() const { return m_data.Kind; }
    // The node's object as the frames take it; the file node has none.
    DocumentItem *Item() const;
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    ExplorerNode *ParentNode() const { return static_cast<ExplorerNode *>(parent()); }
    ExplorerNode *ChildNode(int index) const { return static_cast<ExplorerNode *>(child(index)); }
    // Whether node is this node or lies below it.
    bool Contains(const ExplorerNode *node) const;

    // The caption and the picture of column 0; other data as any item keeps it.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;

private:
    void redraw() const;

    TExamNodeData m_data;
    QString m_caption;
    int m_imageIndex = -1;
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
