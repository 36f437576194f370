#pragma once

#include "ExplorerNode.h"

#include <QAbstractItemModel>
#include <QSet>

#include <memory>

// The exam explorer's nodes as an item model of one column: the file node on top, the exams,
// blocks and questions below it. It owns the nodes and makes every change to them, bracketed
// by the matching begin and end calls, so the tree keeps nothing per node but what it shows.
class ExplorerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ExplorerModel(QObject *parent);
    ~ExplorerModel() override;

    ExplorerNode *TopNode() const { return m_top.get(); }
    // Appends node under parent (null: as the top node, in place of any other); the model owns
    // it from here.
    ExplorerNode *AddNode(ExplorerNode *parent, std::unique_ptr<ExplorerNode> node);
    // Takes node with everything below it out of the tree; the caller owns it.
    [[nodiscard]] std::unique_ptr<ExplorerNode> TakeNode(ExplorerNode *node);
    void RemoveChildren(ExplorerNode *node);
    void Clear();
    void SetCaption(ExplorerNode *node, const QString &caption);
    void SetImageIndex(ExplorerNode *node, int index);
    // The record changes what the node stands for, not what it shows.
    void SetData(ExplorerNode *node, const TExamNodeData &data) { node->m_data = data; }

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
    // Nodes of a kind mostly share their caption ("Exam A", "Question 12"): one copy of each
    // of the first few thousand captions serves them all.
    QString sharedCaption(const QString &caption);
    void redraw(const ExplorerNode *node);

    std::unique_ptr<ExplorerNode> m_top;
    QSet<QString> m_captions;
};
