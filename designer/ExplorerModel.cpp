/*
 * Keeps the explorer's node tree as a one-column Qt model and brackets each change to it with the
 * begin and end calls views rely on. Indexes carry the node's address as their internal pointer,
 * so NodeOf and IndexOf convert without search and a node's row comes from its own m_row. The file
 * node's rows come from the exam count it keeps in m_row, raised by ExamAdded and lowered by
 * TakeNode, while exam nodes appear only when ChildNode makes them. Between BeginLoad and EndLoad
 * one reset stands in for all row signals.
 */
#include "ExplorerModel.h"

#include <OXAExams.h>
#include <OXAQuestions.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

ExplorerModel::ExplorerModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ExplorerModel::~ExplorerModel() = default;

ExplorerNode *ExplorerModel::AddNode(ExplorerNode *parent, std::unique_ptr<ExplorerNode> node, const QString &caption)
{
    ExplorerNode *added = node.get();
    if (!parent) {
        Q_ASSERT(!m_isLoading);
        beginResetModel();
        m_top = std::move(node);
        m_topCaption = caption;
        m_top->m_parent = nullptr;
        // The top node has no row of its own, so its m_row holds the number of exam rows shown,
        // starting at the collection's count.
        m_top->m_row = m_top->listsExams() ? m_top->ItemAs<TExamCollection>()->Count() : 0;
        endResetModel();
        return added;
    }
    // Children of the file node are made by ChildNode when first asked for, never appended here.
    Q_ASSERT(!parent->listsExams());
    const int row = parent->childCount();
    // During a load the pending reset covers the new row.
    if (!m_isLoading)
        beginInsertRows(IndexOf(parent), row, row);
    node->m_parent = parent;
    node->m_row = row;
    if (!parent->m_children)
        parent->m_children = std::make_unique<ExplorerNode::Children>();
    parent->m_children->push_back(std::move(node));
    if (!m_isLoading)
        endInsertRows();
    return added;
}

void ExplorerModel::ExamAdded(ExplorerNode *fileNode, int row)
{
    if (m_isLoading) {
        // The count must rise inside the bracket so rowCount answers the new number after
        // endInsertRows; during a load only the count changes.
        ++fileNode->m_row;
        return;
    }
    beginInsertRows(IndexOf(fileNode), row, row);
    ++fileNode->m_row;
    endInsertRows();
}

void ExplorerModel::BeginLoad()
{
    Q_ASSERT(!m_isLoading);
    beginResetModel();
    m_isLoading = true;
}

void ExplorerModel::EndLoad()
{
    m_isLoading = false;
    endResetModel();
}

std::unique_ptr<ExplorerNode> ExplorerModel::TakeNode(ExplorerNode *node, const std::function<void()> &removeExam)
{
    Q_ASSERT(!m_isLoading);
    ExplorerNode *parent = node->m_parent;
    if (!parent) {
        beginResetModel();
        std::unique_ptr<ExplorerNode> taken = std::move(m_top);
        endResetModel();
        return taken;
    }
    const int row = node->Row();
    beginRemoveRows(IndexOf(parent), row, row);
    ExplorerNode::Children &siblings = *parent->m_children;
    std::unique_ptr<ExplorerNode> taken;
    if (parent->listsExams()) {
        // The file node's list is in the order its nodes were made, not row order, so the exam
        // node is found by address and the made nodes after its row shift up one.
        const auto made = std::find_if(siblings.begin(), siblings.end(),
                                       [node](const auto &each) { return each.get() == node; });
        taken = std::move(*made);
        siblings.erase(made);
        for (const auto &sibling : siblings) {
            if (sibling->m_row > row)
                --sibling->m_row;
        }
        node->ItemAs<TExam>()->SetNode(nullptr);
        taken->m_parent = nullptr;
        // The shown exam count falls and removeExam shrinks the collection before endRemoveRows,
        // so both agree when views read them again.
        --parent->m_row;
        Q_ASSERT(removeExam);
        removeExam();
    } else {
        taken = std::move(siblings[std::size_t(row)]);
        siblings.erase(siblings.begin() + row);
        // Other parents keep children in row order, so only rows from the gap onward are
        // renumbered.
        for (std::size_t i = std::size_t(row); i < siblings.size(); ++i)
            siblings[i]->m_row = int(i);
    }
    taken->m_parent = nullptr;
    taken->m_row = 0;
    endRemoveRows();
    return taken;
}

void ExplorerModel::RemoveChildren(ExplorerNode *node)
{
    Q_ASSERT(!node->listsExams() && !m_isLoading);
    if (node->childCount() == 0)
        return;
    beginRemoveRows(IndexOf(node), 0, node->childCount() - 1);
    // The children are moved out inside the bracket and destroyed after it, last first.
    std::unique_ptr<ExplorerNode::Children> removed = std::move(node->m_children);
    endRemoveRows();
    while (!removed->empty())
        removed->pop_back();
}

void ExplorerModel::Clear()
{
    Q_ASSERT(!m_isLoading);
    // The exams outlive their nodes.
    if (m_top && m_top->listsExams() && m_top->m_children) {
        for (const auto &node : *m_top->m_children)
            node->ItemAs<TExam>()->SetNode(nullptr);
    }
    beginResetModel();
    std::unique_ptr<ExplorerNode> removed = std::move(m_top);
    endResetModel();
}

void ExplorerModel::Rename(ExplorerNode *node, const QString &caption)
{
    // Only the top node stores a caption; other nodes take theirs from their object, so a redraw
    // is enough.
    if (node == m_top.get())
        m_topCaption = caption;
    redraw(node);
}

void ExplorerModel::SetData(ExplorerNode *node, const TExamNodeData &data)
{
    node->setData(data);
    redraw(node);
}

QString ExplorerModel::Caption(const ExplorerNode *node) const
{
    if (const TExam *exam = node->ItemAs<TExam>())
        return exam->Caption();
    if (const TQuestionSet *block = node->ItemAs<TQuestionSet>())
        return block->Caption();
    if (const TQuestion *question = node->ItemAs<TQuestion>())
        return QuestionCaption(question->Index());
    return node == m_top.get() ? m_topCaption : QString();
}

QString ExplorerModel::ChildCaption(const ExplorerNode *parent, int index) const
{
    // Under the file node an exam without a node is read straight from the collection; for other
    // parents MadeChildNode returns the child itself.
    if (const ExplorerNode *child = parent->MadeChildNode(index))
        return Caption(child);
    return parent->ItemAs<TExamCollection>()->GetExam(index)->Caption();
}

void ExplorerModel::redraw(const ExplorerNode *node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
}

QModelIndex ExplorerModel::IndexOf(const ExplorerNode *node) const
{
    if (!node)
        return {};
    return createIndex(node->Row(), 0, const_cast<ExplorerNode *>(node));
}

ExplorerNode *ExplorerModel::NodeOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<ExplorerNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ExplorerModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // Only one top-level row exists: the file node at row 0.
    if (!parent.isValid())
        return row == 0 && m_top ? createIndex(0, 0, m_top.get()) : QModelIndex();
    const ExplorerNode *node = NodeOf(parent);
    if (parent.column() != 0 || row >= node->childCount())
        return {};
    // This may make an exam's node, which is why ChildNode is const over a mutable child list.
    return createIndex(row, 0, node->ChildNode(row));
}

QModelIndex ExplorerModel::parent(const QModelIndex &child) const
{
    const ExplorerNode *node = NodeOf(child);
    // The top node's parent is null, giving the invalid root index.
    return node ? IndexOf(node->m_parent) : QModelIndex();
}

int ExplorerModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_top ? 1 : 0;
    return parent.column() == 0 ? NodeOf(parent)->childCount() : 0;
}

int ExplorerModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ExplorerModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant ExplorerModel::data(const QModelIndex &index, int role) const
{
    const ExplorerNode *node = NodeOf(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Caption(node);
    if (role == Qt::DecorationRole)
        return DesignerImage(node->ImageIndex());
    return {};
}

Qt::ItemFlags ExplorerModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
