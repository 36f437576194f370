#include "ExplorerModel.h"

namespace {

constexpr qsizetype sharedCaptionLimit = 4096;

} // namespace

ExplorerModel::ExplorerModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ExplorerModel::~ExplorerModel() = default;

ExplorerNode *ExplorerModel::AddNode(ExplorerNode *parent, std::unique_ptr<ExplorerNode> node)
{
    node->m_caption = sharedCaption(node->m_caption);
    ExplorerNode *added = node.get();
    if (!parent) {
        beginResetModel();
        m_top = std::move(node);
        m_top->m_parent = nullptr;
        m_top->m_row = 0;
        endResetModel();
        return added;
    }
    const int row = parent->childCount();
    beginInsertRows(IndexOf(parent), row, row);
    node->m_parent = parent;
    node->m_row = row;
    parent->m_children.push_back(std::move(node));
    endInsertRows();
    return added;
}

std::unique_ptr<ExplorerNode> ExplorerModel::TakeNode(ExplorerNode *node)
{
    ExplorerNode *parent = node->m_parent;
    if (!parent) {
        beginResetModel();
        std::unique_ptr<ExplorerNode> taken = std::move(m_top);
        endResetModel();
        return taken;
    }
    const int row = node->m_row;
    beginRemoveRows(IndexOf(parent), row, row);
    auto &siblings = parent->m_children;
    std::unique_ptr<ExplorerNode> taken = std::move(siblings[std::size_t(row)]);
    siblings.erase(siblings.begin() + row);
    for (std::size_t i = std::size_t(row); i < siblings.size(); ++i)
        siblings[i]->m_row = int(i);
    taken->m_parent = nullptr;
    taken->m_row = 0;
    endRemoveRows();
    return taken;
}

void ExplorerModel::RemoveChildren(ExplorerNode *node)
{
    if (node->m_children.empty())
        return;
    std::vector<std::unique_ptr<ExplorerNode>> removed;
    beginRemoveRows(IndexOf(node), 0, node->childCount() - 1);
    removed.swap(node->m_children);
    endRemoveRows();
    while (!removed.empty())
        removed.pop_back();
}

void ExplorerModel::Clear()
{
    beginResetModel();
    std::unique_ptr<ExplorerNode> removed = std::move(m_top);
    endResetModel();
}

void ExplorerModel::SetCaption(ExplorerNode *node, const QString &caption)
{
    if (caption == node->m_caption)
        return;
    node->m_caption = sharedCaption(caption);
    redraw(node);
}

void ExplorerModel::SetImageIndex(ExplorerNode *node, int index)
{
    if (index == node->m_imageIndex)
        return;
    node->m_imageIndex = qint16(index);
    redraw(node);
}

void ExplorerModel::redraw(const ExplorerNode *node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
}

QString ExplorerModel::sharedCaption(const QString &caption)
{
    if (const auto found = m_captions.constFind(caption); found != m_captions.cend())
        return *found;
    if (m_captions.size() < sharedCaptionLimit)
        m_captions.insert(caption);
    return caption;
}

QModelIndex ExplorerModel::IndexOf(const ExplorerNode *node) const
{
    if (!node)
        return {};
    return createIndex(node->m_row, 0, const_cast<ExplorerNode *>(node));
}

ExplorerNode *ExplorerModel::NodeOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<ExplorerNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ExplorerModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && m_top ? createIndex(0, 0, m_top.get()) : QModelIndex();
    const ExplorerNode *node = NodeOf(parent);
    if (parent.column() != 0 || row >= node->childCount())
        return {};
    return createIndex(row, 0, node->ChildNode(row));
}

QModelIndex ExplorerModel::parent(const QModelIndex &child) const
{
    const ExplorerNode *node = NodeOf(child);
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
        return node->m_caption;
    if (role == Qt::DecorationRole)
        return DesignerImage(node->m_imageIndex);
    return {};
}

Qt::ItemFlags ExplorerModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
