#pragma once

#include "ExplorerNode.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>

// The exam explorer's nodes as an item model of one column: the file node on top, the exams,
// blocks and questions below it. It owns the nodes and makes every change to them, bracketed
// by the matching begin and end calls. A node's caption and picture are made from its object
// when the tree asks for them, so neither the nodes nor the tree keep a copy per node.
class ExplorerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ExplorerModel(QObject *parent);
    ~ExplorerModel() override;

    ExplorerNode *TopNode() const { return m_top.get(); }
    // Appends node under parent (null: as the top node called caption, in place of any other);
    // the model owns it from here.
    ExplorerNode *AddNode(ExplorerNode *parent, std::unique_ptr<ExplorerNode> node, const QString &caption = {});
    // The file node's collection holds a new exam at row: the tree shows it, and makes its node
    // when it is first asked for.
    void ExamAdded(ExplorerNode *fileNode, int row);
    // Takes node with everything below it out of the tree; the caller owns it. An exam's node
    // leaves its exam, and removeExam takes the exam out of the collection while the tree
    // takes its row away.
    [[nodiscard]] std::unique_ptr<ExplorerNode> TakeNode(ExplorerNode *node,
                                                         const std::function<void()> &removeExam = {});
    void RemoveChildren(ExplorerNode *node);
    void Clear();
    // Between BeginLoad and EndLoad the model is reset once, and the nodes and exams a file adds
    // as it is read make no row signals of their own (a file may hold millions of records).
    // Only nodes and exams are added in between, below the top node, which stays folded.
    void BeginLoad();
    void EndLoad();
    // The top node is called caption from now on; any other node is called what its object is
    // called now, and the tree shows it.
    void Rename(ExplorerNode *node, const QString &caption);
    // The node stands for another object (of the same kind) and shows it.
    void SetData(ExplorerNode *node, const TExamNodeData &data);
    // "Exam A", "Testlet 2", "Question 12", and the top node's caption.
    QString Caption(const ExplorerNode *node) const;
    // The caption of parent's child at index, without making an exam's node for it.
    QString ChildCaption(const ExplorerNode *parent, int index) const;

    QModelIndex IndexOf(const ExplorerNode *node) const;
    static ExplorerNode *NodeOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void redraw(const ExplorerNode *node);

    std::unique_ptr<ExplorerNode> m_top;
    QString m_topCaption;
    bool m_isLoading = false;
};
